#pragma once

#include <QString>

#include <vector>

// How the timeline divides its window: the steps of the ruler and of the
// thumbnail strip (both taken from one ladder of round steps), the ruler's
// labels and the text that tells how much time is shown.
namespace TimelineScale {

// The first rung of 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600
// and 1200 s that is at least `seconds`; 1200 above that.
double ladderStep(double seconds);

// The ruler's step: an eighth of the window, rounded up the ladder.
double tickStep(double span);
// The tick times from the window's first step on, a tick exactly at its
// end included.
std::vector<double> ticks(double viewStart, double span);
// "1:01.5" for steps below a second, else "1:01" (or "1:02:05").
QString tickLabel(double time, double step);

// "1.5 min" from a minute on, else "45 s".
QString spanLabel(double span);

// The thumbnail slots of the window at `pointsPerSecond`: slot k stands for
// time k × step, from `first` through `last`.
struct Slots {
    double step = 1;
    long long first = 0;
    long long last = 0;
};
Slots thumbSlots(double viewStart, double span, double pointsPerSecond);

}  // namespace TimelineScale
