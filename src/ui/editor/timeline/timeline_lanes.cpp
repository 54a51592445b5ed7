/*
 * Draws the lanes and turns pointer, wheel and pinch input into seeks, selections, edits and
 * window changes. Times become x positions through the model's window and the widget's width, and
 * blocks and chips are painted and hit-tested from the same rectangles. A left press records what
 * it hit and may open a drag, moves change a live copy of the times that painting reads, and the
 * release clears that copy and commits the result to the model. Text layouts, fitted pictures, the
 * word basis and the longest line's length are cached, each with its own rule for when it is
 * dropped or measured again.
 */
#include "ui/editor/timeline/timeline_lanes.h"

#include "captions/color_from_hex.h"
#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/timeline/timeline_scale.h"
#include "ui/editor/timeline/timeline_window.h"
#include "ui/kit/focus_mark.h"
#include "ui/kit/fonts.h"
#include "ui/kit/theme.h"

#include <QGestureEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using TimelineDrags::Part;

// The lanes from top to bottom, 4 points apart.
constexpr double rulerTop = 0;
// The tops are written out by hand: the pictures end at 24 + 46 = 70 and the signing lane at 74 +
// 16 = 90. Changing a height means moving the tops below it too.
constexpr double thumbTop = 24;
constexpr double thumbHeight = 46;
constexpr double signingTop = 74;
constexpr double signingHeight = 16;
constexpr double captionTop = 94;

// A caption block and its parts.
constexpr double blockTop = captionTop + 2;
constexpr double blockHeight = 70;
constexpr double blockRadius = 7;
// Keeps a very short caption, or one seen from far out, visible and within reach of the pointer.
constexpr double narrowestBlock = 4;
constexpr double textInset = 8;
constexpr double timedTextHeight = 26;
constexpr double textTop = 6;
constexpr int textLines = 3;
// The reach of a grip for the pointer, 9 points to either side of the block's edge. The handle
// painted there is narrower.
constexpr double gripWidth = 18;
// This comes to 124, so chips end at 154 and marks at 156, inside the block, whose bottom is at
// 166.
constexpr double layerTop = blockTop + timedTextHeight + 2;
constexpr double chipHeight = 30;
constexpr double markWidth = 12;
constexpr double markHeight = 32;
constexpr double playheadWidth = 2;
// A drag moves a caption only once the pointer has gone this far sideways;
// a mark's drag starts after this much movement.
constexpr double dragSlack = 1;
// Latest a word mark may go before the caption's end.
constexpr double markEndRoom = 0.05;
// Shortest chip text: the font shrinks this far before the text is cut.
constexpr double chipShrink = 0.7;
constexpr double smallestPointsPerSecond = 0.000000001;
// A notch of a wheel without pixel deltas counts as this many points.
constexpr double pointsPerNotch = 30;

// The picture filling `size` with its proportions kept, cut to it.
QImage fittedPicture(const QImage& picture, const QSize size)
{
    // The larger ratio fills both sides. A 160×90 picture for a 92×46 slot has ratios 0.575 and
    // 0.511; at 0.575 the slot shows 160×80 of it, so 5 rows go at the top and 5 at the bottom.
    // The picture must not be null, since its sides are divisors; paintThumbs() skips null ones
    // before it calls this.
    const double scale = std::max(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    const QSizeF shown(size.width() / scale, size.height() / scale);
    const QRectF source(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
    // Cutting first means that just the visible part is scaled. The cut already has the slot's
    // proportions to within a pixel, so ignoring the aspect ratio does not visibly distort it.
    return picture.copy(source.toAlignedRect())
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QString& signingHelp()
{
    static const QString help = QStringLiteral("Green: someone was signing");
    return help;
}

}  // namespace

TimelineLanes::TimelineLanes(EditorModel& editor, StyleStore& styles, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , styles_(styles)
    , blockTexts_(Fonts::rounded(12, QFont::DemiBold))
    , stamps_({blockHeight, blockRadius, Theme::withAlpha(Qt::white, 0.16), Theme::withAlpha(Qt::white, 0.3)},
              playheadWidth, height, Theme::red)
{
    setFixedHeight(height);
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, moves arrive only while a button is held, and the resize cursor over grips
    // and marks would not appear on hovering.
    setMouseTracking(true);
    // Tab reaches the timeline, whose keys are the editor's own (the arrows
    // step the playhead and choose captions); a click leaves the keyboard to
    // the field that has it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Timeline"));
    grabGesture(Qt::PinchGesture);
    // The word basis is built from the captions, the lines, the selected line and the tap-along
    // copy. Plain connections drop it as the signal fires, so a later paint or hit test builds it
    // afresh.
    for (const auto signal : {&EditorDocument::captionsChanged, &EditorDocument::linesChanged})
        connect(&editor.document(), signal, this, [this] { basis_.reset(); });
    for (const auto signal : {&EditorModel::selectionChanged, &EditorModel::tapAlongChanged})
        connect(&editor, signal, this, [this] { basis_.reset(); });
    // The style matters to the basis because its clearAfter value goes into the caption's end
    // time.
    connect(&styles, &StyleStore::styleChanged, this, [this] { basis_.reset(); });
    connect(&editor.document(), &EditorDocument::linesChanged, this, &TimelineLanes::measureLines);
    // Lines that are already in the document will not announce themselves, so they are measured
    // once here.
    measureLines();
    // Fitted pictures are kept by slot number, and the same numbers come up again in another
    // video.
    connect(&editor, &EditorModel::videoURLChanged, this, [this] { fitted_.clear(); });
}

// --- Geometry ---------------------------------------------------------------

double TimelineLanes::pointsPerSecond() const
{
    // A width of at least 1 keeps the scale above zero before the widget has been laid out. With
    // 900 points for a span of 30 s it is 30 points per second.
    return std::max(1, width()) / editor_.timeline().span();
}

double TimelineLanes::xForTime(const double time) const
{
    // Times outside the window give a negative x or one beyond the width, which callers have to
    // expect. With a view start of 10 s and 30 points per second, 12 s lies at 60 and 9 s at -30.
    return (time - editor_.timeline().viewStart()) * pointsPerSecond();
}

std::pair<double, double> TimelineLanes::blockTimes(const Captions::Line& line) const
{
    // While a caption is dragged its live times stand in for the stored ones, so the block, its
    // grips and its word layer follow the pointer although the model has not changed yet.
    if (drag_ && drag_->n == line.number)
        return {drag_->nowStart, drag_->nowEnd};
    return {line.start, line.end};
}

QRectF TimelineLanes::blockRect(const Captions::Line& line) const
{
    const auto [start, end] = blockTimes(line);
    const double left = xForTime(start);
    // At 30 points per second a caption of 0.1 s would be 3 points wide and is widened to 4, so
    // the right edge of a very short block is not exactly its end time.
    return {left, blockTop, std::max(xForTime(end) - left, narrowestBlock), blockHeight};
}

std::pair<std::size_t, std::size_t> TimelineLanes::visibleLines() const
{
    // Lines come in the order of their starts; one that starts before the
    // window reaches into it only when it starts less than the longest
    // line's length before it.
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    const double from = editor_.timeline().viewStart();
    const double until = from + editor_.timeline().span();
    // With a window from 100 s and a longest line of 8 s the range begins at the first line
    // starting at 92 s or later. It may therefore hold lines that ended before 100 s, which
    // paintEvent() skips. Both searches are binary and need the lines sorted by start. The result
    // is a half-open range of indexes.
    const auto first = std::partition_point(lines.begin(), lines.end(), [&](const Captions::Line& line) {
        return line.start < from - longestLine_;
    });
    const auto last =
        std::partition_point(first, lines.end(), [&](const Captions::Line& line) { return line.start <= until; });
    return {std::size_t(first - lines.begin()), std::size_t(last - lines.begin())};
}

void TimelineLanes::measureLines()
{
    // Measured from zero each time, because an edit can also shorten the line that was longest.
    // Too small a value here would make long captions vanish while they still reach into the
    // window.
    longestLine_ = 0;
    for (const Captions::Line& line : editor_.document().lines())
        longestLine_ = std::max(longestLine_, line.end - line.start);
}

std::optional<Captions::Line> TimelineLanes::selectedShown() const
{
    return editor_.selectedLine();
}

bool TimelineLanes::showsWordLayer(const Captions::Line& line) const
{
    return editor_.selection() == line.number && editor_.wordTiming().showsWordTiming();
}

QRectF TimelineLanes::WordLayer::chipRect(const int k) const
{
    // A chip runs from its unit's start to the next one, or to the block's right edge for the
    // last, less 1 point on each side. Starts at x = 100 and 140 give a chip from 101 to 139. The
    // least width of 2 keeps crowded units visible.
    const double left = xw(starts[std::size_t(k)].time);
    const double right = std::size_t(k) + 1 < starts.size() ? xw(starts[std::size_t(k) + 1].time) : block.right();
    return {left + 1, layerTop, std::max(right - left - 2, 2.0), chipHeight};
}

QRectF TimelineLanes::WordLayer::markRect(const int k) const
{
    // The mark's rectangle is centred on the unit's start and is wider than the line painted in
    // it, to be easier to catch.
    return {xw(starts[std::size_t(k)].time) - markWidth / 2, layerTop, markWidth, markHeight};
}

// Collects the word layer's data that neither the zoom nor a drag changes. The result is cached,
// so anything that depends on the window or on live drag times belongs in wordLayer() instead.
TimelineLanes::WordBasis TimelineLanes::wordBasis(const Captions::Line& line) const
{
    const std::optional<TapAlong>& tapAlong = editor_.tapAlong();
    const Captions& document = tapAlong ? tapAlong->work : editor_.document().captions();
    // The lines are laid out from the document itself; only the tap-along
    // copy needs its own segment.
    Segment segment = line.seg;
    // If the working copy has no segment with this id, the line's own segment stays in use.
    if (tapAlong) {
        const std::vector<Segment> segments = document.segments();
        const auto found =
            std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.id == line.seg.id; });
        if (found != segments.end())
            segment = *found;
    }
    WordBasis basis;
    basis.line = line.number;
    // The units are asked of the same document that the words are read from below, or their
    // indexes would not match during a tap-along.
    basis.units = editor_.wordTiming().wordUnits(tapAlong ? std::optional<Captions>(document) : std::nullopt);
    // Words before the video's start are shown at 0, as their caption is.
    basis.end = std::max(document.segmentEnd(segment, styles_.style().clearAfter) - document.offset, 0.0);
    basis.first = std::max(segment.start - document.offset, 0.0);
    for (const Captions::WordRange& unit : basis.units) {
        QStringList texts;
        // Unit ranges are half-open and count from the segment's first word, whose index is the
        // segment's id. With id 40, a unit from 2 to 4 takes words 42 and 43. Indexes beyond the
        // word list are passed over.
        for (int i = unit.from; i < unit.to; ++i) {
            const std::size_t word = std::size_t(segment.id + i);
            if (word < document.words.size())
                texts << document.words[word].w;
        }
        basis.texts << texts.join(u' ');
        const std::size_t first = std::size_t(segment.id + unit.from);
        // A missing word falls back to the caption's start rather than being left out, so units,
        // texts and starts keep the same length and can share one index.
        basis.starts.push_back(first < document.words.size()
                                   ? std::max(document.words[first].t - document.offset, 0.0)
                                   : basis.first);
    }
    return basis;
}

std::optional<TimelineLanes::WordLayer> TimelineLanes::wordLayer() const
{
    const std::optional<Captions::Line> line = selectedShown();
    if (!line || !showsWordLayer(*line))
        return std::nullopt;
    // This runs for each hit test as well as for painting, so the part that is costly to gather is
    // reused until a signal drops it or another line is selected. The block and the starts below
    // are worked out anew every time, since a drag or a zoom changes them.
    if (!basis_ || basis_->line != line->number)
        basis_ = wordBasis(*line);
    WordLayer layer;
    layer.line = line->number;
    layer.units = basis_->units;
    layer.texts = basis_->texts;
    layer.first = basis_->first;
    layer.end = basis_->end;
    // Stays at 0.01 s or more even when clamping has put the caption's start and end at the same
    // time.
    layer.length = std::max(0.01, layer.end - layer.first);
    layer.block = blockRect(*line);
    std::optional<TimelineDrags::MarkDrag> drag;
    if (wordDrag_ && wordDrag_->n == line->number)
        drag = TimelineDrags::MarkDrag{wordDrag_->k, wordDrag_->t};
    layer.starts = TimelineDrags::unitStarts(basis_->starts, layer.end, drag);
    return layer;
}

TimelineLanes::Hit TimelineLanes::hitAt(const QPointF point) const
{
    if (point.y() < captionTop)
        return {};
    // The selected caption is tested before the others because it is painted over them and its
    // grips reach past its edges onto its neighbours.
    if (const std::optional<Captions::Line> selected = selectedShown()) {
        const QRectF block = blockRect(*selected);
        const bool onStart = QRectF(block.left() - gripWidth / 2, blockTop, gripWidth, blockHeight).contains(point);
        const bool onEnd = QRectF(block.right() - gripWidth / 2, blockTop, gripWidth, blockHeight).contains(point);
        // The grips of a block narrower than a grip overlap: the nearer edge's
        // takes the press, so that both stay within reach.
        if (onStart && (!onEnd || std::abs(point.x() - block.left()) <= std::abs(point.x() - block.right())))
            return {Target::startGrip, selected->number};
        if (onEnd)
            return {Target::endGrip, selected->number};
        const std::optional<WordLayer> layer = wordLayer();
        // During a tap-along neither marks nor chips answer, so a press on the word layer falls
        // through to the layer target further down.
        if (layer && !editor_.tapAlong()) {
            // Marks come before chips, whose edges they cover. Going backwards lets the later of
            // two overlapping marks win, which is also the one painted on top. Unit 0 has no mark,
            // so the loop stops at 1.
            for (int k = int(layer->starts.size()) - 1; k >= 1; --k)
                if (layer->markRect(k).contains(point))
                    return {Target::mark, selected->number, k};
            for (int k = 0; k < int(layer->starts.size()); ++k)
                if (layer->chipRect(k).contains(point))
                    return {Target::chip, selected->number, k};
        }
        // Above its word layer only the caption's text line takes the press.
        const double bodyHeight = layer ? timedTextHeight : blockHeight;
        if (QRectF(block.left(), blockTop, block.width(), bodyHeight).contains(point))
            return {Target::block, selected->number};
        // Below its text the block is its word layer: a press there neither
        // moves the caption nor reaches what lies behind it (a seek would end
        // a tap-along).
        if (layer && block.contains(point))
            return {Target::layer, selected->number};
    }
    const auto [first, last] = visibleLines();
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    // Backwards again, so that where captions overlap the one that starts later takes the press.
    // Counting with i - 1 keeps the unsigned index from running below zero.
    for (std::size_t i = last; i > first; --i)
        if (blockRect(lines[i - 1]).contains(point))
            return {Target::block, lines[i - 1].number};
    return {};
}

QPointF TimelineLanes::markCentre(const int k) const
{
    // A null point is the answer when no word layer is shown or k has no mark. The first unit has
    // a chip but no mark, so k begins at 1 here and at 0 in chipCentre().
    const std::optional<WordLayer> layer = wordLayer();
    if (!layer || k < 1 || k >= int(layer->starts.size()))
        return {};
    return layer->markRect(k).center();
}

QPointF TimelineLanes::chipCentre(const int k) const
{
    const std::optional<WordLayer> layer = wordLayer();
    if (!layer || k < 0 || k >= int(layer->starts.size()))
        return {};
    return layer->chipRect(k).center();
}

QString TimelineLanes::helpAt(const QPointF point) const
{
    if (point.y() >= signingTop && point.y() < signingTop + signingHeight)
        return signingHelp();
    const Hit hit = hitAt(point);
    // A line's number is also its index in lines(), here and in pressed(), so it is checked
    // against the bounds before use.
    if (hit.target == Target::background || hit.line < 0 || std::size_t(hit.line) >= editor_.document().lines().size())
        return {};
    const Captions::Line& line = editor_.document().lines()[std::size_t(hit.line)];
    // A caption that isn't selected shows its full text, which its block may have cut short. The
    // selected one explains its handles instead.
    if (editor_.selection() != line.number)
        return line.text;
    if (showsWordLayer(line))
        return QStringLiteral("Drag the caption to move it, the yellow grips to stretch it, the thin lines between "
                              "words to time them");
    return QStringLiteral("Drag to move it. Drag the yellow grips to change when it starts and ends.");
}

// --- Painting ---------------------------------------------------------------

void TimelineLanes::playheadMoved()
{
    // The old position comes from the last paint, not from the last call. Several moves before one
    // paint thus still clear the line that is really on the screen. Each strip is 4 points wide,
    // leaving 1 point to spare on both sides of the 2-point playhead.
    const double x = xForTime(editor_.playback().playhead());
    if (x == paintedPlayheadX_)
        return;
    for (const double at : {paintedPlayheadX_, x})
        update(QRectF(at - 2, 0, 4, height).toAlignedRect());
}

void TimelineLanes::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    const QRectF exposed = event->rect();
    painter.fillRect(QRectF(0, rulerTop, width(), 20), Theme::withAlpha(Qt::white, 0.04));
    painter.fillRect(QRectF(0, signingTop, width(), signingHeight), Theme::withAlpha(Qt::white, 0.04));
    painter.fillRect(QRectF(0, captionTop, width(), height - captionTop), Theme::withAlpha(Qt::white, 0.04));
    painter.setRenderHint(QPainter::Antialiasing);
    // The layouts depend on the width of their blocks, so a new scale, from zooming or from
    // resizing the widget, makes them useless. Scrolling leaves the scale alone and keeps them.
    if (const double zoom = pointsPerSecond(); zoom != textsPointsPerSecond_) {
        blockTexts_.clear();
        textsPointsPerSecond_ = zoom;
    }
    paintRuler(painter);
    paintThumbs(painter);
    paintSigning(painter);

    const std::vector<Captions::Line>& lines = editor_.document().lines();
    const auto [first, last] = visibleLines();
    const std::optional<int> selection = editor_.selection();
    // Blocks without room for text are drawn in runs, so that a window of
    // thousands of captions costs one shape per run, not one per caption.
    std::optional<std::pair<double, double>> run;
    for (std::size_t i = first; i < last; ++i) {
        // The selected caption is left for last so that it lies over its neighbours.
        if (lines[i].number == selection || lines[i].end < editor_.timeline().viewStart())
            continue;
        const QRectF block = blockRect(lines[i]);
        // Text needs more than its two insets of 8 points. At 30 points per second, captions up to
        // about 0.53 s count as narrow.
        if (block.width() > 2 * textInset) {
            // Runs of narrow blocks are gathered whole, or a run cut by the
            // exposed edge would show a rounded end that isn't there.
            if (block.intersects(exposed))
                paintBlock(painter, lines[i], false);
            continue;
        }
        // Blocks at 10–14 and 13–17 become one run from 10 to 17, while a gap closes the run and
        // starts another. This relies on the lines being sorted by start. The larger right edge is
        // kept because a short block can lie inside a longer one.
        if (run && block.left() <= run->second) {
            run->second = std::max(run->second, block.right());
            continue;
        }
        if (run)
            paintNarrowRun(painter, run->first, run->second);
        run = std::pair(block.left(), block.right());
    }
    // The loop paints a run when the next one begins, so the last is still waiting here.
    if (run)
        paintNarrowRun(painter, run->first, run->second);
    if (const std::optional<Captions::Line> selected = selectedShown()) {
        const QRectF block = blockRect(*selected);
        // The selected caption does not come from visibleLines() and needs its own test. The
        // margin lets a grip show while its block is just outside the window.
        if (block.right() + gripWidth >= 0 && block.left() - gripWidth <= width()) {
            paintBlock(painter, *selected, true);
            paintGrips(painter, block);
        }
    }

    paintedPlayheadX_ = xForTime(editor_.playback().playhead());
    stamps_.playhead(painter, paintedPlayheadX_);
    if (FocusMark::shown(*this))
        FocusMark::paint(painter, QRectF(rect()), 6);
}

void TimelineLanes::paintRuler(QPainter& painter) const
{
    const double step = TimelineScale::tickStep(editor_.timeline().span());
    painter.setFont(Fonts::mono(10, QFont::Medium));
    // Text is placed by its baseline, so adding the ascent puts its top at 7 points, just under
    // the 6-point tick.
    const double baseline = rulerTop + 7 + painter.fontMetrics().ascent();
    for (const double time : TimelineScale::ticks(editor_.timeline().viewStart(), editor_.timeline().span())) {
        const double x = xForTime(time);
        painter.fillRect(QRectF(x, rulerTop, 1, 6), Theme::withAlpha(Qt::white, 0.35));
        painter.setPen(Theme::secondaryText);
        painter.drawText(QPointF(x, baseline), TimelineScale::tickLabel(time, step));
    }
}

void TimelineLanes::paintThumbs(QPainter& painter)
{
    const QRectF strip(0, thumbTop, width(), thumbHeight);
    QPainterPath shape;
    shape.addRoundedRect(strip, 4, 4);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillRect(strip, Theme::withAlpha(Qt::black, 0.4));
    const double pointsPerSecond = this->pointsPerSecond();
    const TimelineScale::Slots slotRange =
        TimelineScale::thumbSlots(editor_.timeline().viewStart(), editor_.timeline().span(), pointsPerSecond);
    // Rounded up so that neighbours leave no gap: 2 s at 30.3 points per second is 60.6, giving
    // pictures 61 wide, while their rounded positions are 60 or 61 apart.
    const QSize slotSize(int(std::ceil(slotRange.step * pointsPerSecond)), int(thumbHeight));
    // A slot number means a time only together with its step, so a new step empties the cache just
    // as a new size does.
    if (slotSize != fittedSize_ || slotRange.step != fittedStep_) {
        fitted_.clear();
        fittedSize_ = slotSize;
        fittedStep_ = slotRange.step;
    }
    for (long long k = slotRange.first; k <= slotRange.last; ++k) {
        const double time = double(k) * slotRange.step;
        if (time > editor_.duration())
            break;
        // A slot without a picture stays dark for now. The thumbnails' change signal repaints the
        // lanes, and the slot is asked for again then.
        const QImage picture = editor_.thumbnails().thumbnail(slotRange.step, k);
        if (picture.isNull())
            continue;
        auto fitted = fitted_.find(k);
        // The cache key tells whether the source image was replaced since it was fitted; if so,
        // the slot is fitted again.
        if (fitted == fitted_.end() || fitted->source != picture.cacheKey())
            fitted = fitted_.insert(k, {picture.cacheKey(), fittedPicture(picture, slotSize)});
        painter.drawImage(QPointF(std::round(xForTime(time)), thumbTop), fitted->picture);
    }
    // Slots scrolled out of the window are fitted again if they come back.
    fitted_.removeIf([&](const auto& slot) { return slot.key() < slotRange.first || slot.key() > slotRange.last; });
    painter.restore();
}

void TimelineLanes::paintSigning(QPainter& painter) const
{
    const std::vector<CaptionFile::SigningSpan>& signing = editor_.signing();
    if (signing.empty()) {
        painter.setFont(Fonts::rounded(10));
        painter.setPen(Theme::tertiaryText);
        painter.drawText(QRectF(6, signingTop, width() - 6, signingHeight), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Signing activity isn't known for this video"));
        return;
    }
    QColor green = Theme::green;
    green.setAlphaF(0.75f);
    const double from = editor_.timeline().viewStart();
    const double until = from + editor_.timeline().span();
    for (const CaptionFile::SigningSpan& range : signing) {
        // Spans outside the window are skipped one by one rather than ending the loop, so they
        // need not be in any order.
        if (range.end < from || range.start > until)
            continue;
        const double left = xForTime(range.start);
        // The 10-point capsule sits in the middle of the 16-point lane, and a very short span
        // still shows as 2 points.
        const QRectF capsule(left, signingTop + 3, std::max(xForTime(range.end) - left, 2.0), 10);
        QPainterPath shape;
        shape.addRoundedRect(capsule, 5, 5);
        painter.fillPath(shape, green);
    }
}

void TimelineLanes::paintNarrowRun(QPainter& painter, const double left, const double right)
{
    stamps_.block(painter, QRectF(left, blockTop, right - left, blockHeight));
}

void TimelineLanes::paintBlock(QPainter& painter, const Captions::Line& line, const bool selected)
{
    const QRectF block = blockRect(line);
    // A block's text and word layer lie inside its border: only the selected
    // block, whose chips reach its edge, draws its border over them.
    if (selected) {
        QPainterPath shape;
        shape.addRoundedRect(block, blockRadius, blockRadius);
        painter.fillPath(shape, Theme::withAlpha(Theme::accent, 0.85));
    } else {
        stamps_.block(painter, block);
    }

    const bool timed = selected && showsWordLayer(line);
    const double textWidth = block.width() - 2 * textInset;
    if (textWidth > 0) {
        painter.save();
        painter.setFont(blockTexts_.font());
        const std::optional<QString> colour = line.info ? line.info->color : std::nullopt;
        painter.setPen(colour ? colorFromHex(*colour) : QColor(Qt::white));
        // Line breaks become spaces, so the text wraps by the block's width alone.
        const QString text = editor_.displayText(line).replace(u'\n', u' ');
        if (timed) {
            // The text stays clear of the rounded corners: its frame is the clip.
            const QRectF frame(block.left() + textInset, blockTop, textWidth, timedTextHeight);
            painter.setClipRect(frame, Qt::IntersectClip);
            painter.drawText(frame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        } else {
            // The frame is three lines high, or the 64 points left under the top inset if that is
            // less. Further lines of the layout are cut by the clip.
            const double lines = textLines * painter.fontMetrics().lineSpacing();
            const QRectF frame(block.left() + textInset, blockTop + textTop, textWidth,
                               std::min(lines, blockHeight - textTop));
            painter.setClipRect(frame, Qt::IntersectClip);
            painter.drawStaticText(frame.topLeft(), blockTexts_.laidOut(text, textWidth));
        }
        painter.restore();
    }
    if (timed)
        if (const std::optional<WordLayer> layer = wordLayer())
            paintWordLayer(painter, *layer);

    if (selected) {
        constexpr double border = 2;
        painter.setPen(QPen(Qt::white, border));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so moving the path in by half the 2-point border keeps the
        // whole stroke inside the block. The corner radius shrinks by the same amount, from 7 to
        // 6.
        const double inset = border / 2;
        painter.drawRoundedRect(block.adjusted(inset, inset, -inset, -inset), blockRadius - inset,
                                blockRadius - inset);
    }
}

void TimelineLanes::paintGrips(QPainter& painter, const QRectF& block) const
{
    painter.setPen(Qt::NoPen);
    for (const double edge : {block.left(), block.right()}) {
        // The handle straddles the edge by 3.5 points each way, and its dark surround adds 2 more
        // so that it stands out against the block.
        const QRectF handle(edge - 3.5, block.center().y() - 15, 7, 30);
        painter.setBrush(Theme::withAlpha(Qt::black, 0.25));
        painter.drawRoundedRect(handle.adjusted(-2, -2, 2, 2), 5, 5);
        painter.setBrush(Theme::yellow);
        painter.drawRoundedRect(handle, 3, 3);
    }
}

void TimelineLanes::paintWordLayer(QPainter& painter, const WordLayer& layer) const
{
    const std::optional<TapAlong>& tapAlong = editor_.tapAlong();
    const std::set<int>& picked = editor_.pickedWords();
    painter.save();
    // The chips lie below the block's rounded corners.
    painter.setClipRect(layer.block, Qt::IntersectClip);
    const QFont font = Fonts::rounded(12, QFont::DemiBold);
    for (int k = 0; k < int(layer.starts.size()); ++k) {
        const QRectF chip = layer.chipRect(k);
        const bool highlighted = picked.contains(k) || (tapAlong && tapAlong->next == k);
        const Captions::WordRange unit = layer.units[std::size_t(k)];
        const bool several = unit.to - unit.from >= 2;
        // The order decides which sign wins: a picked or next word is yellow whatever else holds,
        // then a spread start is faintest because its drawn place is not its real time, then units
        // of several words are darker than single ones.
        QColor fill = highlighted                        ? Theme::yellow
                      : layer.starts[std::size_t(k)].spread ? Theme::withAlpha(Qt::black, 0.15)
                      : several                          ? Theme::withAlpha(Qt::black, 0.45)
                                                         : Theme::withAlpha(Qt::black, 0.3);
        QPainterPath shape;
        shape.addRoundedRect(chip, 5, 5);
        painter.fillPath(shape, fill);
        if (several) {
            painter.setPen(QPen(Theme::withAlpha(Qt::white, 0.7), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(chip.adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
        }
        const QRectF textFrame = chip.adjusted(3, 0, -3, 0);
        if (textFrame.width() <= 0)
            continue;
        QFont shown = font;
        const QString& text = layer.texts[k];
        const double natural = QFontMetricsF(font).horizontalAdvance(text);
        // The font shrinks in proportion to the room. A 12-pixel font with text 50 wide in a frame
        // of 40 gives 9 (9.6 cut down), and it never goes below 8, which is 0.7 of 12 cut down.
        // What still doesn't fit is elided below.
        if (natural > textFrame.width())
            shown.setPixelSize(std::max(int(font.pixelSize() * chipShrink),
                                        int(font.pixelSize() * textFrame.width() / natural)));
        painter.setFont(shown);
        painter.setPen(highlighted ? QColor(Qt::black) : QColor(Qt::white));
        const QString fitted = QFontMetricsF(shown).elidedText(text, Qt::ElideRight, textFrame.width());
        painter.drawText(textFrame, Qt::AlignCenter | Qt::TextSingleLine, fitted);
    }
    painter.setPen(Qt::NoPen);
    // Painted after all the chips, so that no later chip covers a mark.
    for (int k = 1; k < int(layer.starts.size()); ++k) {
        const bool dragged = wordDrag_ && wordDrag_->n == layer.line && wordDrag_->k == k;
        const QRectF capsule = QRectF(0, 0, 3, chipHeight).translated(layer.markRect(k).center() - QPointF(1.5, 15));
        painter.setBrush(dragged ? Theme::yellow : QColor(Qt::white));
        painter.drawRoundedRect(capsule, 1.5, 1.5);
    }
    painter.restore();
}

// --- Pointer ----------------------------------------------------------------

void TimelineLanes::scrub(const double x)
{
    double pointsPerSecond = this->pointsPerSecond();
    // Written as a negated comparison so that a scale that is not a number is caught along with
    // zero, before it is divided by.
    if (!(pointsPerSecond > smallestPointsPerSecond))
        pointsPerSecond = 1;
    editor_.playback().seek(editor_.timeline().viewStart() + x / pointsPerSecond);
}

void TimelineLanes::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (event->button() == Qt::RightButton) {
        // A right press seeks without recording a press, so moving on with the button held does
        // not scrub.
        editor_.playback().seek(editor_.timeline().viewStart() + point.x() / pointsPerSecond());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    pressed(hitAt(point), point);
}

void TimelineLanes::pressed(const Hit& hit, const QPointF point)
{
    // Recorded before the switch, because the mark case adds its base and limits to it and the
    // later moves and the release read it.
    press_ = Press{hit, point};
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    const Captions::Line* line =
        hit.line >= 0 && std::size_t(hit.line) < lines.size() ? &lines[std::size_t(hit.line)] : nullptr;
    switch (hit.target) {
    case Target::background:
        scrub(point.x());
        return;
    case Target::block:
        // No drag is opened in this case, so blockDragChanged() and blockDragEnded() return at
        // once for the rest of the press.
        if (editor_.selection() != hit.line) {
            // Pressing a caption that is not selected only selects it.
            editor_.select(hit.line, false);
            return;
        }
        drag_ = BlockDrag{hit.line, Part::body, line->start, line->end, line->start, line->end};
        return;
    case Target::startGrip:
    case Target::endGrip:
        // The live times begin equal to the first ones, which is how a release without movement is
        // recognised. They are copied before select() is called, as the line pointer refers into
        // the model's own list.
        drag_ = BlockDrag{hit.line, hit.target == Target::startGrip ? Part::start : Part::end, line->start, line->end,
                          line->start, line->end};
        if (editor_.selection() != hit.line)
            editor_.select(hit.line, false);
        return;
    case Target::mark:
        if (const std::optional<WordLayer> layer = wordLayer()) {
            // Base and limits are fixed at the press, since the layer's starts shift with the drag
            // itself. The base is the drawn time, so a spread mark sets off from where it was
            // caught.
            press_->markBase = layer->starts[std::size_t(hit.unit)].time;
            press_->markFirst = layer->first;
            press_->markLatest = layer->end - markEndRoom;
        }
        return;
    case Target::chip:
    case Target::layer:
        return;
    }
}

void TimelineLanes::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // Without the left button held a move just chooses the cursor, and the horizontal arrows mark
    // the places where a press would change a time.
    if (!press_ || !(event->buttons() & Qt::LeftButton)) {
        const Target target = hitAt(point).target;
        const bool resizes = target == Target::startGrip || target == Target::endGrip || target == Target::mark;
        if (resizes)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    // The distance is taken from the press, not from the last move, so rounding does not build up
    // over a long drag.
    const QPointF moved = point - press_->from;
    switch (press_->hit.target) {
    case Target::background:
        scrub(point.x());
        return;
    case Target::block:
    case Target::startGrip:
    case Target::endGrip:
        blockDragChanged(moved.x());
        return;
    case Target::mark:
        // The slack holds back just the beginning. Once the mark moves, it can also be brought
        // back to exactly where it was.
        if (wordDrag_ || std::hypot(moved.x(), moved.y()) >= dragSlack)
            wordDragChanged(moved.x());
        return;
    case Target::chip:
    case Target::layer:
        return;
    }
}

void TimelineLanes::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !press_)
        return;
    // Copied and cleared before the model is called, so the press is over for anything those calls
    // set off.
    const Press press = *press_;
    press_.reset();
    switch (press.hit.target) {
    case Target::block:
    case Target::startGrip:
    case Target::endGrip:
        blockDragEnded();
        return;
    case Target::mark:
        wordDragEnded();
        return;
    case Target::chip: {
        const Hit now = hitAt(event->position());
        // As with a button, sliding off the chip before letting go cancels the pick.
        if (now.target == Target::chip && now.unit == press.hit.unit)
            editor_.wordTiming().togglePick(press.hit.unit);
        return;
    }
    case Target::layer:
    case Target::background:
        return;
    }
}

void TimelineLanes::blockDragChanged(const double dx)
{
    if (!drag_ || std::abs(dx) <= dragSlack)
        return;
    // At 30 points per second, 45 points to the right are 1.5 s, added to the times at the press.
    const auto [start, end] =
        TimelineDrags::blockTimes(drag_->part, drag_->start, drag_->end, dx / pointsPerSecond(), editor_.duration());
    drag_->nowStart = start;
    drag_->nowEnd = end;
    update();
    // The seek comes after the live times are stored, so whatever it sets off already finds the
    // moved caption. The picture thus shows the frame at the edge being dragged, or at the start
    // when the whole caption moves.
    editor_.playback().seek(TimelineDrags::dragPlayhead(drag_->part, start, end));
}

void TimelineLanes::blockDragEnded()
{
    if (!drag_)
        return;
    const BlockDrag drag = *drag_;
    // Dropped before the commit, so that blockTimes() gives the model's times again from here on.
    drag_.reset();
    update();
    // A plain click on the selected caption ends here and makes no edit.
    if (drag.nowStart == drag.start && drag.nowEnd == drag.end)
        return;
    switch (drag.part) {
    case Part::start:
        editor_.edits().commitDrag(drag.n, QStringLiteral("Change Start"), drag.nowStart, drag.nowEnd);
        // The line is read again after the commit, so the playhead goes to the start the model now
        // holds rather than to the dragged value.
        if (const std::optional<Captions::Line> line = editor_.selectedLine())
            editor_.playback().seek(line->start);
        return;
    case Part::body:
        editor_.edits().commitDrag(drag.n, QStringLiteral("Move Caption"), drag.nowStart, drag.nowEnd);
        return;
    case Part::end:
        editor_.edits().commitDrag(drag.n, QStringLiteral("Change End"), drag.nowStart, drag.nowEnd);
        if (const std::optional<Captions::Line> line = editor_.selectedLine())
            editor_.playback().seek(TimelineDrags::dragPlayhead(Part::end, line->start, line->end));
        return;
    }
}

void TimelineLanes::wordDragChanged(const double dx)
{
    // Needs a press on a mark, which mouseMoveEvent() has checked. From a base of 4 s a move of
    // 1.5 s asks for 5.5 s, but in a caption ending at 5.2 s the mark stops at 5.15 s.
    const double time =
        TimelineDrags::markTime(press_->markBase, dx / pointsPerSecond(), press_->markFirst, press_->markLatest);
    wordDrag_ = WordDrag{press_->hit.line, press_->hit.unit, time};
    update();
    editor_.playback().seek(time);
}

void TimelineLanes::wordDragEnded()
{
    if (!wordDrag_)
        return;
    const WordDrag drag = *wordDrag_;
    wordDrag_.reset();
    update();
    const std::vector<Captions::WordRange> units = editor_.wordTiming().wordUnits();
    // The drag knows the unit, while the edit wants a word counted within the caption, so the
    // unit's first word is passed: with units 0–2 and 2–3, unit 1 is word 2. The check covers
    // units that changed since the press.
    if (drag.k >= 0 && std::size_t(drag.k) < units.size())
        editor_.wordTiming().moveWord(drag.n, units[std::size_t(drag.k)].from, drag.t);
}

// --- Scrolling, pinching and help -------------------------------------------

void TimelineLanes::handleScroll(const double dx, const double dy, const std::optional<double> factor)
{
    // The wheel, both kinds of pinch and the zoom buttons all end here, so one calculation decides
    // the window. Scrolls come without a factor, and zooms come with one and no distance.
    const TimelineWindow::Window window = TimelineWindow::scrolled(
        {editor_.timeline().viewStart(), editor_.timeline().span()}, editor_.duration(), editor_.playback().playhead(), dx, dy, factor,
        std::max(1, width()));
    editor_.timeline().setSpan(window.span);
    editor_.timeline().setViewStart(window.viewStart);
}

void TimelineLanes::wheelEvent(QWheelEvent* event)
{
    // A notch is 120 units of angle, so 240 units make 60 points. Devices that report pixels are
    // followed exactly.
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120 * pointsPerNotch
                                                       : QPointF(event->pixelDelta());
    if (event->modifiers() & Qt::ControlModifier)
        handleScroll(0, 0, TimelineWindow::wheelZoomFactor(delta.y()));
    else
        handleScroll(delta.x(), delta.y(), std::nullopt);
    // Accepted so that a scrolling parent does not move as well.
    event->accept();
}

void TimelineLanes::gesture(QGestureEvent* event)
{
    auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    event->accept(pinch);
    // A pinch also reports changes of its centre or angle, and zooming on those would apply the
    // same scale a second time.
    if (!(pinch->changeFlags() & QPinchGesture::ScaleFactorChanged))
        return;
    // A scale of 1 means no change, while pinchFactor() takes the increment, as native zoom
    // gestures deliver it: 1.1 is passed as 0.1.
    if (const std::optional<double> factor = TimelineWindow::pinchFactor(pinch->scaleFactor() - 1))
        handleScroll(0, 0, factor);
}

bool TimelineLanes::event(QEvent* event)
{
    // Native gestures, grabbed gestures and help requests have no handler of their own in QWidget,
    // so they are sorted out here.
    switch (event->type()) {
    case QEvent::NativeGesture: {
        auto* native = static_cast<QNativeGestureEvent*>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture)
            if (const std::optional<double> factor = TimelineWindow::pinchFactor(native->value()))
                handleScroll(0, 0, factor);
        event->accept();
        return true;
    }
    case QEvent::Gesture:
        gesture(static_cast<QGestureEvent*>(event));
        return true;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = helpAt(help->pos());
        // An empty text hides the help left over from the place the pointer was at before.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    default:
        // The base class hands out the paint, mouse and wheel events, so without this call none of
        // the handlers above would run.
        return QWidget::event(event);
    }
}
