// Which pages of a buffer the process has yet to take, for tests of the heap pages written ahead.
#pragma once

#include <QtGui/QImage>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavlorin::testing {

// The whole pages of `bytes` at `data` that are not in memory: a first write to each is a fault, where a page
// written before (ahead by a helper thread, or by an earlier buffer) is taken as it is. Asked of the buffer
// itself, before anything writes it, the answer is what the heap gave it, whatever else the process or the
// machine does meanwhile (a count of the thread's faults would take in every other page it touched, and a
// fault the kernel takes again on a page it moved).
inline long pagesNotInMemory(const void* data, std::size_t bytes)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (end <= begin)
        return 0;
    std::vector<unsigned char> inMemory((end - begin) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, inMemory.data()) != 0)
        return long(inMemory.size());
    long missing = 0;
    for (const unsigned char pageState : inMemory)
        missing += (pageState & 1) ? 0 : 1;
    return missing;
}

// The pages `count` pictures of `size` device pixels take new, drawn one after the other as a game's first frame
// draws its window's, its stage's and its cache's: each is asked before it is first written, and kept until all
// were taken, so that none finds the pages of the one before.
inline long pagesTakenNewByPictures(QSize size, int count)
{
    long taken = 0;
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.emplace_back(size, QImage::Format_ARGB32_Premultiplied);
        taken += pagesNotInMemory(pictures.back().constBits(), std::size_t(pictures.back().sizeInBytes()));
        pictures.back().fill(Qt::transparent);
    }
    return taken;
}

} // namespace tavlorin::testing
