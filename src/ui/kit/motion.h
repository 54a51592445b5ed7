#pragma once

#include <chrono>

// How fast the screens' fades and pulses run: 1 as designed; 0 stills them,
// so that screenshots of tests show where each change ends.
namespace Motion {

void setPace(double pace);
double pace();
// A duration at the pace; 0 when motion is stilled.
std::chrono::milliseconds paced(std::chrono::milliseconds duration);

}  // namespace Motion
