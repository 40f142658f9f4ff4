// How the heap keeps the large buffers that frames are drawn into.
#pragma once

namespace tavlorin {

// Picture-sized buffers (a window's backing store, a stage's or a table's cached picture: megabytes each) are
// taken and given back whenever a game opens, closes or tilts. Left to the allocator's defaults, each one is
// mapped apart and returned on release, so the next one writes fresh pages, and a first write to a page is
// a fault that costs tens of microseconds under a hypervisor: a 5 MB picture took 40–50 ms to clear before
// anything was drawn. Kept on the heap, and the heap's top not handed back below 64 MB, a buffer reuses the
// pages of the last one. Call once, before the first frame; elsewhere than with glibc it does nothing.
void keepPictureBuffersOnHeap();

} // namespace tavlorin
