#pragma once

#include "service/update_state.h"

#include <QWidget>

#include <functional>

class CapsuleButton;
class QBoxLayout;
class Updates;

// Tells the user that a newer version is available, what changed, and lets
// them download it, skip it or put it off, follow the download and show the
// downloaded installer. Drawn from the update checker's state each time it
// changes; empty while nothing is offered. Return and Escape press the
// state's default and cancel buttons while it has the focus.
class UpdateWindow : public QWidget {
    Q_OBJECT

public:
    explicit UpdateWindow(Updates& updates, QWidget* parent = nullptr);

    // The buttons' actions.
    void skip();
    void later();
    void close();
    void showInstaller(const QString& file);

    // The buttons shown now, from the leading edge, by their labels.
    QStringList buttonLabels() const;
    CapsuleButton* button(const QString& label) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QWidget* header(const UpdateRelease& release);
    QWidget* changes(const UpdateRelease& release);
    void addButtons(QBoxLayout* row);
    CapsuleButton* addButton(QBoxLayout* row, const QString& label, bool prominent, std::function<void()> action);
    // The button Return or Escape presses in the current state, if any.
    CapsuleButton* keyButton(int key) const;

    Updates& updates_;
    // The state drawn now, without the download's fraction, which the
    // progress bar follows by itself.
    UpdateState shown_;
    QWidget* content_ = nullptr;
    QList<CapsuleButton*> buttons_;
};
