#include "ui/kit/segmented_control.h"

#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int segmentPadding = 12;
constexpr int inset = 2;

}  // namespace

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent)
    : QWidget(parent)
    , segments_(segments)
    , font_(Fonts::rounded(Theme::bodySize, QFont::Medium))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setSegments(const QStringList& segments)
{
    if (segments_ == segments)
        return;
    segments_ = segments;
    if (current_ >= segments_.size())
        current_ = -1;
    updateGeometry();
    update();
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < -1 || index >= segments_.size())
        index = -1;
    if (current_ == index)
        return;
    current_ = index;
    update();
}

void SegmentedControl::setFont(const QFont& font)
{
    font_ = font;
    updateGeometry();
    update();
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetrics metrics(font_);
    int widest = 0;
    for (const QString& segment : segments_)
        widest = std::max(widest, metrics.horizontalAdvance(segment));
    const int count = static_cast<int>(segments_.size());
    return {count * (widest + 2 * segmentPadding) + 2 * inset, std::max(Theme::controlHeight, metrics.height() + 8)};
}

QRect SegmentedControl::segmentRect(int index) const
{
    const int count = static_cast<int>(segments_.size());
    if (index < 0 || index >= count)
        return {};
    const int inner = width() - 2 * inset;
    const int left = inset + inner * index / count;
    const int right = inset + inner * (index + 1) / count;
    return QRect(left, inset, right - left, height() - 2 * inset);
}

int SegmentedControl::segmentAt(const QPoint& point) const
{
    for (int index = 0; index < segments_.size(); ++index) {
        if (segmentRect(index).contains(point))
            return index;
    }
    return -1;
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    const int index = segmentAt(event->position().toPoint());
    if (index < 0)
        return;
    setCurrentIndex(index);
    emit activated(index);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::segmentRadius, Theme::segmentRadius);
    painter.fillPath(track, Theme::field);
    painter.setPen(QPen(Theme::cardBorder, 1));
    painter.drawPath(track);

    painter.setFont(font_);
    for (int index = 0; index < segments_.size(); ++index) {
        const QRect area = segmentRect(index);
        if (index == current_) {
            QPainterPath chosen;
            chosen.addRoundedRect(QRectF(area), Theme::segmentRadius - inset, Theme::segmentRadius - inset);
            painter.fillPath(chosen, Theme::selectedSegment);
        } else if (index > 0 && index - 1 != current_) {
            painter.setPen(QPen(Theme::cardBorder, 1));
            painter.drawLine(QPointF(area.left() + 0.5, area.top() + 5), QPointF(area.left() + 0.5, area.bottom() - 4));
        }
        painter.setPen(isEnabled() ? Theme::primaryText : Theme::disabledText);
        painter.drawText(area, Qt::AlignCenter, segments_[index]);
    }
}
