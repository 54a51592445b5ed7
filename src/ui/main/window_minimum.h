#pragma once

#include <QMargins>
#include <QSize>

// The main window's minimum: 1180 × 800, or as much of it as the screen's
// available area holds once the window manager's frame is taken off, so
// that a window maximised on a small screen (1366 × 768) shows every
// control. The screens give up height beneath that: the caption list
// first, then the video.
QSize windowMinimum(const QSize& available, const QMargins& frame);

// The size the window's screens are laid out for.
QSize designedWindowSize();
