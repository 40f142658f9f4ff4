// Heap pages written ahead of the thread that will take them, by the host before its first frame and by the
// application before its first game. Linux with glibc only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace engine {

// Blocks of one size from the heap of the thread that took them.
struct HeapBlocks {
    std::size_t bytes = 0;
    std::vector<void*> blocks;
};

// Takes `count` blocks of `bytes` from the calling thread's heap; `bytes` stays under the size the allocator
// maps apart, so every block comes from the heap. A small allocation above them is kept for the program's
// life: without it the freed blocks join the heap's top, which the allocator gives back once it passes the
// trim threshold, and on a heap with much free space on top already the written pages would go at once.
inline HeapBlocks takeHeapBlocks(std::size_t bytes, std::size_t count)
{
    HeapBlocks taken { bytes, {} };
    for (std::size_t i = 0; i < count; ++i) {
        if (void* block = std::malloc(bytes))
            taken.blocks.push_back(block);
    }
    if (taken.blocks.empty())
        return taken;
    // The guard is one more block cut down where it lies: a small allocation of its own would come from any
    // free small chunk, most likely below the blocks. Shrinking never moves a block from the heap.
    static std::vector<void*> guards;
    if (void* guard = std::malloc(bytes))
        guards.push_back(std::realloc(guard, 64));
    return taken;
}

// Writes every page of the blocks and frees each once it is written. One call maps a whole block, at half the
// cost of a fault a page; yet under a hypervisor that shadows page tables, a page is only cheap to the thread
// that takes it next once a store went through its address. The stores are volatile: the compiler drops
// plain ones to memory that is freed next.
inline void writeAndFreeHeapBlocks(const HeapBlocks& taken)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    for (void* block : taken.blocks) {
        const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
        const auto end = (reinterpret_cast<std::uintptr_t>(block) + taken.bytes) & ~(page - 1);
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        for (std::uintptr_t at = begin; at < end; at += page)
            *reinterpret_cast<volatile char*>(at) = 0;
        std::free(block);
    }
}

} // namespace engine
