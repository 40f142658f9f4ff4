// The arrow puzzle: the generator, taps, mistakes, hints and saved games.
#include "casual_players.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;
using nlohmann::json;

namespace {

using Cell = ArrowPuzzleEngine::Cell;
// Cell is an optional direction, so `_` (nullopt) is an empty square; the one-letter constants let
// the boards below be laid out as a literal picture, row by row.
constexpr Cell U = Direction::up, D = Direction::down, L = Direction::left, R = Direction::right, _ = std::nullopt;

// A 4 × 4 board: the right arrow at (0, 0) is blocked by the up arrow at (0, 2), which is free.
std::vector<Cell> easyBoard()
{
    // Row-major, index = row × 4 + col. Only (0, 2) is free at first; clearing it frees (0, 0),
    // which frees (2, 0) below it, which in turn frees the left arrow at (2, 2). The tap table
    // below follows this order.
    return { R, _, U, _, //
        _, _, _, _, //
        U, _, L, _, //
        _, _, _, _ };
}

// Builds an engine from a fixed grid rather than a seed, so the tests know where every arrow is.
ArrowPuzzleEngine withBoard(Difficulty difficulty, std::vector<Cell> grid)
{
    return ArrowPuzzleEngine(difficulty, { .initialGrid = std::move(grid) });
}

// A 7 × 7 board (49 cells) with two arrows. The right arrow at (0, 0) looks along row 0 and meets
// the down arrow at (0, 3). The column below (0, 3) is empty, so (0, 3) is free and (0, 0) stays
// blocked until (0, 3) goes.
std::vector<Cell> expertBoard()
{
    std::vector<Cell> grid(49);
    grid[0] = R;
    grid[3] = D;
    return grid;
}

} // namespace

TEST(ArrowPuzzle, ASeedGeneratesOneBoard)
{
    // A 4 × 4 easy board from seed 42. The exact dump of its 16 cells pins the generator, so any
    // change in how it draws or places arrows makes this line fail.
    const ArrowPuzzleEngine engine(Difficulty::easy, { .seed = 42 });
    EXPECT_EQ(engine.toJson()["grid"].dump(), "[2,0,3,3,0,null,3,1,3,0,null,3,2,3,1,1]");
    // For the other difficulties the check is only that two engines from one seed deal the same
    // board, not which board it is.
    for (const auto difficulty : { Difficulty::normal, Difficulty::expert })
        EXPECT_EQ(ArrowPuzzleEngine(difficulty, { .seed = 9 }).grid(), ArrowPuzzleEngine(difficulty, { .seed = 9 }).grid());
}

TEST(ArrowPuzzle, EveryGeneratedBoardCanBeClearedAndTheHintsClearItToo)
{
    // 500 seeds per difficulty. Each board must be solvable by the independent clearer and have
    // its edge arrows free, and some seeds must also be cleared by hints alone.
    for (const auto difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        SCOPED_TRACE(games::difficultyName(difficulty).data());
        for (std::uint64_t seed = 0; seed < 500; ++seed) {
            ArrowPuzzleEngine engine(difficulty, { .seed = seed });
            ASSERT_GT(engine.remainingCount(), 0);
            // The clearer in casual_players.cpp works on its own copy of the grid, so a deadlocked
            // board fails here whatever the engine's own hint code says.
            const auto order = players::arrowClearingOrder(engine.grid(), engine.size());
            ASSERT_TRUE(order) << "seed " << seed;
            // An arrow on the outer ring pointing off the board is always free.
            for (int i = 0; i < engine.size(); ++i) {
                // An arrow on row 0 pointing up, on row `last` pointing down, on column 0 pointing
                // left or on column `last` pointing right has no cell ahead of it, so canClear
                // must agree.
                const int last = engine.size() - 1;
                if (engine.cellAt(0, i) == U) {
                    ASSERT_TRUE(engine.canClear(0, i));
                    }
                if (engine.cellAt(last, i) == D) {
                    ASSERT_TRUE(engine.canClear(last, i));
                    }
                if (engine.cellAt(i, 0) == L) {
                    ASSERT_TRUE(engine.canClear(i, 0));
                    }
                if (engine.cellAt(i, last) == R) {
                    ASSERT_TRUE(engine.canClear(i, last));
                    }
            }
            // Only seeds 0, 50, …, 450, ten per difficulty, go on to be played out by hints.
            if (seed % 50 != 0)
                continue;
            const int arrows = engine.remainingCount();
            // Taps each hint until none is left. A hint naming a blocked arrow would count a
            // mistake and fail the cleared check.
            while (const auto hint = engine.findHint())
                ASSERT_TRUE(engine.tap(hint->row, hint->col).cleared);
            EXPECT_TRUE(engine.isWon());
            // Each arrow is worth 25 points and nothing is taken off, e.g. the 4-arrow easy board
            // below ends at 100.
            EXPECT_EQ(engine.score(), 25 * arrows);
            EXPECT_EQ(engine.mistakes(), 0);
        }
    }
}

TEST(ArrowPuzzle, TapsClearFreeArrowsAndCountBlockedOnesAsMistakes)
{
    auto engine = withBoard(Difficulty::easy, easyBoard());
    // Easy allows 999 mistakes, where expert allows 3, so the two mistakes in the table below do
    // not end the game.
    EXPECT_EQ(engine.maxMistakes(), 999);
    // At the start (0, 2) is the only free arrow, so it is the only possible hint.
    EXPECT_EQ(engine.findHint(), (games::GridCell { 0, 2 }));
    // Each row is one tap, with its expected result and the score, mistakes and arrows left after
    // it. Mistakes never cost points, and tapping an empty cell returns an all-false result.
    const struct {
        int row, col;
        ArrowTapResult result;
        int score, mistakes, remaining;
    } steps[] = {
        { 1, 1, {}, 0, 0, 4 }, // empty cell
        { 0, 0, { .mistake = true }, 0, 1, 4 }, // blocked by (0, 2)
        { 2, 0, { .mistake = true }, 0, 2, 4 }, // blocked by (0, 0)
        { 0, 2, { .cleared = true }, 25, 2, 3 },
        { 0, 0, { .cleared = true }, 50, 2, 2 },
        { 2, 0, { .cleared = true }, 75, 2, 1 },
        { 2, 2, { .cleared = true, .won = true }, 100, 2, 0 },
        { 2, 2, { .won = true }, 100, 2, 0 }, // nothing left
    };
    // The steps share one engine, so each row's counts build on the rows before it.
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.row << "," << step.col);
        EXPECT_EQ(engine.tap(step.row, step.col), step.result);
        EXPECT_EQ(engine.score(), step.score);
        EXPECT_EQ(engine.mistakes(), step.mistakes);
        EXPECT_EQ(engine.remainingCount(), step.remaining);
    }
    // With the board empty there is no hint to give.
    EXPECT_FALSE(engine.findHint());
}

TEST(ArrowPuzzle, TheThirdMistakeOnExpertLosesAndThenTapsChangeNothing)
{
    auto engine = withBoard(Difficulty::expert, expertBoard());
    EXPECT_EQ(engine.maxMistakes(), 3);
    // (0, 0) is blocked by (0, 3). Two such taps count two mistakes, one short of the limit.
    EXPECT_EQ(engine.tap(0, 0), (ArrowTapResult { .mistake = true }));
    EXPECT_EQ(engine.tap(0, 0), (ArrowTapResult { .mistake = true }));
    EXPECT_TRUE(engine.tap(0, 3).cleared);
    // Once (0, 3) is cleared, (0, 0) sees an empty row and clears, winning despite the two
    // mistakes.
    EXPECT_EQ(engine.tap(0, 0), (ArrowTapResult { .cleared = true, .won = true })) << "two mistakes do not lose";
    // Starts a fresh board, since the first one is already won.
    engine = withBoard(Difficulty::expert, expertBoard());
    engine.tap(0, 0);
    engine.tap(0, 0);
    // The third mistake reaches maxMistakes and is reported as both a mistake and the loss.
    EXPECT_EQ(engine.tap(0, 0), (ArrowTapResult { .mistake = true, .lost = true }));
    // After the loss nothing clears: both arrows stay and the mistake count stays at 3.
    EXPECT_EQ(engine.tap(0, 3), (ArrowTapResult { .lost = true })) << "a free arrow after the loss";
    EXPECT_EQ(engine.remainingCount(), 2);
    EXPECT_EQ(engine.mistakes(), 3);
}

TEST(ArrowPuzzle, SavesRoundTripAndBrokenOnesGiveNothing)
{
    auto engine = withBoard(Difficulty::easy, easyBoard());
    engine.tap(0, 0);
    engine.tap(0, 2);
    // After one mistake at (0, 0) and clearing (0, 2), the save holds a score of 25, one mistake
    // and a null for every empty cell. The keys come out in alphabetical order because a plain
    // nlohmann::json object sorts them.
    const json save = engine.toJson();
    EXPECT_EQ(save.dump(),
        R"({"difficulty":"easy","grid":[3,null,null,null,null,null,null,null,0,null,2,null,null,null,null,null],)"
        R"("mistakes":1,"score":25})");
    // fromJson is given the difficulty the save must match; a save naming another difficulty is
    // among the refused cases below.
    const auto restored = ArrowPuzzleEngine::fromJson(save, Difficulty::easy);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->grid(), engine.grid());
    EXPECT_EQ(restored->score(), 25);
    EXPECT_EQ(restored->mistakes(), 1);

    // Score and mistakes may be missing, and then start at 0; the grid and difficulty may not be
    // missing.
    json bare = save;
    bare.erase("score");
    bare.erase("mistakes");
    const auto withoutCounts = ArrowPuzzleEngine::fromJson(bare, Difficulty::easy);
    ASSERT_TRUE(withoutCounts);
    EXPECT_EQ(withoutCounts->score(), 0);
    EXPECT_EQ(withoutCounts->mistakes(), 0);

    // Each case is the good save with one field replaced, or removed when the value passed is
    // discarded.
    const auto broken = [&](const char* key, json value) { return players::withField(save, key, std::move(value)); };
    // Refused: another difficulty, no difficulty, no grid, a cell value of 4, a string cell, a
    // fractional cell, a 3-cell grid, a string grid, a string score, a fractional mistake count
    // and a bare array.
    const json cases[] = {
        broken("difficulty", "normal"),
        broken("difficulty", json::value_t::discarded),
        broken("grid", json::value_t::discarded),
        broken("grid", json::array({ 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })),
        broken("grid", json::array({ 0, 1, 2, 3, "0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })),
        broken("grid", json::array({ 0, 1, 2, 3, 1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })),
        broken("grid", json::array({ 0, 1, 2 })), // another size
        broken("grid", "0123"),
        broken("score", "25"),
        broken("mistakes", 1.5),
        json::array(),
    };
    for (const json& c : cases)
        EXPECT_FALSE(ArrowPuzzleEngine::fromJson(c, Difficulty::easy)) << c.dump();
}
