// The database file: schema, versions and upgrade, failures, and the order and watches of the worker.
#include "held_database_lock.h"
#include "storage_test_support.h"
#include "unwritable.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QPromise>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace tavlorin;
using namespace tavlorin::test;
using namespace std::chrono_literals;

namespace {

const char* const version1Schema = R"(
CREATE TABLE "game_saves" ("game_id" TEXT NOT NULL, "difficulty" TEXT NOT NULL, "mode" TEXT NOT NULL,
  "payload_json" TEXT NOT NULL, "updated_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)),
  PRIMARY KEY ("game_id"));
CREATE TABLE "game_records" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "game_id" TEXT NOT NULL,
  "difficulty" TEXT NOT NULL, "mode" TEXT NOT NULL, "score" INTEGER NOT NULL, "duration_ms" INTEGER NOT NULL,
  "result" TEXT NOT NULL, "played_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
CREATE TABLE "game_stats" ("game_id" TEXT NOT NULL, "play_count" INTEGER NOT NULL DEFAULT 0,
  "win_count" INTEGER NOT NULL DEFAULT 0, "best_score" INTEGER NOT NULL DEFAULT 0,
  "total_duration_ms" INTEGER NOT NULL DEFAULT 0, "last_played_at" INTEGER NULL, PRIMARY KEY ("game_id"));
CREATE TABLE "favorites" ("game_id" TEXT NOT NULL,
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), PRIMARY KEY ("game_id"));
CREATE TABLE "achievements" ("achievement_id" TEXT NOT NULL, "game_id" TEXT NULL, "progress" INTEGER NOT NULL DEFAULT 0,
  "target" INTEGER NOT NULL, "unlocked_at" INTEGER NULL, PRIMARY KEY ("achievement_id"));
CREATE TABLE "daily_challenges" ("date_key" TEXT NOT NULL, "game_id" TEXT NOT NULL, "seed" INTEGER NOT NULL,
  "completed" INTEGER NOT NULL DEFAULT 0 CHECK ("completed" IN (0, 1)), "best_score" INTEGER NOT NULL DEFAULT 0,
  "completed_at" INTEGER NULL, PRIMARY KEY ("date_key"));
INSERT INTO game_stats VALUES ('sudoku', 4, 2, 900, 60000, 1700000000);
INSERT INTO favorites VALUES ('sudoku', 1700000000);
INSERT INTO game_saves VALUES ('sudoku', 'hard', 'singlePlayer', '{"cells":[1,2]}', 1700000000);
PRAGMA user_version = 1;
)";

std::string sqliteCli(const QString& file, const QString& command)
{
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), { file, command });
    if (!cli.waitForFinished(10000) || cli.exitCode() != 0)
        return "sqlite3 failed: " + cli.readAllStandardError().toStdString();
    return cli.readAllStandardOutput().trimmed().toStdString();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

using AppDatabaseTest = StorageTest;

} // namespace

TEST_F(AppDatabaseTest, NewFileHasTheSevenTablesInOrderAndVersion2)
{
    EXPECT_FALSE(QFile::exists(path())) << "opening waits for the first statement";
    EXPECT_EQ(await(storage().getStats(QStringLiteral("game_2048"))), std::nullopt);
    settle();
    EXPECT_EQ(sqliteCli(path(), QStringLiteral("PRAGMA user_version")), "2");
    EXPECT_EQ(sqliteCli(path(), QStringLiteral("SELECT group_concat(name, ' ') FROM sqlite_master "
                                                 "WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")),
        "game_saves game_records game_stats favorites achievements daily_challenges game_level_progress");
    EXPECT_EQ(sqliteCli(path(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                                 "AND name NOT LIKE 'sqlite_autoindex_%'")),
        "0");
    // Columns, types, nullability, defaults and keys of two tables that carry every kind of column.
    EXPECT_EQ(sqliteCli(path(), QStringLiteral("PRAGMA table_info(game_level_progress)")),
        "0|game_id|TEXT|1||1\n1|level|INTEGER|1||2\n2|stars|INTEGER|1|1|0\n3|best_score|INTEGER|1|0|0\n"
        "4|completed_at|INTEGER|1|CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)|0");
    EXPECT_EQ(sqliteCli(path(), QStringLiteral("PRAGMA table_info(achievements)")),
        "0|achievement_id|TEXT|1||1\n1|game_id|TEXT|0||0\n2|progress|INTEGER|1|0|0\n3|target|INTEGER|1||0\n"
        "4|unlocked_at|INTEGER|0||0");
}

TEST_F(AppDatabaseTest, ConstraintsHold)
{
    settle();
    RawDb raw(path());
    EXPECT_EQ(raw.query("INSERT INTO daily_challenges (date_key, game_id, seed, completed) VALUES ('d', 'g', 1, 2)")
                  .substr(0, 6),
        "error:");
    EXPECT_EQ(raw.query("INSERT INTO daily_challenges (date_key, game_id, seed) VALUES ('d', 'g', 1);"
                        "SELECT completed, best_score FROM daily_challenges"),
        "0|0\n");
    // Ids of the match history are never reused, even after the newest row is gone.
    raw.query("INSERT INTO game_records (game_id, difficulty, mode, score, duration_ms, result) "
              "VALUES ('g', 'easy', 'singlePlayer', 1, 1, 'won'), ('g', 'easy', 'singlePlayer', 2, 1, 'won')");
    raw.query("DELETE FROM game_records WHERE id = 2");
    raw.query("INSERT INTO game_records (game_id, difficulty, mode, score, duration_ms, result) "
              "VALUES ('g', 'easy', 'singlePlayer', 3, 1, 'lost')");
    EXPECT_EQ(raw.query("SELECT max(id) FROM game_records"), "3\n");
}

TEST_F(AppDatabaseTest, Version1FileGainsLevelProgressAndKeepsItsRows)
{
    EXPECT_EQ(RawDb(path()).query(version1Schema), "");
    const std::optional<GameStat> stat = await(storage().getStats(QStringLiteral("sudoku")));
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->playCount, 4);
    EXPECT_EQ(stat->lastPlayedAt, QDateTime::fromSecsSinceEpoch(1700000000));
    EXPECT_EQ(await(storage().loadGameState(QStringLiteral("sudoku"))), nlohmann::json::parse(R"({"cells":[1,2]})"));
    await(storage().recordLevelCompletion({ QStringLiteral("sudoku"), 1, 10, 2 }));
    EXPECT_EQ(sql("PRAGMA user_version"), "2\n");
    EXPECT_EQ(sql("SELECT game_id, level, stars FROM game_level_progress"), "sudoku|1|2\n");
    EXPECT_EQ(sql("SELECT * FROM favorites"), "sudoku|1700000000\n");
}

TEST_F(AppDatabaseTest, NewerVersionIsReadButNeverWrittenAndThePlayerIsTold)
{
    // A later release's file: version 3, whose records want a column this release does not know.
    EXPECT_EQ(RawDb(path()).query(std::string(version1Schema)
                  + "CREATE TABLE game_level_progress (game_id TEXT NOT NULL, level INTEGER NOT NULL, "
                    "stars INTEGER NOT NULL DEFAULT 1, best_score INTEGER NOT NULL DEFAULT 0, "
                    "completed_at INTEGER NOT NULL, PRIMARY KEY (game_id, level));"
                    "ALTER TABLE game_records ADD COLUMN device TEXT NOT NULL DEFAULT '';"
                    "CREATE TABLE later_table (x INTEGER); PRAGMA user_version = 3;"),
        "");
    const QByteArray before = fileBytes(path());
    EXPECT_EQ(await(storage().getStats(QStringLiteral("sudoku")))->playCount, 4) << "its progress still shows";
    EXPECT_THROW(await(storage().recordMatchResult(match(QStringLiteral("sudoku"), QStringLiteral("won"), 1000))),
        StorageError);
    EXPECT_THROW(await(storage().toggleFavorite(QStringLiteral("chess"))), StorageError);
    settle();
    EXPECT_EQ(fileBytes(path()), before) << "not one byte written";
    const auto told = problems();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, StorageProblem::Kind::newerVersion);
    EXPECT_EQ(told[0].filePath, path());
}

TEST_F(AppDatabaseTest, AVersion2FileWithTablesMissingOrChangedStillKeepsEveryWin)
{
    const std::string version2 = std::string(version1Schema)
        + "CREATE TABLE game_level_progress (game_id TEXT NOT NULL, level INTEGER NOT NULL, "
          "stars INTEGER NOT NULL DEFAULT 1, best_score INTEGER NOT NULL DEFAULT 0, "
          "completed_at INTEGER NOT NULL, PRIMARY KEY (game_id, level)); PRAGMA user_version = 2;";
    const struct {
        const char* name;
        const char* damage;
        bool movedAside; // else the missing table is made and everything else stays
    } cases[] = {
        { "game_records dropped", "DROP TABLE game_records;", false },
        { "game_stats dropped", "DROP TABLE game_stats;", false },
        { "both dropped", "DROP TABLE game_records; DROP TABLE game_stats;", false },
        { "a required column added to game_records",
            "DROP TABLE game_records; CREATE TABLE game_records (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
            "game_id TEXT NOT NULL, difficulty TEXT NOT NULL, mode TEXT NOT NULL, score INTEGER NOT NULL, "
            "duration_ms INTEGER NOT NULL, result TEXT NOT NULL, played_at INTEGER NOT NULL, device TEXT NOT NULL);",
            true },
        { "game_stats keyed differently",
            "DROP TABLE game_stats; CREATE TABLE game_stats (game_id TEXT NOT NULL, play_count INTEGER NOT NULL, "
            "win_count INTEGER NOT NULL, best_score INTEGER NOT NULL, total_duration_ms INTEGER NOT NULL, "
            "last_played_at INTEGER);",
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
        ASSERT_EQ(RawDb(file).query(version2 + c.damage), "");
        const QByteArray before = fileBytes(file);
        std::vector<StorageProblem> told;
        {
            AppDatabase database(file, [&](const StorageProblem& problem) { told.push_back(problem); });
            GameStorage storage(database);
            await(storage.recordLevelCompletion({ QStringLiteral("tic_tac_toe"), 1, 500, 3 }));
            EXPECT_NO_THROW(await(storage.recordMatchResult(match(QStringLiteral("tic_tac_toe"), QStringLiteral("won"), 500))));
            const std::optional<GameStat> stat = await(storage.getStats(QStringLiteral("tic_tac_toe")));
            ASSERT_TRUE(stat);
            EXPECT_EQ(stat->bestScore, 500);
            await(database.close());
        }
        EXPECT_EQ(RawDb(file).query("SELECT game_id, result FROM game_records"), "tic_tac_toe|won\n");
        if (c.movedAside) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].kind, StorageProblem::Kind::movedAside);
            EXPECT_EQ(fileBytes(told[0].keptAs), before) << "the old file is kept whole";
        } else {
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(RawDb(file).query("SELECT game_id FROM favorites; SELECT payload_json FROM game_saves"),
                "sudoku\n{\"cells\":[1,2]}\n")
                << "all other data is kept";
        }
    }
}

TEST_F(AppDatabaseTest, EveryWriteSqliteRefusesIsToldWhateverItsCode)
{
    const struct {
        const char* name;
        // Run on the file by a second handle while the program has it open.
        const char* change;
        // Only the achievement pass after the stored match fails.
        bool matchKept;
    } cases[] = {
        // A refusal no check of the schema sees.
        { "a trigger refuses records",
            "CREATE TRIGGER refuse BEFORE INSERT ON game_records "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
            false },
        { "the records table dropped", "DROP TABLE game_records;", false },
        { "an achievements table that takes no row",
            "DROP TABLE achievements; CREATE TABLE achievements (achievement_id TEXT NOT NULL PRIMARY KEY, "
            "game_id TEXT NULL, progress INTEGER NOT NULL DEFAULT 0 CHECK (progress < 0), "
            "target INTEGER NOT NULL, unlocked_at INTEGER NULL);",
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
        std::mutex toldMutex;
        std::vector<StorageProblem> told;
        AppDatabase database(file, [&](const StorageProblem& problem) {
            std::lock_guard lock(toldMutex);
            told.push_back(problem);
        });
        GameStorage storage(database);
        await(storage.recordLevelCompletion({ QStringLiteral("sudoku"), 1, 10, 2 }));
        ASSERT_EQ(RawDb(file).query(c.change), "");
        const auto record = [&] {
            await(storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 1)));
        };
        if (c.matchKept)
            EXPECT_THROW(record(), AchievementPassError);
        else
            EXPECT_THROW(record(), StorageError);
        await(database.close());
        std::lock_guard lock(toldMutex);
        ASSERT_EQ(told.size(), 1u);
        // What is lost: everything new, or only the achievements beside a match that was kept.
        EXPECT_EQ(told[0].kind, c.matchKept ? StorageProblem::Kind::achievementsNotKept : StorageProblem::Kind::unavailable);
        EXPECT_EQ(told[0].filePath, file);
        EXPECT_EQ(RawDb(file).query("SELECT count(*) FROM game_stats"), c.matchKept ? "1\n" : "0\n");
    }
}

// Whatever reads a stat (the list behind Scores and the tiles, a game's own best) sees no best outside what
// its game can score; the file is mended at open where it may be written.
TEST_F(AppDatabaseTest, ABestOutsideWhatItsGameCanScoreNeverShowsAndIsMendedWhereTheFileMayBeWritten)
{
    const auto shownBests = [](GameStorage& storage) {
        QObject context;
        std::optional<QList<GameStat>> shown;
        const Subscription watch
            = storage.watchAllStats(&context, [&](const QList<GameStat>& stats) { shown = stats; });
        EXPECT_TRUE(waitFor([&] { return shown.has_value(); }));
        std::map<std::string, qint64> bests;
        for (const GameStat& stat : shown.value_or(QList<GameStat>()))
            bests[stat.gameId.toStdString()] = stat.bestScore;
        return bests;
    };
    const std::map<std::string, qint64> bounded
        = { { "chess", 1000 }, { "snake", 0 }, { "sudoku", 999'999'999 }, { "tic_tac_toe", 500 } };
    const auto readOneByOne = [&](GameStorage& storage) {
        std::map<std::string, qint64> bests;
        for (const auto& [game, best] : bounded)
            bests[game] = await(storage.getStats(QString::fromStdString(game))).value_or(GameStat { {}, 0, 0, -1 }).bestScore;
        return bests;
    };

    writeHome(path(), bestsOutsideTheirBounds);
    EXPECT_EQ(shownBests(storage()), bounded);
    EXPECT_EQ(readOneByOne(storage()), bounded);
    EXPECT_EQ(sql("SELECT * FROM game_stats ORDER BY game_id"),
        "chess|3|1|1000|9000|1700000100\nsnake|1|0|0|3000|1700000300\nsudoku|2|2|999999999|5000|1700000200\n"
        "tic_tac_toe|7|5|500|42000|1700000000\n")
        << "the file is mended at open, and the rest of each record kept";

    // A newer release's file is never written, so its bests stay as they are; they still never show.
    QTemporaryDir newerHome;
    const QString newer = newerHome.filePath(QStringLiteral("tavlorin_db.sqlite"));
    writeHome(newer, bestsOutsideTheirBounds, AppDatabase::schemaVersion + 1);
    const QByteArray before = fileBytes(newer);
    {
        AppDatabase database(newer);
        GameStorage storage(database);
        EXPECT_EQ(shownBests(storage), bounded);
        EXPECT_EQ(readOneByOne(storage), bounded);
    }
    EXPECT_EQ(fileBytes(newer), before);
}

TEST_F(AppDatabaseTest, FileThatIsNoDatabaseOrDamagedIsMovedAsideAndANewOneStarted)
{
    // A damaged file: a real database with two pages overwritten.
    QByteArray damaged;
    {
        const QString scratch = dir_.filePath(QStringLiteral("scratch.sqlite"));
        std::string rows = std::string(version1Schema);
        for (int i = 0; i < 400; ++i)
            rows += "INSERT INTO game_records (game_id, difficulty, mode, score, duration_ms, result) VALUES "
                    "('game_" + std::to_string(i) + "', 'normal', 'singlePlayer', " + std::to_string(i)
                + ", 1000, 'won');";
        ASSERT_EQ(RawDb(scratch).query(rows), "");
        damaged = fileBytes(scratch);
        ASSERT_GT(damaged.size(), 4 * 4096);
        for (int page : { 2, 3 })
            damaged.replace(page * 4096 + 8, 64, QByteArray(64, '\x5a'));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "random bytes", QByteArray("\x13\x37 not a database at all, just bytes that fill a page ").repeated(100) },
        { "two damaged pages", damaged },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
        writeFile(file, c.bytes);
        std::vector<StorageProblem> told;
        {
            AppDatabase database(file, [&](const StorageProblem& problem) { told.push_back(problem); });
            GameStorage storage(database);
            EXPECT_TRUE(await(storage.toggleFavorite(QStringLiteral("chess"))));
            await(database.close());
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].kind, StorageProblem::Kind::movedAside);
        EXPECT_EQ(told[0].filePath, file);
        EXPECT_TRUE(QFileInfo(told[0].keptAs).fileName().startsWith(QStringLiteral("tavlorin_db.damaged-")))
            << told[0].keptAs.toStdString();
        EXPECT_EQ(fileBytes(told[0].keptAs), c.bytes) << "the old file is kept whole";
        EXPECT_EQ(RawDb(file).query("PRAGMA user_version; SELECT game_id FROM favorites"), "2\nchess\n");

        // The same damage again later: the first kept file is never overwritten.
        writeFile(file, c.bytes);
        std::vector<StorageProblem> again;
        {
            AppDatabase database(file, [&](const StorageProblem& problem) { again.push_back(problem); });
            await(database.run([](SqlConnection&) {}));
        }
        ASSERT_EQ(again.size(), 1u);
        EXPECT_NE(again[0].keptAs, told[0].keptAs);
        EXPECT_EQ(fileBytes(told[0].keptAs), c.bytes);
        EXPECT_EQ(fileBytes(again[0].keptAs), c.bytes);
    }
}

TEST_F(AppDatabaseTest, AFileThatCannotBeWrittenIsToldOnce)
{
    // A documents folder blocked by a plain file: nothing can be opened or made below it.
    QFile plain(dir_.filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    std::vector<StorageProblem> told;
    {
        AppDatabase database(dir_.filePath(QStringLiteral("Documents/tavlorin_db.sqlite")),
            [&](const StorageProblem& problem) { told.push_back(problem); });
        GameStorage storage(database);
        for (int i = 0; i < 3; ++i)
            EXPECT_THROW(await(storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 1))),
                StorageError);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, StorageProblem::Kind::unavailable);
    EXPECT_EQ(told[0].cause, StorageProblem::Cause::readOnly);
    EXPECT_EQ(told[0].filePath, dir_.filePath(QStringLiteral("Documents/tavlorin_db.sqlite")));

    // A full disk: the file may grow no further.
    await(storage().recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 1)));
    await(database().run([](SqlConnection& connection) {
        // Below the file's size, the limit becomes that size.
        connection.exec("PRAGMA max_page_count = 1");
    }));
    const auto fill = [this] {
        const nlohmann::ordered_json big { { "cells", std::string(200000, 'x') } };
        await(storage().saveGameState(QStringLiteral("normal"), QStringLiteral("chess"), big));
    };
    EXPECT_THROW(fill(), StorageError);
    EXPECT_THROW(fill(), StorageError);
    settle();
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_EQ(problems()[0].cause, StorageProblem::Cause::diskFull);
    EXPECT_TRUE(await(storage().getStats(QStringLiteral("chess"))).has_value()) << "what is there still reads";
}

TEST_F(AppDatabaseTest, AReadOnlyFolderStillReadsAndIsToldOnce)
{
    // What is there reads, nothing new is written, the player is told.
    const QString readOnly = dir_.filePath(QStringLiteral("ReadOnly/tavlorin_db.sqlite"));
    {
        AppDatabase database(readOnly);
        GameStorage storage(database);
        await(storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 7)));
    }
    const QByteArray kept = fileBytes(readOnly);
    {
        const tavlorin::testing::Unwritable lockedFolder(QFileInfo(readOnly).absolutePath()), lockedFile(readOnly);
        if (!lockedFolder.holds() || !lockedFile.holds())
            GTEST_SKIP() << "nothing keeps this user from writing";
        std::vector<StorageProblem> readOnlyTold;
        {
            AppDatabase database(readOnly, [&](const StorageProblem& problem) { readOnlyTold.push_back(problem); });
            GameStorage storage(database);
            EXPECT_EQ(await(storage.getStats(QStringLiteral("chess")))->bestScore, 7);
            EXPECT_THROW(await(storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 9))),
                StorageError);
            EXPECT_THROW(await(storage.toggleFavorite(QStringLiteral("chess"))), StorageError);
        }
        ASSERT_EQ(readOnlyTold.size(), 1u);
        EXPECT_EQ(readOnlyTold[0].kind, StorageProblem::Kind::unavailable);
        EXPECT_EQ(readOnlyTold[0].cause, StorageProblem::Cause::readOnly);
    }
    EXPECT_EQ(fileBytes(readOnly), kept);
}

// Another program holds the file as the program starts (a second instance, a backup or sync tool) and lets
// it go: a lock the wait covers costs nothing, and after a longer one the next job opens the file again and
// keeps the win. A locked file is a healthy one: it is never moved aside, and nothing is told as lost.
// Another program writing (a reserved lock) leaves the file readable, and an open whose bests all fit writes
// nothing: the home reads its progress at once rather than after the other program's transaction.
TEST_F(AppDatabaseTest, AnotherProgramWritingDoesNotHoldUpTheOpen)
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
    writeHome(file, "INSERT INTO game_stats VALUES ('chess', 1, 1, 300, 1000, 1700000000)");
    // Held until the test lets it go: an open that waited for it would show nothing before then.
    tavlorin::testing::HeldDatabaseLock lock(file, 60000ms, "BEGIN IMMEDIATE");
    ASSERT_TRUE(lock.held());
    std::atomic<int> told = 0;
    AppDatabase database(file, [&](const StorageProblem&) { ++told; }, 30000ms);
    GameStorage storage(database);
    QObject context;
    std::optional<qint64> shownBest;
    const Subscription watch = storage.watchAllStats(&context, [&](const QList<GameStat>& stats) {
        for (const GameStat& stat : stats)
            if (stat.gameId == QLatin1String("chess"))
                shownBest = stat.bestScore;
    });
    ASSERT_TRUE(waitFor([&] { return shownBest.has_value(); })) << "the open waited for the other program's transaction";
    EXPECT_EQ(shownBest, 300);
    EXPECT_EQ(told, 0);
    lock.release();
    await(database.close());
}

TEST_F(AppDatabaseTest, ALockHeldAsTheProgramStartsCostsNothingOnceItGoes)
{
    // The longer lock goes once the list has told that it could not read.
    const tavlorin::testing::HeldLockCase cases[] = {
        { "a lock the wait covers", 300ms, 5000ms, true },
        { "a lock longer than the wait", 60000ms, 200ms, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
        writeHome(file,
            "INSERT INTO game_stats VALUES ('chess', 1, 1, 300, 1000, 1700000000); "
            "INSERT INTO game_saves (game_id, difficulty, mode, payload_json) "
            "VALUES ('game_2048', 'normal', 'singlePlayer', '{\"score\":52}')");
        std::mutex toldMutex;
        std::vector<StorageProblem> told;
        tavlorin::testing::HeldDatabaseLock lock(file, c.hold);
        ASSERT_TRUE(lock.held());
        {
            AppDatabase database(
                file,
                [&](const StorageProblem& problem) {
                    std::lock_guard guard(toldMutex);
                    told.push_back(problem);
                },
                c.wait);
            GameStorage storage(database);
            QObject context;
            std::optional<qint64> shownBest;
            bool failed = false;
            const Subscription watch = storage.watchAllStats(
                &context,
                [&](const QList<GameStat>& stats) {
                    for (const GameStat& stat : stats)
                        if (stat.gameId == QLatin1String("chess"))
                            shownBest = stat.bestScore;
                },
                [&](const QString&) { failed = true; });
            // A watch of a table the win does not touch.
            std::optional<QSet<QString>> favorites;
            const Subscription favoritesWatch = storage.watchFavoriteIds(
                &context, [&](const QSet<QString>& ids) { favorites = ids; });
            QFuture<void> win;
            QFuture<std::optional<nlohmann::json>> saved;
            if (c.waitCovers) {
                ASSERT_TRUE(waitFor([&] { return shownBest || failed; }));
                EXPECT_FALSE(failed) << "the first read waited for the lock";
                EXPECT_EQ(shownBest, 300);
            } else {
                ASSERT_TRUE(waitFor([&] { return failed; }))
                    << "the list told that it could not read while the lock held";
                // A write and a read the lock holds up wait for it: nothing else has to come after them.
                win = storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 500));
                saved = storage.loadGameState(QStringLiteral("game_2048"));
                lock.release();
                EXPECT_TRUE(waitFor([&] { return shownBest.has_value(); }))
                    << "the list read again by itself";
                EXPECT_EQ(await(saved), nlohmann::json({ { "score", 52 } }))
                    << "a read held up by the lock answered no save";
            }
            if (!win.isValid())
                win = storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 500));
            EXPECT_NO_THROW(await(win));
            EXPECT_TRUE(waitFor([&] { return shownBest == 500; })) << "the list shows the win";
            EXPECT_TRUE(waitFor([&] { return favorites.has_value(); })) << "every watch reads once the file opens";
            await(database.close());
        }
        EXPECT_EQ(RawDb(file).query("SELECT count(*), max(score) FROM game_records"), "1|500\n");
        EXPECT_EQ(QDir(home.path()).entryList({ QStringLiteral("*.damaged-*") }, QDir::Files), QStringList());
        std::lock_guard guard(toldMutex);
        EXPECT_TRUE(told.empty()) << "told: " << told.front().detail.toStdString();
    }
}

// The program closes while another program holds the file: the writes still queued wait for the lock, with
// the window already gone, up to the close wait. A lock that goes within it costs nothing; one that outlasts
// it gives those writes up, tells nothing (nobody is there to read it), and leaves the file as it was.
TEST_F(AppDatabaseTest, AtTheCloseALockedWriteWaitsABoundedTimeThenIsGivenUp)
{
    const struct {
        const char* name;
        std::chrono::milliseconds hold;
        std::chrono::milliseconds closeWait;
        bool kept;
    } cases[] = { { "a lock that goes within the close wait", 1200ms, 2000ms, true },
        { "a lock that outlasts it", 6000ms, 2000ms, false },
        // Many tries of 200 ms each fail before the lock goes, 2.5 s into the program's own close wait.
        { "a lock that goes within the program's own close wait", 3000ms, AppDatabase::defaultCloseWait, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
        writeHome(file, "INSERT INTO game_stats VALUES ('chess', 1, 1, 300, 1000, 1700000000)");
        std::atomic<int> told = 0;
        AppDatabase database(
            file, [&](const StorageProblem&) { ++told; }, 200ms, c.closeWait);
        GameStorage storage(database);
        await(storage.getStats(QStringLiteral("chess")));
        tavlorin::testing::HeldDatabaseLock lock(file, c.hold);
        ASSERT_TRUE(lock.held());
        QFuture<void> win
            = storage.recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 500));
        std::this_thread::sleep_for(500ms);
        QElapsedTimer closing;
        closing.start();
        await(database.close());
        if (c.kept) {
            EXPECT_NO_THROW(await(win));
        } else {
            EXPECT_GE(closing.elapsed(), 1500) << "the close did not wait for the lock";
            EXPECT_LT(closing.elapsed(), 4000) << "the close waited past its bound";
            try {
                await(win);
                ADD_FAILURE() << "a write given up was answered as kept";
            } catch (const StorageError& error) {
                EXPECT_TRUE(error.lockedOut()) << error.what();
            }
        }
        EXPECT_EQ(told, 0);
        lock.waitUntilReleased();
        EXPECT_EQ(RawDb(file).query("SELECT count(*), max(best_score) FROM game_stats"),
            "1|" + std::string(c.kept ? "500" : "300") + "\n");
        EXPECT_EQ(QDir(home.path()).entryList({ QStringLiteral("*.damaged-*") }, QDir::Files), QStringList());
    }
}

// A lock taken just after a finished run's commit, before the job is over, holds past the wait. Whatever the
// job still had to do waits for it, and the run is stored once: a job tried again runs from its start.
TEST_F(AppDatabaseTest, ALockTakenRightAfterAFinishedRunsCommitStoresItOnce)
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("tavlorin_db.sqlite"));
    AppDatabase database(file, {}, 200ms);
    GameStorage storage(database);
    await(storage.getStats(QStringLiteral("chess")));
    // The first statement that starts after a COMMIT finds another program's lock, held 1 s.
    tavlorin::testing::StatementTrap trap(
        file,
        [committed = false](std::string_view sql) mutable {
            if (committed)
                return true;
            committed = sql == "COMMIT";
            return false;
        },
        1000ms);
    await(database.run([&trap](SqlConnection& connection) { trap.install(connection.handle()); }));
    const FinishedRun won { match(QStringLiteral("chess"), QStringLiteral("won"), 300), LevelCompletion { QStringLiteral("chess"), 1, 300, 2 },
        std::nullopt, true };
    EXPECT_EQ(await(storage.recordFinish(won)), (QMap<qint64, qint64> { { 1, 2 } }));
    // The next job's read, when the finish had nothing left to run.
    EXPECT_EQ(await(storage.getStats(QStringLiteral("chess")))->playCount, 1);
    await(database.run([](SqlConnection& connection) { tavlorin::testing::StatementTrap::remove(connection.handle()); }));
    ASSERT_TRUE(trap.sprung() && trap.lock().held()) << "no statement started after the commit";
    trap.lock().waitUntilReleased();
    EXPECT_EQ(RawDb(file).query("SELECT (SELECT count(*) FROM game_records), (SELECT play_count FROM game_stats)"),
        "1|1\n");
    await(database.close());
}

// A conflict inside the worker's own connection (a table changed while one of its statements still reads it)
// is SQLITE_LOCKED: no other program's lock that a wait would end. Its job fails at once, and the jobs after
// it run.
TEST_F(AppDatabaseTest, AConflictInsideTheOwnConnectionFailsAtOnce)
{
    AppDatabase database(path(), {}, 30000ms);
    await(database.run([](SqlConnection& connection) {
        connection.exec("CREATE TABLE scratch (x); INSERT INTO scratch VALUES (1), (2)");
    }));
    QFuture<void> conflict = database.run([](SqlConnection& connection) {
        SqlStatement reading = connection.prepare("SELECT x FROM scratch");
        reading.next();
        connection.exec("DROP TABLE scratch");
    });
    ASSERT_TRUE(waitFor([&] { return conflict.isFinished(); })) << "the job was tried again and again";
    try {
        await(conflict);
        ADD_FAILURE() << "the table was dropped under its reader";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.sqliteCode() & 0xFF, SQLITE_LOCKED) << error.what();
        EXPECT_FALSE(error.lockedOut());
    }
    EXPECT_NO_THROW(await(database.run([](SqlConnection& connection) { connection.exec("DROP TABLE scratch"); })));
    await(database.close());
}

TEST_F(AppDatabaseTest, MissingFoldersAreCreated)
{
    const QString nested = dir_.filePath(QStringLiteral("missing/Documents/tavlorin_db.sqlite"));
    AppDatabase database(nested);
    GameStorage storage(database);
    EXPECT_TRUE(await(storage.toggleFavorite(QStringLiteral("chess"))));
    await(database.run([](SqlConnection&) {}));
    EXPECT_EQ(RawDb(nested).query("SELECT game_id FROM favorites"), "chess\n");
}

TEST_F(AppDatabaseTest, UnopenableFileFailsEveryOperation)
{
    // A folder cannot be made below a plain file.
    QFile plain(dir_.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& bad : { QString(), dir_.filePath(QStringLiteral("plain/folder/db.sqlite")) }) {
        AppDatabase database(bad);
        GameStorage storage(database);
        EXPECT_THROW(await(storage.getStats(QStringLiteral("g"))), StorageError);
        EXPECT_THROW(await(storage.recordMatchResult(match(QStringLiteral("g"), QStringLiteral("won"), 1))),
            StorageError);
    }
}

TEST_F(AppDatabaseTest, NothingRunsAfterClose)
{
    await(storage().toggleFavorite(QStringLiteral("chess")));
    await(database().close());
    EXPECT_THROW(await(storage().toggleFavorite(QStringLiteral("chess"))), StorageError);
    EXPECT_EQ(RawDb(path()).query("SELECT game_id FROM favorites"), "chess\n");
}

TEST_F(AppDatabaseTest, DateTimesKeepWholeSeconds)
{
    now_ = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0, 900));
    await(storage().recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 5)));
    EXPECT_EQ(await(storage().getStats(QStringLiteral("chess")))->lastPlayedAt,
        QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)));
}

TEST_F(AppDatabaseTest, JobsRunInOrderAndTheCallerNeverWaits)
{
    // A burst of writes without waiting: each sees the one before it.
    QList<QFuture<bool>> toggles;
    for (int i = 0; i < 5; ++i)
        toggles.append(storage().toggleFavorite(QStringLiteral("snake")));
    QList<bool> results;
    for (auto& future : toggles)
        results.append(await(future));
    EXPECT_EQ(results, QList<bool>({ true, false, true, false, true }));

    // A continuation on the UI thread sees the value.
    QObject context;
    std::optional<qint64> best;
    storage()
        .recordMatchResult(match(QStringLiteral("snake"), QStringLiteral("lost"), 42))
        .then(&context, [&] { return storage().getStats(QStringLiteral("snake")); })
        .unwrap()
        .then(&context, [&](const std::optional<GameStat>& stat) { best = stat->bestScore; });
    EXPECT_TRUE(waitFor([&] { return best.has_value(); }));
    EXPECT_EQ(best, 42);
}

TEST_F(AppDatabaseTest, WatchersSeeWritesToTheirTableBeforeTheWritersContinuation)
{
    QObject context;
    QList<QSet<QString>> seen;
    Subscription subscription = storage().watchFavoriteIds(&context, [&](const QSet<QString>& ids) { seen.append(ids); });
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    EXPECT_TRUE(seen[0].isEmpty());

    qsizetype seenAtContinuation = -1;
    storage().toggleFavorite(QStringLiteral("go")).then(&context, [&](bool) { seenAtContinuation = seen.size(); });
    ASSERT_TRUE(waitFor([&] { return seenAtContinuation >= 0; }));
    EXPECT_EQ(seenAtContinuation, 2);
    EXPECT_EQ(seen.last(), QSet<QString>({ QStringLiteral("go") }));

    // A write to another table leaves this watcher alone; a cancelled one hears nothing more.
    await(storage().recordMatchResult(match(QStringLiteral("go"), QStringLiteral("won"), 1)));
    subscription.cancel();
    await(storage().toggleFavorite(QStringLiteral("go")));
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 2);
}

// A continuation attached on one thread just as another thread finishes the future runs twice in Qt 6.4 (the
// second run crashes). The database's worker finishes under `futureFinishLock`, and `continueWith` attaches
// under it: here the two meet in the same instant, thousands of times, and each continuation runs once.
TEST(FutureContinuations, AContinuationAttachedWhileTheWorkerFinishesRunsOnce)
{
    constexpr int rounds = 20000;
    std::shared_ptr<QPromise<int>> promise;
    std::atomic<int> started { 0 }, finished { 0 }, runs { 0 };
    std::thread worker([&] {
        for (int round = 1; round <= rounds; ++round) {
            while (started.load() < round)
                std::this_thread::yield();
            finishUnderLock(*promise);
            finished.store(round);
        }
    });
    for (int round = 1; round <= rounds; ++round) {
        promise = std::make_shared<QPromise<int>>();
        promise->start();
        promise->addResult(round);
        const QFuture<int> future = promise->future();
        started.store(round);
        continueWith(future, [&runs](int value) {
            ++runs;
            return value;
        });
        while (finished.load() < round)
            std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(runs.load(), rounds);
}
