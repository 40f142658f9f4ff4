// A program killed outright in the middle of play keeps what it had recorded: the test runs itself again as
// the "program" (a real container over a real database), which finishes a game, starts another with an
// auto-save pending and is then killed with SIGKILL; a new container on the same file finds everything.
#include "core/providers/app_container.h"
#include "core/session/game_session_controller.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <iostream>

#include "test_http_server.h"

using namespace tavlorin;

namespace {

// Names the environment variable that carries the database path; the parent sets it, and the child
// test runs only when it is present.
constexpr char kChildDatabase[] = "TAVLORIN_CRASH_CHILD_DB";

// Uses an unreachable service URL, the given database file and an empty catalogue, so only storage
// and sessions are exercised.
ContainerOptions crashOptions(const QString& databasePath)
{
    ContainerOptions options;
    options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
    options.databasePath = databasePath;
    options.catalogSources = [] { return CatalogSources {}; };
    return options;
}

// The ids are sorted so that the child's printed list and the parent's list compare equal whatever
// order the achievements arrive in.
QStringList unlockedIds(AppContainer& container)
{
    QStringList ids;
    for (const Achievement& achievement : container.achievements().value())
        if (achievement.unlockedAt)
            ids << achievement.achievementId;
    ids.sort();
    return ids;
}

std::optional<GameStat> statOf(AppContainer& container, const QString& gameId)
{
    for (const GameStat& stat : container.allStats().value())
        if (stat.gameId == gameId)
            return stat;
    return std::nullopt;
}

QString integrityCheck(const QString& path)
{
    sqlite3* db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

// The killed program's part; runs only when the test below starts it.
TEST(CrashSafety, ChildPlaysUntilKilled)
{
    if (!qEnvironmentVariableIsSet(kChildDatabase))
        GTEST_SKIP() << "runs as the child of AKilledProgramKeepsWhatItRecorded";
    tavlorin::testing::ensureApplication();
    KeyValueStore store(qEnvironmentVariable(kChildDatabase) + QStringLiteral(".prefs.ini"));
    AppContainer container(&store, nullptr, crashOptions(qEnvironmentVariable(kChildDatabase)));
    // Touching both live values here gets them loading, so the wait below can see the finished
    // game arrive.
    container.allStats();
    container.achievements();

    auto finished = GameSessionController::create({ QStringLiteral("sudoku") }, container.sessionStorage(), container.sessionAudio());
    QCoreApplication::processEvents();
    finished->updateScore(700);
    finished->finish(700, GameSessionStatus::won);
    // Waits until the won sudoku game appears in the stats with one win and at least one
    // achievement is unlocked, then prints the sorted unlocked ids for the parent to compare.
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] {
        const auto stat = statOf(container, QStringLiteral("sudoku"));
        return stat && stat->winCount == 1 && !unlockedIds(container).isEmpty();
    }));
    std::cout << "unlocked " << unlockedIds(container).join(QLatin1Char(',')).toStdString() << std::endl;

    auto playing = GameSessionController::create({ QStringLiteral("game_2048") }, container.sessionStorage(), container.sessionAudio());
    playing->updateScore(64);
    // The auto-save is only scheduled when "pending" is printed; the child then idles for up to 30
    // s, because waitUntil with a predicate that never holds just runs events until its timeout,
    // so the parent can kill it meanwhile.
    playing->scheduleAutoSave(nlohmann::ordered_json { { "score", 64 } });
    std::cout << "pending" << std::endl;
    tavlorin::testing::waitUntil([] { return false; }, 30000);
}

TEST(CrashSafety, AKilledProgramKeepsWhatItRecorded)
{
    tavlorin::testing::ensureApplication();
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildDatabase), database);
    child.setProcessEnvironment(environment);
    // Starts this same test binary filtered to the child test, with the environment pointing at
    // the temporary database.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=CrashSafety.ChildPlaysUntilKilled") });
    ASSERT_TRUE(child.waitForStarted());
    QString output;
    // Collects the child's output until "pending" appears, the child stops running, or 20 s pass
    // with no new output.
    while (!output.contains(QLatin1String("pending\n")) && child.state() == QProcess::Running && child.waitForReadyRead(20000))
        output += QString::fromUtf8(child.readAllStandardOutput());
    ASSERT_TRUE(output.contains(QLatin1String("pending\n"))) << output.toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Takes the text after "unlocked " up to the line end, which is the child's comma-joined
    // sorted ids.
    const QString unlockedLine = output.section(QLatin1String("unlocked "), 1).section(QLatin1Char('\n'), 0, 0);

    // The database must pass SQLite's integrity check after the kill.
    EXPECT_EQ(integrityCheck(database), QStringLiteral("ok"));
    KeyValueStore store(database + QStringLiteral(".prefs.ini"));
    AppContainer again(&store, nullptr, crashOptions(database));
    again.allStats();
    again.achievements();
    // The new container must find one play and one win of sudoku with a best score of 700, and the
    // same unlocked achievements that the child printed.
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return statOf(again, QStringLiteral("sudoku")).has_value(); }));
    const GameStat stat = *statOf(again, QStringLiteral("sudoku"));
    EXPECT_EQ(stat.playCount, 1);
    EXPECT_EQ(stat.winCount, 1);
    EXPECT_EQ(stat.bestScore, 700);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !unlockedIds(again).isEmpty(); }));
    EXPECT_EQ(unlockedIds(again).join(QLatin1Char(',')), unlockedLine);
    // The program goes on as usual on the same file.
    again.gameStorage().toggleFavorite(QStringLiteral("sudoku"));
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return again.favoriteIds().value().contains(QStringLiteral("sudoku")); }));
}
