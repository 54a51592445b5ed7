#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>
#include <QString>

#include <utility>

// Whether a block's text wraps over its lines in a frame `width` wide: only
// when its first word fits, since a narrower frame would break that word into
// letters. Otherwise it stays on one line, cut where the frame ends.
bool blockTextWraps(const QString& text, double width, const QFontMetricsF& metrics);

// The caption texts of the timeline's blocks, laid out once per text and
// frame width and reused while the window scrolls: laying text out costs
// more than the rest of a block's paint.
class BlockTexts {
public:
    explicit BlockTexts(const QFont& font);

    const QFont& font() const { return font_; }
    const QStaticText& laidOut(const QString& text, double width);
    // A new zoom level: no block keeps its width.
    void clear() { texts_.clear(); }

    // Drags that change one block's width add a text per step: past this
    // many the texts are all laid out afresh.
    static constexpr qsizetype mostTexts = 4096;
    qsizetype count() const { return texts_.size(); }

private:
    QFont font_;
    QFontMetricsF metrics_;
    QHash<std::pair<QString, double>, QStaticText> texts_;
};
