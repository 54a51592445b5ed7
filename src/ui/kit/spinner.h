#pragma once

#include <QTimer>
#include <QWidget>

// A turning arc that says "working" while something takes its time. It
// turns only while shown.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int diameter = 18, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    int angle_ = 0;
    QTimer timer_;
};
