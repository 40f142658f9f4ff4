// Falling blocks: the bag, rotation with its refusals, line clears, hard drops, gravity by lines and the end.
#include "games/falling_blocks/logic/falling_blocks_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavlorin;
using games::Difficulty;
using games::GridCell;

namespace {

FallingPiece verticalI(int row, int col)
{
    return { 1, { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } } }, row, col };
}

// Fills a whole row with colour 5 except gapCol; -1 leaves no gap.
void fillRow(FallingBlocksEngine& engine, int row, int gapCol = -1)
{
    for (int c = 0; c < FallingBlocksEngine::cols; ++c)
        if (c != gapCol)
            engine.setCell(row, c, 5);
}

} // namespace

TEST(FallingBlocksEngine, PiecesComeInShuffledSetsOfAllSevenAndASeedRepeatsThem)
{
    // 21 pieces make three sets of seven; the two engines share seed 7 and must deal the same
    // types.
    FallingBlocksEngine a(Difficulty::normal, 7), b(Difficulty::normal, 7);
    std::vector<int> types;
    for (int i = 0; i < 21; ++i) {
        ASSERT_TRUE(a.current());
        EXPECT_EQ(a.current()->row, 0);
        EXPECT_EQ(a.current()->col, 3);
        types.push_back(a.current()->type);
        EXPECT_EQ(a.current()->type, b.current()->type);
        // Re-placing the current piece at its spawn cell does not draw from the bag: b skips it
        // and still matches a.
        a.placePiece({ a.current()->type, a.current()->cells, 0, 3 });
        // Clear the well under each piece so the game never tops out.
        for (int r = 0; r < FallingBlocksEngine::rows; ++r)
            for (int c = 0; c < FallingBlocksEngine::cols; ++c)
                a.setCell(r, c, 0), b.setCell(r, c, 0);
        // The hard drop locks the piece on the empty floor and spawns the next.
        a.hardDrop();
        b.hardDrop();
    }
    for (int set = 0; set < 3; ++set) {
        const std::set<int> seen(types.begin() + set * 7, types.begin() + set * 7 + 7);
        EXPECT_EQ(seen.size(), 7u) << "set " << set;
    }
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 7), (std::vector<int> { 6, 7, 5, 4, 2, 1, 3 }))
        << "the first set of seed 7 (golden)";
}

TEST(FallingBlocksEngine, RotationTurnsClockwiseShiftsOffWallsAndRefusesWhatCannotFit)
{
    FallingBlocksEngine engine(Difficulty::normal, 1);
    // The T piece turns within its box about its origin.
    engine.placePiece({ 3, FallingBlocksEngine::shapeOf(3), 5, 4 });
    ASSERT_TRUE(engine.rotate());
    const std::array<GridCell, 4> turnedT { { { 1, 1 }, { 0, 0 }, { 1, 0 }, { 2, 0 } } };
    EXPECT_EQ(engine.current()->cells, turnedT);
    EXPECT_EQ(engine.current()->col, 4);

    engine.placePiece({ 2, FallingBlocksEngine::shapeOf(2), 5, 4 });
    EXPECT_FALSE(engine.rotate()) << "the O piece never turns";

    engine.placePiece(verticalI(5, 8));
    ASSERT_TRUE(engine.rotate());
    EXPECT_EQ(engine.current()->col, 6) << "a vertical I in column 8 turns flat with a shift of -2";

    engine.placePiece(verticalI(5, 9));
    EXPECT_FALSE(engine.rotate()) << "column 9 would need -3";
    EXPECT_EQ(engine.current()->col, 9);
    EXPECT_EQ(engine.current()->cells, verticalI(5, 9).cells) << "a refused turn changes nothing";

    engine.placePiece(verticalI(5, 0));
    // Column 0 is the left wall: moving left is refused, right is allowed.
    EXPECT_FALSE(engine.moveHorizontal(-1));
    EXPECT_TRUE(engine.moveHorizontal(1));
    EXPECT_EQ(engine.current()->col, 1);
}

TEST(FallingBlocksEngine, LockingClearsFullRowsEvenWhenSplitAndScoresByCount)
{
    struct Case {
        int rowsFilled;
        int points;
    };
    for (const Case c : { Case { 1, 100 }, Case { 2, 300 }, Case { 3, 500 }, Case { 4, 800 } }) {
        FallingBlocksEngine engine(Difficulty::normal, 3);
        for (int r = 0; r < c.rowsFilled; ++r)
            fillRow(engine, 19 - r, 9);
        engine.placePiece(verticalI(0, 9));
        EXPECT_EQ(engine.hardDrop(), c.rowsFilled);
        EXPECT_EQ(engine.linesCleared(), c.rowsFilled);
        EXPECT_EQ(engine.score(), c.points + 2 * 16) << c.rowsFilled << " rows, the I fell 16 rows";
    }

    // Rows 19 and 17 lack only column 9; row 18 also lacks column 0; a lone colour 6 sits at (16,
    // 4).
    FallingBlocksEngine split(Difficulty::normal, 3);
    fillRow(split, 19, 9);
    fillRow(split, 18, 0);
    split.setCell(18, 9, 0);
    fillRow(split, 17, 9);
    split.setCell(16, 4, 6);
    // The I comes to rest in column 9 of rows 16..19 and fills rows 17 and 19; row 18 keeps its gap.
    split.placePiece(verticalI(13, 9));
    // From row 13 to row 16 takes three moves down; the fourth cannot move, so it locks and
    // returns the rows cleared.
    EXPECT_EQ(split.stepDown(), 0);
    EXPECT_EQ(split.stepDown(), 0);
    EXPECT_EQ(split.stepDown(), 0);
    EXPECT_EQ(split.stepDown(), 2) << "two full rows split by a partial one go in one lock";
    EXPECT_EQ(split.score(), 300) << "gravity and soft drops score nothing themselves";
    EXPECT_EQ(split.well()[19][0], 0) << "the partial row moved to the bottom with its gap";
    EXPECT_EQ(split.well()[19][1], 5);
    EXPECT_EQ(split.well()[19][9], 1);
    EXPECT_EQ(split.well()[18][4], 6) << "the row above came down by two";
    EXPECT_EQ(split.well()[18][9], 1);
}

TEST(FallingBlocksEngine, GravityQuickensEveryFiveRowsDownToItsFloor)
{
    struct Case {
        Difficulty difficulty;
        int lines;
        int ms;
    };
    // On easy, five cleared rows take 28 ms off 620; every difficulty bottoms out at 110 ms, even
    // easy at 1000 lines.
    for (const Case c : { Case { Difficulty::easy, 0, 620 }, Case { Difficulty::easy, 4, 620 },
             Case { Difficulty::easy, 5, 592 }, Case { Difficulty::normal, 10, 424 },
             Case { Difficulty::hard, 0, 340 }, Case { Difficulty::expert, 20, 118 },
             Case { Difficulty::expert, 25, 110 }, Case { Difficulty::expert, 400, 110 },
             Case { Difficulty::easy, 1000, 110 } }) {
        FallingBlocksEngine engine(c.difficulty, 1);
        engine.setLinesCleared(c.lines);
        EXPECT_EQ(engine.tickDurationMs(), c.ms) << c.lines;
    }
}

TEST(FallingBlocksEngine, ASpawnWithoutRoomEndsTheGameAndEveryMoveIsRefusedAfter)
{
    FallingBlocksEngine engine(Difficulty::normal, 5);
    // Rows 0 and 1 are full except column 0, so the spawn cell (0, 3) is blocked.
    for (int c = 0; c < FallingBlocksEngine::cols; ++c)
        if (c != 0)
            engine.setCell(1, c, 3), engine.setCell(0, c, 3);
    engine.placePiece(verticalI(2, 0));
    EXPECT_EQ(engine.hardDrop(), 0);
    EXPECT_TRUE(engine.isGameOver());
    EXPECT_FALSE(engine.current());
    const int score = engine.score();
    EXPECT_EQ(score, 2 * 14);
    // Every action after the end is refused and the score stays at 28.
    EXPECT_FALSE(engine.moveHorizontal(1));
    EXPECT_FALSE(engine.rotate());
    EXPECT_EQ(engine.stepDown(), 0);
    EXPECT_EQ(engine.hardDrop(), 0);
    EXPECT_EQ(engine.score(), score);
}
