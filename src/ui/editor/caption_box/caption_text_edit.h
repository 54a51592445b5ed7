#pragma once

#include <QPlainTextEdit>

// The caption text box: plain text only, with the editor's keys. Return
// keeps the typing and goes on, Shift+Return makes a new line, Escape
// throws the typing away, Ctrl+Backspace or Ctrl+Delete gives the caption
// up; every other key edits as usual.
class CaptionTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CaptionTextEdit(QWidget* parent = nullptr);

signals:
    void returnPressed();
    void escapePressed();
    void deletePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
