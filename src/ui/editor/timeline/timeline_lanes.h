#pragma once

#include "captions/captions.h"
#include "ui/editor/timeline/block_texts.h"
#include "ui/editor/timeline/timeline_drags.h"
#include "ui/editor/timeline/timeline_stamps.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

class EditorModel;
class QGestureEvent;
class StyleStore;

// The timeline's four lanes, painted in one widget: the time ruler, the
// thumbnail strip, the signing lane and the caption lane with its blocks,
// the selected block's grips and word marks, and the playhead across them.
// It shows the model's window, keeps only the drags in progress and hands
// every change to the model: pressing the lanes moves the playhead, a drag
// on a block or a grip becomes one step when it ends, as does a drag on a
// word mark. Scrolling pans, Ctrl+scrolling and pinching zoom, a right click
// moves the playhead; these never reach the widgets around it.
class TimelineLanes : public QWidget {
    Q_OBJECT

public:
    // A drag on a caption block: the line, what moves, its times when the
    // drag began and its live times.
    struct BlockDrag {
        int n = 0;
        TimelineDrags::Part part = TimelineDrags::Part::body;
        double start = 0;
        double end = 0;
        double nowStart = 0;
        double nowEnd = 0;
    };
    // A drag on a word mark: the line, the unit whose start moves, its live time.
    struct WordDrag {
        int n = 0;
        int k = 0;
        double t = 0;
    };

    // What the pointer is over, in the order the lanes ask.
    // `layer`: the selected block's word layer outside its chips and marks,
    // which takes the press and does nothing with it.
    enum class Target { startGrip, endGrip, mark, chip, layer, block, background };
    struct Hit {
        Target target = Target::background;
        int line = -1;  // the line's number for grips, marks, chips and blocks
        int unit = -1;  // the unit of a mark or chip
    };

    static constexpr int height = 168;

    TimelineLanes(EditorModel& editor, StyleStore& styles, QWidget* parent = nullptr);

    const std::optional<BlockDrag>& drag() const { return drag_; }

    // Repaints only the strips the playhead leaves and enters: during
    // playback it moves every frame while the rest stays as it was.
    void playheadMoved();
    const std::optional<WordDrag>& wordDrag() const { return wordDrag_; }

    // The thumbnails fitted to their slots, for tests.
    qsizetype fittedThumbCount() const { return fitted_.size(); }

    // Points per second and the place of a time, for the current window.
    double pointsPerSecond() const;
    double xForTime(double time) const;
    Hit hitAt(QPointF point) const;
    // Where a line's block is drawn, its live times included.
    QRectF blockRect(const Captions::Line& line) const;
    // The centre of the selected block's mark before unit `k`, or of its chip
    // `k`; an empty point without one.
    QPointF markCentre(int k) const;
    QPointF chipCentre(int k) const;

    // Pans or zooms the window as a scroll of dx, dy points or a zoom by
    // `factor` asks.
    void handleScroll(double dx, double dy, std::optional<double> factor);

    QSize sizeHint() const override { return {600, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The selected block's word layer: its units with their texts, their
    // starts as drawn, and the caption's display start and length.
    struct WordLayer {
        int line = 0;
        std::vector<Captions::WordRange> units;
        QStringList texts;
        std::vector<TimelineDrags::UnitStart> starts;
        double first = 0;   // display start S
        double end = 0;     // display end E
        double length = 1;  // E − S, at least 0.01
        QRectF block;
        double xw(double time) const { return block.left() + (time - first) / length * block.width(); }
        QRectF chipRect(int k) const;
        QRectF markRect(int k) const;
    };
    // What the word layer takes from the document, kept until the document,
    // the selection, tap-along or the style changes: working it out walks
    // the whole document.
    struct WordBasis {
        int line = 0;
        std::vector<Captions::WordRange> units;
        QStringList texts;
        std::vector<double> starts;
        double first = 0;
        double end = 0;
    };
    // A press that may become a drag: what was pressed and where.
    struct Press {
        Hit hit;
        QPointF from;
        double markBase = 0;
        double markFirst = 0;
        double markLatest = 0;
    };

    std::optional<Captions::Line> selectedShown() const;
    bool showsWordLayer(const Captions::Line& line) const;
    std::optional<WordLayer> wordLayer() const;
    WordBasis wordBasis(const Captions::Line& line) const;
    // The lines that may overlap the window, found by halving.
    std::pair<std::size_t, std::size_t> visibleLines() const;
    void measureLines();
    std::pair<double, double> blockTimes(const Captions::Line& line) const;
    QString helpAt(QPointF point) const;

    void paintRuler(QPainter& painter) const;
    void paintThumbs(QPainter& painter);
    void paintSigning(QPainter& painter) const;
    void paintBlock(QPainter& painter, const Captions::Line& line, bool selected);
    // Blocks too narrow for their text that overlap are drawn as one.
    void paintNarrowRun(QPainter& painter, double left, double right);
    void paintGrips(QPainter& painter, const QRectF& block) const;
    void paintWordLayer(QPainter& painter, const WordLayer& layer) const;

    void scrub(double x);
    void pressed(const Hit& hit, QPointF point);
    void blockDragChanged(double dx);
    void blockDragEnded();
    void wordDragChanged(double dx);
    void wordDragEnded();
    void gesture(QGestureEvent* event);

    EditorModel& editor_;
    StyleStore& styles_;
    std::optional<BlockDrag> drag_;
    std::optional<WordDrag> wordDrag_;
    std::optional<Press> press_;
    mutable std::optional<WordBasis> basis_;
    // The longest line's length, measured whenever the lines change.
    double longestLine_ = 0;
    // The thumbnails of the slots in the window, by slot, cut and scaled to
    // their size once per zoom: scaling them on every paint costs more than
    // the rest of it. Only the window's slots of one level are kept. Each
    // keeps the cache key of the thumbnail it was fitted from, so a thumbnail
    // that arrives refits its own slot, not the whole window.
    struct FittedThumb {
        qint64 source = 0;
        QImage picture;
    };
    QHash<long long, FittedThumb> fitted_;
    QSize fittedSize_;
    double fittedStep_ = 0;
    mutable BlockTexts blockTexts_;
    // The zoom the block texts were laid out for.
    double textsPointsPerSecond_ = 0;
    TimelineStamps stamps_;
    // Where the playhead was last drawn, so that a move repaints only there.
    double paintedPlayheadX_ = 0;
};
