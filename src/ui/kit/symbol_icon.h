#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A system symbol standing alone, in a colour, centred in a square of its
// pixel size.
class SymbolIcon : public QWidget {
    Q_OBJECT

public:
    SymbolIcon(const QString& symbol, int pixelSize, const QColor& color, QWidget* parent = nullptr);

    void setColor(const QColor& color);

    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int size_;
    QColor color_;
};
