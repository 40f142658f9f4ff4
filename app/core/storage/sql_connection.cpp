// The SQLite handle, its statement cache and the transaction helper.
#include "core/storage/sql_connection.h"

#include <sqlite3.h>

#include <algorithm>

namespace tavlorin {

// Result codes are extended (they are turned on after open), and the low byte holds the primary
// code, so every extended BUSY variant counts here.
bool StorageError::lockedOut() const
{
    // Only another connection's lock is waited out. SQLITE_LOCKED is a conflict inside this connection (a
    // statement still reading a table being changed), which no wait ends.
    return (sqliteCode_ & 0xFF) == SQLITE_BUSY;
}

SqlConnection::SqlConnection(const QString& filePath, std::chrono::milliseconds lockWait)
{
    // The error carries SQLITE_CANTOPEN, so it is reported the same way as a file that SQLite
    // could not open.
    if (filePath.isEmpty())
        throw StorageError("the documents folder could not be resolved", SQLITE_CANTOPEN);
    const QByteArray path = filePath.toUtf8();
    const int code = sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the error message and must be
        // closed; without one, the generic text for the code is used.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw StorageError("cannot open " + path.toStdString() + ": " + message, code);
    }
    // Extended codes give errors their detail; lockedOut masks them back down to the primary code.
    sqlite3_extended_result_codes(db_, 1);
    setLockWait(lockWait);
}

void SqlConnection::setLockWait(std::chrono::milliseconds lockWait)
{
    // A negative wait becomes 0, so a busy lock fails at once instead of being waited out.
    sqlite3_busy_timeout(
        db_, static_cast<int>(std::max<std::chrono::milliseconds::rep>(lockWait.count(), 0)));
}

SqlConnection::~SqlConnection()
{
    // Every cached statement is finalized first; SQLite will not close a handle that still has
    // unfinalized statements.
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

void SqlConnection::fail(int code) const
{
    throw StorageError(std::string(sqlite3_errmsg(db_)) + " (" + sqlite3_errstr(code) + ")", code);
}

// Rows changed by the most recent INSERT, UPDATE or DELETE on this handle.
qint64 SqlConnection::changes() const { return sqlite3_changes64(db_); }

void SqlConnection::exec(const char* sql)
{
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

SqlStatement SqlConnection::prepare(const char* sql)
{
    // A statement is prepared once and then reused from the cache. Two SqlStatements of the same
    // SQL therefore wrap the same handle, so one must be finished before the other is prepared.
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        if (code != SQLITE_OK)
            fail(code);
        found = statements_.emplace(sql, stmt).first;
    }
    return SqlStatement(*this, found->second);
}

void SqlConnection::transaction(const std::function<void()>& body)
{
    // When autocommit is off, a transaction is already open, so the body runs inside a savepoint
    // and the commit stays with the outer transaction.
    if (!sqlite3_get_autocommit(db_)) {
        exec("SAVEPOINT nested");
        try {
            body();
            exec("RELEASE nested");
        } catch (...) {
            // Errors from the rollback are ignored so that the body's own exception is the one
            // that propagates.
            sqlite3_exec(db_, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }
    // IMMEDIATE takes the write lock at BEGIN, so any busy wait happens before the body starts and
    // not partway through its writes.
    exec("BEGIN IMMEDIATE");
    try {
        body();
        exec("COMMIT");
    } catch (...) {
        // A failed COMMIT may already have ended the transaction itself.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

SqlStatement::SqlStatement(SqlConnection& connection, sqlite3_stmt* stmt)
    : connection_(connection)
    , stmt_(stmt)
{
}

SqlStatement::~SqlStatement()
{
    // Resetting and clearing bindings returns the cached handle to a fresh state for its next use
    // and releases any read it still holds.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqlStatement::check(int code) const
{
    if (code != SQLITE_OK)
        connection_.fail(code);
}

void SqlStatement::bindInteger(int index, qint64 value) { check(sqlite3_bind_int64(stmt_, index, value)); }

void SqlStatement::bindOne(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, because `utf8` is destroyed when this function
    // returns.
    check(sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
}

void SqlStatement::bindOne(int index, std::nullopt_t) { check(sqlite3_bind_null(stmt_, index)); }

bool SqlStatement::next()
{
    // ROW means a row is ready to read and DONE means the statement is finished; any other code
    // throws.
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    connection_.fail(code);
}

void SqlStatement::run()
{
    // Steps until DONE and discards any rows, for writes.
    while (next()) { }
}

qint64 SqlStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

QString SqlStatement::text(int column) const
{
    // For a NULL column the text pointer is null and the byte count is 0, which gives an empty
    // string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

std::optional<qint64> SqlStatement::optionalInteger(int column) const
{
    // The type is checked first because reading a NULL as an integer would give 0.
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
        return std::nullopt;
    return integer(column);
}

std::optional<QString> SqlStatement::optionalText(int column) const
{
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
        return std::nullopt;
    return text(column);
}

} // namespace tavlorin
