#include "ui/editor/caption_box/caption_text_edit.h"

#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QKeyEvent>

CaptionTextEdit::CaptionTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFont(Fonts::rounded(Theme::titleSize));
    setMinimumHeight(64);
    setMaximumHeight(90);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    // White at 6 % behind the text, 6 of room inside the rounded shape, two of
    // them the border that turns into the focus ring while the box has the
    // keyboard.
    const QColor ring = Theme::focusRing;
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(255,255,255,15); border-radius: 8px;"
                                 " border: 2px solid transparent; padding: 0px; }"
                                 "QPlainTextEdit:focus { background: rgba(255,255,255,22);"
                                 " border: 2px solid rgba(%1,%2,%3,%4); }")
                      .arg(ring.red())
                      .arg(ring.green())
                      .arg(ring.blue())
                      .arg(ring.alpha()));
    document()->setDocumentMargin(4);
}

bool CaptionTextEdit::event(QEvent* event)
{
    // The box claims Ctrl+Z and Ctrl+Shift+Z even with nothing of its own to
    // undo or redo, as after Return kept an edit; then the keys go on to the
    // window's undo of the document.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool passUndo = key->matches(QKeySequence::Undo) && !document()->isUndoAvailable();
        const bool passRedo = key->matches(QKeySequence::Redo) && !document()->isRedoAvailable();
        if (passUndo || passRedo) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CaptionTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (shift) {
            // Always a plain line feed, never a soft line break.
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        emit returnPressed();
        return;
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (control) {
            emit deletePressed();
            return;
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(event);
}
