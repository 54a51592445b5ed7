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

QFont nameFont()
{
    return Fonts::rounded(18, QFont::Bold);
}

}  // namespace

StartScreenButton::StartScreenButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setToolTip(QStringLiteral("Start screen"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize StartScreenButton::sizeHint() const
{
    return {iconSide + gap + QFontMetrics(nameFont()).horizontalAdvance(appName()) + 2, iconSide};
}

void StartScreenButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - iconSide) / 2;
    painter.drawPixmap(0, top, appIcon(iconSide));
    painter.setFont(nameFont());
    painter.setPen(Theme::primaryText);
    painter.drawText(QRect(iconSide + gap, 0, width() - iconSide - gap, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     appName());
}
