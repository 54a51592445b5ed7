#pragma once

#include <QString>
#include <QStringView>

// The white-space classes that caption text handling tells apart.

// A space separator (Unicode category Zs, so also U+00A0) or a tab; not a
// line break.
bool isSpaceOrTab(char32_t c);

// Unicode white space, line breaks included (the White_Space property).
bool isWhitespace(char32_t c);

QStringView trimmedSpacesAndTabs(QStringView text);
QStringView trimmedWhitespace(QStringView text);
