#include "ui/kit/symbol_icon.h"

#include "ui/kit/symbols.h"

#include <QPainter>

SymbolIcon::SymbolIcon(const QString& symbol, int pixelSize, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , size_(pixelSize)
    , color_(color)
{
    setFixedSize(pixelSize, pixelSize);
}

void SymbolIcon::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void SymbolIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(painter, rect(), symbol_, color_, size_);
}
