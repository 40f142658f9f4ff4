// Four in a row: where discs land, the lines that win, the full-grid draw and the computer's reply order.
#include "games/four_in_a_row/logic/four_in_a_row_engine.h"
#include "pick_shares.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <vector>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Drops the columns in turn (red first); every drop must be taken.
FourInARowEngine played(const std::vector<int>& columns, Difficulty difficulty = Difficulty::normal)
{
    FourInARowEngine engine(difficulty, 1);
    for (int col : columns)
        EXPECT_GE(engine.drop(col), 0) << col;
    return engine;
}

} // namespace

TEST(FourInARow, DiscsStackFromTheBottomAndAFullColumnIsRefused)
{
    FourInARowEngine engine(Difficulty::normal, std::nullopt);
    for (int row = 5; row >= 0; --row)
        EXPECT_EQ(engine.drop(2), row);
    const auto before = engine.toJson();
    EXPECT_FALSE(engine.canDrop(2));
    for (int refused : { 2, -1, 7 })
        EXPECT_EQ(engine.drop(refused), -1) << refused;
    EXPECT_EQ(engine.toJson(), before) << "a refused drop changes nothing";
    EXPECT_EQ(engine.turn(), FourInARowEngine::red);
}

TEST(FourInARow, FourOrMoreInEveryDirectionWins)
{
    using Line = std::vector<std::pair<int, int>>; // (row, column) in board order
    const struct {
        const char* name;
        std::vector<int> columns;
        Line line;
    } cases[] = {
        { "horizontal", { 0, 0, 1, 1, 2, 2, 3 }, { { 5, 0 }, { 5, 1 }, { 5, 2 }, { 5, 3 } } },
        { "vertical", { 4, 5, 4, 5, 4, 5, 4 }, { { 2, 4 }, { 3, 4 }, { 4, 4 }, { 5, 4 } } },
        { "rising diagonal", { 0, 1, 1, 2, 2, 3, 2, 3, 3, 6, 3 }, { { 2, 3 }, { 3, 2 }, { 4, 1 }, { 5, 0 } } },
        { "falling diagonal", { 6, 5, 5, 4, 4, 3, 4, 3, 3, 0, 3 }, { { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 } } },
        // red fills 0, 1, 2 and 4, then 3 joins them into five; yellow's three above are no line
        { "five by the middle disc", { 0, 0, 1, 1, 2, 2, 4, 4, 3 }, { { 5, 0 }, { 5, 1 }, { 5, 2 }, { 5, 3 }, { 5, 4 } } },
    };
    for (const auto& c : cases) {
        auto engine = played(c.columns);
        EXPECT_EQ(engine.winner(), FourInARowEngine::red) << c.name;
        EXPECT_EQ(engine.turn(), FourInARowEngine::red) << c.name << ": the winner keeps the turn";
        EXPECT_FALSE(engine.canDrop(6)) << c.name << ": over";
        EXPECT_EQ(engine.winningLine(), c.line) << c.name;
    }
    auto yellowWins = played({ 0, 1, 0, 1, 2, 1, 2, 1 });
    EXPECT_EQ(yellowWins.winner(), FourInARowEngine::yellow);
    EXPECT_EQ(yellowWins.winningLine(), (Line { { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 } }));
    EXPECT_TRUE(played({ 0, 0, 1, 1, 2, 2 }).winningLine().empty()) << "three, and nobody has won";
}

TEST(FourInARow, TheFortySecondDiscWithoutALineDraws)
{
    // A full grid without a line of four, less its top right disc, yellow to move.
    const char* rows[6] = { "RRYRYR.", "RRYRYYY", "YYRYRRR", "YYRYRYR", "RRYRYRY", "RRYRYYY" };
    std::vector<int> cells;
    for (const char* row : rows)
        for (int col = 0; col < 7; ++col)
            cells.push_back(row[col] == 'R' ? 1 : row[col] == 'Y' ? 2 : 0);
    const nlohmann::json state = { { "difficulty", 1 }, { "cells", cells }, { "turn", 2 }, { "winner", 0 } };
    auto engine = FourInARowEngine::fromJson(state);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->drop(6), 0);
    EXPECT_EQ(engine->winner(), FourInARowEngine::drawn);
    EXPECT_EQ(engine->pickAiColumn(), -1);
    // The same last disc completing a line is a win, not a draw.
    auto cellsWithLine = cells;
    cellsWithLine[5] = 2; // row 0: ...Y Y . with 4 and 5 yellow
    cellsWithLine[4] = 2;
    cellsWithLine[3] = 2;
    auto lined = FourInARowEngine::fromJson({ { "difficulty", 1 }, { "cells", cellsWithLine }, { "turn", 2 }, { "winner", 0 } });
    ASSERT_TRUE(lined);
    lined->drop(6);
    EXPECT_EQ(lined->winner(), FourInARowEngine::yellow);
}

TEST(FourInARow, TheComputerWinsThenBlocksThenPlaysTheMiddle)
{
    for (const auto difficulty : { Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        auto first = played({ 3 }, difficulty);
        EXPECT_EQ(first.pickAiColumn(), 3) << "on top of the player's disc";
        auto beside = played({ 0 }, difficulty);
        EXPECT_EQ(beside.pickAiColumn(), 3);
    }
    // Red threatens 3 on the bottom row (0, 1, 2), yellow threatens 6 (6, 6, 6 stacked): yellow wins.
    auto both = played({ 0, 6, 1, 6, 2, 6 });
    // red must answer somewhere harmless before yellow moves again; 3 would win for red, so it plays 5
    ASSERT_GE(both.drop(5), 0);
    EXPECT_EQ(both.pickAiColumn(), 6);
    // Only red threatens, in two places: the leftmost is blocked.
    auto onlyRed = played({ 1, 1, 2, 2, 3, 5 });
    EXPECT_EQ(onlyRed.pickAiColumn(), 0);
    // Preference by distance from the middle once 3 is full.
    auto fullMiddle = played({ 3, 3, 3, 3, 3, 3, 0 });
    EXPECT_EQ(fullMiddle.pickAiColumn(), 2);
}

// Easy drops into any open column alike, where the others win at 6 or play the middle.
TEST(FourInARow, TheEasyComputerPlaysEveryOpenColumnAlike)
{
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        { { 0, 6, 1, 6, 2, 6, 5 }, { 0, 1, 2, 3, 4, 5, 6 } },
        { { 3, 3, 3, 3, 3, 3, 0 }, { 0, 1, 2, 4, 5, 6 } },
    };
    for (const auto& [columns, open] : cases) {
        auto engine = played(columns, Difficulty::easy);
        test::expectUniformPicks(open, [&] { return engine.pickAiColumn(); }, 7000);
    }
}

TEST(FourInARow, AnEasySeededGameRepeatsAndItsStateRoundTrips)
{
    const auto game = [](std::uint64_t seed) {
        FourInARowEngine engine(Difficulty::easy, seed);
        std::vector<int> replies;
        for (int move = 0; move < 21 && engine.winner() == 0; ++move) {
            for (int col = 0; col < 7 && engine.drop((move + col) % 7) < 0; ++col) { }
            if (engine.winner() != 0)
                break;
            const int reply = engine.pickAiColumn();
            replies.push_back(reply);
            EXPECT_GE(engine.drop(reply), 0);
        }
        return std::pair(replies, engine.toJson());
    };
    EXPECT_EQ(game(7), game(7));
    const auto state = game(7).second;
    const auto restored = FourInARowEngine::fromJson(state);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->toJson(), state);
    auto broken = state;
    broken["cells"] = std::vector<int>(41, 0);
    EXPECT_FALSE(FourInARowEngine::fromJson(broken));
}
