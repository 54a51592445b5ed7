#pragma once

#include <QImage>
#include <QSize>

// An image swscale may write into or read from whole. Its vector code works
// in blocks of pixels and may run past the end of a row whose width is not
// a multiple of its block; a plain QImage has no room there, so the last
// row's overrun lands in whatever the heap put next. These images have
// rows aligned to the widest vector and the padding FFmpeg asks for after
// the last one. A null image when memory runs out.
QImage scalerImage(QSize size, QImage::Format format);
