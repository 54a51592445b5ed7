#include "ui/editor/editor_view.h"

#include "captions/caption_file.h"
#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "platform/time_texts.h"
#include "platform/white_space.h"
#include "ui/editor/list/caption_list.h"
#include "ui/editor/list/caption_list_model.h"
#include "ui/editor/caption_box/caption_text_edit.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

QString EditorView::draft() const
{
    return captionBox_->textBox()->toPlainText();
}

QString EditorView::trimmedDraft() const
{
    return trimmedWhitespace(draft()).toString();
}

void EditorView::focusDraft()
{
    captionBox_->textBox()->setFocus(Qt::ShortcutFocusReason);
}

void EditorView::loadDraft()
{
    editor_.setTypingText(std::nullopt);
    // The spelling answers stay: they change only when the user learns a
    // word, and the text box's spelling menu forgets them then. Asking the
    // dictionary again about every caption each time another caption is
    // chosen would take longer than the choice may.
    QString text;
    if (!editor_.newAt()) {
        const std::optional<Captions::Line> line = editor_.selectedLine();
        draftID_ = editor_.selection();
        draftTarget_ = line ? std::optional<int>(line->seg.id) : std::nullopt;
        text = line ? line->text : QString();
        draftLoaded_ = text;
    } else {
        draftID_ = -1;
    }
    CaptionTextEdit* box = captionBox_->textBox();
    if (box->toPlainText() != text) {
        const QSignalBlocker blocker(box);
        box->setPlainText(text);
        box->moveCursor(QTextCursor::End);
    }
    loadTimes();
    updateTypingText();
}

void EditorView::commitDraft()
{
    if (draftID_ == -1) {
        draftID_.reset();
        if (editor_.newAt())
            editor_.edits().addCaption(draft());
        return;
    }
    if (!draftID_)
        return;
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    const int index = *draftID_;
    // Nothing is committed when the captions moved or the caption's text
    // changed by other means (an undo, a split, a join) since it was loaded.
    if (index < 0 || std::size_t(index) >= lines.size())
        return;
    const Captions::Line& line = lines[std::size_t(index)];
    if (line.seg.id != draftTarget_ || line.text != draftLoaded_)
        return;
    const QString trimmed = trimmedDraft();
    if (trimmed == line.text)
        return;
    editor_.edits().commitText(index, draft());
    draftLoaded_ = trimmed;
    editor_.setTypingText(std::nullopt);
}

void EditorView::loadTimes()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    startText_ = line ? precisionTimeText(line->start) : QString();
    endText_ = line ? precisionTimeText(line->end) : QString();
    lengthText_ = line ? QString::asprintf("%.2f", line->end - line->start) : QString();
    for (const auto& [field, text] : {std::pair{CaptionBox::TimeField::start, startText_},
                                      std::pair{CaptionBox::TimeField::end, endText_},
                                      std::pair{CaptionBox::TimeField::length, lengthText_}}) {
        QLineEdit* edit = captionBox_->field(field);
        if (edit->text() == text)
            continue;
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
}

void EditorView::updateTypingText()
{
    const QString trimmed = trimmedDraft();
    const bool typing = focus() == Field::text && draftID_ && *draftID_ != -1 && draftID_ == editor_.selection() &&
                        trimmed != draftLoaded_;
    editor_.setTypingText(typing ? std::optional<QString>(trimmed) : std::nullopt);
}

bool EditorView::hasUnsavedChanges() const
{
    if (editor_.document().dirty())
        return true;
    if (draftID_ == -1)
        return editor_.newAt() && !trimmedDraft().isEmpty();
    return draftID_ && trimmedDraft() != draftLoaded_;
}

// --- The caption box's keys and fields -------------------------------------

void EditorView::returnInBox()
{
    const std::size_t before = editor_.document().lines().size();
    commitDraft();
    // A caption emptied by the typing is gone and the next one has taken its
    // place in the selection: moving on would pass that one by.
    if (editor_.document().lines().size() < before && editor_.selection())
        return;
    editor_.edits().newCaption();
}

void EditorView::escapeInBox()
{
    // Clearing the selection that a new caption already cleared leaves only
    // the new caption to give up.
    if (editor_.newAt())
        editor_.select(std::nullopt, false);
    loadDraft();
    dropFieldFocus();
}

void EditorView::deleteInBox()
{
    // Without a draft to point at, the typing is not committed as the focus
    // leaves.
    draftID_.reset();
    if (editor_.newAt())
        editor_.select(std::nullopt, false);
    else
        editor_.edits().deleteSelected();
    loadDraft();
    dropFieldFocus();
}

void EditorView::applyTypedTime(CaptionBox::TimeField field)
{
    const QString text = captionBox_->field(field)->text();
    const QString& shown = field == CaptionBox::TimeField::start ? startText_
                           : field == CaptionBox::TimeField::end ? endText_
                                                                 : lengthText_;
    // An unchanged field would move the caption by the rounding of its text.
    const std::optional<double> time = text != shown ? CaptionFile::parseTime(text) : std::nullopt;
    if (time) {
        switch (field) {
        case CaptionBox::TimeField::start:
            editor_.edits().setStart(*time);
            break;
        case CaptionBox::TimeField::end:
            editor_.edits().setEnd(*time);
            break;
        case CaptionBox::TimeField::length:
            editor_.edits().setLength(*time);
            break;
        }
    }
    loadTimes();
    dropFieldFocus();
}

void EditorView::nextTypo()
{
    commitDraft();
    editor_.find().nextTypo();
    captionBox_->textBox()->setFocus(Qt::OtherFocusReason);
}

void EditorView::userSelected(std::optional<int> row)
{
    // The click's press has already taken the focus from the box, and either
    // commit may have removed or added captions before the row clicked.
    commitDraft();
    editor_.select(row ? captionList_->rows()->lineNow(*row) : std::nullopt, true);
}
