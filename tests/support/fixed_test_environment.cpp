// Every test process runs in the same surroundings whatever the machine has:
// the C locale (Qt derives the default number and date formats from it), UTC,
// and the offscreen display. Set before any static object of a test runs, so
// nothing reads the machine's own values first; programs that tests start
// inherit them.
#include <cstdlib>
#include <ctime>

namespace {

__attribute__((constructor(101))) void fixTestEnvironment()
{
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace
