#pragma once

#include <QString>
#include <QStringList>

// The sentences of a text: each ends after a ".", "?" or "!" that is the
// last character or is followed by white space ("3.5 is fine." stays one),
// trimmed of spaces and tabs; empty ones are left out.
QStringList splitSentences(const QString& text);
