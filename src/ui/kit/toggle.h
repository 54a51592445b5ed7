#pragma once

#include <QAbstractButton>

// A switch with its label after it, on or off. Takes no keyboard focus, like
// the buttons.
class Toggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit Toggle(const QString& label, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
};
