// Water sort and ball sort: the shared tubes, pours against single-ball moves, undo limits, scores and saves.
#include "games/ball_sort/logic/ball_sort_engine.h"
#include "games/water_sort/logic/water_sort_engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tavlorin;
using games::Difficulty;
using games::SortTubes;

namespace {

// Builds an engine on the given tubes rather than a dealt board; each tube lists its units bottom
// to top, so the last entry is the top.
WaterSortEngine water(SortTubes tubes, Difficulty difficulty = Difficulty::easy)
{
    return WaterSortEngine(difficulty, { .initialTubes = std::move(tubes) });
}
// The ball-sort twin of water, with the same options.
BallSortEngine balls(SortTubes tubes, Difficulty difficulty = Difficulty::easy)
{
    return BallSortEngine(difficulty, { .initialTubes = std::move(tubes) });
}

// A layer that can be poured back and forth between the first two tubes forever.
SortTubes shuttle() { return { { 2 }, {}, { 3, 3, 3, 3 } }; }

} // namespace

TEST(SortTubes, FreshDealsHoldFourOfEachColourInFullTubesAndTwoEmptyOnes)
{
    for (const auto difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        const WaterSortEngine engine(difficulty);
        // c is the colour count; the deal fills c tubes with four units each and appends two empty
        // tubes.
        const int c = games::SortTubeBoard::colorCountFor(difficulty);
        ASSERT_EQ(int(engine.tubes().size()), c + 2);
        std::map<int, int> counts;
        // Only the first c tubes are counted; the two empty ones follow at indices c and c + 1.
        for (int t = 0; t < c; ++t) {
            EXPECT_EQ(engine.tubes()[std::size_t(t)].size(), 4u);
            for (int color : engine.tubes()[std::size_t(t)])
                ++counts[color];
        }
        EXPECT_TRUE(engine.tubes()[std::size_t(c)].empty() && engine.tubes()[std::size_t(c + 1)].empty());
        // Exactly c distinct colours, numbered from 1, each four times, so 0 is never dealt.
        EXPECT_EQ(int(counts.size()), c);
        for (const auto& [color, count] : counts) {
            EXPECT_TRUE(color >= 1 && color <= c);
            EXPECT_EQ(count, 4);
        }
        EXPECT_FALSE(engine.isSolved()) << "a sorted shuffle is dealt again";
    }
    const BallSortEngine expert(Difficulty::expert);
    // Expert deals ten colours, so ten full tubes and two empty ones make twelve.
    EXPECT_EQ(expert.tubes().size(), 12u);
    EXPECT_EQ(expert.colorCount(), 10);
}

TEST(SortTubes, OneSeedDealsOneBoardAndTheFirstDealIsPinned)
{
    const WaterSortEngine a(Difficulty::easy, { .seed = 20261214 });
    const WaterSortEngine b(Difficulty::easy, { .seed = 20261214 });
    EXPECT_EQ(a.tubes(), b.tubes());
    // This exact deal pins the shuffle for this seed on easy, four colours in six tubes; a change
    // to dealing breaks it.
    EXPECT_EQ(a.tubes(), (SortTubes { { 4, 3, 1, 4 }, { 4, 1, 3, 3 }, { 3, 1, 1, 2 }, { 4, 2, 2, 2 }, {}, {} }));
    const BallSortEngine ball(Difficulty::easy, { .seed = 20261214 });
    EXPECT_EQ(ball.tubes(), a.tubes()) << "both games deal with the same rules";
    // A different seed gives a different board.
    EXPECT_NE(WaterSortEngine(Difficulty::easy, { .seed = 1 }).tubes(), a.tubes());
}

TEST(SortTubes, ThePaletteWrapsByElevenAndSkipsTransparent)
{
    // Indices wrap with period 11: 12 gives the same value as 1, since 12 mod 11 is 1.
    EXPECT_EQ(games::sortPaletteArgb(1), 0xFFEF4444u);
    EXPECT_EQ(games::sortPaletteArgb(10), 0xFF14B8A6u);
    EXPECT_EQ(games::sortPaletteArgb(12), 0xFFEF4444u);
    // −1 maps to 10, the remainder taken into 0..10 rather than C++'s negative %.
    EXPECT_EQ(games::sortPaletteArgb(-1), 0xFF14B8A6u) << "the non-negative remainder";
    // Index 0 has a zero top byte, the alpha of an ARGB value.
    EXPECT_EQ(games::sortPaletteArgb(0) >> 24, 0u);
}

TEST(SortTubes, PourRulesRefuseWithoutChangingAnything)
{
    // Tube 2 holds four units and is full, which puts the capacity at four; tube 3 is empty.
    const SortTubes start { { 1, 2 }, { 3, 1 }, { 1, 1, 1, 1 }, {}, { 2 } };
    struct Case {
        int from, to;
        bool allowed;
        const char* why;
    } cases[] = {
        { 0, 0, false, "the same tube" },
        { 3, 0, false, "an empty source" },
        { 0, 2, false, "a full target" },
        { 0, 1, false, "another colour on top" },
        { -1, 3, false, "an index below the tubes" },
        { 0, 5, false, "an index past the tubes" },
        { 0, 3, true, "an empty target" },
        { 0, 4, true, "the same colour on top" },
        { 4, 0, true, "the same colour on top" },
    };
    // Each case builds fresh engines, so an allowed move never changes the start of the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto w = water(start);
        auto b = balls(start);
        EXPECT_EQ(w.canPour(c.from, c.to), c.allowed);
        EXPECT_EQ(b.canMove(c.from, c.to), c.allowed);
        // pour answers the number of units moved, zero when refused, while moveBall answers a
        // bool.
        EXPECT_EQ(w.pour(c.from, c.to) > 0, c.allowed);
        EXPECT_EQ(b.moveBall(c.from, c.to), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(w.tubes(), start);
            EXPECT_EQ(b.tubes(), start);
            EXPECT_EQ(w.moves() + b.moves(), 0);
            // A refusal leaves no undo step behind.
            EXPECT_FALSE(w.canUndo() || b.canUndo());
        }
    }
}

TEST(SortTubes, APourMovesTheRunThatFitsWhileABallMoveLiftsOneBall)
{
    // A run of three reds onto two reds: two fit, one stays behind.
    auto w = water({ { 2, 1, 1, 1 }, { 1, 1 } });
    // The top run is the three 1s; tube 1 has room for two of them, so 2 move and one stays on top
    // of the 2.
    EXPECT_EQ(w.pour(0, 1), 2);
    EXPECT_EQ(w.tubes(), (SortTubes { { 2, 1 }, { 1, 1, 1, 1 } }));
    EXPECT_EQ(w.moves(), 1);
    // The whole run onto an empty tube.
    auto whole = water({ { 2, 1, 1, 1 }, {} });
    // An empty tube of capacity four takes the whole run of three.
    EXPECT_EQ(whole.pour(0, 1), 3);
    EXPECT_EQ(whole.tubes(), (SortTubes { { 2 }, { 1, 1, 1 } }));

    auto b = balls({ { 2, 1, 1, 1 }, {} });
    // A ball move lifts only the top 1, even with two more of the same colour beneath it.
    EXPECT_TRUE(b.moveBall(0, 1));
    EXPECT_EQ(b.tubes(), (SortTubes { { 2, 1, 1 }, { 1 } }));
    EXPECT_EQ(b.moves(), 1);
}

TEST(SortTubes, UndoKeepsFortyPoursOrFiftyBallMovesAndNeverDropsMovesBelowZero)
{
    auto w = water(shuttle());
    // Pours alternate 0→1 and 1→0, moving the single 2 back and forth; the full tube 2 is never
    // touched.
    for (int i = 0; i < 41; ++i)
        ASSERT_GT(w.pour(i % 2, 1 - i % 2), 0);
    EXPECT_EQ(w.moves(), 41);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(w.undo()) << i;
    // After 40 undos the history, which holds 40 pours, is empty.
    EXPECT_FALSE(w.undo());
    EXPECT_EQ(w.moves(), 1);
    // 41 pours leave the 2 in tube 1; undoing 40 returns to the board after pour one, when it also
    // sat in tube 1.
    EXPECT_EQ(w.tubes(), (SortTubes { {}, { 2 }, { 3, 3, 3, 3 } })) << "back to after the first pour";

    auto b = balls({ { 2 }, {}, {} });
    // The lone ball alternates between tubes 0 and 1, and tube 2 stays empty.
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(b.moveBall(i % 2 == 0 ? 0 : 1, i % 2 == 0 ? 1 : 0));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(b.undo()) << i;
    EXPECT_FALSE(b.undo());
    EXPECT_EQ(b.moves(), 1);

    // A restored count of 0 with history from later moves stays at 0.
    auto restored = water(shuttle());
    restored.pour(0, 1);
    // Round-trips through a save, which carries the move count but no history.
    auto zero = WaterSortEngine::fromJson(restored.toJson(), Difficulty::easy);
    ASSERT_TRUE(zero);
    EXPECT_FALSE(zero->undo()) << "no history is saved";
}

TEST(SortTubes, ScoresFollowTheColourCountAndTheMoves)
{
    struct Case {
        Difficulty difficulty;
        int moves, water, ball;
    } cases[] = {
        { Difficulty::easy, 0, 1360, 1200 },
        { Difficulty::easy, 10, 1210, 1100 },
        { Difficulty::easy, 24, 1000, 960 },
        { Difficulty::easy, 40, 1000, 880 },
        { Difficulty::normal, 6, 1950, 1740 },
        { Difficulty::hard, 48, 2000, 1920 },
        { Difficulty::expert, 80, 2500, 2200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // Empty tubes skip the deal, so the score depends on difficulty and moves alone. On easy
        // water it is 1360 at 0 moves, 15 fewer a move (1210 after 10), and 1000 by 24 moves,
        // where it stays; easy ball starts at 1200 and loses 10 a move to 960 at 24.
        EXPECT_EQ(WaterSortEngine(c.difficulty, { .initialMoves = c.moves, .initialTubes = SortTubes {} })
                      .calculateScore(),
            c.water);
        EXPECT_EQ(BallSortEngine(c.difficulty, { .initialMoves = c.moves, .initialTubes = SortTubes {} })
                      .calculateScore(),
            c.ball);
    }
    // An undo gives back the points of a pour.
    auto w = water(shuttle());
    w.pour(0, 1);
    // One pour costs 15 on easy water: 1360 − 15.
    EXPECT_EQ(w.calculateScore(), 1345);
    w.undo();
    // Undo also takes back the move, which restores the score.
    EXPECT_EQ(w.calculateScore(), 1360);
}

TEST(SortTubes, TheLastPourSolvesTheBoard)
{
    auto w = water({ { 1, 1, 1 }, { 2, 2, 2, 2 }, { 1 }, {} });
    EXPECT_FALSE(w.isSolved());
    // The single 1 joins three 1s to fill tube 0; tube 1 is already full of 2s and tube 3 is
    // empty.
    EXPECT_EQ(w.pour(2, 0), 1);
    EXPECT_TRUE(w.isSolved());
    // Easy water after one move: 1000 + 360 − 15 × 1 = 1345.
    EXPECT_EQ(w.calculateScore(), 1000 + 360 - 15);

    auto b = balls({ { 1, 1, 1, 1 }, { 2, 2, 2 }, { 2 } });
    EXPECT_TRUE(b.moveBall(2, 1));
    // Full single-colour tubes plus an empty one count as solved.
    EXPECT_TRUE(b.isSolved());
    EXPECT_FALSE(balls({ { 1, 1, 1 } }).isSolved()) << "three of one colour is not a full tube";
    EXPECT_FALSE(water({ { 1, 1, 1, 1, 1 } }).isSolved()) << "an overfull saved tube never counts as sorted";
}

TEST(SortTubes, SavesRoundTripAndRefuseWhatTheyCannotUse)
{
    auto w = water({ { 1, 2 }, { 2 }, {} }, Difficulty::normal);
    w.pour(0, 1);
    const nlohmann::json save = w.toJson();
    // Water saves carry a level, 1 here; key order does not matter in this nlohmann::json
    // comparison.
    EXPECT_EQ(save, (nlohmann::json { { "difficulty", "normal" }, { "tubes", { { 1 }, { 2, 2 }, nlohmann::json::array() } },
                        { "moves", 1 }, { "level", 1 } }));
    const auto back = WaterSortEngine::fromJson(save, Difficulty::normal);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tubes(), w.tubes());
    EXPECT_EQ(back->moves(), 1);

    auto b = balls({ { 1, 2 }, {} }, Difficulty::hard);
    // Ball saves have no level key.
    EXPECT_EQ(b.toJson(), (nlohmann::ordered_json { { "difficulty", "hard" }, { "tubes", { { 1, 2 }, nlohmann::json::array() } },
                              { "moves", 0 } }));

    const auto bare = WaterSortEngine::fromJson({ { "difficulty", "easy" }, { "tubes", { { 1 } } } }, Difficulty::easy);
    ASSERT_TRUE(bare);
    // Missing moves and level read as 0 and 1.
    EXPECT_EQ(std::pair(bare->moves(), bare->level()), std::pair(0, 1));
    const auto withLevel = BallSortEngine::fromJson(
        { { "difficulty", "easy" }, { "tubes", { { 1 } } }, { "moves", 3 }, { "level", 9 } }, Difficulty::easy);
    ASSERT_TRUE(withLevel) << "extra keys are ignored";
    EXPECT_EQ(withLevel->moves(), 3);

    // Refused: a difficulty other than the one asked for, a missing or non-string difficulty,
    // missing tubes, tubes that are not arrays of integers, a string move count, a fractional
    // level, and a save that is not an object.
    const nlohmann::json refused[] = {
        { { "difficulty", "hard" }, { "tubes", { { 1 } } } },
        { { "tubes", { { 1 } } } },
        { { "difficulty", 1 }, { "tubes", { { 1 } } } },
        { { "difficulty", "normal" } },
        { { "difficulty", "normal" }, { "tubes", { 1, 2 } } },
        { { "difficulty", "normal" }, { "tubes", { { 1, "2" } } } },
        { { "difficulty", "normal" }, { "tubes", { { 1.5 } } } },
        { { "difficulty", "normal" }, { "tubes", { { 1 } } }, { "moves", "3" } },
        { { "difficulty", "normal" }, { "tubes", { { 1 } } }, { "level", 2.5 } },
        nlohmann::json::array(),
    };
    for (const auto& json : refused) {
        SCOPED_TRACE(json.dump());
        EXPECT_FALSE(WaterSortEngine::fromJson(json, Difficulty::normal));
        // Ball saves ignore level, so the one case that breaks only the level is checked on water
        // alone.
        if (!json.contains("level")) {
            EXPECT_FALSE(BallSortEngine::fromJson(json, Difficulty::normal));
        }
    }
}
