// The heap's policy for large buffers.
#include "shell/heap_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__GLIBC__) && defined(__linux__)
#include "engine/heap_pages.h"
#include "shared/rendering/worker_pool.h"

#include <algorithm>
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

void preparePictureMemory(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__)
    // Blocks far under the mapping threshold come from the calling thread's heap, one after the other; freed,
    // they join into one free stretch, kept apart from the heap's top, that the next pictures are cut from.
    // The cap bounds what the heap keeps in hand for them.
    constexpr std::size_t kBlock = 4 * 1024 * 1024;
    constexpr std::size_t kMost = 40 * 1024 * 1024;
    engine::HeapBlocks blocks = engine::takeHeapBlocks(kBlock, (std::min(bytes, kMost) + kBlock - 1) / kBlock);
    if (blocks.blocks.empty())
        return;
    workerPool().start([blocks = std::move(blocks)] { engine::writeAndFreeHeapBlocks(blocks); });
#else
    (void)bytes;
#endif
}

} // namespace tavlorin
