// Which threads the program's work and Qt's painting run on.
#pragma once

#include <QtCore/QThreadPool>

namespace tavlorin {

// The pool for the program's own work off the UI thread: a computer player's search, warming a cache. Qt's
// raster engine splits every tall fill among the global pool's threads and waits for them, so this work is
// kept apart: a search that held one of those threads would hold up every frame's fills behind it.
inline QThreadPool& workerPool()
{
    static QThreadPool pool;
    return pool;
}

// Leaves Qt's painting one helper thread. A fill split eight ways wakes eight threads and waits on each: on
// a virtual machine the hand-offs cost more CPU than the fill itself (a moving game spent a third of its
// time in them), and the frames this program paints are small enough for one. Call once, before the first
// frame, in the program alone: tests and benchmarks keep Qt's default.
inline void limitPaintThreads() { QThreadPool::globalInstance()->setMaxThreadCount(1); }

} // namespace tavlorin
