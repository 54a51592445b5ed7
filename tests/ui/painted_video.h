/*
 * Serves tests that need thumbnails but no real decoding. Requests for frames or keyframes yield
 * nothing, while a request for thumbnails hands out a maker that draws each picture from the time
 * alone, so equal times at one size give equal pictures and no file is opened.
 */
#pragma once

#include "editor/editor_video.h"
#include "media/frame_source.h"

#include <QLinearGradient>
#include <QPainter>

// A video that is never read whose thumbnails are painted: a sky of a
// colour of its own per time with a figure in it.
struct PaintedVideo final : EditorVideo {
    std::unique_ptr<FrameSource> frames(const QString&, int) const override { return nullptr; }
    std::optional<double> keyframeBefore(const QString&, double) const override { return std::nullopt; }
    std::optional<double> keyframeAfter(const QString&, double) const override { return std::nullopt; }
    // Path and last argument are ignored; pictures come out exactly as large as the size asked
    // for.
    std::unique_ptr<ThumbnailMaker> thumbnails(const QString&, QSize largest, double) const override
    {
        struct Maker final : ThumbnailMaker {
            QSize size;
            explicit Maker(QSize s) : size(s) {}
            QImage picture(const double time) override
            {
                // A new QImage holds undefined pixels, so the gradient has to cover the whole
                // rectangle before the figure is drawn.
                QImage picture(size, QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&picture);
                QLinearGradient sky(0, 0, 0, size.height());
                // The remainder keeps the hue below 360: time 10 gives 70 here and 110 below, time
                // 60 gives 60 and 100.
                sky.setColorAt(0, QColor::fromHsv(int(time * 7) % 360, 90, 170));
                sky.setColorAt(1, QColor::fromHsv(int(time * 7 + 40) % 360, 120, 60));
                painter.fillRect(picture.rect(), sky);
                painter.setBrush(QColor(235, 200, 170));
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QPointF(size.width() / 2.0, size.height() * 0.4), 14, 16);
                painter.drawRoundedRect(QRectF(size.width() / 2.0 - 30, size.height() * 0.6, 60, 50), 18, 18);
                return picture;
            }
        };
        return std::make_unique<Maker>(largest);
    }
};
