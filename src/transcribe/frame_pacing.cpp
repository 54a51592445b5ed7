/*
 * Paces frames against a due time that each admitted frame moves.
 */
#include "transcribe/frame_pacing.h"

#include <algorithm>

bool FramePacing::admit(double now)
{
    if (now < nextDue_ - earliness)
        return false;
    nextDue_ = std::max(nextDue_ + interval, now - interval);
    return true;
}
