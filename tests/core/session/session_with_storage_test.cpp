// Finished games, daily wins and auto-saves written by a session into a real game database.
#include "core/session/game_services_adapter.h"
#include "core/session/game_session_controller.h"
#include "session_fakes.h"
#include "storage/storage_test_support.h"

using namespace tavlorin;
using tavlorin::testing::CallLog;
using tavlorin::testing::FakeAudio;
using tavlorin::testing::ManualScheduler;

namespace {

// Sessions here write through a real storage adapter, while the audio is logged and the clock is a
// manual scheduler. Playing time is therefore whatever advance() is given, not the wall clock.
class SessionWithStorageTest : public test::StorageTest {
protected:
    // Lets the sessions' last steps reach the database while this test's services still exist.
    void TearDown() override
    {
        // Each round settles the storage test's queue and then the fakes' queue, so work one of
        // them queues for the other still runs. The loop stops after a fixed four rounds.
        for (int round = 0; round < 4; ++round) {
            settle();
            tavlorin::testing::settle();
        }
    }
    // The options are built in field order: game id, daily date, seed, and an empty fourth field.
    // The wait uses EXPECT, so a load that never notifies is reported but the session is still
    // returned.
    GameSessionPtr open(const QString& gameId, std::optional<QString> dailyDate = {}, std::optional<qint64> seed = {})
    {
        auto session = GameSessionController::create({ gameId, dailyDate, seed, {} }, adapter(), audio, scheduler);
        // The flag is cleared on each open because one test can open several sessions in a row.
        loaded = false;
        session->addListener([this] { loaded = true; });
        EXPECT_TRUE(test::waitFor([&] { return loaded; })); // the start-up load ends with a notification
        return session;
    }
    // Plays `seconds`, ends the run, and waits until the match is on disk.
    void play(GameSessionController& session, int seconds, qint64 score, GameSessionStatus result)
    {
        // The manual clock moves before the finish, so the stored duration is seconds * 1000, for
        // example 45 s gives 45000 ms.
        scheduler->advance(qint64(seconds) * 1000);
        // The record is written asynchronously, so the helper counts this game's rows before the
        // finish and waits until the count changes. The ASSERT inside this void helper only
        // returns from the helper; the test keeps running.
        const std::string count = "SELECT COUNT(*) FROM game_records WHERE game_id='"
            + session.gameId().toStdString() + "'";
        const std::string before = sql(count);
        session.finish(score, result);
        ASSERT_TRUE(test::waitFor([&] { return sql(count) != before; }));
    }
    SessionStorage& adapter()
    {
        // The adapter is made on first use and then kept, so every session in one test shares the
        // same adapter over storage().
        if (!adapter_)
            adapter_ = std::make_unique<GameStorageSessionAdapter>(storage());
        return *adapter_;
    }

    CallLog log;
    FakeAudio audio { log };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<GameStorageSessionAdapter> adapter_;
    bool loaded = false;
};

} // namespace

// Playing time sets the stars: 45 s gives 3, 46 s gives 2 and 121 s gives 1. Each row reads
// level|stars|best_score.
TEST_F(SessionWithStorageTest, WinsStoreStarsByPlayingTimeAndLossesNone)
{
    const std::tuple<const char*, int, const char*> wins[] = {
        { "quick", 45, "1|3|900\n" }, { "steady", 46, "1|2|900\n" }, { "slow", 121, "1|1|900\n" } };
    for (const auto& [game, seconds, row] : wins) {
        auto session = open(QString::fromLatin1(game));
        play(*session, seconds, 900, GameSessionStatus::won);
        EXPECT_EQ(sql(std::string("SELECT level, stars, best_score FROM game_level_progress WHERE game_id='") + game
                      + "'"),
            row)
            << game;
        // The stars were written before they were read back.
        EXPECT_TRUE(test::waitFor([&] { return !session->levelStars().isEmpty(); }));
        // The record row reads result|duration in ms|score.
        EXPECT_EQ(sql(std::string("SELECT result, duration_ms, score FROM game_records WHERE game_id='") + game + "'"),
            "won|" + std::to_string(seconds * 1000) + "|900\n");
        session->dispose();
    }
    // The next visit starts at the first locked level with the stored best.
    auto again = open(QStringLiteral("quick"));
    // "quick" won level 1, so the next visit opens at level 2, the first level without stars.
    EXPECT_EQ(again->currentLevel(), 2);
    EXPECT_EQ(again->bestScore(), 900);
    again->dispose();

    // The log is cleared so the sound checks below see only the lost run.
    log.calls.clear();
    auto lost = open(QStringLiteral("lost_game"));
    play(*lost, 10, 30, GameSessionStatus::lost);
    // A loss adds no level progress row but still counts in the statistics: one play, no wins,
    // best 30.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM game_level_progress WHERE game_id='lost_game'"), "0\n");
    EXPECT_EQ(sql("SELECT play_count, win_count, best_score FROM game_stats WHERE game_id='lost_game'"), "1|0|30\n");
    EXPECT_TRUE(log.calls.contains(QStringLiteral("playError")));
    EXPECT_FALSE(log.calls.contains(QStringLiteral("playSuccess")));
}

// A newer release's file is never written, so a best an earlier, unbounded merge left in it stays there;
// the game's frame still shows no more than the game can score.
TEST_F(SessionWithStorageTest, AStoredBestAboveWhatTheGameCanScoreShowsAsThatBound)
{
    // The home file is written with a schema version one above the app's own.
    test::writeHome(path(), test::bestsOutsideTheirBounds, AppDatabase::schemaVersion + 1);
    const std::pair<const char*, qint64> bests[]
        = { { "tic_tac_toe", 500 }, { "chess", 1000 }, { "sudoku", 999'999'999 }, { "snake", 0 } };
    for (const auto& [game, best] : bests) {
        auto session = open(QString::fromLatin1(game));
        EXPECT_EQ(session->bestScore(), best) << game;
        session->dispose();
    }
}

TEST_F(SessionWithStorageTest, WonDailyChallengeIsMarked)
{
    auto session = open(QStringLiteral("snake"), QStringLiteral("2025-03-05"), 123456);
    play(*session, 20, 77, GameSessionStatus::won);
    ASSERT_TRUE(test::waitFor([&] { return sql("SELECT COUNT(*) FROM daily_challenges") == "1\n"; }));
    EXPECT_EQ(sql("SELECT date_key, game_id, seed, completed, best_score FROM daily_challenges"),
        "2025-03-05|snake|123456|1|77\n");
}

// The trigger makes every insert into achievements fail. The first check proves the pass now
// throws for another game. The daily win must still be marked, while the achievements table stays
// empty.
TEST_F(SessionWithStorageTest, WonDailyChallengeIsMarkedWhenTheAchievementPassFails)
{
    // Queued storage work is settled before a separate raw connection adds the trigger.
    settle();
    test::RawDb(path()).query("CREATE TRIGGER no_achievements BEFORE INSERT ON achievements "
                        "BEGIN SELECT RAISE(FAIL, 'achievements are broken'); END");
    EXPECT_THROW(test::await(storage().recordMatchResult(match(QStringLiteral("other"), QStringLiteral("won"), 5))),
        AchievementPassError);
    auto session = open(QStringLiteral("snake"), QStringLiteral("2025-03-06"), 42);
    play(*session, 20, 77, GameSessionStatus::won);
    ASSERT_TRUE(test::waitFor([&] { return sql("SELECT COUNT(*) FROM daily_challenges") == "1\n"; }));
    EXPECT_EQ(sql("SELECT date_key, game_id, completed, best_score FROM daily_challenges"), "2025-03-06|snake|1|77\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM achievements"), "0\n");
}

TEST_F(SessionWithStorageTest, AutoSaveKeepsTheLastStateAndNoneAfterARestart)
{
    auto session = open(QStringLiteral("sudoku"));
    // Each schedule restarts the delay. The fourth move is scheduled at 450 ms, and the clock
    // reaches 1050 ms after the extra 450, which is 600 ms after that last schedule. Only move 4
    // is written.
    for (int move = 1; move <= 4; ++move) {
        session->scheduleAutoSave({ { "move", move } });
        scheduler->advance(150);
    }
    scheduler->advance(450);
    const auto saved = test::await(storage().loadGameState(QStringLiteral("sudoku")));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, nlohmann::json({ { "move", 4 } }));

    // The restart comes at 599 ms, one short of the delay, and 2000 ms more passes with no write.
    // The earlier saved move 4 is also gone afterwards.
    session->scheduleAutoSave({ { "move", 5 } });
    scheduler->advance(599);
    session->restart();
    scheduler->advance(2000);
    EXPECT_EQ(test::await(storage().loadGameState(QStringLiteral("sudoku"))), std::nullopt);
}
