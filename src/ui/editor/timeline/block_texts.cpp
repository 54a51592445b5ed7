#include "ui/editor/timeline/block_texts.h"

#include <QTransform>

#include <cmath>

bool blockTextWraps(const QString& text, const double width, const QFontMetricsF& metrics)
{
    return metrics.horizontalAdvance(text.section(u' ', 0, 0)) <= width;
}

BlockTexts::BlockTexts(const QFont& font) : font_(font), metrics_(font) {}

const QStaticText& BlockTexts::laidOut(const QString& text, const double frameWidth)
{
    // A block's width, worked out from the window's start, wavers in its
    // last bits as the window scrolls: it must not make a text new.
    const double width = std::round(frameWidth * 64) / 64;
    const std::pair<QString, double> key(text, width);
    if (const auto found = texts_.constFind(key); found != texts_.cend())
        return *found;
    if (texts_.size() >= mostTexts)
        texts_.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    if (blockTextWraps(text, width, metrics_))
        laid.setTextWidth(width);
    laid.prepare(QTransform(), font_);
    return *texts_.insert(key, laid);
}
