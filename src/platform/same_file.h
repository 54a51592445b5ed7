#pragma once

#include <QString>

// Whether the two paths name one file: the same device and file number, so
// links and different spellings of a path count as the same file. False
// when either can't be looked at (for instance because it doesn't exist).
bool sameFile(const QString& first, const QString& second);
