// The rules of Sokoban: the maps, walking, pushing, refused pushes, the undo limit, the win and the score.
#include "logic_puzzle_players.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;
using games::GridCell;

namespace {

// The argument is a pointer to a const (row, column) predicate of the engine, such as hasBox or
// isGoal. The helper counts the cells where that predicate holds.
int count(const SokobanEngine& engine, bool (SokobanEngine::*is)(int, int) const)
{
    int n = 0;
    for (int r = 0; r < engine.rows(); ++r)
        for (int c = 0; c < engine.cols(); ++c)
            n += (engine.*is)(r, c);
    return n;
}

// Builds a row-major snapshot with '$' for a crate and '.' for anything else, so crate positions
// can be compared before and after a move.
std::string crates(const SokobanEngine& engine)
{
    std::string text;
    for (int r = 0; r < engine.rows(); ++r)
        for (int c = 0; c < engine.cols(); ++c)
            text += engine.hasBox(r, c) ? '$' : '.';
    return text;
}

} // namespace

TEST(Sokoban, EveryMapIsSolvableAndHasACrateForEveryPad)
{
    struct Case {
        Difficulty difficulty;
        int rows, cols, crates, shortest;
    };
    // Expert's shortest plan is far longer than hard's.
    const Case cases[] { { Difficulty::easy, 6, 7, 2, 6 }, { Difficulty::normal, 7, 8, 3, 12 },
        { Difficulty::hard, 7, 9, 4, 7 }, { Difficulty::expert, 7, 9, 4, 31 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(games::difficultyName(c.difficulty)));
        // This constructor takes no seed, so each difficulty has one fixed map and a fixed
        // shortest length.
        SokobanEngine engine(c.difficulty);
        EXPECT_EQ(engine.rows(), c.rows);
        EXPECT_EQ(engine.cols(), c.cols);
        EXPECT_EQ(count(engine, &SokobanEngine::hasBox), c.crates);
        EXPECT_EQ(count(engine, &SokobanEngine::isGoal), c.crates);
        EXPECT_FALSE(engine.isWon());
        const auto plan = players::sokobanPlan(engine);
        ASSERT_TRUE(plan);
        EXPECT_EQ(static_cast<int>(plan->size()), c.shortest);
        for (Direction d : *plan)
            ASSERT_TRUE(engine.move(d));
        EXPECT_TRUE(engine.isWon());
        // The score is 200 per crate plus a bonus of 500 minus 5 per move, held between 50 and
        // 500. On expert, 31 moves give 800 + 345 = 1145.
        EXPECT_EQ(engine.score(), 200 * c.crates + std::clamp(500 - 5 * c.shortest, 50, 500));
        EXPECT_FALSE(engine.move(Direction::up)) << "a won board is final";
    }
}

TEST(Sokoban, EasyPushesAndTheShortestWin)
{
    SokobanEngine engine(Difficulty::easy);
    EXPECT_EQ(engine.player(), (GridCell { 3, 3 }));
    // Moving up from (3,3) pushes the crate at (2,3) onto (1,3). The score of 200 shows that (1,3)
    // is a pad.
    ASSERT_TRUE(engine.move(Direction::up));
    EXPECT_TRUE(engine.hasBox(1, 3));
    EXPECT_EQ(engine.score(), 200);
    EXPECT_TRUE(engine.canUndo());
    for (Direction d : { Direction::right, Direction::right, Direction::down, Direction::left, Direction::left })
        ASSERT_TRUE(engine.move(d));
    EXPECT_TRUE(engine.isWon());
    EXPECT_EQ(engine.moves(), 6);
    // The 6-move win scores 2·200 + (500 − 5·6) = 870.
    EXPECT_EQ(engine.score(), 870);
}

TEST(Sokoban, RefusedMovesChangeNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> map;
        Direction direction;
    };
    // In these maps, '#' is a wall, '@' the worker and '$' a crate. The last map has no walls, and
    // the worker at its bottom-right corner walks right off the grid.
    const Case cases[] {
        { "into a wall", { "####", "#@ #", "####" }, Direction::up },
        { "a crate against a wall", { "####", "#@$#", "####" }, Direction::right },
        { "a crate against a crate", { "######", "#@$$ #", "######" }, Direction::right },
        { "off an open edge", { "  ", " @" }, Direction::right },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SokobanEngine engine(c.map);
        const GridCell player = engine.player();
        const std::string before = crates(engine);
        EXPECT_FALSE(engine.move(c.direction));
        EXPECT_EQ(engine.player(), player);
        EXPECT_EQ(crates(engine), before);
        EXPECT_EQ(engine.moves(), 0);
        EXPECT_FALSE(engine.canUndo()) << "no snapshot for a refused move";
    }
    // A map with no worker character still reports the worker at (1,1).
    EXPECT_EQ(SokobanEngine({ "####", "#  #", "####" }).player(), (GridCell { 1, 1 })) << "a map without a worker";
    // In this row, column 2 holds '+', which is read as the worker.
    EXPECT_EQ(SokobanEngine({ "#####", "# +*#", "#####" }).player(), (GridCell { 1, 2 }));
}

TEST(Sokoban, UndoTakesBackTheLastEightyMoves)
{
    SokobanEngine engine({ "######", "#@   #", "######" });
    // The moves alternate right and left along a four-cell corridor. That makes 81 moves, one more
    // than the 80 snapshots the history keeps, so the first move can no longer be undone.
    for (int i = 0; i < 81; ++i)
        ASSERT_TRUE(engine.move(i % 2 == 0 ? Direction::right : Direction::left));
    EXPECT_EQ(engine.undoDepth(), 80u);
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(engine.undo());
    EXPECT_EQ(engine.moves(), 1) << "back to the state after the first move";
    // After the first move the worker had stepped right, from (1,1) to (1,2).
    EXPECT_EQ(engine.player(), (GridCell { 1, 2 }));
    EXPECT_FALSE(engine.undo());
}

TEST(Sokoban, UndoTakesACrateOffItsPadAndLateWinsEarnTheMinimumBonus)
{
    SokobanEngine engine(Difficulty::easy);
    engine.move(Direction::up);
    ASSERT_TRUE(engine.undo());
    // Undoing the push returns the crate to (2,3) and takes back the 200 it scored.
    EXPECT_FALSE(engine.hasBox(1, 3));
    EXPECT_TRUE(engine.hasBox(2, 3));
    EXPECT_EQ(engine.score(), 0);
    EXPECT_EQ(engine.moves(), 0);

    // Idle moves on the floor, then the shortest solution of 6 moves: the bonus falls by 5 a move down to 50
    // at 90 moves, and stays 50 however long the win took.
    struct Case {
        int idlePairs, moves, bonus;
    };
    // Each case makes 2·idlePairs + 6 moves. For 88 moves the bonus is 500 − 440 = 60. At 90 it
    // reaches 50, and it is held at 50 for 100 and 306 moves. The score is 400 plus the bonus.
    for (const Case c : { Case { 41, 88, 60 }, Case { 42, 90, 50 }, Case { 47, 100, 50 }, Case { 150, 306, 50 } }) {
        SokobanEngine late(Difficulty::easy);
        for (int i = 0; i < c.idlePairs; ++i) {
            ASSERT_TRUE(late.move(Direction::down));
            ASSERT_TRUE(late.move(Direction::up));
        }
        // Each idle pair brings the worker back to (3,3), so the search again finds the 6-move
        // plan.
        const auto plan = players::sokobanPlan(late);
        ASSERT_TRUE(plan);
        for (Direction d : *plan)
            late.move(d);
        EXPECT_TRUE(late.isWon());
        EXPECT_EQ(late.moves(), c.moves);
        EXPECT_EQ(late.score(), 400 + c.bonus) << "a win in " << c.moves << " moves";
    }
}
