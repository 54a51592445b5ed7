/*
 * Carries out the editor screen's file commands, opens and closes its panels and find bar, and
 * runs find and replace. The file commands and Replace All first turn the typing in the caption
 * box into an edit, then hand the work to the editor model's document, opening, export or find
 * part. Panel state is read back from the popovers themselves, while the find bar's is kept in
 * showFind_, which also decides whether matches are counted.
 */
#include "ui/editor/editor_view.h"

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/editor_top_bar.h"
#include "ui/editor/list/find_bar.h"
#include "ui/editor/panels/look_panel.h"
#include "ui/editor/panels/editor_model_panels.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/popover.h"
#include "ui/kit/theme.h"

#include <QDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QVBoxLayout>

// --- Files ------------------------------------------------------------------

void EditorView::save()
{
    // Committed first, so that the document being saved already holds the typing.
    commitDraft();
    editor_.document().save();
}

void EditorView::saveAs(CaptionFile::Format format)
{
    commitDraft();
    editor_.document().saveAs(format);
}

void EditorView::openChooser()
{
    // Typing not yet committed is a change the open question must know of.
    commitDraft();
    editor_.opening().openPanel();
}

// Links that are not local files are skipped. A drop with none left opens nothing, though the
// draft is committed by then.
void EditorView::openDropped(const QList<QUrl>& urls)
{
    commitDraft();
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (!paths.isEmpty())
        editor_.opening().open(paths, false);
}

void EditorView::saveVideo()
{
    commitDraft();
    // The pointer clears itself when the sheet is deleted, so a second call does nothing while one
    // exists and a later call builds a new one.
    if (saveLookSheet_)
        return;
    auto* sheet = new QDialog(window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(QStringLiteral("Save video with captions"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new LookPanel(
        store_, *panelEditor_,
        [this, sheet] {
            sheet->close();
            // The export starts on a later turn of the event loop, once the
            // sheet is gone.
            QMetaObject::invokeMethod(&editor_, [this] { editor_.videoExport().exportVideo(); }, Qt::QueuedConnection);
        },
        [sheet] { sheet->close(); }, sheet));
    saveLookSheet_ = sheet;
    // Returns at once: the user's choice arrives later through the two callbacks given to the
    // panel.
    sheet->open();
}

bool EditorView::showSaveLook() const
{
    return saveLookSheet_ && saveLookSheet_->isVisible();
}

// --- Panels ------------------------------------------------------------------

void EditorView::toggle(Popover* popover, QWidget* anchor)
{
    if (popover->isVisible())
        popover->close();
    else
        popover->open(anchor);
}

QWidget* EditorView::popoverAnchor(QWidget* button) const
{
    // The keys open the panels in Simple mode too, where their buttons are
    // hidden: then they hang from the top bar.
    return button->isVisible() ? button : topBar_;
}

void EditorView::setShowLook(bool show)
{
    if (!show)
        lookPopover_->close();
    else
        lookPopover_->open(topBar_->lookButton());
}

void EditorView::setShowShift(bool show)
{
    if (!show)
        shiftPopover_->close();
    else
        shiftPopover_->open(popoverAnchor(topBar_->shiftButton()));
}

void EditorView::setShowJump(bool show)
{
    if (!show)
        jumpPopover_->close();
    else
        jumpPopover_->open(popoverAnchor(topBar_->jumpButton()));
}

bool EditorView::showLook() const
{
    return lookPopover_->isVisible();
}

bool EditorView::showShift() const
{
    return shiftPopover_->isVisible();
}

bool EditorView::showJump() const
{
    return jumpPopover_->isVisible();
}

// --- Find and replace ----------------------------------------------------------

void EditorView::toggleFind()
{
    setShowFind(!showFind_);
}

void EditorView::setShowFind(bool show)
{
    // Worked out before showFind_ is overwritten. Showing a bar that is already open gives false,
    // so its matches are not recounted and the focus stays where it is.
    const bool opened = show && !showFind_;
    showFind_ = show;
    findBar_->setVisible(show);
    if (!opened)
        return;
    // Must follow the setting of showFind_, since the count returns early while that is false.
    countMatches();
    findBar_->findField()->setFocus(Qt::OtherFocusReason);
}

void EditorView::openFind()
{
    setShowFind(true);
    // setShowFind moves the focus only when the bar was closed; this brings the keyboard back to a
    // bar already open.
    findBar_->findField()->setFocus(Qt::ShortcutFocusReason);
}

void EditorView::countMatches()
{
    if (!showFind_)
        return;
    const QString find = findBar_->findText();
    // An empty search text shows 0 without searching the captions.
    findBar_->showMatches(find.isEmpty() ? 0 : editor_.document().captions().countMatches(find));
}

void EditorView::findNext()
{
    editor_.find().findNext(findBar_->findText());
}

void EditorView::replaceAll()
{
    commitDraft();
    const QString find = findBar_->findText();
    // Copied after the commit, so the comparison below sees only what the replacing changed.
    // Replacing "a" with "a" in three places can give a count of 3 and equal captions.
    const Captions before = editor_.document().captions();
    int count = 0;
    editor_.find().replaceAll(QStringLiteral("Replace All"), find, findBar_->replacement(), count);
    if (count == 0) {
        editor_.setMessage(u'"' + find + QStringLiteral("\" isn't in the captions."));
    } else if (editor_.document().captions() == before) {
        // The replacement reads the same as every text found: no step to undo.
        editor_.setMessage(QStringLiteral("Nothing changed: the replacement is the same as the text found."));
    } else {
        findBar_->forgetTyping();
        // The plural ending is filled in separately: 1 gives "1 time", 3 gives "3 times".
        editor_.setMessage(QStringLiteral("Replaced %1 time%2. Undo with Ctrl+Z.")
                               .arg(count)
                               .arg(count == 1 ? QString() : QStringLiteral("s")));
    }
}
