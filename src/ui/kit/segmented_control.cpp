/*
 * Draws a row of text segments and turns clicks and the Left and Right keys into a choice. Sizes
 * come from the text: naturalWidth() feeds sizeHint(), which segmentRect() needs to find the spare
 * width. Painting and hit testing both go through segmentRect(), so a segment is clicked where it
 * is drawn. The choice is an index into the segments, or -1 for none, and activated() is emitted
 * for user input, not for calls to the setters.
 */
#include "ui/kit/segmented_control.h"

#include "ui/kit/focus_mark.h"
#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int segmentPadding = 12;
constexpr int inset = 2;

}  // namespace

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent)
    : QWidget(parent)
    , segments_(segments)
    , font_(Fonts::rounded(Theme::bodySize, QFont::Medium))
{
    setFocusPolicy(Qt::TabFocus);
    FocusMark::claimKeys(this, {Qt::Key_Left, Qt::Key_Right});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setSegments(const QStringList& segments)
{
    if (segments_ == segments)
        return;
    segments_ = segments;
    // The choice is kept by position, not by text: with segment 3 chosen, a new list of two leaves
    // nothing chosen, and activated() is not emitted.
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

// Hides QWidget::setFont(), which is not virtual: a call through a QWidget pointer would leave
// font_, and so the widths, unchanged.
void SegmentedControl::setFont(const QFont& font)
{
    font_ = font;
    updateGeometry();
    update();
}

int SegmentedControl::naturalWidth(int index) const
{
    return QFontMetrics(font_).horizontalAdvance(segments_[index]) + 2 * segmentPadding;
}

QSize SegmentedControl::sizeHint() const
{
    int width = 2 * inset;
    for (int index = 0; index < segments_.size(); ++index)
        width += naturalWidth(index);
    return {width, std::max(Theme::controlHeight, QFontMetrics(font_).height() + 8)};
}

QRect SegmentedControl::segmentRect(int index) const
{
    const int count = static_cast<int>(segments_.size());
    if (index < 0 || index >= count)
        return {};
    // Each segment as wide as its text; room beyond that is shared equally.
    const int extra = width() - sizeHint().width();
    // Differences of running totals hand out every spare pixel despite integer division: with 10
    // to share among three segments the shares are 3, 3 and 4.
    int left = inset;
    for (int before = 0; before < index; ++before)
        left += naturalWidth(before) + extra * (before + 1) / count - extra * before / count;
    const int segmentWidth = naturalWidth(index) + extra * (index + 1) / count - extra * index / count;
    return QRect(left, inset, segmentWidth, height() - 2 * inset);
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
    // A click on the segment already chosen still emits activated(), unlike the keys, which go
    // through choose().
    setCurrentIndex(index);
    emit activated(index);
}

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int count = static_cast<int>(segments_.size());
    // With nothing chosen, Right takes the first segment and Left the last. At either end the
    // clamp gives the current index, which choose() ignores, so the choice does not wrap round.
    if (count > 0)
        choose(current_ < 0 ? (step > 0 ? 0 : count - 1) : std::clamp(current_ + step, 0, count - 1));
}

void SegmentedControl::choose(const int index)
{
    if (!isEnabled() || index < 0 || index == current_)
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
            // A divider sits at the left edge of a segment, but not on either side of the chosen
            // one: with segment 1 chosen out of four, only segment 3 gets one.
            painter.setPen(QPen(Theme::cardBorder, 1));
            painter.drawLine(QPointF(area.left() + 0.5, area.top() + 5), QPointF(area.left() + 0.5, area.bottom() - 4));
        }
        painter.setPen(isEnabled() ? Theme::primaryText : Theme::disabledText);
        painter.drawText(area, Qt::AlignCenter, segments_[index]);
    }
    if (FocusMark::shown(*this))
        FocusMark::paint(painter, track);
}
