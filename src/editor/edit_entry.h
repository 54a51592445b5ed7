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

// Each line's index by its key: how many earlier lines have exactly its
// text, "|" and the text. The key finds the same caption before and after a
// change even when several captions say the same.
QHash<QString, int> linesByText(const std::vector<Captions::Line>& lines);
