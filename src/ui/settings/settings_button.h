#pragma once

#include <QWidget>

class CapsuleButton;
class Updates;

// The gear button that opens the settings window. While a version is on
// offer it carries a small dot, and its tool tip and accessible name say so.
class SettingsButton : public QWidget {
    Q_OBJECT

public:
    explicit SettingsButton(Updates& updates, QWidget* parent = nullptr);

    CapsuleButton* button() const { return button_; }
    bool dotShown() const;

signals:
    void clicked();

private:
    void refresh();

    Updates& updates_;
    CapsuleButton* button_;
    QWidget* dot_;
};
