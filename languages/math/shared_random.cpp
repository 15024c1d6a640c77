/*
 * Hands every caller one shared generator, seeded once from system entropy.
 */
#include "languages/math/shared_random.h"

namespace mathlib {

std::mt19937_64 &SharedRandom()
{
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

} // namespace mathlib
