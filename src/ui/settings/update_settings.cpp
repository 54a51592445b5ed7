#include "ui/settings/update_settings.h"

#include "platform/app_version.h"
#include "service/updates.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/spinner.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/update/changelog_list.h"
#include "ui/update/update_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

namespace {

const QString checkNowLabel = QStringLiteral("Check now");

}  // namespace

UpdateSettings::UpdateSettings(Updates& updates, QWidget* parent)
    : SettingsForm(parent)
    , updates_(updates)
{
    auto& pump = ReactionPump::shared();
    // The progress bar follows the fraction by itself.
    pump.attach(&updates_, &Updates::stateChanged, this, [this] {
        UpdateState shown = updates_.state();
        shown.fraction = 0;
        if (shown != shown_)
            rebuild();
    });
    pump.attach(&updates_, &Updates::lastCheckedChanged, this, [this] { rebuild(); });
    rebuild();
}

QString UpdateSettings::lastCheckedText(const QDateTime& checked)
{
    // Hours and minutes only, in the user's order and separators.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    return QStringLiteral("Checked ") + QLocale().toString(checked.toLocalTime().time(), format.trimmed());
}

void UpdateSettings::rebuild()
{
    clear();
    action_ = nullptr;
    shown_ = updates_.state();
    shown_.fraction = 0;
    QWidget* section = addSection();
    addLabelledRow(section, QStringLiteral("This version"), appVersion());
    if (updates_.offeredRelease())
        addReleaseRows(section);
    else
        addLabelledRow(section, QStringLiteral("Latest"),
                       updates_.lastChecked() ? QStringLiteral("You're up to date")
                                              : QStringLiteral("Not checked yet"));
    addRow(addSection(), checkRow(this));
}

void UpdateSettings::addReleaseRows(QWidget* section)
{
    const UpdateState& state = updates_.state();
    const UpdateRelease& release = state.release;
    addLabelledRow(section, QStringLiteral("Latest"), release.version);
    if (!release.changes.isEmpty()) {
        QWidget* whatsNew = addSection(QStringLiteral("What's new"));
        addRow(whatsNew, new ChangelogList(release.changes));
        section = addSection();
    } else if (!release.notes.isEmpty()) {
        QLabel* notes = textLabel(release.notes, Fonts::rounded(Theme::bodySize), Theme::primaryText, section);
        notes->setWordWrap(true);
        addRow(section, notes);
    }
    addRow(section, new UpdateProgress(updates_));

    using Kind = UpdateState::Kind;
    if (state.kind == Kind::available || state.kind == Kind::failed) {
        action_ = new CapsuleButton(QStringLiteral("Download version ") + release.version);
        action_->setStyle(CapsuleButton::Style::prominent);
        connect(action_, &CapsuleButton::clicked, this, [this] { updates_.startDownload(); });
    } else if (state.kind == Kind::downloaded) {
        action_ = new CapsuleButton(QStringLiteral("Show installer"));
        // Shown in the file manager, never opened.
        connect(action_, &CapsuleButton::clicked, this, [this, file = state.file] {
            if (updates_.showFile)
                updates_.showFile(file);
        });
    }
    if (action_) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(action_);
        layout->addStretch(1);
        addRow(section, row);
    }
}

QWidget* UpdateSettings::checkRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const std::optional<QDateTime> checked = updates_.lastChecked())
        layout->addWidget(textLabel(lastCheckedText(*checked), Fonts::rounded(Theme::bodySize), Theme::secondaryText, row));
    layout->addStretch(1);
    checkNow_ = new CapsuleButton(checkNowLabel, row);
    checkNow_->setFixedSize(checkNow_->sizeHint());
    spinner_ = new Spinner(14, checkNow_);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->move((checkNow_->width() - 14) / 2, (checkNow_->height() - 14) / 2);
    layout->addWidget(checkNow_);
    connect(checkNow_, &CapsuleButton::clicked, this, [this] { checkNow(); });
    showChecking();
    return row;
}

// Each press starts a check of its own; the spinner goes as soon as any
// of them ends.
void UpdateSettings::checkNow()
{
    ++checks_;
    showChecking();
    const QPointer<UpdateSettings> self(this);
    updates_.check([self] {
        if (!self)
            return;
        self->checks_ = 0;
        self->showChecking();
    });
}

// The button keeps its place and stays enabled; the spinner stands in for its label.
void UpdateSettings::showChecking()
{
    spinner_->setVisible(checking());
    checkNow_->setLabel(checking() ? QString() : checkNowLabel);
    checkNow_->setAccessibleName(checkNowLabel);
}
