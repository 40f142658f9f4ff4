// How the heap keeps the large buffers that frames are drawn into.
#pragma once

#include <cstddef>

namespace tavlorin {

// Picture-sized buffers (a window's backing store, a stage's or a table's cached picture: megabytes each) are
// taken and given back whenever a game opens, closes or tilts. Left to the allocator's defaults, each one is
// mapped apart and returned on release, so the next one writes fresh pages, and a first write to a page is
// a fault that costs tens of microseconds under a hypervisor: a 5 MB picture took 40–50 ms to clear before
// anything was drawn. Kept on the heap, and the heap's top not handed back below 64 MB, a buffer reuses the
// pages of the last one. Call once, before the first frame; elsewhere than with glibc it does nothing.
void keepPictureBuffersOnHeap();

// Has a pool thread write `bytes` of fresh heap (at most 40 MB) and give it back, so the pictures of the first
// game a player opens find their pages there: taking them new, that game's first frame spent 100–150 ms of its
// 115–165 ms faulting them in on the main thread. Call from the thread that draws (the allocator keeps a heap
// for each thread), after keepPictureBuffersOnHeap and while nothing needs the processor, such as once the
// home screen is shown. Elsewhere than with glibc on Linux it does nothing.
void preparePictureMemory(std::size_t bytes);

} // namespace tavlorin
