#pragma once

#include <QPixmap>

// The application's icon drawn at a size in pixels: the same picture as the
// installed kelvo.svg, a caption bubble on the accent blue.
QPixmap appIcon(int size);
