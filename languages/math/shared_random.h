#pragma once
// The random generator a run's scripts share (RandomRange, RandG). No seed is
// set here: it starts from the system's entropy once per process.

#include <random>

namespace mathlib {

std::mt19937_64 &SharedRandom();

} // namespace mathlib
