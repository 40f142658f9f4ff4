// The heap's policy for large buffers.
#include "shell/heap_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__GLIBC__) && defined(__linux__)
#include "shared/rendering/worker_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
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
    // they join into one free stretch (or the heap's top, kept below the trim threshold) that the next
    // pictures are cut from. The cap keeps that stretch clear of the trim threshold.
    constexpr std::size_t kBlock = 4 * 1024 * 1024;
    constexpr std::size_t kMost = 40 * 1024 * 1024;
    std::vector<void*> blocks;
    for (std::size_t taken = 0; taken < std::min(bytes, kMost); taken += kBlock) {
        if (void* block = std::malloc(kBlock))
            blocks.push_back(block);
    }
    if (blocks.empty())
        return;
    workerPool().start([blocks = std::move(blocks)] {
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        for (void* block : blocks) {
            const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
            const auto end = (reinterpret_cast<std::uintptr_t>(block) + kBlock) & ~(page - 1);
            // One call maps the whole block, at half the cost of a fault a page; yet under a hypervisor that
            // shadows page tables, a page is only cheap to the main thread once a store went through its
            // address. The stores are volatile: the compiler drops plain ones to memory that is freed next.
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
            for (std::uintptr_t at = begin; at < end; at += page)
                *reinterpret_cast<volatile char*>(at) = 0;
            std::free(block);
        }
    });
#else
    (void)bytes;
#endif
}

} // namespace tavlorin
