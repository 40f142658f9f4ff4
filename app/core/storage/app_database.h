// The game database: one SQLite file, its schema and migration, run on one background worker thread.
#pragma once

#include "core/storage/future_continuations.h"
#include "core/storage/sql_connection.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <type_traits>

namespace tavlorin {

// Ends a watch when destroyed or cancelled; after that no further result is delivered.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();
    void cancel();

private:
    std::function<void()> cancel_;
};

// Why progress or settings cannot be kept as they should, told to the player once per run.
struct StorageProblem {
    enum class Kind {
        // The file cannot be opened, read or written; what is played now is not kept.
        unavailable,
        // The file was not a database or failed its check; it was moved to `keptAs` and a new one started.
        movedAside,
        // The file belongs to a newer release; it is read but never written.
        newerVersion,
        // A match was stored, but the achievement pass after it was refused: only achievement progress is lost.
        achievementsNotKept,
    };
    enum class Cause { other, readOnly, diskFull };
    // The file the problem concerns: the game database, or the settings file, whose loss is only the
    // settings chosen this run.
    enum class Store { progress, settings };
    Kind kind = Kind::unavailable;
    Cause cause = Cause::other;
    QString filePath;
    QString keptAs;
    // SQLite's or the system's own words, for the curious.
    QString detail;
    Store store = Store::progress;
};

// The match is stored and counted, but the achievement pass that follows it failed.
class AchievementPassError : public StorageError {
public:
    using StorageError::StorageError;
};

// Brings every stored best outside what its game can score (`score_bounds.h`) within it.
void bringBestsWithinBounds(SqlConnection& connection);

class AppDatabase {
public:
    using ProblemHandler = std::function<void(const StorageProblem&)>;

    static constexpr int schemaVersion = 2;
    static constexpr const char* fileName = "tavlorin_db.sqlite";
    // How long a statement waits for a lock another program holds on the file (a second instance, a backup
    // or sync tool) before a watch tells its screen that it could not read. Either way the job is tried again
    // until the lock goes: a lock delays a write or a read, it never drops one.
    static constexpr std::chrono::milliseconds defaultLockWait { 5000 };
    // How long, once the program closes, the jobs still queued may wait for a lock before they are given up.
    static constexpr std::chrono::milliseconds defaultCloseWait { 10000 };

    // Nothing touches the disk until the first statement; `filePath` empty fails that statement.
    // `onProblem` runs on the worker thread, at most once for each kind of problem.
    explicit AppDatabase(QString filePath, ProblemHandler onProblem = {},
        std::chrono::milliseconds lockWait = defaultLockWait,
        std::chrono::milliseconds closeWait = defaultCloseWait);
    // Waits for the statements already queued (for a lock, up to the close wait), then closes the file.
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // "tavlorin_db.sqlite" in the user's documents folder, or empty when that folder cannot be resolved.
    static QString defaultFilePath();
    QString filePath() const { return filePath_; }

    // Runs `job(connection)` on the worker after every job queued before it; the future carries its result
    // or its StorageError. Continue on the UI thread with `continueWith(future, context, ...)`.
    // A job that another program's lock stops runs again from its start once the lock goes, so it must give
    // the same result twice: a read, a single statement, or one `transaction` that holds everything it writes
    // and every read after a write. A read after the commit that meets a lock would run the writes again.
    template <class Work>
    auto run(Work work) -> QFuture<std::invoke_result_t<Work&, SqlConnection&>>;

    // Calls `query` on the worker now and again after every job that wrote to one of `tables`, and hands each
    // result (or error text) to `onResult` / `onError` on the thread of `context`, in order.
    template <class Query, class OnResult>
    Subscription watch(std::set<std::string> tables, Query query, QObject* context, OnResult onResult,
        std::function<void(const QString&)> onError = {});

    // Closes the file once the queued jobs are done; later jobs fail. From now on a job held by a lock waits
    // no longer than the close wait.
    QFuture<void> close();

    // From inside a job: tells the player of a refusal the job got past, keeping what it could (an
    // achievement pass refused beside a stored match).
    void tellRefused(std::exception_ptr refusal);

private:
    struct QueuedJob {
        std::function<void(SqlConnection&)> execute;
        std::function<void(std::exception_ptr)> fail;
        std::function<void()> finish;
        // Told once when a lock outlasts the wait, while the job goes on waiting (a watch's first read).
        std::function<void(const QString&)> stalled;
        bool closes = false;
    };
    struct Watcher {
        std::set<std::string> tables;
        std::function<void(SqlConnection&)> refresh;
        std::function<void(const QString&)> fail;
    };
    struct Watchers {
        std::mutex mutex;
        std::map<quint64, std::shared_ptr<Watcher>> byId;
        quint64 nextId = 1;
    };

    void enqueue(QueuedJob job);
    void workerLoop();
    void beginGivingUp();
    // Runs `attempt` until no lock of another program stops it, or until the close wait is over; `stalled`
    // hears of the first lock that outlasted the wait. Any other failure, and a lock past the close, throws.
    void untilUnlocked(
        const std::function<void()>& attempt, const std::function<void(const QString&)>& stalled);
    // What is left of the close wait, none while the program runs.
    std::optional<std::chrono::milliseconds> closeWaitLeft();
    std::chrono::milliseconds attemptWait();
    void openIfNeeded();
    std::unique_ptr<SqlConnection> openChecked();
    void report(StorageProblem problem);
    void reportFailure(std::exception_ptr error);
    void refreshWatchers();
    Subscription addWatcher(std::shared_ptr<Watcher> watcher);

    QString filePath_;
    std::chrono::milliseconds lockWait_;
    std::chrono::milliseconds closeWait_;
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<QueuedJob> queue_;
    bool stopping_ = false;
    // Set when the program closes: a lock that still holds then gives the queued jobs up.
    std::optional<std::chrono::steady_clock::time_point> giveUpAt_;
    std::shared_ptr<Watchers> watchers_ = std::make_shared<Watchers>();

    // Worker-only state.
    std::unique_ptr<SqlConnection> connection_;
    // An open that failed for anything but a lock: the file stays shut for the run.
    std::exception_ptr openError_;
    ProblemHandler onProblem_;
    std::set<StorageProblem::Kind> reported_;
    bool closed_ = false;
    std::set<std::string> touched_;
    std::thread worker_;
};

template <class Work>
auto AppDatabase::run(Work work) -> QFuture<std::invoke_result_t<Work&, SqlConnection&>>
{
    using Result = std::invoke_result_t<Work&, SqlConnection&>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    enqueue({ [promise, work = std::move(work)](SqlConnection& connection) mutable {
                 if constexpr (std::is_void_v<Result>)
                     work(connection);
                 else
                     promise->addResult(work(connection));
             },
        [promise](std::exception_ptr error) { promise->setException(error); },
        [promise] { finishUnderLock(*promise); } });
    return future;
}

template <class Query, class OnResult>
Subscription AppDatabase::watch(std::set<std::string> tables, Query query, QObject* context, OnResult onResult,
    std::function<void(const QString&)> onError)
{
    using Result = std::invoke_result_t<Query&, SqlConnection&>;
    auto alive = std::make_shared<std::atomic<bool>>(true);
    QPointer<QObject> target(context);
    auto watcher = std::make_shared<Watcher>();
    watcher->tables = std::move(tables);
    watcher->refresh = [alive, target, query = std::move(query), onResult](SqlConnection& connection) mutable {
        Result result = query(connection);
        if (target)
            QMetaObject::invokeMethod(
                target.data(), [alive, onResult, result = std::move(result)] { if (*alive) onResult(result); },
                Qt::QueuedConnection);
    };
    watcher->fail = [alive, target, onError](const QString& message) {
        if (target && onError)
            QMetaObject::invokeMethod(
                target.data(), [alive, onError, message] { if (*alive) onError(message); }, Qt::QueuedConnection);
    };
    Subscription subscription = addWatcher(watcher);
    // Reuse the subscription's own cancel but also silence deliveries already posted.
    return Subscription([inner = std::make_shared<Subscription>(std::move(subscription)), alive] {
        *alive = false;
        inner->cancel();
    });
}

} // namespace tavlorin
