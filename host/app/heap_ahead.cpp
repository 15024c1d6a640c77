#include "host/app/heap_ahead.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace host {

void PrepareHeapGrowth()
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Each page of a heap's new room costs a fault on its first touch, and on
    // a virtual machine a fault can cost tens of microseconds: a first opening
    // grows the heap by about ten megabytes. Later openings reuse what earlier
    // ones freed, so one stretch of room is enough.
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    constexpr std::size_t kRoomAhead = std::size_t(16) << 20;
    // Blocks under the mapping threshold come from the heap's top: a few of
    // them make it grow, by what they need and the room asked for. Under an
    // allocator of its own (the sanitizers) the heap does not move.
    constexpr std::size_t kBlock = std::size_t(64) << 10;
    constexpr int kMostBlocks = 64;
    mallopt(M_TOP_PAD, int(kRoomAhead));
    char *const before = static_cast<char *>(sbrk(0));
    void *blocks[kMostBlocks] = {};
    int made = 0;
    while (made < kMostBlocks && static_cast<char *>(sbrk(0)) == before)
        blocks[made++] = std::malloc(kBlock);
    for (int i = 0; i < made; ++i)
        std::free(blocks[i]);
    char *const end = static_cast<char *>(sbrk(0));
    if (before == reinterpret_cast<char *>(-1) || end <= before)
        return;
    // Only the room nothing touched yet, in whole huge pages: the pages in
    // use stay as they are.
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(end) & ~(kHugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}

} // namespace host
