#pragma once
// The process's one random generator (a 64-bit Mersenne twister): Random and
// every other routine that draws random numbers take them from here, so one
// seed repeats a whole run. Seeded from the system's entropy at first use.
// Main thread only, like the scripts that draw from it.

#include <QtGlobal>

#include <cstdint>
#include <random>

namespace rtl {

std::mt19937_64 &RandomGenerator();
void SetRandomSeed(std::uint64_t seed);

// A float in [0, 1).
double Random();
// An integer in [0, range); for a negative range in (range, 0]; 0 for 0.
qint64 Random(qint64 range);

} // namespace rtl
