#pragma once

#include <QFont>

// The screens' fonts at pixel sizes: Quicksand for the rounded design of
// labels and messages, DejaVu Sans Mono for times and counts, and the icon
// font the symbols are drawn with.
namespace Fonts {

QFont rounded(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont mono(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont symbols(int pixelSize);

}  // namespace Fonts
