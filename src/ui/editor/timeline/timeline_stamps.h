#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>

#include <functional>

class QPainter;

// The timeline's repeated shapes (the caption blocks that are not selected
// and the playhead) drawn once into small pictures and copied after. Drawn
// directly, an antialiased shape as tall as a block gives the raster engine
// enough rows to hand to its pooled threads and wait for them, which costs
// more than the drawing itself; copying a picture doesn't. A wide block is
// put together from its two rounded ends and a straight middle, so that
// blocks of any width share the same few pictures; a narrow one is kept
// whole. Edges are placed to an eighth of a pixel.
class TimelineStamps {
public:
    // How a block looks: its height, corner radius, fill and 1-point border.
    struct BlockLook {
        double height = 0;
        double radius = 0;
        QColor fill;
        QColor border;
    };

    TimelineStamps(BlockLook block, double playheadWidth, double playheadHeight, QColor playhead);

    // A block filling `block`, with its border.
    void block(QPainter& painter, const QRectF& block);
    // The playhead centred on `x`, from the top of the lanes.
    void playhead(QPainter& painter, double x);

    // Past this many pictures (blocks of many narrow widths) they are all
    // drawn afresh; they are never kept for another screen scale either.
    static constexpr qsizetype mostPictures = 1024;
    qsizetype pictureCount() const { return pictures_.size(); }

private:
    // Copies the picture `key` onto `target`, in device pixels, stretching
    // it across when it has fewer `columns`; the first time it is drawn
    // with `draw`, in points.
    void stamp(QPainter& painter, quint64 key, int columns, const QRect& target,
               const std::function<void(QPainter&)>& draw);

    BlockLook look_;
    double playheadWidth_;
    double playheadHeight_;
    QColor playheadColor_;
    QHash<quint64, QImage> pictures_;
    qreal pictureScale_ = 0;
};
