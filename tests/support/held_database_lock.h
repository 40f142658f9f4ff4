// Another program's hold on a database file (a second instance, a backup or sync tool): a second SQLite
// connection in a transaction until a thread of its own lets it go, taken now or at a chosen statement of
// the program's. An exclusive one keeps every other connection out, reads included; an immediate one (a
// writer at work) keeps out only other writers.
#pragma once

#include <QtCore/QFile>
#include <QtCore/QString>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace tavlorin::testing {

// A case of a lock held as the program starts: how long it holds, how long the program waits for a lock, and
// whether that wait covers the hold.
struct HeldLockCase {
    const char* name;
    std::chrono::milliseconds hold;
    std::chrono::milliseconds wait;
    bool waitCovers;
};

class HeldDatabaseLock {
public:
    // Held from the moment this returns (see `held`) for `hold`, or until `release`.
    HeldDatabaseLock(const QString& file, std::chrono::milliseconds hold, const char* begin = "BEGIN EXCLUSIVE")
    {
        // The program may be inside a statement of its own: the lock is taken once that is over.
        if (sqlite3_open(QFile::encodeName(file).constData(), &db_) != SQLITE_OK
            || sqlite3_busy_timeout(db_, 30000) != SQLITE_OK
            || sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        releaser_ = std::thread([this, hold] {
            {
                std::unique_lock lock(mutex_);
                releaseNow_.wait_for(lock, hold, [this] { return released_; });
            }
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        });
    }
    // A test that ends early (a failed assertion) lets go at once.
    ~HeldDatabaseLock() { release(); }
    HeldDatabaseLock(const HeldDatabaseLock&) = delete;
    HeldDatabaseLock& operator=(const HeldDatabaseLock&) = delete;

    bool held() const { return db_ != nullptr; }
    // Lets go now, before the hold is over, and returns once the other connections may have the file.
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releaseNow_.notify_one();
        waitUntilReleased();
    }
    void waitUntilReleased()
    {
        if (releaser_.joinable())
            releaser_.join();
    }

private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable releaseNow_;
    bool released_ = false;
    std::thread releaser_;
};

// Another program that takes the file at one chosen moment of the program's own work: as the first statement
// that `picks` (given each statement's SQL, in order) starts on the program's connection, before that
// statement has touched the file. Installed and removed from a job on the program's database worker.
class StatementTrap {
public:
    StatementTrap(QString file, std::function<bool(std::string_view sql)> picks, std::chrono::milliseconds hold)
        : file_(std::move(file))
        , picks_(std::move(picks))
        , hold_(hold)
    {
    }
    void install(sqlite3* connection) { sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &StatementTrap::onStatement, this); }
    static void remove(sqlite3* connection) { sqlite3_trace_v2(connection, 0, nullptr, nullptr); }

    // Whether the lock was taken; from then on `lock` is there.
    bool sprung() const { return sprung_.load(); }
    HeldDatabaseLock& lock() { return *lock_; }

private:
    static int onStatement(unsigned, void* context, void* statement, void*)
    {
        auto& trap = *static_cast<StatementTrap*>(context);
        if (!trap.lock_ && trap.picks_(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))) {
            trap.lock_ = std::make_unique<HeldDatabaseLock>(trap.file_, trap.hold_);
            trap.sprung_.store(true);
        }
        return 0;
    }

    QString file_;
    std::function<bool(std::string_view)> picks_;
    std::chrono::milliseconds hold_;
    std::unique_ptr<HeldDatabaseLock> lock_;
    std::atomic<bool> sprung_ = false;
};

} // namespace tavlorin::testing
