// The worker thread, the opening and migration of the file, and the re-run of watched queries after writes.
#include "core/storage/app_database.h"

#include "core/registry/score_bounds.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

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

    struct TableSchema {
        const char* name;
        const char* create;
    };
    // In the order they are created.
    const TableSchema tables[] = { { "game_saves", createGameSaves }, { "game_records", createGameRecords },
        { "game_stats", createGameStats }, { "favorites", createFavorites }, { "achievements", createAchievements },
        { "daily_challenges", createDailyChallenges }, { "game_level_progress", createGameLevelProgress } };

    struct Column {
        QString name;
        bool required = false; // NOT NULL without a default
        qint64 keyPosition = 0;
    };

    // The columns of `table` in the file, none when it has no such table.
    std::vector<Column> columnsOf(SqlConnection& connection, const char* table)
    {
        SqlStatement info
            = connection.prepare("SELECT name, \"notnull\", dflt_value IS NULL, pk FROM pragma_table_info(?)");
        info.bind(QString::fromLatin1(table));
        std::vector<Column> columns;
        while (info.next())
            columns.push_back({ info.text(0), info.integer(1) != 0 && info.integer(2) != 0, info.integer(3) });
        return columns;
    }

    // Why a table of the file cannot take the rows this release writes (a column missing, a required one
    // it never fills, another key), or empty when every table that is there can. Missing tables are made.
    QString schemaMisfit(SqlConnection& file)
    {
        SqlConnection reference(QStringLiteral(":memory:"));
        for (const TableSchema& table : tables)
            reference.exec(table.create);
        for (const TableSchema& table : tables) {
            const std::vector<Column> found = columnsOf(file, table.name);
            if (found.empty())
                continue;
            const std::vector<Column> wanted = columnsOf(reference, table.name);
            const auto misfit = [&](const QString& column) {
                return QStringLiteral("table %1 cannot take a record (column %2)").arg(QLatin1String(table.name), column);
            };
            for (const Column& column : wanted) {
                const auto same = std::find_if(found.begin(), found.end(), [&](const Column& c) { return c.name == column.name; });
                if (same == found.end() || same->keyPosition != column.keyPosition)
                    return misfit(column.name);
            }
            for (const Column& column : found) {
                const bool known = std::any_of(wanted.begin(), wanted.end(), [&](const Column& c) { return c.name == column.name; });
                if (!known && (column.required || column.keyPosition != 0))
                    return misfit(column.name);
            }
        }
        return {};
    }

    bool hasTable(SqlConnection& connection, const char* table)
    {
        SqlStatement select = connection.prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?");
        return select.bind(QString::fromLatin1(table)).next();
    }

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

    // What the player is told of a failure.
    StorageProblem::Cause problemCause(int code)
    {
        switch (code & 0xFF) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return StorageProblem::Cause::readOnly;
        case SQLITE_FULL:
            return StorageProblem::Cause::diskFull;
        default:
            return StorageProblem::Cause::other;
        }
    }

    // Renames `path` (and a journal beside it) to "<name>.damaged-<time>[-n].<suffix>"; empty when it cannot.
    QString moveAside(const QString& path)
    {
        const QFileInfo info(path);
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        for (int n = 1; n < 1000; ++n) {
            const QString name = info.completeBaseName() + QStringLiteral(".damaged-") + stamp
                + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + suffix;
            const QString target = info.dir().filePath(name);
            if (QFileInfo::exists(target) || QFileInfo::exists(target + QStringLiteral("-journal")))
                continue;
            // rename() never replaces an existing file.
            if (!QFile::rename(path, target))
                return {};
            for (const char* companion : { "-journal", "-wal", "-shm" }) {
                const QString from = path + QLatin1String(companion);
                if (QFileInfo::exists(from))
                    QFile::rename(from, target + QLatin1String(companion));
            }
            return target;
        }
        return {};
    }

    void onUpdate(void* touched, int, const char*, const char* table, sqlite3_int64)
    {
        static_cast<std::set<std::string>*>(touched)->insert(table);
    }

    bool lockedOut(std::exception_ptr error)
    {
        try {
            std::rethrow_exception(error);
        } catch (const StorageError& failure) {
            return failure.lockedOut();
        } catch (...) {
            return false;
        }
    }

} // namespace

void bringBestsWithinBounds(SqlConnection& connection)
{
    // Read first and write only what is out of bounds: a file whose bests all fit, as nearly every file does, is
    // opened without taking its write lock, so the open neither waits for another program's lock nor holds one.
    std::vector<std::pair<QString, qint64>> mended;
    for (SqlStatement rows = connection.prepare("SELECT game_id, best_score FROM game_stats"); rows.next();) {
        const QString gameId = rows.text(0);
        const qint64 best = rows.integer(1);
        const qint64 within = withinScoreBounds(gameId.toStdString(), best);
        if (within != best)
            mended.emplace_back(gameId, within);
    }
    for (const auto& [gameId, best] : mended)
        connection.prepare("UPDATE game_stats SET best_score = ? WHERE game_id = ?").bind(best, gameId).run();
}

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

AppDatabase::AppDatabase(QString filePath, ProblemHandler onProblem, std::chrono::milliseconds lockWait,
    std::chrono::milliseconds closeWait)
    : filePath_(std::move(filePath))
    , lockWait_(lockWait)
    , closeWait_(closeWait)
    , onProblem_(std::move(onProblem))
    , worker_([this] { workerLoop(); })
{
}

AppDatabase::~AppDatabase()
{
    beginGivingUp();
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueReady_.notify_one();
    worker_.join();
}

void AppDatabase::beginGivingUp()
{
    std::lock_guard lock(queueMutex_);
    if (!giveUpAt_)
        giveUpAt_ = std::chrono::steady_clock::now() + closeWait_;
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
            untilUnlocked(
                [&] {
                    openIfNeeded();
                    job.execute(*connection_);
                },
                job.stalled);
        } catch (...) {
            reportFailure(std::current_exception());
            job.fail(std::current_exception());
        }
        // Watchers see the write before the writer's own continuation runs: both are queued to the UI thread.
        refreshWatchers();
        job.finish();
    }
    connection_.reset();
}

std::optional<std::chrono::milliseconds> AppDatabase::closeWaitLeft()
{
    std::lock_guard lock(queueMutex_);
    if (!giveUpAt_)
        return std::nullopt;
    const auto left
        = std::chrono::ceil<std::chrono::milliseconds>(*giveUpAt_ - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

std::chrono::milliseconds AppDatabase::attemptWait()
{
    return closeWaitLeft().value_or(lockWait_);
}

void AppDatabase::untilUnlocked(
    const std::function<void()>& attempt, const std::function<void(const QString&)>& stalled)
{
    using namespace std::chrono;
    bool told = false;
    for (;;) {
        if (connection_)
            connection_->setLockWait(attemptWait());
        const auto started = steady_clock::now();
        try {
            attempt();
            return;
        } catch (const StorageError& error) {
            // A job that failed for a lock is whole to try again: what it wrote in a transaction was rolled
            // back, and the rest are single statements that give the same result twice.
            const std::optional<milliseconds> closing = closeWaitLeft();
            if (!error.lockedOut() || (closing && *closing <= milliseconds(0)))
                throw;
            if (stalled && !told) {
                told = true;
                stalled(QString::fromUtf8(error.what()));
            }
            // SQLite answers some locks at once instead of waiting (a transaction that would deadlock, a wait
            // of zero); a pause keeps the tries from spinning.
            if (steady_clock::now() - started < milliseconds(50))
                std::this_thread::sleep_for(std::min(milliseconds(50), closing.value_or(milliseconds(50))));
        }
    }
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
        auto connection = openChecked();
        const int version = userVersion(*connection);
        if (version > schemaVersion) {
            // A file from a newer release is read as it is and never written: its tables may want values
            // this release does not know, and stamping the version down would make that release re-run its
            // own upgrade.
            connection->exec("PRAGMA query_only = ON");
            report({ StorageProblem::Kind::newerVersion, StorageProblem::Cause::readOnly, filePath_, {},
                QStringLiteral("version %1").arg(version) });
        } else {
            // A new file has none of the tables, a version-1 file lacks the level stars, and a file whose
            // tables were dropped lacks those: each is made, and every other row stays.
            std::vector<const char*> missing;
            for (const TableSchema& table : tables)
                if (!hasTable(*connection, table.name))
                    missing.push_back(table.create);
            if (!missing.empty() || version < schemaVersion)
                connection->transaction([&] {
                    for (const char* sql : missing)
                        connection->exec(sql);
                    connection->exec("PRAGMA user_version = 2");
                });
        }
        const bool readOnly = sqlite3_db_readonly(connection->handle(), "main") == 1;
        if (readOnly)
            report({ StorageProblem::Kind::unavailable, StorageProblem::Cause::readOnly, filePath_, {},
                QStringLiteral("the file is read-only") });
        else if (version <= schemaVersion) {
            // A best no game can reach (an earlier, unbounded merge's, another program's) would show on every
            // screen that lists it; it is brought within bounds, and the rest of its record stays. A file
            // this cannot write still opens: every read of a stat bounds it.
            try {
                bringBestsWithinBounds(*connection);
            } catch (const StorageError&) {
                reportFailure(std::current_exception());
            }
        }
        sqlite3_update_hook(connection->handle(), onUpdate, &touched_);
        connection_ = std::move(connection);
    } catch (...) {
        // A locked file is a healthy one: the open is tried again with the job.
        if (!lockedOut(std::current_exception()))
            openError_ = std::current_exception();
        throw;
    }
}

std::unique_ptr<SqlConnection> AppDatabase::openChecked()
{
    auto connection = std::make_unique<SqlConnection>(filePath_, attemptWait());
    QString damage;
    try {
        // The first read of the header tells a file that is no database; the check finds broken pages.
        SqlStatement check = connection->prepare("PRAGMA quick_check(1)");
        if (check.next() && check.text(0) != QLatin1String("ok"))
            damage = check.text(0);
        // A newer release's tables may differ as they like; that file is only read.
        else if (userVersion(*connection) <= schemaVersion)
            damage = schemaMisfit(*connection);
    } catch (const StorageError& error) {
        const int primary = error.sqliteCode() & 0xFF;
        if (primary != SQLITE_NOTADB && primary != SQLITE_CORRUPT)
            throw;
        damage = QString::fromUtf8(error.what());
    }
    if (damage.isEmpty())
        return connection;
    connection.reset();
    // Writing on into a damaged file would bury what may still be saved from it, and a table that takes no
    // record would lose every win; the file is kept whole beside a new one, under a name no later run reuses.
    const QString keptAs = moveAside(filePath_);
    if (keptAs.isEmpty())
        throw StorageError("the file is damaged and could not be moved aside (" + damage.toStdString() + ")",
            SQLITE_CORRUPT);
    report({ StorageProblem::Kind::movedAside, StorageProblem::Cause::other, filePath_, keptAs, damage });
    return std::make_unique<SqlConnection>(filePath_, attemptWait());
}

void AppDatabase::report(StorageProblem problem)
{
    // A newer file refuses every write by design; that was told once already. Achievements are part of the
    // progress that a file which keeps nothing new was told to lose.
    const bool keepsNothing = reported_.count(StorageProblem::Kind::newerVersion) != 0;
    if (problem.kind == StorageProblem::Kind::unavailable && keepsNothing)
        return;
    if (problem.kind == StorageProblem::Kind::achievementsNotKept
        && (keepsNothing || reported_.count(StorageProblem::Kind::unavailable)))
        return;
    if (!reported_.insert(problem.kind).second || !onProblem_)
        return;
    onProblem_(problem);
}

void AppDatabase::reportFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const StorageError& failure) {
        // Whatever SQLite refused (the file, a missing table, a constraint), what was played is not kept and
        // the player must know; the program's own refusals (a save that is no object) carry no code. A lock
        // another program held until the program closed is not told: the window is gone by then.
        if (failure.sqliteCode() == 0 || failure.lockedOut())
            return;
        const bool achievementsOnly = dynamic_cast<const AchievementPassError*>(&failure) != nullptr;
        report({ achievementsOnly ? StorageProblem::Kind::achievementsNotKept : StorageProblem::Kind::unavailable,
            problemCause(failure.sqliteCode()), filePath_, {}, QString::fromUtf8(failure.what()) });
    } catch (...) {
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
            untilUnlocked([&] { watcher->refresh(*connection_); }, watcher->fail);
        } catch (const std::exception& error) {
            reportFailure(std::current_exception());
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
    // The first result comes from a job of its own, so it is ordered with the writes around it. A lock that
    // outlasts the wait is told to the screen, which shows its result once the lock goes.
    enqueue({ [watcher](SqlConnection& connection) { watcher->refresh(connection); },
        [watcher](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                watcher->fail(QString::fromUtf8(e.what()));
            }
        },
        [] {}, watcher->fail });
    return Subscription([weak = std::weak_ptr<Watchers>(watchers_), id] {
        if (auto watchers = weak.lock()) {
            std::lock_guard lock(watchers->mutex);
            watchers->byId.erase(id);
        }
    });
}

void AppDatabase::tellRefused(std::exception_ptr refusal)
{
    reportFailure(std::move(refusal));
}

QFuture<void> AppDatabase::close()
{
    beginGivingUp();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    enqueue({ {}, {}, [promise] { finishUnderLock(*promise); }, {}, true });
    return future;
}

} // namespace tavlorin
