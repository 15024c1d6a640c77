// Preloaded into a Qt program (LD_PRELOAD) to stop it at its first painted
// frame: the first time a window's backing store is flushed to the screen,
// the probe lets the flush finish, writes the moment (CLOCK_MONOTONIC, in
// nanoseconds), the resident memory (bytes) and the processor time the
// process has used (all its threads, nanoseconds) as one line to the file
// that MORVANE_FIRST_FRAME_OUT names, and ends the process at once. The program
// runs its own start-up road untouched up to that point; whatever it does
// after its first frame is not measured.

#include <QBackingStore>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long nanosecondsOf(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

long long residentBytes()
{
    long long sizePages = 0;
    long long residentPages = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    if (std::fscanf(statm, "%lld %lld", &sizePages, &residentPages) != 2)
        residentPages = -1;
    std::fclose(statm);
    return residentPages < 0 ? -1 : residentPages * sysconf(_SC_PAGESIZE);
}

void report(long long at)
{
    const char *path = std::getenv("MORVANE_FIRST_FRAME_OUT");
    const long long rss = residentBytes();
    const long long processorTime = nanosecondsOf(CLOCK_PROCESS_CPUTIME_ID);
    if (path) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            char line[96];
            const int length = std::snprintf(line, sizeof line, "%lld %lld %lld\n", at, rss, processorTime);
            if (length > 0 && write(fd, line, std::size_t(length)) != length)
                std::perror("first_frame_probe");
            close(fd);
        }
    }
    // No teardown: what the program frees on its way out is not start-up.
    _exit(0);
}

} // namespace

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);
    static const auto realFlush = reinterpret_cast<Flush>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    if (!realFlush) {
        std::fprintf(stderr, "first_frame_probe: no QBackingStore::flush to forward to\n");
        _exit(3);
    }
    realFlush(this, region, window, offset);
    report(nanosecondsOf(CLOCK_MONOTONIC));
}
