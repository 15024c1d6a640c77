/*
 * Holds one lazily created generator, seeded from std::random_device, from which both Random forms
 * draw. SetRandomSeed reseeds that same object.
 */
#include "rtl/random.h"

namespace rtl {

std::mt19937_64 &RandomGenerator()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

void SetRandomSeed(std::uint64_t seed) { RandomGenerator().seed(seed); }

double Random()
{
    // The top 53 bits: every double of the form k / 2^53.
    return double(RandomGenerator()() >> 11) * 0x1.0p-53;
}

qint64 Random(qint64 range)
{
    if (range == 0)
        return 0;
    // Negating through unsigned keeps the most negative qint64 valid, with a span of 2^63.
    const std::uint64_t span = range > 0 ? std::uint64_t(range) : std::uint64_t(0) - std::uint64_t(range);
    const std::uint64_t drawn = std::uniform_int_distribution<std::uint64_t>(0, span - 1)(RandomGenerator());
    return range > 0 ? qint64(drawn) : -qint64(drawn);
}

} // namespace rtl
