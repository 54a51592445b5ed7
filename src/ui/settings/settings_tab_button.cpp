/*
 * Paints a tab button by hand, from the chosen tab's background up through symbol, title and focus
 * mark to the badge, each over the one before. The button is checkable and auto-exclusive, so
 * checking one unchecks its siblings under the same parent, and the checked state picks the
 * colours.
 */
#include "ui/settings/settings_tab_button.h"

#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QPainter>

SettingsTabButton::SettingsTabButton(const QString& title, const QString& symbol, QWidget* parent)
    : KeyboardButton(parent)
    , title_(title)
    , symbol_(symbol)
{
    setCheckable(true);
    setAutoExclusive(true);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SettingsTabButton::setBadge(const int count)
{
    // Setting the same count again causes no repaint, so callers may set it on every update
    // signal.
    if (badge_ == count)
        return;
    badge_ = count;
    update();
}

void SettingsTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::selectedSegment);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }
    const QColor color = isChecked() ? Theme::accent : Theme::secondaryText;
    const QRectF symbolRect(0, 6, width(), 24);
    Symbols::paint(painter, symbolRect, symbol_, color, 22);
    painter.setPen(isChecked() ? Theme::primaryText : Theme::secondaryText);
    painter.setFont(Fonts::rounded(Theme::captionSize + 1, QFont::Medium));
    painter.drawText(QRectF(0, 32, width(), 16), Qt::AlignHCenter | Qt::AlignVCenter, title_);
    paintFocusMark(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 8);
    if (badge_ <= 0)
        return;
    // Starts 6 pixels right of the middle, over the symbol's upper right: at the hinted width of
    // 84 the badge runs from 48 to 65.
    const QRectF badge(width() / 2.0 + 6, 3, 17, 17);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::red);
    painter.drawEllipse(badge);
    painter.setPen(Qt::white);
    painter.setFont(Fonts::rounded(Theme::captionSize, QFont::Bold));
    painter.drawText(badge, Qt::AlignCenter, QString::number(badge_));
}
