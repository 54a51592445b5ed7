/*
 * Shows the download's state through three child widgets, of which at most one is visible: a bar,
 * a note or a failure message. The constructor builds them once, and refresh() then changes
 * nothing but their visibility, the bar's fraction and the failure text. It runs once at
 * construction and again, through the reaction pump, on stateChanged.
 */
#include "ui/update/update_progress.h"

#include "service/updates.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A thin rounded track filled in the accent colour up to the fraction done.
class ProgressBar : public QWidget {
public:
    explicit ProgressBar(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(6);
    }

    void setFraction(const double fraction)
    {
        // Fractions outside 0 to 1 are clamped, so the fill can't grow wider than the track.
        fraction_ = std::clamp(fraction, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal radius = height() / 2.0;
        painter.setBrush(Theme::fieldBorder);
        painter.drawRoundedRect(rect(), radius, radius);
        if (fraction_ <= 0)
            return;
        painter.setBrush(Theme::accent);
        // The fill is at least as wide as it is high, so a small fraction still draws as a round
        // dot: on a bar 200 wide, 0.01 gives 2, which is raised to 6.
        painter.drawRoundedRect(QRectF(0, 0, std::max(width() * fraction_, 2 * radius), height()), radius, radius);
    }

private:
    double fraction_ = 0;
};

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
    auto* progress = new ProgressBar(downloading_);
    bar_ = progress;
    bar->addWidget(progress);
    column->addWidget(downloading_);

    note_ = textLabel(downloadedNote(), Fonts::rounded(13), Theme::primaryText, this);
    note_->setWordWrap(true);
    column->addWidget(note_);

    failure_ = textLabel({}, Fonts::rounded(13), Theme::orange, this);
    failure_->setWordWrap(true);
    column->addWidget(failure_);

    ReactionPump::shared().attach(&updates_, &Updates::stateChanged, this, [this] { refresh(); });
    // Draws the state that already holds, without waiting for a change.
    refresh();
}

void UpdateProgress::refresh()
{
    const UpdateState& state = updates_.state();
    using Kind = UpdateState::Kind;
    downloading_->setVisible(state.kind == Kind::downloading);
    // The cast holds because the constructor puts nothing but a ProgressBar in bar_.
    static_cast<ProgressBar*>(bar_)->setFraction(state.fraction);
    note_->setVisible(state.kind == Kind::downloaded);
    failure_->setVisible(state.kind == Kind::failed);
    failure_->setText(state.message);
    setVisible(state.kind == Kind::downloading || state.kind == Kind::downloaded || state.kind == Kind::failed);
}
