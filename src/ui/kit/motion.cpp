/*
 * Scales durations by one pace shared by the whole program: at 0.5, 25 ms gives 12.5, rounded to
 * 13.
 */
#include "ui/kit/motion.h"

#include <cmath>

namespace {

double currentPace = 1;

}  // namespace

namespace Motion {

void setPace(const double pace)
{
    currentPace = pace;
}

double pace()
{
    return currentPace;
}

std::chrono::milliseconds paced(const std::chrono::milliseconds duration)
{
    return std::chrono::milliseconds(std::lround(double(duration.count()) * currentPace));
}

}  // namespace Motion
