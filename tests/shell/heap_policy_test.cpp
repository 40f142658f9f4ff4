// The heap policy for picture buffers, in a process of its own: what the heap holds depends on every
// allocation before, and a fresh one takes the written blocks from the heap's top, where they were lost.
#include "shared/rendering/worker_pool.h"
#include "shell/heap_policy.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__) && defined(__linux__)
#include "page_faults.h"

using namespace tavlorin;

using tavlorin::testing::pagesTakenNewByPictures;

// The written pages stay with the heap when its top passes the trim threshold afterwards, as it does when the
// program gives back more than they could hold (here three buffers too large to be cut from them): freed
// onto the top, they would go back with it, and the first game's pictures would fault every page in anew.
TEST(HeapPolicy, WrittenPicturePagesOutliveATrimOfTheHeapsTop)
{
    keepPictureBuffersOnHeap();
    // The pool's thread is up already, as in the program: its making would leave allocations above the blocks.
    workerPool().start([] {});
    workerPool().waitForDone();
    // A program's heap has small chunks free everywhere, which small allocations are served from; in a new
    // process they come from the top, above the blocks, and would keep them from joining it.
    std::vector<void*> small;
    for (int i = 0; i < 4000; ++i)
        small.push_back(std::malloc(std::size_t(16 + (i % 64) * 16)));
    for (void* block : small)
        std::free(block);
    const QSize window(1280, 720);
    preparePictureMemory(std::size_t(5) * 4 * std::size_t(window.width()) * std::size_t(window.height()));
    workerPool().waitForDone();
    std::vector<void*> large;
    for (int i = 0; i < 3; ++i)
        large.push_back(std::malloc(24 * 1024 * 1024));
    for (void* block : large)
        std::free(block);

    const long taken = pagesTakenNewByPictures(window, 4);
    EXPECT_LT(taken, 100) << "pages taken new by four pictures of 1280 × 720";
}
#endif
