#pragma once

#include <QWidget>

class AppModel;
class CapsuleButton;
class QMenu;

// The save button of a transcript: a click saves it as text; the menu
// beside it offers the caption formats and copying the transcript.
class SaveMenu : public QWidget {
    Q_OBJECT
public:
    explicit SaveMenu(AppModel& model, QWidget* parent = nullptr);

    QMenu* menu() const { return menu_; }

private:
    CapsuleButton* save_;
    CapsuleButton* more_;
    QMenu* menu_;
};
