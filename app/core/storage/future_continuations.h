// Continuations on the futures that the database's worker finishes.
#pragma once

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <mutex>
#include <utility>

namespace tavlorin {

// The database's worker finishes its futures under this lock, and continuations are attached to them under it
// as well: Qt 6.4 runs a continuation a second time when it is attached on one thread just as another thread
// finishes the future, and that second run crashes. Recursive, since a continuation that runs at once (its
// future already finished) may attach the next one.
inline std::recursive_mutex& futureFinishLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Finishes `promise` under the lock above; for every future finished on the worker.
template <class T> void finishUnderLock(QPromise<T>& promise)
{
    std::lock_guard lock(futureFinishLock());
    promise.finish();
}

// `future.then(args...)`, attached under the lock above; for every future that may finish on the worker.
template <class T, class... Args> auto continueWith(QFuture<T> future, Args&&... args)
{
    std::lock_guard lock(futureFinishLock());
    return future.then(std::forward<Args>(args)...);
}

} // namespace tavlorin
