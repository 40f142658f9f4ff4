// How the heap keeps the large buffers that frames are drawn into.
#pragma once

#include <cstddef>

namespace tavlorin {

// Picture-sized buffers (a window's backing store, a stage's or a table's cached picture: megabytes each) are
// taken and given back whenever a game opens, closes or tilts. Left to the allocator's defaults, each one is
// mapped apart and returned on release, so the next one writes fresh pages, and a first write to a page is
// a fault, dear under a hypervisor, so a picture's first clear can outlast its drawing. Kept on the heap, and
// the heap's top not handed back below 64 MB, a buffer reuses the pages of the last one. Call once, before the first frame; elsewhere than with glibc it does nothing.
void keepPictureBuffersOnHeap();

// Has a pool thread write `bytes` of fresh heap (at most 40 MB) and give it back, so the pictures of the first
// game a player opens find their pages there rather than fault them in on the main thread, which would take
// most of that game's first frame. Call from the thread that draws (the allocator keeps a heap
// for each thread), after keepPictureBuffersOnHeap and while nothing needs the processor, such as once the
// home screen is shown. Elsewhere than with glibc on Linux it does nothing.
void preparePictureMemory(std::size_t bytes);

} // namespace tavlorin
