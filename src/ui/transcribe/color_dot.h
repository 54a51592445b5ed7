#pragma once

#include <QColor>
#include <QWidget>

// A filled circle in a signer's colour.
class ColorDot : public QWidget {
    Q_OBJECT

public:
    ColorDot(int diameter, QWidget* parent = nullptr);

    const QColor& color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
