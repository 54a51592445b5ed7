#pragma once

#include <QComboBox>

// A pop-up menu of choices showing the chosen one, with the up-and-down
// chevron that tells it apart from a field.
class PopUpPicker : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};
