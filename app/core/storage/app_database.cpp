// The worker thread, the opening and migration of the file, and the re-run of watched queries after writes.
#include "core/storage/app_database.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <sqlite3.h>

namespace tavlorin {
namespace {

#define TAVLORIN_NOW "DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))"

    const char* const createGameSaves = "CREATE TABLE IF NOT EXISTS \"game_saves\" ("
                                        "\"game_id\" TEXT NOT NULL, "
                                        "\"difficulty\" TEXT NOT NULL, "
                                        "\"mode\" TEXT NOT NULL, "
                                        "\"payload_json\" TEXT NOT NULL, "
                                        "\"updated_at\" INTEGER NOT NULL " TAVLORIN_NOW ", "
                                        "PRIMARY KEY (\"game_id\"))";
    const char* const createGameRecords = "CREATE TABLE IF NOT EXISTS \"game_records\" ("
                                          "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                          "\"game_id\" TEXT NOT NULL, "
                                          "\"difficulty\" TEXT NOT NULL, "
                                          "\"mode\" TEXT NOT NULL, "
                                          "\"score\" INTEGER NOT NULL, "
                                          "\"duration_ms\" INTEGER NOT NULL, "
                                          "\"result\" TEXT NOT NULL, "
                                          "\"played_at\" INTEGER NOT NULL " TAVLORIN_NOW ")";
    const char* const createGameStats = "CREATE TABLE IF NOT EXISTS \"game_stats\" ("
                                        "\"game_id\" TEXT NOT NULL, "
                                        "\"play_count\" INTEGER NOT NULL DEFAULT 0, "
                                        "\"win_count\" INTEGER NOT NULL DEFAULT 0, "
                                        "\"best_score\" INTEGER NOT NULL DEFAULT 0, "
                                        "\"total_duration_ms\" INTEGER NOT NULL DEFAULT 0, "
                                        "\"last_played_at\" INTEGER NULL, "
                                        "PRIMARY KEY (\"game_id\"))";
    const char* const createFavorites = "CREATE TABLE IF NOT EXISTS \"favorites\" ("
                                        "\"game_id\" TEXT NOT NULL, "
                                        "\"created_at\" INTEGER NOT NULL " TAVLORIN_NOW ", "
                                        "PRIMARY KEY (\"game_id\"))";
    const char* const createAchievements = "CREATE TABLE IF NOT EXISTS \"achievements\" ("
                                           "\"achievement_id\" TEXT NOT NULL, "
                                           "\"game_id\" TEXT NULL, "
                                           "\"progress\" INTEGER NOT NULL DEFAULT 0, "
                                           "\"target\" INTEGER NOT NULL, "
                                           "\"unlocked_at\" INTEGER NULL, "
                                           "PRIMARY KEY (\"achievement_id\"))";
    const char* const createDailyChallenges = "CREATE TABLE IF NOT EXISTS \"daily_challenges\" ("
                                              "\"date_key\" TEXT NOT NULL, "
                                              "\"game_id\" TEXT NOT NULL, "
                                              "\"seed\" INTEGER NOT NULL, "
                                              "\"completed\" INTEGER NOT NULL DEFAULT 0 "
                                              "CHECK (\"completed\" IN (0, 1)), "
                                              "\"best_score\" INTEGER NOT NULL DEFAULT 0, "
                                              "\"completed_at\" INTEGER NULL, "
                                              "PRIMARY KEY (\"date_key\"))";
    const char* const createGameLevelProgress = "CREATE TABLE IF NOT EXISTS \"game_level_progress\" ("
                                                "\"game_id\" TEXT NOT NULL, "
                                                "\"level\" INTEGER NOT NULL, "
                                                "\"stars\" INTEGER NOT NULL DEFAULT 1, "
                                                "\"best_score\" INTEGER NOT NULL DEFAULT 0, "
                                                "\"completed_at\" INTEGER NOT NULL " TAVLORIN_NOW ", "
                                                "PRIMARY KEY (\"game_id\", \"level\"))";

#undef TAVLORIN_NOW

    // Temporary files of large sorts go to the user's temporary folder; SQLite reads this global unguarded,
    // so it is set once, before the first handle exists.
    void setTemporaryDirectoryOnce()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            const QByteArray path = QDir::tempPath().toUtf8();
            sqlite3_temp_directory = sqlite3_mprintf("%s", path.constData());
        });
    }

    int userVersion(SqlConnection& connection)
    {
        SqlStatement statement = connection.prepare("PRAGMA user_version");
        return statement.next() ? static_cast<int>(statement.integer(0)) : 0;
    }

    void onUpdate(void* touched, int, const char*, const char* table, sqlite3_int64)
    {
        static_cast<std::set<std::string>*>(touched)->insert(table);
    }

} // namespace

Subscription::Subscription(std::function<void()> cancel)
    : cancel_(std::move(cancel))
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : cancel_(std::exchange(other.cancel_, {}))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
}

Subscription::~Subscription() { cancel(); }

void Subscription::cancel()
{
    if (auto cancel = std::exchange(cancel_, {}))
        cancel();
}

AppDatabase::AppDatabase(QString filePath)
    : filePath_(std::move(filePath))
    , worker_([this] { workerLoop(); })
{
}

AppDatabase::~AppDatabase()
{
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueReady_.notify_one();
    worker_.join();
}

QString AppDatabase::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QString::fromLatin1(fileName));
}

void AppDatabase::enqueue(QueuedJob job)
{
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(job));
    }
    queueReady_.notify_one();
}

void AppDatabase::workerLoop()
{
    for (;;) {
        QueuedJob job;
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                break;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job.closes) {
            connection_.reset();
            closed_ = true;
            job.finish();
            continue;
        }
        try {
            openIfNeeded();
            job.execute(*connection_);
        } catch (...) {
            job.fail(std::current_exception());
        }
        // Watchers see the write before the writer's own continuation runs: both are queued to the UI thread.
        refreshWatchers();
        job.finish();
    }
    connection_.reset();
}

void AppDatabase::openIfNeeded()
{
    if (closed_)
        throw StorageError("the database is closed");
    if (openError_)
        std::rethrow_exception(openError_);
    if (connection_)
        return;
    try {
        setTemporaryDirectoryOnce();
        // A fresh home may have no documents folder yet; without it every statistic and save would be lost.
        if (!filePath_.isEmpty())
            QDir().mkpath(QFileInfo(filePath_).absolutePath());
        auto connection = std::make_unique<SqlConnection>(filePath_);
        const int version = userVersion(*connection);
        // A file from a newer release is used as it is: stamping it down would make that release re-run
        // its own upgrade over tables it already has.
        if (version < schemaVersion) {
            connection->transaction([&] {
                if (version == 0) {
                    for (const char* sql : { createGameSaves, createGameRecords, createGameStats, createFavorites,
                             createAchievements, createDailyChallenges, createGameLevelProgress })
                        connection->exec(sql);
                } else {
                    connection->exec(createGameLevelProgress);
                }
                connection->exec("PRAGMA user_version = 2");
            });
        }
        sqlite3_update_hook(connection->handle(), onUpdate, &touched_);
        connection_ = std::move(connection);
    } catch (...) {
        openError_ = std::current_exception();
        throw;
    }
}

void AppDatabase::refreshWatchers()
{
    if (touched_.empty())
        return;
    std::vector<std::shared_ptr<Watcher>> due;
    {
        std::lock_guard lock(watchers_->mutex);
        for (const auto& [id, watcher] : watchers_->byId) {
            for (const std::string& table : watcher->tables) {
                if (touched_.count(table)) {
                    due.push_back(watcher);
                    break;
                }
            }
        }
    }
    touched_.clear();
    for (const auto& watcher : due) {
        try {
            watcher->refresh(*connection_);
        } catch (const std::exception& error) {
            watcher->fail(QString::fromUtf8(error.what()));
        }
    }
    // A query reads only, so it cannot have touched anything itself.
    touched_.clear();
}

Subscription AppDatabase::addWatcher(std::shared_ptr<Watcher> watcher)
{
    quint64 id = 0;
    {
        std::lock_guard lock(watchers_->mutex);
        id = watchers_->nextId++;
        watchers_->byId.emplace(id, watcher);
    }
    // The first result comes from a job of its own, so it is ordered with the writes around it.
    enqueue({ [watcher](SqlConnection& connection) { watcher->refresh(connection); },
        [watcher](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                watcher->fail(QString::fromUtf8(e.what()));
            }
        },
        [] {} });
    return Subscription([weak = std::weak_ptr<Watchers>(watchers_), id] {
        if (auto watchers = weak.lock()) {
            std::lock_guard lock(watchers->mutex);
            watchers->byId.erase(id);
        }
    });
}

QFuture<void> AppDatabase::close()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    enqueue({ {}, {}, [promise] { finishUnderLock(*promise); }, true });
    return future;
}

} // namespace tavlorin
