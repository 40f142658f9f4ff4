// A small typed wrapper over one SQLite handle: cached prepared statements with bound parameters only.
#pragma once

#include <QtCore/QString>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tavlorin {

// Every failure of the database (opening, migrating, a statement, a refused value) reaches callers as this.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message, int sqliteCode = 0)
        : std::runtime_error(message)
        , sqliteCode_(sqliteCode)
    {
    }
    // SQLite's extended result code, or 0 when the error is the program's own.
    int sqliteCode() const { return sqliteCode_; }
    // Another connection held the file longer than the wait: the file itself may be fine.
    bool lockedOut() const;

private:
    int sqliteCode_;
};

class SqlStatement;

class SqlConnection {
public:
    // Opens (creating if missing) the file; throws StorageError when it cannot. A statement that finds the
    // file locked by another connection tries again for up to `lockWait` before it fails.
    explicit SqlConnection(const QString& filePath, std::chrono::milliseconds lockWait = {});
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Runs SQL that takes no parameters (schema, transaction control).
    void exec(const char* sql);
    // The prepared statement for `sql`, reset and with no bindings; prepared once per connection.
    SqlStatement prepare(const char* sql);
    // Runs `body` inside one transaction: committed when it returns, rolled back when it throws. Inside
    // another transaction it is a savepoint of that one: its own changes are undone when it throws, and the
    // caller decides whether the rest stays.
    void transaction(const std::function<void()>& body);
    // How long the next statements wait for another connection's lock before they fail.
    void setLockWait(std::chrono::milliseconds lockWait);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(int code) const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// A borrowed cached statement; resetting on destruction makes it ready for the next use.
class SqlStatement {
public:
    SqlStatement(SqlConnection& connection, sqlite3_stmt* stmt);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds parameters 1, 2, ... in order; std::nullopt binds NULL.
    template <class... Values>
    SqlStatement& bind(const Values&... values)
    {
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }
    // Steps once: true while a row is available.
    bool next();
    // Steps to the end, for statements that return no rows.
    void run();

    qint64 integer(int column) const;
    QString text(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    std::optional<QString> optionalText(int column) const;

private:
    template <std::integral Integer>
    void bindOne(int index, Integer value)
    {
        bindInteger(index, static_cast<qint64>(value));
    }
    void bindInteger(int index, qint64 value);
    void bindOne(int index, const QString& value);
    void bindOne(int index, std::nullopt_t);
    template <class T>
    void bindOne(int index, const std::optional<T>& value)
    {
        if (value)
            bindOne(index, *value);
        else
            bindOne(index, std::nullopt);
    }
    void check(int code) const;

    SqlConnection& connection_;
    sqlite3_stmt* stmt_;
};

} // namespace tavlorin
