// Saved games, match results and statistics, achievements, stars, favourites and daily completions.
#include "storage_test_support.h"

#include "core/achievements/achievements.h"

#include <atomic>

using namespace tavlorin;
using namespace tavlorin::test;
using nlohmann::json;

namespace {

using GameStorageTest = StorageTest;

const QString chess = QStringLiteral("chess");
// The same id that the score_2048 definition is bound to, so matches under it are the only ones
// that write that achievement.
const QString game2048 = QStringLiteral("game_2048");

} // namespace

TEST_F(GameStorageTest, SavedGameRoundTripsAndReplacesTheOldOne)
{
    // Non-ASCII text, a null, a float and nested arrays check that the payload comes back equal to
    // the value that was saved.
    const json state = json::parse(R"({"board":[[2,0],[4,8]],"score":12,"name":"ü 中","nested":{"a":null,"b":1.5}})");
    await(storage().saveGameState(QStringLiteral("easy"), game2048, json { { "old", true } }));
    // A second save of the same game replaces the first, leaving one row with the newer difficulty
    // and singlePlayer as its mode.
    await(storage().saveGameState(QStringLiteral("hard"), game2048, state));
    EXPECT_EQ(await(storage().loadGameState(game2048)), state);
    EXPECT_EQ(sql("SELECT difficulty, mode FROM game_saves"), "hard|singlePlayer\n");
    await(storage().clearGameState(game2048));
    // Clearing a game that has no save does not fail, since await would rethrow a stored error.
    await(storage().clearGameState(game2048));
    EXPECT_EQ(await(storage().loadGameState(game2048)), std::nullopt);
}

TEST_F(GameStorageTest, SavedGameKeepsTheKeyOrderItWasGiven)
{
    // ordered_json keeps insertion order, whereas plain json sorts its keys, so the stored text
    // shows whether the payload is written in the order it was given.
    nlohmann::ordered_json state;
    state["gridSize"] = 4;
    state["targetTile"] = 2048;
    state["board"] = { 0, 2 };
    state["hasWon"] = false;
    await(storage().saveGameState(QStringLiteral("normal"), game2048, state));
    EXPECT_EQ(sql("SELECT payload_json FROM game_saves"), R"({"gridSize":4,"targetTile":2048,"board":[0,2],"hasWon":false})" "\n");
}

TEST_F(GameStorageTest, UnreadableSavesLoadAsNone)
{
    // Only a JSON object loads: an array, text that is not JSON, null and a bare string all load
    // as none, while an empty object loads as an empty object.
    const struct {
        const char* payload;
        std::optional<json> expected;
    } cases[] = {
        { "[1,2]", std::nullopt },
        { "not json", std::nullopt },
        { "null", std::nullopt },
        { "\"text\"", std::nullopt },
        { "{}", json::object() },
    };
    for (const auto& c : cases) {
        // Every case writes under game id 'g', with the payload pasted straight into the SQL text.
        sql(std::string("INSERT OR REPLACE INTO game_saves (game_id, difficulty, mode, payload_json) "
                        "VALUES ('g', 'easy', 'singlePlayer', '")
            + c.payload + "')");
        EXPECT_EQ(await(storage().loadGameState(QStringLiteral("g"))), c.expected) << c.payload;
    }
    EXPECT_EQ(await(storage().loadGameState(QStringLiteral("never saved"))), std::nullopt);
}

TEST_F(GameStorageTest, SaveThatCannotBeStoredWritesNothing)
{
    EXPECT_THROW(await(storage().saveGameState(QStringLiteral("easy"), chess, json::array({ 1 }))), StorageError);
    // These bytes are not valid UTF-8, which nlohmann's dump refuses; like the array, the refusal
    // surfaces as StorageError.
    EXPECT_THROW(await(storage().saveGameState(QStringLiteral("easy"), chess, json { { "bad", "\xff\xfe" } })),
        StorageError);
    EXPECT_EQ(sql("SELECT count(*) FROM game_saves"), "0\n");
}

TEST_F(GameStorageTest, MatchResultsFoldIntoStatistics)
{
    const QDateTime first = now_;
    // Worked through: plays 1+1+1 = 3; wins 1, since only the lowercase "won" counts; best max(0,
    // 50, 10) = 50; duration 3000+2000+1000 = 6000; last played is the final now_.
    await(storage().recordMatchResult(match(chess, QStringLiteral("Won"), -20, 3000)));
    EXPECT_EQ(await(storage().getStats(chess)), (GameStat { chess, 1, 0, 0, 3000, first }))
        << "a result differing in case is not a win; a negative first score reads as the lowest best there is";
    now_ = now_.addSecs(60);
    await(storage().recordMatchResult(match(chess, QStringLiteral("lost"), 50, 2000)));
    await(storage().recordMatchResult(match(chess, QStringLiteral("won"), 10, 1000)));
    EXPECT_EQ(await(storage().getStats(chess)), (GameStat { chess, 3, 1, 50, 6000, now_ }));
    // History rows keep the raw score, including -20, and the result text exactly as it was given.
    EXPECT_EQ(sql("SELECT id, game_id, difficulty, mode, score, duration_ms, result FROM game_records"),
        "1|chess|normal|singlePlayer|-20|3000|Won\n2|chess|normal|singlePlayer|50|2000|lost\n"
        "3|chess|normal|singlePlayer|10|1000|won\n");
    EXPECT_EQ(sql("SELECT played_at FROM game_records WHERE id = 3"), std::to_string(now_.toSecsSinceEpoch()) + "\n");
}

TEST_F(GameStorageTest, FirstLostMatchWritesSevenAchievementRows)
{
    // A lost chess match unlocks first_game at once and moves every play counter to 1; the win
    // counters stay at 0, and score_2048 gets no row because the game is not game_2048.
    await(storage().recordMatchResult(match(chess, QStringLiteral("lost"), 10)));
    const std::string unlocked = std::to_string(now_.toSecsSinceEpoch());
    EXPECT_EQ(sql("SELECT achievement_id, ifnull(game_id, '-'), progress, target, ifnull(unlocked_at, '-') "
                  "FROM achievements ORDER BY achievement_id"),
        "fifty_games|-|1|50|-\n"
        "first_game|-|1|1|"
            + unlocked
            + "\n"
              "first_win|-|0|1|-\n"
              "game_explorer|-|1|10|-\n"
              "tavlorin_legend|-|1|25|-\n"
              "ten_games|-|1|10|-\n"
              "ten_victories|-|0|10|-\n");
}

TEST_F(GameStorageTest, Score2048KeepsItsBestAndFirstUnlock)
{
    const QDateTime unlockTime = now_;
    await(storage().recordMatchResult(match(game2048, QStringLiteral("lost"), 3000)));
    now_ = now_.addDays(1);
    // A score of 3000 reaches the 2048 target on the first match; the later, lower score leaves
    // both the progress and the first unlock time unchanged.
    await(storage().recordMatchResult(match(game2048, QStringLiteral("won"), 1000)));
    EXPECT_EQ(sql("SELECT game_id, progress, target, unlocked_at FROM achievements WHERE achievement_id = 'score_2048'"),
        "game_2048|3000|2048|" + std::to_string(unlockTime.toSecsSinceEpoch()) + "\n");
}

TEST_F(GameStorageTest, CountersKeepTheirUnlockTimeAndNeverDrop)
{
    // "fifty_games" came in from a sync with more progress than the local plays.
    sql("INSERT INTO achievements VALUES ('fifty_games', 'stray', 40, 7, NULL)");
    // Ten different games, each won a minute apart: the tenth match takes ten_games, game_explorer
    // and ten_victories to their targets at the same moment.
    for (int game = 0; game < 10; ++game) {
        now_ = now_.addSecs(60);
        await(storage().recordMatchResult(match(QStringLiteral("g%1").arg(game), QStringLiteral("won"), 1)));
    }
    const std::string tenth = std::to_string(now_.toSecsSinceEpoch());
    now_ = now_.addSecs(60);
    // An eleventh match replays g0: ten_games climbs to 11 beyond its target, game_explorer stays
    // at 10 because g0 was already counted, and no unlock time moves.
    await(storage().recordMatchResult(match(QStringLiteral("g0"), QStringLiteral("lost"), 1)));
    EXPECT_EQ(sql("SELECT achievement_id, ifnull(game_id, '-'), progress, target, ifnull(unlocked_at, '-') "
                  "FROM achievements WHERE achievement_id IN ('ten_games', 'game_explorer', 'ten_victories', "
                  "'fifty_games') ORDER BY achievement_id"),
        "fifty_games|-|40|50|-\n"
        "game_explorer|-|10|10|"
            + tenth + "\nten_games|-|11|10|" + tenth + "\nten_victories|-|10|10|" + tenth + "\n");
}

TEST_F(GameStorageTest, DefinitionsAreTheEightInDisplayOrder)
{
    std::string ids;
    for (const AchievementDefinition& definition : achievementDefinitions())
        ids += std::string(definition.id) + ":" + std::to_string(definition.target) + " ";
    EXPECT_EQ(ids,
        "first_game:1 first_win:1 ten_games:10 score_2048:2048 fifty_games:50 game_explorer:10 tavlorin_legend:25 "
        "ten_victories:10 ");
    // Index 3 is score_2048, the only definition bound to a game; index 6 is tavlorin_legend,
    // whose title key does not follow its id.
    EXPECT_EQ(achievementDefinitions()[3].gameId, "game_2048");
    EXPECT_EQ(achievementDefinitions()[6].titleKey, "achMasterTitle");
}

TEST_F(GameStorageTest, LevelStarsClampAndKeepTheBest)
{
    EXPECT_TRUE(await(storage().getLevelStarsMap(chess)).isEmpty());
    // Fields are game, level, score and stars; 0 stars is stored as 1 and 5 as 3, so stars are
    // kept within 1 to 3.
    await(storage().recordLevelCompletion({ chess, 1, 100, 0 }));
    await(storage().recordLevelCompletion({ chess, 2, 100, 5 }));
    EXPECT_EQ(await(storage().getLevelStarsMap(chess)), (QMap<qint64, qint64> { { 1, 1 }, { 2, 3 } }));
    now_ = now_.addSecs(30);
    // A lower star count keeps 3 stars but raises best_score to 300; level 1 goes the other way,
    // rising to 2 stars while keeping best_score 100, and both rows take the newer completed_at.
    await(storage().recordLevelCompletion({ chess, 2, 300, 2 }));
    await(storage().recordLevelCompletion({ chess, 1, 50, 2 }));
    EXPECT_EQ(await(storage().getLevelStarsMap(chess)), (QMap<qint64, qint64> { { 1, 2 }, { 2, 3 } }));
    EXPECT_EQ(sql("SELECT level, best_score, completed_at FROM game_level_progress ORDER BY level"),
        "1|100|" + std::to_string(now_.toSecsSinceEpoch()) + "\n2|300|" + std::to_string(now_.toSecsSinceEpoch())
            + "\n");
}

TEST_F(GameStorageTest, ToggleTwiceLeavesNoRow)
{
    // Adding reports true and stamps the current time; a second toggle reports false and deletes
    // the row.
    EXPECT_TRUE(await(storage().toggleFavorite(chess)));
    EXPECT_EQ(sql("SELECT game_id, created_at FROM favorites"), "chess|" + std::to_string(now_.toSecsSinceEpoch()) + "\n");
    EXPECT_FALSE(await(storage().toggleFavorite(chess)));
    EXPECT_EQ(sql("SELECT count(*) FROM favorites"), "0\n");
}

TEST_F(GameStorageTest, DailyChallengeKeepsTheBestScoreAndTheLatestCall)
{
    await(storage().markDailyChallengeCompleted({ QStringLiteral("2026-03-14"), chess, 500, 11 }));
    now_ = now_.addSecs(90);
    // The second call's game and fourth field replace the first's, the better score of 500 stays,
    // and the time becomes the later one.
    await(storage().markDailyChallengeCompleted({ QStringLiteral("2026-03-14"), QStringLiteral("go"), 300, 12 }));
    EXPECT_EQ(sql("SELECT * FROM daily_challenges"),
        "2026-03-14|go|12|1|500|" + std::to_string(now_.toSecsSinceEpoch()) + "\n");
}

TEST_F(GameStorageTest, StatsStreamListsTheLastFinishedGameFirst)
{
    QObject context;
    QList<QList<GameStat>> seen;
    Subscription subscription
        = storage().watchAllStats(&context, [&](const QList<GameStat>& stats) { seen.append(stats); });
    // The initial list arrives before any change is made.
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    // A row written by another connection, with no match ever recorded for it; it still appears in
    // the list, after the played games.
    sql("INSERT INTO game_stats (game_id) VALUES ('never')");
    for (const QString& game : { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") }) {
        now_ = now_.addSecs(10);
        await(storage().recordMatchResult(match(game, QStringLiteral("lost"), 1)));
    }
    // The initial list plus one delivery per recorded match; since game a was played last, it
    // comes first, then b.
    ASSERT_TRUE(waitFor([&] { return seen.size() == 4; }));
    QStringList order;
    for (const GameStat& stat : seen.last())
        order.append(stat.gameId);
    EXPECT_EQ(order, QStringList({ "a", "b", "never" }));
}

TEST_F(GameStorageTest, AchievementStreamDeliversAfterEveryMatch)
{
    QObject context;
    QList<qsizetype> sizes;
    Subscription subscription
        = storage().watchAchievements(&context, [&](const QList<Achievement>& rows) { sizes.append(rows.size()); });
    ASSERT_TRUE(waitFor([&] { return sizes.size() == 1; }));
    await(storage().recordMatchResult(match(chess, QStringLiteral("won"), 1)));
    await(storage().recordMatchResult(match(game2048, QStringLiteral("won"), 1)));
    ASSERT_TRUE(waitFor([&] { return sizes.size() == 3; }));
    // Empty at first; a chess win writes the seven general rows, and a game_2048 match adds
    // score_2048 as the eighth.
    EXPECT_EQ(sizes, QList<qsizetype>({ 0, 7, 8 }));
}

TEST_F(GameStorageTest, FailedMatchTransactionChangesNothing)
{
    settle();
    // A later failure inside the transaction must take the history row back with it.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON game_stats BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(await(storage().recordMatchResult(match(chess, QStringLiteral("won"), 1))), StorageError);
    EXPECT_EQ(sql("SELECT (SELECT count(*) FROM game_records) + (SELECT count(*) FROM achievements)"), "0\n");
}

// A finished run reaches the file in one piece and one commit: its stars, match and statistics, the daily
// mark, the achievements and the end of its save all stay, or, when any part is refused, none does; only a
// refused achievement pass costs the achievements alone (all of them, even those written before the refused
// row), and is told as that.
TEST_F(GameStorageTest, AFinishedRunIsKeptWholeOrNotAtAll)
{
    // A captureless lambda is needed to convert to sqlite's plain function pointer, hence the
    // static counter; returning 0 lets each commit go ahead.
    static std::atomic<int> commits = 0;
    await(database().run([](SqlConnection& connection) {
        sqlite3_commit_hook(connection.handle(), [](void*) { return ++commits, 0; }, nullptr);
    }));
    // One won run on chess: the match, level 1 with 3 stars and the daily mark; a kept run also
    // deletes the save written at the start of each case.
    const FinishedRun won { match(chess, QStringLiteral("won"), 300, 20000),
        LevelCompletion { chess, 1, 300, 3 },
        DailyCompletion { QStringLiteral("2026-03-14"), chess, 300, 77 }, true };
    // Six counts in this order: records, stats, level progress, daily marks, achievements and
    // saves.
    const std::string everything
        = "SELECT (SELECT count(*) FROM game_records), (SELECT count(*) FROM game_stats), "
          "(SELECT count(*) FROM game_level_progress), (SELECT count(*) FROM daily_challenges), "
          "(SELECT count(*) FROM achievements), (SELECT count(*) FROM game_saves)";
    const struct {
        const char* name;
        const char* refusal; // a trigger that refuses one part, or none
        const char* kept;
        bool told;
    } cases[] = {
        { "nothing refused", nullptr, "1|1|1|1|7|0\n", false },
        // First: once a whole write has been told as refused, the achievements' loss goes without saying.
        { "only the achievements refused", "BEFORE INSERT ON achievements", "1|1|1|1|0|0\n", true },
        // The third row of the pass; the first two were written. Told once per run, so not again.
        { "a later achievement refused", "BEFORE INSERT ON achievements WHEN NEW.achievement_id = 'ten_games'",
            "1|1|1|1|0|0\n", false },
        { "the stars refused", "BEFORE INSERT ON game_level_progress", "0|0|0|0|0|1\n", false },
        { "the match refused", "BEFORE INSERT ON game_records", "0|0|0|0|0|1\n", false },
        { "the daily mark refused", "BEFORE INSERT ON daily_challenges", "0|0|0|0|0|1\n", false },
        { "the end of the save refused", "BEFORE DELETE ON game_saves", "0|0|0|0|0|1\n", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The achievements and trigger left by the previous case are removed; the save is written
        // again below.
        sql("DELETE FROM game_records; DELETE FROM game_stats; DELETE FROM game_level_progress; "
            "DELETE FROM daily_challenges; DELETE FROM achievements; DROP TRIGGER IF EXISTS refuse");
        await(storage().saveGameState(QStringLiteral("normal"), chess, json { { "moves", 12 } }));
        if (c.refusal)
            sql(std::string("CREATE TRIGGER refuse ") + c.refusal
                + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // Only reports added by this case's finish are counted.
        const size_t toldBefore = problems().size();
        bool answeredTheStars = false;
        commits = 0;
        try {
            // A kept finish answers with the stored level stars; a refused one throws, and the
            // catch lets the counts still be checked.
            answeredTheStars = await(storage().recordFinish(won)) == QMap<qint64, qint64> { { 1, 3 } };
        } catch (const StorageError&) {
        }
        // A case is kept when its history count, the first figure, is 1.
        const bool kept = std::string(c.kept).front() == '1';
        EXPECT_EQ(commits, kept ? 1 : 0) << "a finish is one commit";
        EXPECT_EQ(sql(everything), c.kept);
        EXPECT_EQ(answeredTheStars, kept);
        const std::vector<StorageProblem> told = problems();
        // Cases with told false make no check on the reports.
        if (c.told) {
            ASSERT_EQ(told.size(), toldBefore + 1);
            EXPECT_EQ(told.back().kind, StorageProblem::Kind::achievementsNotKept);
        }
    }
    // The hook is cleared so later work on this connection no longer calls into the counter.
    await(database().run([](SqlConnection& connection) { sqlite3_commit_hook(connection.handle(), nullptr, nullptr); }));
}
