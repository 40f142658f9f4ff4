// How many memory pages the calling thread has taken new so far, for tests of the heap pages written ahead.
#pragma once

#include <sys/resource.h>

namespace tavlorin::testing {

// Minor faults of this thread: each is a page touched for the first time.
inline long pagesTakenByThisThread()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

} // namespace tavlorin::testing
