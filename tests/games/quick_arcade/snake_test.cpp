// Snake: turns and their buffering, growth, the apple, and every way the game ends.
#include "games/snake/logic/snake_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavlorin;
using games::Difficulty;
using games::Direction;
using games::GridCell;

// Drives SnakeEngine directly on its 16-by-16 grid, where a GridCell is {row, col}. placeForTest
// sets the body, direction and apple before a step, so each rule is checked on its own. step()
// returns a SnakeStepResult: its first flag is set on a meal and its over flag when the game ends.
// Once over() is true, a further step reports only over and moves nothing.
TEST(SnakeEngine, StartsInRowEightAndMovesRightOneCellPerStep)
{
    SnakeEngine engine(Difficulty::normal, 11);
    // The head is at column 8, and the tail trails left along row 8.
    EXPECT_EQ(engine.body(), (std::deque<GridCell> { { 8, 8 }, { 8, 7 }, { 8, 6 } }));
    EXPECT_EQ(engine.apple(), (GridCell { 0, 9 })) << "seed 11's first apple (golden)";
    // A step that neither eats nor ends returns a default result; the head goes to (8, 9) and the
    // tail cell (8, 6) is dropped.
    EXPECT_EQ(engine.step(), SnakeStepResult {});
    EXPECT_EQ(engine.body(), (std::deque<GridCell> { { 8, 9 }, { 8, 8 }, { 8, 7 } }));
    SnakeEngine again(Difficulty::normal, 11);
    EXPECT_EQ(again.apple(), engine.apple());
}

TEST(SnakeEngine, TurnsAreBufferedAgainstTheDirectionOfTravel)
{
    SnakeEngine engine(Difficulty::normal, 1);
    // Travel starts rightwards, so left is a reversal and nothing is buffered.
    engine.setDirection(Direction::left);
    EXPECT_FALSE(engine.pendingDirection()) << "a reversal is ignored";
    engine.setDirection(Direction::up);
    // Reversal is judged against the direction of travel, not against the buffered turn: left
    // would be a legal turn from up, but the snake still moves right.
    engine.setDirection(Direction::left);
    EXPECT_EQ(engine.pendingDirection(), Direction::up) << "left is still a reversal of travel";
    // The buffered up is applied, taking the head from (8, 8) to (7, 8).
    engine.step();
    EXPECT_EQ(engine.body().front(), (GridCell { 7, 8 }));
    engine.setDirection(Direction::left);
    // Now that the snake travels up, both left and right are legal, and the later one replaces the
    // earlier.
    engine.setDirection(Direction::right);
    EXPECT_EQ(engine.pendingDirection(), Direction::right) << "the last turn that is not a reversal wins";
    engine.step();
    EXPECT_EQ(engine.body().front(), (GridCell { 7, 9 }));
    EXPECT_EQ(engine.direction(), Direction::right);
}

TEST(SnakeEngine, EatingGrowsScoresAndPlacesTheNextAppleOffTheBody)
{
    SnakeEngine engine(Difficulty::normal, 4);
    // Each pass puts the apple just ahead of the head in row 8 and keeps the grown body, so the
    // head walks right one meal at a time. For example, col 9 is the first meal, with a score of
    // 20.
    for (int col = 9; col < SnakeEngine::size; ++col) {
        const auto before = engine.body();
        engine.placeForTest(before, Direction::right, { 8, col });
        ASSERT_EQ(engine.step(), (SnakeStepResult { true, false }));
        // On normal a meal is worth 20, so after the meal at column 12 (the fourth) the score is
        // 80.
        EXPECT_EQ(engine.score(), 20 * (col - 8));
        EXPECT_EQ(engine.body().size(), before.size() + 1);
        EXPECT_EQ(engine.body().back(), before.back()) << "the tail stays when the snake grows";
        EXPECT_EQ(std::count(engine.body().begin(), engine.body().end(), engine.apple()), 0);
    }
}

TEST(SnakeEngine, EndsOnEveryEdgeAndOnTheBodyButNotOnTheLeavingTail)
{
    struct Case {
        std::deque<GridCell> body;
        Direction direction;
        bool over;
    };
    const Case cases[] = {
        { { { 0, 5 }, { 1, 5 } }, Direction::up, true },
        { { { 15, 5 }, { 14, 5 } }, Direction::down, true },
        { { { 5, 0 }, { 5, 1 } }, Direction::left, true },
        { { { 5, 15 }, { 5, 14 } }, Direction::right, true },
        // A square of four: the head moves into the cell its tail leaves.
        { { { 5, 5 }, { 5, 6 }, { 6, 6 }, { 6, 5 } }, Direction::down, false },
        // The same with a fifth cell: the head runs into the body.
        { { { 5, 5 }, { 5, 6 }, { 6, 6 }, { 6, 5 }, { 7, 5 } }, Direction::down, true },
    };
    for (const Case& c : cases) {
        SnakeEngine engine(Difficulty::normal, 2);
        // The apple at (12, 12) lies off every path, so no case grows.
        engine.placeForTest(c.body, c.direction, { 12, 12 });
        engine.setDirection(c.direction);
        const SnakeStepResult result = engine.step();
        EXPECT_EQ(result.over, c.over) << c.body.front().row << "," << c.body.front().col;
        EXPECT_EQ(engine.over(), c.over);
        if (c.over) {
            // The ending step leaves the body exactly as placed.
            EXPECT_EQ(engine.body(), c.body) << "nothing moves on the last step";
            EXPECT_EQ(engine.step(), (SnakeStepResult { false, true }));
        }
    }
}

TEST(SnakeEngine, FillingTheLastCellIsStillAMealAndTheNextStepReportsTheEnd)
{
    // The head at (15, 1) heading left to the one free cell; the body's order does not matter to the rules.
    std::deque<GridCell> snake { { 15, 1 } };
    // Every cell except (15, 0) and (15, 1) is filled after the head, which gives 255 cells with
    // only the apple's cell free.
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col)
            if (!(row == 15 && col <= 1))
                snake.push_back({ row, col });
    ASSERT_EQ(snake.size(), 255u);
    SnakeEngine engine(Difficulty::normal, 2);
    engine.placeForTest(snake, Direction::left, { 15, 0 });
    // The filling meal reports a meal rather than the end, although over() is already true.
    EXPECT_EQ(engine.step(), (SnakeStepResult { true, false }));
    EXPECT_EQ(engine.body().size(), 256u);
    EXPECT_TRUE(engine.over());
    EXPECT_EQ(engine.apple(), (GridCell { 15, 0 })) << "the apple keeps its cell";
    EXPECT_EQ(engine.step(), (SnakeStepResult { false, true }));
}

TEST(SnakeEngine, TicksByDifficulty)
{
    // tickMs is static: the step interval in milliseconds, shorter on each harder difficulty.
    EXPECT_EQ(SnakeEngine::tickMs(Difficulty::easy), 185);
    EXPECT_EQ(SnakeEngine::tickMs(Difficulty::normal), 145);
    EXPECT_EQ(SnakeEngine::tickMs(Difficulty::hard), 110);
    EXPECT_EQ(SnakeEngine::tickMs(Difficulty::expert), 85);
}
