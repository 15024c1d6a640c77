#pragma once
// The one-byte kind of a script-visible value, as the registry records it for
// properties, method results and arguments. The numbers are stored in compiled
// code, so they never change.

#include <cstdint>

namespace engine {

enum TseTypeKind : std::uint8_t {
    tkNone = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,
    tkSet = 6,
    tkClass = 7,
    tkMethod = 8,
    tkWChar = 9,
    tkLString = 10,
    tkWString = 11,
    tkVariant = 12,
    tkArray = 13,
    tkRecord = 14,
    tkInterface = 15,
    tkInt64 = 16,
    tkDynArray = 17,
    // Unicode strings imported from type information carry the value after
    // tkDynArray; it has no name of its own.
    tkUString = 18,
};

} // namespace engine
