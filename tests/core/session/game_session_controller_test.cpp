// The session controller with logged storage and audio and a hand-driven clock.
#include "core/session/game_session_controller.h"
#include "session_fakes.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using namespace tavlorin::testing;
using Status = GameSessionStatus;

namespace {

class SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    // Steps still queued belong to this test's services, which go with the fixture.
    void TearDown() override { settle(); }

    GameSessionPtr open(std::optional<QString> dailyDate = {}, std::optional<qint64> dailySeed = {})
    {
        GameSessionOptions options;
        options.gameId = QStringLiteral("block_puzzle");
        options.dailyDate = std::move(dailyDate);
        options.dailySeed = dailySeed;
        options.levelSeedOffset = [this](int level) { return offsets.value(level); };
        auto session = GameSessionController::create(options, storage, audio, scheduler);
        session->addListener([this] { ++notifications; });
        settle();
        return session;
    }
    // The calls made since the last look.
    QStringList takeCalls()
    {
        settle();
        QStringList calls = log.calls;
        log.calls.clear();
        return calls;
    }
    void playSeconds(int seconds) { scheduler->advance(qint64(seconds) * 1000); }

    CallLog log;
    FakeStorage storage { log };
    FakeAudio audio { log };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    QMap<int, int> offsets;
    int notifications = 0;
};

} // namespace

TEST_F(SessionTest, StarsFollowThePlayingTime)
{
    const std::pair<int, int> cases[] = { { 0, 3 }, { 45, 3 }, { 46, 2 }, { 120, 2 }, { 121, 1 }, { 500, 1 } };
    for (const auto& [seconds, stars] : cases) {
        storage.stars.clear();
        auto session = open();
        playSeconds(seconds);
        session->finish(10, Status::won);
        settle();
        EXPECT_EQ(session->lastEarnedStars(), stars) << seconds << " s";
        EXPECT_EQ(storage.stars.value(1), stars) << seconds << " s";
        EXPECT_TRUE(
            log.calls.contains(QStringLiteral("recordFinish(normal,%1,block_puzzle,won,10,level 1 stars %2)")
                                   .arg(qint64(seconds) * 1000)
                                   .arg(stars)));
        session->dispose();
        log.calls.clear();
    }
}

// The whole run (stars, match, daily mark, the end of the save) goes to the storage in one call, before the
// card that shows it: a close at any moment after keeps all of it.
TEST_F(SessionTest, AWonDailyChallengeIsHandedToTheStorageWholeBeforeTheCardShows)
{
    auto session = open(QStringLiteral("2025-03-05"), 987654);
    EXPECT_EQ(takeCalls(), QStringList({ "getBestScore(block_puzzle)", "getLevelStarsMap(block_puzzle)" }));
    EXPECT_EQ(notifications, 1); // the end of the load
    session->updateScore(100);
    playSeconds(30);
    notifications = 0;
    QStringList callsAtTheCard;
    session->addListener([&] {
        if (session->status() == Status::won && callsAtTheCard.isEmpty())
            callsAtTheCard = log.calls;
    });
    session->finish(120, Status::won);
    EXPECT_TRUE(callsAtTheCard.contains(
        "recordFinish(normal,30000,block_puzzle,won,120,level 1 stars 3,daily 2025-03-05 seed 987654)"))
        << callsAtTheCard.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(takeCalls(),
        QStringList({
            "playMerge",
            "playMerge",
            "recordFinish(normal,30000,block_puzzle,won,120,level 1 stars 3,daily 2025-03-05 seed 987654)",
            "playSuccess",
        }));
    // Score change, the end itself, the stored stars.
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(session->status(), Status::won);
    EXPECT_EQ(session->bestScore(), 120);
    EXPECT_EQ(session->levelStars(), (QMap<int, int> { { 1, 3 } }));
    EXPECT_EQ(session->effectiveSeed(), 987654);
}

TEST_F(SessionTest, LossAndDrawPlayTheErrorSoundAndStoreNoStars)
{
    for (const Status result : { Status::lost, Status::draw }) {
        auto session = open(QStringLiteral("2025-03-05"), 5);
        takeCalls();
        playSeconds(7);
        session->pause();
        playSeconds(5); // paused time does not count
        session->finish(40, result); // accepted while paused
        const QString name = QString::fromLatin1(enumName(result));
        EXPECT_EQ(takeCalls(),
            QStringList(
                { "playMerge", "recordFinish(normal,7000,block_puzzle," + name + ",40)", "playError" }));
        EXPECT_EQ(session->lastEarnedStars(), 0);
        EXPECT_TRUE(storage.stars.isEmpty());
        // A second end of the same run is ignored.
        session->finish(90, Status::won);
        EXPECT_TRUE(takeCalls().isEmpty());
        EXPECT_EQ(session->status(), result);
        session->dispose();
    }
}

// The frame lets the session go as the window closes, the moment the card shows: what was finished is kept.
TEST_F(SessionTest, DisposedAsTheCardShowsStillStoresTheWholeRun)
{
    for (const Status result : { Status::won, Status::lost }) {
        log.held = { "playSuccess", "playError", "recordFinish" };
        auto session = open(QStringLiteral("2025-03-05"), 5);
        std::weak_ptr<GameSessionController> watcher = session;
        takeCalls();
        session->finish(50, result);
        session->dispose();
        session.reset();
        EXPECT_FALSE(watcher.expired()) << "the stored run's answer still holds the session";
        const int before = notifications;
        log.release();
        EXPECT_EQ(takeCalls(),
            QStringList({ "playMerge",
                result == Status::won
                    ? "recordFinish(normal,0,block_puzzle,won,50,level 1 stars 3,daily 2025-03-05 seed 5)"
                    : "recordFinish(normal,0,block_puzzle,lost,50)",
                result == Status::won ? "playSuccess" : "playError", "releaseGameAudio" }));
        EXPECT_EQ(notifications, before);
        EXPECT_TRUE(watcher.expired());
    }
}

TEST_F(SessionTest, RestartAsTheCardShowsKeepsTheFinishedRunsRecord)
{
    log.held = { "recordFinish" };
    auto session = open();
    playSeconds(60);
    session->finish(300, Status::won);
    session->restart(); // "play again" on the result card
    playSeconds(3);
    takeCalls();
    log.release();
    EXPECT_EQ(session->levelStars(), (QMap<int, int> { { 1, 2 } }));
    EXPECT_EQ(session->status(), Status::playing);
    EXPECT_EQ(session->score(), 0);
    EXPECT_EQ(session->elapsedSeconds(), 3);
}

TEST_F(SessionTest, FailedStorageEndsTheSequence)
{
    log.held = { "getBestScore" };
    auto session = open();
    EXPECT_FALSE(session->progressLoaded());
    log.fail();
    EXPECT_EQ(takeCalls(), QStringList({ "getBestScore(block_puzzle)" }));
    // The load ends where it failed, and says so: the level is known to stay 1.
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(session->progressLoaded());
    EXPECT_EQ(session->currentLevel(), 1);

    log.held = { "getLevelStarsMap" };
    storage.storedBest = 70;
    auto second = open();
    log.fail();
    EXPECT_TRUE(second->progressLoaded());
    EXPECT_EQ(second->bestScore(), 70);
    EXPECT_EQ(second->currentLevel(), 1);
    takeCalls();

    // A refused run: the card claims no best and no stars that were not kept.
    log.held = { "recordFinish" };
    storage.stars.clear();
    session->finish(5, Status::won);
    EXPECT_EQ(session->bestScore(), 5);
    log.fail();
    EXPECT_TRUE(session->resultNotStored());
    EXPECT_EQ(session->bestScore(), 0);
    EXPECT_TRUE(session->levelStars().isEmpty());
}

// A file another program holds keeps the stored progress, and with it the board, back: that wait is no
// playing time, and the clock counts from the moment the progress is read.
TEST_F(SessionTest, TheClockCountsFromTheReadProgress)
{
    log.held = { "getBestScore" };
    auto session = open();
    playSeconds(30);
    EXPECT_EQ(session->elapsedSeconds(), 0);
    log.release();
    ASSERT_TRUE(session->progressLoaded());
    playSeconds(2);
    EXPECT_EQ(session->elapsedSeconds(), 2);
}

TEST_F(SessionTest, AutoSaveWritesOnlyTheLastOfABurst)
{
    auto session = open();
    takeCalls();
    for (int move = 1; move <= 3; ++move) {
        session->scheduleAutoSave({ { "move", move } });
        scheduler->advance(599);
    }
    EXPECT_TRUE(takeCalls().isEmpty());
    session->setDifficulty(GameDifficulty::hard); // cancels the pending save
    takeCalls();
    session->scheduleAutoSave({ { "move", 4 } });
    scheduler->advance(600);
    EXPECT_EQ(takeCalls(), QStringList({ R"(saveGameState(hard,block_puzzle,{"move":4}))" }));

    // None survives a restart, a level change, a finish or the end of the visit.
    const std::function<void()> cancels[] = {
        [&] { session->restart(); },
        [&] { session->nextLevel(); },
        [&] { session->setLevel(7); },
        [&] { session->finish(1, Status::lost); },
        [&] { session->dispose(); },
    };
    for (const auto& cancel : cancels) {
        session->scheduleAutoSave({ { "move", 5 } });
        scheduler->advance(300);
        cancel();
        scheduler->advance(1000);
        for (const QString& call : takeCalls())
            EXPECT_FALSE(call.startsWith("saveGameState")) << call.toStdString();
    }
    EXPECT_FALSE(storage.saves.contains("block_puzzle"));
}

TEST_F(SessionTest, DailyRunsNeverAutoSaveAndASeedAloneIsNoDailyRun)
{
    auto daily = open(QStringLiteral("2025-03-05"), 42);
    daily->scheduleAutoSave({ { "a", 1 } });
    scheduler->advance(5000);
    EXPECT_FALSE(storage.saves.contains("block_puzzle"));
    daily->dispose();

    auto seeded = open(std::nullopt, 42);
    EXPECT_FALSE(seeded->isDaily());
    EXPECT_EQ(seeded->effectiveSeed(), 42);
    seeded->scheduleAutoSave({ { "a", 1 } });
    scheduler->advance(600);
    EXPECT_TRUE(storage.saves.contains("block_puzzle"));
    takeCalls();
    seeded->finish(9, Status::won);
    for (const QString& call : takeCalls())
        EXPECT_FALSE(call.contains("daily")) << call.toStdString();
}

TEST_F(SessionTest, LoadMovesToTheHighestUnlockedLevel)
{
    struct Case {
        QMap<int, int> stars;
        int level;
    };
    const Case cases[] = { { { { 1, 3 }, { 2, 1 }, { 5, 2 } }, 6 }, { { { 30, 1 } }, 30 }, { {}, 1 } };
    for (const Case& c : cases) {
        storage.stars = c.stars;
        auto session = open();
        EXPECT_EQ(session->currentLevel(), c.level);
        EXPECT_EQ(session->highestUnlockedLevel(), c.level);
        EXPECT_EQ(session->restartNonce(), 0);
        session->dispose();
    }

    // A higher final score reached while the statistics load stays; a session left during the load ends it.
    storage.storedBest = 500;
    log.held = { "getBestScore" };
    auto early = open();
    early->finish(800, Status::lost);
    log.release();
    EXPECT_EQ(early->bestScore(), 800);
    auto later = open();
    log.release();
    EXPECT_EQ(later->bestScore(), 500);

    storage.stars = { { 3, 2 } };
    log.held = { "getLevelStarsMap" };
    auto left = open();
    left->dispose();
    log.release();
    EXPECT_EQ(left->currentLevel(), 1);
}

TEST_F(SessionTest, ClockScoresAndStatus)
{
    auto session = open();
    takeCalls();
    notifications = 0;
    playSeconds(3);
    EXPECT_EQ(session->elapsedSeconds(), 3);
    EXPECT_EQ(notifications, 3); // one per tick while playing
    session->pause();
    session->pause();
    playSeconds(4);
    EXPECT_EQ(session->elapsedSeconds(), 3);
    session->resume();
    scheduler->advance(1000);
    EXPECT_EQ(session->elapsedSeconds(), 4);

    notifications = 0;
    session->updateScore(0); // unchanged: nothing at all
    EXPECT_EQ(notifications, 0);
    session->updateScore(50);
    session->updateScore(20); // falling: no sound
    EXPECT_EQ(takeCalls(), QStringList({ "playMerge" }));
    EXPECT_EQ(session->score(), 20);
    EXPECT_EQ(session->bestScore(), 0) << "a score on the way is never stored, so it is never the best";

    session->finish(20, Status::won);
    EXPECT_EQ(session->bestScore(), 20) << "the final score is";
    playSeconds(10);
    EXPECT_EQ(session->elapsedSeconds(), 4); // stopped at the end
    session->restart();
    EXPECT_EQ(session->elapsedSeconds(), 0);
    EXPECT_EQ(session->restartNonce(), 1);
    EXPECT_EQ(session->bestScore(), 20);
    EXPECT_EQ(session->lastEarnedStars(), 3);
    playSeconds(1);
    EXPECT_EQ(session->elapsedSeconds(), 1);
}

TEST_F(SessionTest, LevelAndDifficultyChanges)
{
    auto session = open();
    const auto nonce = [&] { return session->restartNonce(); };
    session->setLevel(0);
    EXPECT_EQ(session->currentLevel(), 1);
    EXPECT_EQ(nonce(), 0); // already level 1 and playing
    session->setLevel(99);
    EXPECT_EQ(session->currentLevel(), 30);
    session->nextLevel();
    EXPECT_EQ(session->currentLevel(), 30);
    EXPECT_EQ(nonce(), 2);
    session->finish(1, Status::lost);
    session->setLevel(30); // after an end the same level restarts
    EXPECT_EQ(session->status(), Status::playing);
    EXPECT_EQ(nonce(), 3);

    session->setDifficulty(GameDifficulty::normal);
    EXPECT_EQ(nonce(), 3);
    session->finish(1, Status::lost);
    session->setDifficulty(GameDifficulty::normal); // also after an end
    EXPECT_EQ(session->status(), Status::lost);
    session->setDifficulty(GameDifficulty::expert);
    EXPECT_EQ(session->status(), Status::playing);
    EXPECT_EQ(nonce(), 4);
    EXPECT_EQ(session->mode(), GameMode::singlePlayer);
}

TEST_F(SessionTest, EffectiveSeed)
{
    auto session = open();
    const qint64 level1 = session->effectiveSeed();
    EXPECT_EQ(session->effectiveSeed(), level1);
    session->setLevel(2);
    const qint64 level2 = session->effectiveSeed();
    EXPECT_NE(level1, level2);
    offsets[2] = 17; // a refreshed remote catalogue applies at the next read
    EXPECT_NE(session->effectiveSeed(), level2);
    QSet<qint64> seeds;
    for (int level = 1; level <= 30; ++level) {
        session->setLevel(level);
        const qint64 seed = session->effectiveSeed();
        EXPECT_GE(seed, 0);
        EXPECT_LE(seed, 0x7fffffff);
        seeds.insert(seed);
    }
    EXPECT_EQ(seeds.size(), 30);
}

TEST_F(SessionTest, ListenersMayDisposeAndReleaseTheSession)
{
    auto session = open();
    QStringList order;
    bool secondRan = false;
    session->addListener([&] { order << "a"; });
    // The frame leaves the game from inside a notification: disposes and drops the last owner.
    session->addListener([&] {
        order << "b";
        session->dispose();
        session.reset();
    });
    session->addListener([&] { secondRan = true; });
    playSeconds(1);
    EXPECT_EQ(order, QStringList({ "a", "b" }));
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(session, nullptr);
}
