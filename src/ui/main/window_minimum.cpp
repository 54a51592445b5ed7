#include "ui/main/window_minimum.h"

#include <algorithm>

namespace {

const QSize designed(1180, 800);
// Below this the screens cannot show their controls at all; the window
// stays this large however small the screen.
const QSize smallest(800, 560);

}  // namespace

QSize windowMinimum(const QSize& available, const QMargins& frame)
{
    const QSize inside = available.shrunkBy(frame);
    if (inside.isEmpty())
        return designed;
    return designed.boundedTo(inside).expandedTo(smallest);
}

QSize designedWindowSize()
{
    return designed;
}
