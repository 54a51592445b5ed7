#pragma once

#include <QWidget>

class AppModel;
class CapsuleButton;
class QMenu;

// The save button with its menu: a click saves the transcript as plain
// text; the menu offers the caption formats and copying the transcript.
class SaveMenu : public QWidget {
    Q_OBJECT

public:
    explicit SaveMenu(AppModel& model, QWidget* parent = nullptr);

    CapsuleButton* saveButton() const { return save_; }
    CapsuleButton* arrowButton() const { return arrow_; }
    QMenu* menu() const { return menu_; }

private:
    void refresh();

    AppModel& model_;
    CapsuleButton* save_;
    CapsuleButton* arrow_;
    QMenu* menu_;
};
