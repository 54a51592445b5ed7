#pragma once

#include "ui/editor/panels/panel_editor.h"

#include <QWidget>

#include <functional>

class QLineEdit;

// Moves the video to a typed time. The field starts with the playhead's
// time; a time that can't be read leaves the panel open with the text.
class JumpPanel : public QWidget {
    Q_OBJECT

public:
    JumpPanel(PanelEditor& editor, std::function<void()> done, QWidget* parent = nullptr);

    void jump();
    QLineEdit* field() const { return text_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PanelEditor& editor_;
    std::function<void()> done_;
    QLineEdit* text_;
};
