/*
 * Draws the application's icon with its name beside it, and sizes itself to hold both.
 */
#include "ui/main/start_screen_button.h"

#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"
#include "ui/main/app_icon.h"
#include "ui/main/app_name.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int iconSide = 36;
constexpr int gap = 10;
// Room around the icon and the name for the focus ring.
constexpr int inset = 4;

QFont nameFont()
{
    return Fonts::rounded(18, QFont::Bold);
}

}  // namespace

StartScreenButton::StartScreenButton(QWidget* parent)
    : KeyboardButton(parent)
{
    setToolTip(QStringLiteral("Start screen"));
    setAccessibleName(QStringLiteral("Start screen"));
    setCursor(Qt::PointingHandCursor);
}

QSize StartScreenButton::sizeHint() const
{
    // For a name 60 wide: 36 + 10 + 60 + 2 + 2 * 4 = 116 wide, and 36 + 2 * 4 = 44 high.
    return {iconSide + gap + QFontMetrics(nameFont()).horizontalAdvance(appName()) + 2 + 2 * inset,
            iconSide + 2 * inset};
}

void StartScreenButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - iconSide) / 2;
    painter.drawPixmap(inset, top, appIcon(iconSide));
    painter.setFont(nameFont());
    painter.setPen(Theme::primaryText);
    // The text starts at 4 + 36 + 10 = 50 and may run to the right edge: 66 at a width of 116,
    // enough for a name of 60.
    painter.drawText(QRect(inset + iconSide + gap, 0, width() - iconSide - gap - inset, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     appName());
    paintFocusMark(painter, QRectF(rect()), Theme::fieldRadius);
}
