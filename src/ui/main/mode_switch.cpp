/*
 * Draws a two-segment capsule and turns clicks and the Left and Right keys into mode changes. It
 * keeps no copy of the current mode: painting asks one callback for it, and input goes to the
 * other callback, followed by a repaint. Painting and hit testing share the geometry of
 * segmentRect(), which measures the titles in the font that draws them.
 */
#include "ui/main/mode_switch.h"

#include "ui/kit/focus_mark.h"
#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct Segment {
    QStringView title;
    QStringView symbol;
    AppMode mode;
};

// Listed from left to right: the index here is the segment number that painting, clicks and the
// arrow keys use.
constexpr Segment segments[] = {
    {u"Transcribe", u"hand.raised.fingers.spread.fill", AppMode::transcribe},
    {u"Edit captions", u"captions.bubble.fill", AppMode::edit},
};

constexpr int outer = 4;        // around the segments
constexpr int spacing = 4;      // between them
constexpr int sidePadding = 14;
constexpr int topPadding = 6;
constexpr int symbolSize = 15;
constexpr int symbolGap = 6;

QFont labelFont()
{
    return Fonts::rounded(13, QFont::DemiBold);
}

}  // namespace

ModeSwitch::ModeSwitch(std::function<AppMode()> mode, std::function<void(AppMode)> setMode, QWidget* parent)
    : QWidget(parent)
    , mode_(std::move(mode))
    , setMode_(std::move(setMode))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    FocusMark::claimKeys(this, {Qt::Key_Left, Qt::Key_Right});
    setAccessibleName(QStringLiteral("Mode"));
}

int ModeSwitch::segmentWidth(const int index) const
{
    // The fixed part is 14 * 2 + 15 + 6 = 49, so a title 80 wide gives a segment of 129.
    const QFontMetrics metrics(labelFont());
    return sidePadding * 2 + symbolSize + symbolGap
        + metrics.horizontalAdvance(segments[index].title.toString());
}

QRect ModeSwitch::segmentRect(const int index) const
{
    const int height = QFontMetrics(labelFont()).height() + topPadding * 2;
    int x = outer;
    for (int i = 0; i < index; ++i)
        x += segmentWidth(i) + spacing;
    // With a first segment 129 wide, the second starts at 4 + 129 + 4 = 137.
    return {x, (this->height() - height) / 2, segmentWidth(index), height};
}

QSize ModeSwitch::sizeHint() const
{
    const int height = QFontMetrics(labelFont()).height() + topPadding * 2 + outer * 2;
    return {outer * 2 + segmentWidth(0) + spacing + segmentWidth(1), height};
}

void ModeSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the one-pixel border falls on whole pixels and isn't
    // cut off at the edge.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::cardBorder, 1));
    painter.setBrush(Theme::card);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.setFont(labelFont());
    for (int i = 0; i < 2; ++i) {
        const QRectF area = segmentRect(i);
        const bool selected = mode_() == segments[i].mode;
        const QColor ink = selected ? Theme::accentText : Theme::secondaryText;
        if (selected) {
            // Without this the accent fill would be outlined by the pen left from the track or the
            // previous title.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::accent);
            painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
        }
        const QRectF symbol(area.left() + sidePadding, area.top(), symbolSize, area.height());
        Symbols::paint(painter, symbol, segments[i].symbol, ink, symbolSize);
        painter.setPen(ink);
        const QRectF text = area.adjusted(sidePadding + symbolSize + symbolGap, 0, -sidePadding, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, segments[i].title.toString());
    }
    if (FocusMark::shown(*this))
        FocusMark::paint(painter, track, track.height() / 2);
}

// The split lies in the middle of the gap: when the second segment starts at 137, a press left of
// 135 picks the first.
void ModeSwitch::mousePressEvent(QMouseEvent* event)
{
    // The whole capsule takes clicks: each half belongs to its segment.
    const int index = event->position().x() < segmentRect(1).left() - spacing / 2.0 ? 0 : 1;
    setMode_(segments[index].mode);
    update();
}

void ModeSwitch::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Arrows with a modifier aren't taken; the base class ignores the event, so a parent can still
    // handle it.
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    setMode_(segments[key == Qt::Key_Left ? 0 : 1].mode);
    update();
}
