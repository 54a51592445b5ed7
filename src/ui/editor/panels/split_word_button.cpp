/*
 * Measures and paints one word chip with an optional scissors symbol to its left. setWord()
 * replaces the word in place, and sizeHint() and paintEvent() both take the symbol's room from
 * scissorsWidth(), so the measured width and the painted chip agree.
 */
#include "ui/editor/panels/split_word_button.h"

#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int gap = 4;
constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 4;
constexpr int radius = 7;
constexpr int symbolSize = 17;

}  // namespace

SplitWordButton::SplitWordButton(const SplitChoice::WordButton& word, QWidget* parent)
    : KeyboardButton(parent)
    , word_(word)
{
    // Set on the widget because sizeHint() measures with its font metrics and the painter starts
    // out with the same font.
    setFont(Fonts::rounded(15, QFont::DemiBold));
    setAccessibleName(word.text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SplitWordButton::setWord(const SplitChoice::WordButton& word)
{
    if (word_ == word)
        return;
    // Only the text and the scissors change the width; a word that merely switches sides is
    // repainted without a new layout.
    const bool resized = word_.text != word.text || word_.scissors != word.scissors;
    word_ = word;
    setAccessibleName(word.text);
    if (resized)
        updateGeometry();
    update();
}

int SplitWordButton::scissorsWidth() const
{
    return word_.scissors ? symbolSize + gap : 0;
}

QSize SplitWordButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {scissorsWidth() + metrics.horizontalAdvance(word_.text) + 2 * horizontalPadding,
            metrics.height() + 2 * verticalPadding};
}

void SplitWordButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (word_.scissors)
        Symbols::paint(painter, QRectF(0, 0, symbolSize, height()), u"scissors", Theme::yellow, symbolSize);

    // The chip starts 21 pixels in when there are scissors (17 for the symbol, 4 for the gap), so
    // they stand outside the coloured shape.
    const QRectF chip(scissorsWidth(), 0, width() - scissorsWidth(), height());
    QColor fill = word_.second ? Theme::yellow : Theme::accent;
    fill.setAlphaF(word_.second ? 0.25 : 0.35);
    QPainterPath shape;
    shape.addRoundedRect(chip, radius, radius);
    painter.fillPath(shape, fill);
    if (isDown())
        painter.fillPath(shape, QColor(255, 255, 255, 30));
    painter.setPen(Theme::primaryText);
    painter.drawText(chip, Qt::AlignCenter, word_.text);
    paintFocusMark(painter, shape);
}
