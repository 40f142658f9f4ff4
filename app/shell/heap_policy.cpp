// The heap's policy for large buffers.
#include "shell/heap_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavlorin {

void keepPictureBuffersOnHeap()
{
#if defined(__GLIBC__)
    // 32 MB is the largest mapping threshold glibc accepts; a 2560 × 1440 picture (15 MB) stays under it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace tavlorin
