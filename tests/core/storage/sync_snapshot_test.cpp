// The sync document: its exact form, the merge rules, lenient reading and all-or-nothing merging.
#include "storage_test_support.h"

#include "core/storage/sync_snapshot.h"

#include <random>

using namespace tavlorin;
using namespace tavlorin::test;
using nlohmann::json;

namespace {

// Fixture over StorageTest that adds two helpers: a text dump of the three tables a merge can
// write, and a merge call that blocks until it finishes.
class SyncSnapshotTest : public StorageTest {
protected:
    // Everything a merge may touch, as text.
    std::string tables()
    {
        // Each query is ordered and the three dumps are split by "--" lines. Two equal strings
        // therefore mean no row was added, removed or changed in any of the three tables, whatever
        // order the rows were written in.
        return sql("SELECT * FROM game_stats ORDER BY game_id") + "--\n" + sql("SELECT * FROM favorites ORDER BY game_id")
            + "--\n" + sql("SELECT * FROM achievements ORDER BY achievement_id");
    }
    // Waits on the asynchronous merge. A StorageError raised by the merge comes out of this call,
    // which is what MergeIsAllOrNothing checks with EXPECT_THROW.
    void merge(const json& snapshot) { await(storage().mergeSyncSnapshot(snapshot)); }
};

} // namespace

TEST_F(SyncSnapshotTest, ExportHasTheExactForm)
{
    // The clock is set to a quarter second past noon so the export time has a non-zero millisecond
    // part that can be checked.
    now_ = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0, 250));
    await(storage().recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 70, 4000)));
    await(storage().toggleFavorite(QStringLiteral("go")));
    // An ordered_json keeps keys in the order the export wrote them, and the key lists below
    // depend on that order. A plain json would sort them.
    const nlohmann::ordered_json snapshot = await(storage().exportSyncSnapshot());

    std::vector<std::string> keys;
    for (const auto& [key, value] : snapshot.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string> { "version", "exported_at", "stats", "favorites", "achievements" }));
    EXPECT_EQ(snapshot["version"], 1);
    EXPECT_EQ(snapshot["exported_at"], now_.toUTC().toString(Qt::ISODateWithMs).toStdString());
    // The first 19 characters are "YYYY-MM-DDTHH:MM:SS", so what is left is the milliseconds and
    // the UTC mark. With the clock at 12:00:00.250 that is ".250Z", on whatever date the UTC
    // conversion lands.
    EXPECT_EQ(snapshot["exported_at"].get<std::string>().substr(19), ".250Z");
    EXPECT_EQ(snapshot["stats"].dump(),
        R"([{"game_id":"chess","play_count":1,"win_count":1,"best_score":70,"total_duration_ms":4000}])");
    EXPECT_EQ(snapshot["favorites"].dump(), R"(["go"])");
    // Every catalogue achievement is exported, locked ones included, and each has the same five
    // keys in the same order.
    ASSERT_EQ(snapshot["achievements"].size(), 7u);
    for (const auto& achievement : snapshot["achievements"]) {
        std::vector<std::string> order;
        for (const auto& [key, value] : achievement.items())
            order.push_back(key);
        EXPECT_EQ(order, (std::vector<std::string> { "achievement_id", "game_id", "progress", "target", "unlocked_at" }));
        EXPECT_TRUE(achievement["game_id"].is_null());
        if (achievement["achievement_id"] == "first_win") {
            // The unlock is compared with 12:00:00 without the 250 ms, so it is kept to whole
            // seconds even though the clock had milliseconds.
            EXPECT_EQ(achievement["unlocked_at"],
                QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)).toUTC().toString(Qt::ISODateWithMs).toStdString());
        }
        if (achievement["achievement_id"] == "ten_games") {
            EXPECT_TRUE(achievement["unlocked_at"].is_null());
        }
    }
}

TEST_F(SyncSnapshotTest, ExportMergedIntoAnEmptyDatabaseReproducesItAndTwiceChangesNothing)
{
    await(storage().recordMatchResult(match(QStringLiteral("game_2048"), QStringLiteral("won"), 4096, 9000)));
    await(storage().recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("lost"), 3, 1000)));
    await(storage().toggleFavorite(QStringLiteral("chess")));
    // The dump-and-parse turns the ordered export into a plain json, which merge takes and which
    // compares without regard to key order.
    const json exported = json::parse(await(storage().exportSyncSnapshot()).dump());
    const std::string before = tables();
    merge(exported);
    // The merge takes maxima and unions, so merging rows equal to our own leaves every table as it
    // was.
    EXPECT_EQ(tables(), before) << "merging our own export changes nothing";

    QTemporaryDir otherDir;
    AppDatabase other(otherDir.filePath(QStringLiteral("other.sqlite")));
    // The second storage reads the same test clock, so both databases stamp the same times.
    GameStorage otherStorage(other, [this] { return now_; });
    await(otherStorage.mergeSyncSnapshot(exported));
    // The second merge of the same snapshot must change nothing, or the re-export below would
    // differ.
    await(otherStorage.mergeSyncSnapshot(exported));
    json reexported = json::parse(await(otherStorage.exportSyncSnapshot()).dump());
    // The export time is removed from both sides so that only the data sections are compared.
    reexported.erase("exported_at");
    json original = exported;
    original.erase("exported_at");
    EXPECT_EQ(reexported, original);
}

TEST_F(SyncSnapshotTest, MergeTakesMaximaUnionAndTheFirstUnlock)
{
    const QDateTime localUnlock = now_;
    await(storage().recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 500, 1000)));
    await(storage().toggleFavorite(QStringLiteral("chess")));
    // Makes sure ten_games has no local unlock, so the date in the snapshot is the only one on
    // offer.
    sql("UPDATE achievements SET unlocked_at = NULL WHERE achievement_id = 'ten_games'");
    // A day later than the local match, so rows the merge creates carry a time that differs from
    // the local ones.
    now_ = now_.addDays(1);
    merge(json::parse(R"({
        "stats": [{"game_id": "chess", "play_count": 12.9, "best_score": 100, "total_duration_ms": null},
                  {"game_id": 7, "play_count": 3, "win_count": 2}],
        "favorites": ["go", "chess", "", null, 12],
        "achievements": [
            {"achievement_id": "ten_games", "progress": 3, "target": 10, "unlocked_at": "2025-01-02T03:04:05.678Z"},
            {"achievement_id": "first_game", "game_id": "x", "progress": 0, "unlocked_at": "2020-01-01T00:00:00Z"},
            {"achievement_id": "fifty_games", "progress": 2, "unlocked_at": "not a time"}]
    })"));
    // Trace: the chess play count 12.9 becomes 12 and beats the local 1. The missing win count
    // keeps the local 1, and best max(500, 100) stays 500. The null duration keeps 1000, and the
    // local creation time stays. The numeric id 7 becomes the text "7", with zero for missing
    // fields and the merge time as its creation time.
    const std::string mergeTime = std::to_string(now_.toSecsSinceEpoch());
    EXPECT_EQ(sql("SELECT * FROM game_stats ORDER BY game_id"),
        "7|3|2|0|0|" + mergeTime + "\nchess|12|1|500|1000|" + std::to_string(localUnlock.toSecsSinceEpoch()) + "\n");
    // The favourites "", null are dropped and 12 becomes "12". Only chess keeps the local creation
    // time, while go and 12 get the merge time.
    EXPECT_EQ(sql("SELECT game_id, created_at = " + std::to_string(localUnlock.toSecsSinceEpoch())
                  + " FROM favorites ORDER BY game_id"),
        "12|0\nchess|1\ngo|0\n");
    // ten_games takes the remote unlock cut to whole seconds. first_game keeps its local unlock,
    // and the remote game_id "x" is not taken. fifty_games keeps its catalogue target of 50 and,
    // with an unreadable time, stays locked.
    EXPECT_EQ(sql("SELECT achievement_id, ifnull(game_id, '-'), progress, target, ifnull(unlocked_at, '-') "
                  "FROM achievements WHERE achievement_id IN ('ten_games', 'first_game', 'fifty_games') "
                  "ORDER BY achievement_id"),
        "fifty_games|-|2|50|-\nfirst_game|-|1|1|" + std::to_string(localUnlock.toSecsSinceEpoch()) + "\n"
            + "ten_games|-|3|10|" + std::to_string(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC).toSecsSinceEpoch())
            + "\n");

    // A snapshot without favourites leaves them.
    merge(json { { "stats", json::array() } });
    // The three favourites are chess, go and "12"; a missing section removes nothing.
    EXPECT_EQ(sql("SELECT count(*) FROM favorites"), "3\n");
}

TEST_F(SyncSnapshotTest, EntryWithAWrongTypeIsDroppedAndTheRestKept)
{
    merge(json::parse(R"({
        "stats": [{"game_id": "a", "play_count": "12"}, {"game_id": "b", "play_count": 3},
                  {"game_id": "c", "best_score": 1e300}, {"game_id": "d", "win_count": 18446744073709551615},
                  {"game_id": {"x": 1}}, {"game_id": true}, "e", {"game_id": "f", "total_duration_ms": -2.5}],
        "achievements": [{"achievement_id": "ten_games", "progress": [1]}, {"achievement_id": "first_win",
                          "target": 4, "game_id": {"nested": true}}]
    })"));
    // Dropped are a (play count as text), c (1e300), d (win count 2^64-1), the object and boolean
    // ids, and the bare string "e". f is kept, with its -2.5 duration stored as 0.
    EXPECT_EQ(sql("SELECT game_id, play_count, total_duration_ms FROM game_stats ORDER BY game_id"), "b|3|0\nf|0|0\n");
    // A fresh database has no achievement rows. ten_games is dropped for its array progress.
    // first_win is created with target 1 and no game id, so neither the snapshot's target 4 nor
    // its object game_id is taken.
    EXPECT_EQ(sql("SELECT achievement_id, ifnull(game_id, '-'), target FROM achievements"), "first_win|-|1\n");
}

TEST_F(SyncSnapshotTest, HostileEntriesAreDroppedOrBoundedAndNeverSentOn)
{
    // Only ids in this set are merged or exported. That drops the SQL-like, path-like, differently
    // cased and unknown ids.
    storage().setSyncGames([] { return QSet<QString> { QStringLiteral("chess"), QStringLiteral("game_2048") }; });
    await(storage().toggleFavorite(QStringLiteral("chess")));
    json hostile = json::parse(R"({
        "stats": [{"game_id": "'; DROP TABLE game_stats;--", "play_count": 1},
                  {"game_id": "../../etc/passwd", "play_count": 1},
                  {"game_id": "Chess", "play_count": 1},
                  {"game_id": "not_in_the_catalogue", "play_count": 1},
                  {"game_id": "chess", "play_count": -3, "win_count": 9, "best_score": 9223372036854775807,
                   "total_duration_ms": -1},
                  {"game_id": "chess", "play_count": 1000, "best_score": 5},
                  {"game_id": "game_2048", "play_count": 4, "win_count": 9, "best_score": 2048}],
        "favorites": ["../../etc/passwd", "a-b", "chess", "go", "game_2048"],
        "achievements": [{"achievement_id": "fifty_games", "progress": 7, "target": 0,
                          "unlocked_at": "2999-01-01T00:00:00Z"},
                         {"achievement_id": "ten_games", "progress": -4, "target": -5},
                         {"achievement_id": "score_2048", "game_id": "chess", "progress": 2048, "target": 1,
                          "unlocked_at": "2026-03-01T00:00:00Z"},
                         {"achievement_id": "made_up", "progress": 1}]
    })");
    // Far more entries than any catalogue: only the first few thousand are even read.
    for (int i = 0; i < 20000; ++i)
        hostile["favorites"].push_back("game_2048");
    // The 20000 repeats of game_2048 end up as a single favourite row.
    merge(hostile);

    // Chess: -3 plays become 0, so 9 wins become 0, the huge best becomes 1000 and -1 ms becomes
    // 0. game_2048's 9 wins are cut to its 4 plays.
    EXPECT_EQ(sql("SELECT game_id, play_count, win_count, best_score, total_duration_ms FROM game_stats ORDER BY game_id"),
        "chess|0|0|1000|0\ngame_2048|4|4|2048|0\n")
        << "the first entry of an id counts; wins are no more than plays; the score is what chess can score";
    EXPECT_EQ(sql("SELECT game_id FROM favorites ORDER BY game_id"), "chess\ngame_2048\n");
    // fifty_games gets its catalogue target 50 back and no future unlock. ten_games' negatives
    // become 0 and the catalogue 10. score_2048 takes its own game id and target 2048 in place of
    // chess and 1, but keeps the unlock. made_up is not stored.
    EXPECT_EQ(sql("SELECT achievement_id, ifnull(game_id, '-'), progress, target, ifnull(unlocked_at, '-') "
                  "FROM achievements ORDER BY achievement_id"),
        "fifty_games|-|7|50|-\nscore_2048|game_2048|2048|2048|"
            + std::to_string(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch())
            + "\nten_games|-|0|10|-\n");

    // What an unchecked merge of an earlier release left behind is not uploaded again.
    sql("INSERT INTO favorites (game_id, created_at) VALUES ('../../etc/passwd', 1), ('unknown_game', 1);"
        "UPDATE achievements SET target = 0, unlocked_at = 32503680000 WHERE achievement_id = 'fifty_games';"
        "INSERT INTO achievements (achievement_id, progress, target) VALUES ('made_up', 1, 1)");
    // The rows written straight into the tables above bypass the merge checks. The export still
    // applies the same filters: unknown favourites and achievement ids are left out, and stored
    // targets and unlocks are replaced by the catalogue's.
    const nlohmann::ordered_json exported = await(storage().exportSyncSnapshot());
    EXPECT_EQ(exported["favorites"].dump(), R"(["chess","game_2048"])");
    ASSERT_EQ(exported["achievements"].size(), 3u);
    EXPECT_EQ(exported["achievements"][0].dump(),
        R"({"achievement_id":"fifty_games","game_id":null,"progress":7,"target":50,"unlocked_at":null})");
    EXPECT_EQ(exported["stats"][0]["best_score"], 1000);
}

// A newer release's file is never written, so a best an earlier, unbounded merge left in it stays there;
// the sync still sends no more than the game can score.
TEST_F(SyncSnapshotTest, ABestAboveItsGamesBoundInAFileThatIsNeverWrittenIsNotSentOn)
{
    // A schema version one above the current one marks the file as belonging to a newer release.
    // Since that file is only read, the bounds must be applied by the export itself.
    writeHome(path(), bestsOutsideTheirBounds, AppDatabase::schemaVersion + 1);
    const json exported = json::parse(await(storage().exportSyncSnapshot()).dump());
    EXPECT_EQ(exported["stats"], json::parse(R"([
        {"game_id":"tic_tac_toe","play_count":7,"win_count":5,"best_score":500,"total_duration_ms":42000},
        {"game_id":"chess","play_count":3,"win_count":1,"best_score":1000,"total_duration_ms":9000},
        {"game_id":"sudoku","play_count":2,"win_count":2,"best_score":999999999,"total_duration_ms":5000},
        {"game_id":"snake","play_count":1,"win_count":0,"best_score":0,"total_duration_ms":3000}])"));
}

// Each document below must leave the tables exactly as before and must not throw. A throw from
// merge would fail the test.
TEST_F(SyncSnapshotTest, HostileSnapshotChangesNothing)
{
    await(storage().recordMatchResult(match(QStringLiteral("chess"), QStringLiteral("won"), 5)));
    await(storage().toggleFavorite(QStringLiteral("chess")));
    const std::string before = tables();
    for (const char* text : {
             R"([1, 2, 3])",
             R"("stats")",
             R"({"stats": {"game_id": "x"}, "favorites": "x", "achievements": 5})",
             R"({"stats": [null, [], 1, {"game_id": ""}, {"game_id": null}, {"play_count": 99}],
                 "favorites": [null, "", {}, [], true],
                 "achievements": [{"achievement_id": ""}, {"progress": 5}, "first_game"]})",
             R"({"stats": [{"game_id": "chess", "play_count": -5, "win_count": 0, "best_score": -1}]})",
         }) {
        // The last document's chess entry has -5 plays and a -1 best. These are raised to 0 and
        // lose to the local 1 play and best 5, so nothing changes.
        merge(json::parse(text));
        EXPECT_EQ(tables(), before) << text;
    }
}

TEST_F(SyncSnapshotTest, MergeIsAllOrNothing)
{
    await(storage().toggleFavorite(QStringLiteral("chess")));
    const std::string before = tables();
    // A trigger that aborts any insert of a ten_games achievement row, so the merge fails partway
    // through, after the stats and favourite rows for go.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON achievements WHEN NEW.achievement_id = 'ten_games' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(merge(json::parse(R"({"stats": [{"game_id": "go", "play_count": 4}], "favorites": ["go"],
                                       "achievements": [{"achievement_id": "first_game"}, {"achievement_id": "ten_games"}]})")),
        StorageError);
    // The go stats and favourite, written before the failing insert, are rolled back too.
    EXPECT_EQ(tables(), before);
}

TEST(SyncSnapshotReader, SurvivesMutatedDocuments)
{
    // Random edits of a valid document: the reader must neither throw nor crash.
    const json seed = json::parse(R"({"version":1,"stats":[{"game_id":"a","play_count":1,"win_count":0,
        "best_score":2,"total_duration_ms":3}],"favorites":["a"],"achievements":[{"achievement_id":"x",
        "game_id":null,"progress":1,"target":1,"unlocked_at":"2026-01-01T00:00:00.000Z"}]})");
    // Edge values to put in place of any part of the document: null, a boolean, a negative number,
    // a value near the double limit, text, empty containers, the largest uint64 and NaN.
    const std::vector<json> replacements { nullptr, true, -1, 1.5e308, "", "x", json::array(), json::object(),
        std::numeric_limits<std::uint64_t>::max(), std::nan("") };
    // A fixed seed makes every run apply the same 3000 edits, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        json document = seed;
        // Flattening yields one JSON pointer per leaf value, and one of them is picked at random.
        json flat = document.flatten();
        auto item = flat.begin();
        std::advance(item, random() % flat.size());
        const std::string pointer = item.key();
        json::json_pointer target(pointer);
        // Climbs zero to two levels from the chosen leaf, so whole entries, arrays or sections are
        // replaced as well as single fields.
        for (int up = random() % 3; up > 0 && !target.empty(); --up)
            target = target.parent_pointer();
        document[target] = replacements[random() % replacements.size()];
        // The edited document is printed when the read throws, to reproduce the case.
        EXPECT_NO_THROW(readSyncSnapshot(document)) << document.dump();
    }
}
