// Shared helpers of the storage tests: an event loop, a database in a temporary folder and raw SQL access.
#pragma once

#include "core/storage/app_database.h"
#include "core/storage/game_storage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

namespace tavlorin::test {

// Queued deliveries to the UI thread need an application object.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "storage_test";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Processes UI events until `done` holds; the worker answers in milliseconds, the bound only stops a hang.
template <class Predicate>
bool waitFor(Predicate done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

template <class T>
T await(QFuture<T> future)
{
    future.waitForFinished(); // rethrows a stored failure
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Direct SQL on a file, independent of the code under test.
class RawDb {
public:
    explicit RawDb(const QString& path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    ~RawDb() { sqlite3_close(db_); }
    // Runs SQL and returns the rows as "a|b|c" lines, or "error: ..." when it fails.
    std::string query(const std::string& sql) const
    {
        std::string out;
        char* error = nullptr;
        const int code = sqlite3_exec(
            db_, sql.c_str(),
            [](void* sink, int columns, char** values, char**) {
                auto& text = *static_cast<std::string*>(sink);
                for (int i = 0; i < columns; ++i)
                    text += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                text += "\n";
                return 0;
            },
            &out, &error);
        if (code != SQLITE_OK) {
            out = std::string("error: ") + (error ? error : "");
            sqlite3_free(error);
        }
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Makes `file` as an earlier run or another release left it: this release's tables holding `rows` (SQL),
// stamped with schema `version`.
inline void writeHome(const QString& file, const std::string& rows, int version = AppDatabase::schemaVersion)
{
    {
        AppDatabase scratch(file);
        await(scratch.run([](SqlConnection&) {}));
    }
    EXPECT_EQ(RawDb(file).query(rows + "; PRAGMA user_version = " + std::to_string(version)), "");
}

// Bests no game can reach, left by an earlier, unbounded merge or written by another program: tic-tac-toe
// and chess far above what they can score (500 and 1000), sudoku, whose score play decides, at the general
// cap, and snake below zero, which no game's score goes.
inline const std::string bestsOutsideTheirBounds
    = "INSERT INTO game_stats VALUES ('tic_tac_toe', 7, 5, 999999999, 42000, 1700000000), "
      "('chess', 3, 1, 5000, 9000, 1700000100), ('sudoku', 2, 2, 999999999, 5000, 1700000200), "
      "('snake', 1, 0, -5, 3000, 1700000300)";

class StorageTest : public ::testing::Test {
protected:
    StorageTest() { ensureApplication(); }

    QString path() const { return dir_.filePath(QStringLiteral("tavlorin_db.sqlite")); }
    AppDatabase& database()
    {
        if (!database_)
            database_ = std::make_unique<AppDatabase>(path(), [this](const StorageProblem& problem) {
                std::lock_guard lock(problemsMutex_);
                problems_.push_back(problem);
            });
        return *database_;
    }
    GameStorage& storage()
    {
        if (!storage_)
            storage_ = std::make_unique<GameStorage>(database(), [this] { return now_; });
        return *storage_;
    }
    // The problems the database told so far.
    std::vector<StorageProblem> problems()
    {
        std::lock_guard lock(problemsMutex_);
        return problems_;
    }
    // Finishes the queued work so that raw reads see it.
    void settle() { await(database().run([](SqlConnection&) {})); }
    std::string sql(const std::string& text)
    {
        settle();
        return RawDb(path()).query(text);
    }
    MatchResult match(const QString& gameId, const QString& result, qint64 score, qint64 durationMs = 1000) const
    {
        return { QStringLiteral("normal"), durationMs, gameId, result, score };
    }

    QTemporaryDir dir_;
    QDateTime now_ = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));
    std::mutex problemsMutex_;
    std::vector<StorageProblem> problems_;
    std::unique_ptr<AppDatabase> database_;
    std::unique_ptr<GameStorage> storage_;
};

} // namespace tavlorin::test
