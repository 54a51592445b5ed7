#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// The white-space classes that caption text handling tells apart.

// A space separator (Unicode category Zs, so also U+00A0) or a tab; not a
// line break.
bool isSpaceOrTab(char32_t c);

// Unicode white space, line breaks included (the White_Space property).
bool isWhitespace(char32_t c);

QStringView trimmedSpacesAndTabs(QStringView text);
// The parts that are not empty, joined by single spaces.
QString joinedNonEmpty(std::initializer_list<QStringView> parts);
QStringView trimmedWhitespace(QStringView text);
