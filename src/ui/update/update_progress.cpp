#include "ui/update/update_progress.h"

#include "service/updates.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int barSteps = 1000;

QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

}  // namespace

QString UpdateProgress::downloadedNote()
{
    // The installer is shown in the file manager, never opened for the user.
    return QStringLiteral("It's in your Downloads folder, shown in the file manager. Install it to replace this "
                          "version, then open Kelvo again.");
}

UpdateProgress::UpdateProgress(Updates& updates, QWidget* parent)
    : QWidget(parent)
    , updates_(updates)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    downloading_ = new QWidget(this);
    auto* bar = new QVBoxLayout(downloading_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    bar->addWidget(textLabel(QStringLiteral("Downloading…"), Fonts::rounded(12), Theme::primaryText, downloading_));
    bar_ = new QProgressBar(downloading_);
    bar_->setRange(0, barSteps);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    bar_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                       "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                            .arg(rgba(Theme::fieldBorder), rgba(Theme::accent)));
    bar->addWidget(bar_);
    column->addWidget(downloading_);

    note_ = textLabel(downloadedNote(), Fonts::rounded(13), Theme::primaryText, this);
    note_->setWordWrap(true);
    column->addWidget(note_);

    failure_ = textLabel({}, Fonts::rounded(13), Theme::orange, this);
    failure_->setWordWrap(true);
    column->addWidget(failure_);

    ReactionPump::shared().attach(&updates_, &Updates::stateChanged, this, [this] { refresh(); });
    refresh();
}

void UpdateProgress::refresh()
{
    const UpdateState& state = updates_.state();
    using Kind = UpdateState::Kind;
    downloading_->setVisible(state.kind == Kind::downloading);
    bar_->setValue(int(std::lround(std::clamp(state.fraction, 0.0, 1.0) * barSteps)));
    note_->setVisible(state.kind == Kind::downloaded);
    failure_->setVisible(state.kind == Kind::failed);
    failure_->setText(state.message);
    setVisible(state.kind == Kind::downloading || state.kind == Kind::downloaded || state.kind == Kind::failed);
}
