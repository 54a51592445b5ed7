/*
 * Builds the updates tab once, then keeps its widgets in step with the Updates object. The
 * constructor lays out the sections and attaches refresh() to two signals through the shared
 * reaction pump; refresh() reads the state and the offered release again and sets texts and
 * visibility from them. The buttons only start work in Updates and leave the other widgets alone.
 * A running check is the exception: it is counted here in checks_ and shown by showChecking().
 */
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
    QWidget* versions = addSection();
    addLabelledRow(versions, QStringLiteral("This version"), appVersion());
    latest_ = textLabel({}, Fonts::rounded(Theme::bodySize), Theme::secondaryText, versions);
    latest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addLabelledRow(versions, QStringLiteral("Latest"), latest_);
    changelogCard_ = addSection(QStringLiteral("What's new"));
    // showChangelog() adds its list to the card but shows or hides this parent of the card.
    whatsNew_ = changelogCard_->parentWidget();
    releaseCard_ = releaseRows(addSection());
    addRow(addSection(), checkRow(this));

    auto& pump = ReactionPump::shared();
    // The progress bar follows the fraction by itself.
    pump.attach(&updates_, &Updates::stateChanged, this, [this] { refresh(); });
    pump.attach(&updates_, &Updates::lastCheckedChanged, this, [this] { refresh(); });
    // The signals report later changes only, so the first fill is done by hand, once all the
    // widgets that refresh() touches exist.
    refresh();
}

QString UpdateSettings::lastCheckedText(const QDateTime& checked)
{
    // Hours and minutes only, in the user's order and separators.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Takes the seconds out together with the separator before them: "HH:mm:ss" becomes "HH:mm"
    // and "h.mm.ss AP" becomes "h.mm AP". Trimming later drops a space left at either end.
    format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
    return QStringLiteral("Checked ") + QLocale().toString(checked.toLocalTime().time(), format.trimmed());
}

CapsuleButton* UpdateSettings::actionButton() const
{
    // isHidden() tells whether the row itself was hidden, so the button is still returned while
    // the tab around it is not on screen.
    return actionRow_->isHidden() ? nullptr : action_;
}

// The notes of a release without change records, the download's progress
// and the download or "Show installer" button.
QWidget* UpdateSettings::releaseRows(QWidget* section)
{
    notes_ = textLabel({}, Fonts::rounded(Theme::bodySize), Theme::primaryText, section);
    notes_->setWordWrap(true);
    addRow(section, notes_);
    addRow(section, new UpdateProgress(updates_));
    actionRow_ = new QWidget;
    auto* layout = new QHBoxLayout(actionRow_);
    layout->setContentsMargins(0, 0, 0, 0);
    action_ = new CapsuleButton(QString(), actionRow_);
    layout->addWidget(action_);
    layout->addStretch(1);
    addRow(section, actionRow_);
    // One button serves both jobs, so the state is read at the click rather than when the label
    // was set. Any state but downloaded starts a download, which makes the same button the retry
    // after a failure.
    connect(action_, &CapsuleButton::clicked, this, [this] {
        const UpdateState& state = updates_.state();
        if (state.kind == UpdateState::Kind::downloaded) {
            // Shown in the file manager, never opened.
            if (updates_.showFile)
                updates_.showFile(state.file);
        } else {
            updates_.startDownload();
        }
    });
    return section;
}

QWidget* UpdateSettings::checkRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    lastChecked_ = textLabel({}, Fonts::rounded(Theme::bodySize), Theme::secondaryText, row);
    layout->addWidget(lastChecked_);
    layout->addStretch(1);
    checkNow_ = new CapsuleButton(checkNowLabel, row);
    // Fixed while the label is still there: showChecking() empties it, and the button would
    // otherwise be free to shrink. The spinner's place is worked out from this size, so this comes
    // first; in a button of 90 by 30 it lands at (38, 8).
    checkNow_->setFixedSize(checkNow_->sizeHint());
    spinner_ = new Spinner(14, checkNow_);
    // Lets a press on the spinner reach the button, which takes presses during a check too.
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->move((checkNow_->width() - 14) / 2, (checkNow_->height() - 14) / 2);
    layout->addWidget(checkNow_);
    connect(checkNow_, &CapsuleButton::clicked, this, [this] { checkNow(); });
    showChecking();
    return row;
}

void UpdateSettings::refresh()
{
    using Kind = UpdateState::Kind;
    const UpdateState& state = updates_.state();
    const std::optional<UpdateRelease> release = updates_.offeredRelease();
    if (release)
        latest_->setText(release->version);
    else
        latest_->setText(updates_.lastChecked() ? QStringLiteral("You're up to date")
                                                : QStringLiteral("Not checked yet"));
    // Without a release an empty list goes in, which hides the section.
    showChangelog(release ? release->changes : QList<UpdateChanges>());
    notes_->setText(release ? release->notes : QString());
    // Plain notes are the fallback: they show only when the release has no change records, so
    // notes and change list never appear together.
    notes_->setVisible(release && release->changes.isEmpty() && !release->notes.isEmpty());
    // A failed download keeps its button. In states other than available, failed and downloaded
    // the whole row is hidden, so the label set below does not matter then.
    const bool download = release && (state.kind == Kind::available || state.kind == Kind::failed);
    const bool installer = release && state.kind == Kind::downloaded;
    action_->setLabel(installer ? QStringLiteral("Show installer")
                                : QStringLiteral("Download version ") + (release ? release->version : QString()));
    action_->setStyle(installer ? CapsuleButton::Style::glass : CapsuleButton::Style::prominent);
    actionRow_->setVisible(download || installer);
    // Only a release has rows here; the progress shows itself when it has
    // something to say.
    releaseCard_->parentWidget()->setVisible(release.has_value());
    if (const std::optional<QDateTime> checked = updates_.lastChecked())
        lastChecked_->setText(lastCheckedText(*checked));
    lastChecked_->setVisible(updates_.lastChecked().has_value());
}

// The list is made again only when the records change; nothing in it is
// pressed.
void UpdateSettings::showChangelog(const QList<UpdateChanges>& changes)
{
    whatsNew_->setVisible(!changes.isEmpty());
    // The null test lets the first call build a list even when it is given no changes, which equal
    // the initial changes_.
    if (changelog_ && changes == changes_)
        return;
    changes_ = changes;
    // Deleting a child widget also takes it out of its parent's layout, so the new list does not
    // end up beside the old one. On the first call the pointer is null and nothing happens.
    delete changelog_;
    changelog_ = new ChangelogList(changes);
    addRow(changelogCard_, changelog_);
}

// Each press starts a check of its own; the spinner goes as soon as any
// of them ends.
void UpdateSettings::checkNow()
{
    ++checks_;
    showChecking();
    // The answer may come after the tab is gone; the guarded pointer is null by then and the
    // callback returns without touching anything.
    const QPointer<UpdateSettings> self(this);
    updates_.check([self] {
        if (!self)
            return;
        // Set to zero rather than counted down: after two presses checks_ is 2, the first answer
        // makes it 0, and the second leaves it there.
        self->checks_ = 0;
        self->showChecking();
    });
}

// The button keeps its place and stays enabled; the spinner stands in for its label.
void UpdateSettings::showChecking()
{
    spinner_->setVisible(checking());
    checkNow_->setLabel(checking() ? QString() : checkNowLabel);
    // The label is empty during a check, so the name that assistive tools read is set apart from
    // it.
    checkNow_->setAccessibleName(checkNowLabel);
}
