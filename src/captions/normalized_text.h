#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A text split at white space (every character with the Unicode White_Space
// property) and its words joined by single spaces, with the boundaries of its
// characters (user-perceived characters). Made for a text that changes a
// little at a time, as a growing transcript does: each update works on what
// changed since the text before.
class NormalizedText {
public:
    // Takes the next text, which begins with `keptRaw` code units of the
    // text of the update before (0 for any text).
    void update(QStringView raw, qsizetype keptRaw);

    const QString& text() const { return text_; }
    qsizetype characters() const { return qsizetype(boundaries_.size()) - 1; }
    // Where character `index` begins, in code units; characters() gives the
    // text's length.
    qsizetype unitOf(qsizetype index) const { return boundaries_[std::size_t(index)]; }
    // Code units at the start of the text that are as they were before the
    // last update.
    qsizetype unchanged() const { return unchanged_; }

private:
    void updateBoundaries();

    QString text_;
    std::vector<qsizetype> wordRawStarts_;
    std::vector<qsizetype> wordStarts_;
    std::vector<qsizetype> boundaries_{0};
    qsizetype unchanged_ = 0;
};
