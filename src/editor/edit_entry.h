#pragma once

#include "captions/captions.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The editor log's entry for one change of the document: what was selected,
// how many captions there were before and after, the selected caption as it
// was, and the captions that are new or moved.
QString editEntry(const QString& text, std::optional<int> selection, const std::vector<Captions::Line>& oldLines,
                  const std::vector<Captions::Line>& newLines);

// A line's text with the number of earlier lines that have exactly that
// text: it finds the same caption before and after a change even when
// several captions say the same.
struct LineKey {
    int earlier = 0;
    QString text;

    friend bool operator==(const LineKey&, const LineKey&) = default;
};

inline size_t qHash(const LineKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.earlier, key.text);
}

// Each line's index by its key.
QHash<LineKey, int> linesByText(const std::vector<Captions::Line>& lines);
