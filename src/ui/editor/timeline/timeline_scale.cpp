/*
 * Turns the window's start, length and zoom into ruler ticks, labels and thumbnail slots. Ticks
 * and slots both round a wanted spacing up one ladder and sit on multiples of the resulting step,
 * so they keep their times while the window pans.
 */
#include "ui/editor/timeline/timeline_scale.h"

#include "platform/time_texts.h"

#include <array>
#include <cmath>

namespace TimelineScale {

namespace {

// Must stay ascending, as the search returns the first rung that fits.
constexpr std::array ladder{0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1200.0};
// The ruler shows about eight steps.
constexpr double ticksPerWindow = 0.125;
// The seconds a 16:9 picture 46 points high covers, per point per second.
constexpr double thumbWidth = 46.0 * 16.0 / 9.0;

}  // namespace

double ladderStep(const double seconds)
{
    for (const double rung : ladder)
        if (rung >= seconds)
            return rung;
    return ladder.back();
}

double tickStep(const double span)
{
    // A 60 s window wants 7.5 s and gets 10 s.
    return ladderStep(span * ticksPerWindow);
}

std::vector<double> ticks(const double viewStart, const double span)
{
    const double step = tickStep(span);
    // Rounds down, so the first tick may lie before the window.
    const double first = std::floor(viewStart / step) * step;
    std::vector<double> times;
    for (long long i = 0;; ++i) {
        // Multiplying instead of adding up steps keeps rounding errors from accumulating.
        const double time = first + double(i) * step;
        if (time > viewStart + span)
            break;
        times.push_back(time);
    }
    return times;
}

QString tickLabel(const double time, const double step)
{
    QString label = playTimeText(time);
    if (step < 1) {
        const long long tenths = std::llround(time * 10);
        label += QStringLiteral(".%1").arg(tenths % 10);
    }
    return label;
}

QString spanLabel(const double span)
{
    if (span >= 60)
        return QString::asprintf("%.1f min", span / 60);
    return QString::asprintf("%.0f s", span);
}

Slots thumbSlots(const double viewStart, const double span, const double pointsPerSecond)
{
    // At 100 points per second a picture covers about 0.82 s, so the step is 1 s.
    const double step = ladderStep(thumbWidth / pointsPerSecond);
    const auto first = static_cast<long long>(std::floor(viewStart / step));
    const auto last = static_cast<long long>(std::ceil((viewStart + span) / step));
    return {step, std::max(0LL, first), std::max(0LL, last)};
}

}  // namespace TimelineScale
