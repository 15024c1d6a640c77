#include "host/app/heap_ahead.h"
#include "shell/program.h"

#include <sys/resource.h>

#include <algorithm>

namespace {

// Qt paints the children of one parent that overlap each other by recursing
// once per overlapping sibling, so a script that piles some 29,000 controls
// on one spot used to overflow the default 8 MB stack while the window was
// painted, ending the program. A cap on children would break long lists,
// whose rows do not overlap; a deeper stack moves the limit past the memory
// such a pile takes. The main thread's stack grows on demand up to the soft
// limit in force when it grows, and the kernel keeps at least 128 MB below it
// clear of other mappings when the program starts, so raising the limit here
// needs no restart as long as it stays under that; 112 MB does. Threads the
// program starts later keep their own default size, taken before main.
constexpr rlim_t kMainThreadStackBytes = rlim_t(112) << 20;

void growMainThreadStackForDeepPainting()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
        || limit.rlim_cur >= kMainThreadStackBytes)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? kMainThreadStackBytes
                                                     : std::min(kMainThreadStackBytes, limit.rlim_max);
    // Refused, the program runs on with the stack it has, as it always did.
    setrlimit(RLIMIT_STACK, &limit);
}

} // namespace

int main(int argc, char **argv)
{
    growMainThreadStackForDeepPainting();
    // Room for the heap to grow into in large pages: thousands fewer page
    // faults before the first frame and at the first opening.
    host::PrepareHeapGrowth();
    return shell::RunProgram(argc, argv);
}
