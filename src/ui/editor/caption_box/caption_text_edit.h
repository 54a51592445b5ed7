#pragma once

#include <QPlainTextEdit>

// The caption text box: plain text only, with the editor's keys. Return
// keeps the typing and goes on, Shift+Return makes a new line, Escape
// throws the typing away, Ctrl+Backspace or Ctrl+Delete gives the caption
// up; Ctrl+Z and Ctrl+Shift+Z undo and redo the typing, and the document's
// edits when there is no typing to undo or redo; every other key edits as
// usual.
class CaptionTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CaptionTextEdit(QWidget* parent = nullptr);

signals:
    void returnPressed();
    void escapePressed();
    void deletePressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
