// The rules of hex minesweeper: mines by level, the two neighbour tables, the safe first cell, the ends.
#include "logic_puzzle_players.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavlorin;
using games::GridCell;
using Cells = std::vector<GridCell>;

TEST(HexMinesweeper, MinesFollowTheLevel)
{
    // Each pair is a level and the number of mines expected for it.
    const std::pair<int, int> cases[] { { 1, 8 }, { 2, 8 }, { 3, 9 }, { 5, 9 }, { 6, 10 }, { 14, 12 }, { 15, 13 },
        { 23, 15 }, { 24, 16 }, { 30, 16 } };
    for (const auto& [level, mines] : cases) {
        EXPECT_EQ(HexMinesweeperEngine::minesForLevel(level), mines) << "level " << level;
        HexMinesweeperEngine engine(level, 77);
        // Mines are laid only on the first opening, so the board is counted after this reveal.
        engine.reveal(3, 3);
        int laid = 0;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                laid += engine.hasMine(r, c);
        EXPECT_EQ(laid, mines) << "level " << level;
    }
}

TEST(HexMinesweeper, OddAndEvenRowsHaveTheirOwnNeighbours)
{
    using E = HexMinesweeperEngine;
    // On an odd row, the neighbours above and below are at the same column and the one to its
    // right. On an even row, as in the next case, they are at the column to the left and the same
    // column.
    EXPECT_EQ(E::neighbors(3, 3), (Cells { { 2, 3 }, { 2, 4 }, { 3, 2 }, { 3, 4 }, { 4, 3 }, { 4, 4 } })) << "odd row";
    EXPECT_EQ(E::neighbors(2, 3), (Cells { { 1, 2 }, { 1, 3 }, { 2, 2 }, { 2, 4 }, { 3, 2 }, { 3, 3 } })) << "even row";
    EXPECT_EQ(E::neighbors(0, 0), (Cells { { 0, 1 }, { 1, 0 } }));
    // At the right edge of an odd row, the column to the right falls off the board, which leaves
    // three neighbours.
    EXPECT_EQ(E::neighbors(1, 6), (Cells { { 0, 6 }, { 1, 5 }, { 2, 6 } })) << "odd row at the right edge";
    EXPECT_EQ(E::neighbors(6, 6).size(), 3u);
    // The relation is symmetric, as a board of hexagons needs.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            for (GridCell n : E::neighbors(r, c)) {
                const Cells back = E::neighbors(n.row, n.col);
                EXPECT_NE(std::find(back.begin(), back.end(), GridCell { r, c }), back.end());
            }
}

TEST(HexMinesweeper, OnlyTheFirstCellIsSafeAndAFixedSeedRepeats)
{
    int numberedStarts = 0;
    // Level 30 gives 16 mines. Each of the 300 seeds must leave the first cell safe and the game
    // still going.
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        HexMinesweeperEngine engine(30, seed);
        ASSERT_TRUE(engine.reveal(3, 3));
        ASSERT_FALSE(engine.hasMine(3, 3));
        ASSERT_FALSE(engine.lost());
        numberedStarts += engine.adjacent(3, 3) > 0;
    }
    // If more than a third of the starts show a number, the first cell's neighbours are not kept
    // free of mines.
    EXPECT_GT(numberedStarts, 100) << "the neighbours of the first cell are not protected";

    std::string layouts[2];
    // Two engines with the same level and seed must lay the same mines, written out row by row,
    // one character per cell.
    for (std::string& layout : layouts) {
        HexMinesweeperEngine engine(1, 2026);
        engine.reveal(0, 0);
        for (int i = 0; i < 49; ++i)
            layout += engine.hasMine(i / 7, i % 7) ? '*' : '.';
    }
    EXPECT_EQ(layouts[0], layouts[1]);
    EXPECT_EQ(layouts[0], "..............*...........**...*....*.....*...*.*");
}

TEST(HexMinesweeper, AWinScoresEveryCellAndTheBonus)
{
    for (const int level : { 1, 24 }) {
        HexMinesweeperEngine engine(level, 11);
        // The game starts from the bottom-left cell. The list of safe cells is taken once after
        // the first flood; opening a cell that is already open does nothing.
        engine.reveal(6, 0);
        const auto safe = players::closedSafeCells(engine);
        for (GridCell cell : safe)
            engine.reveal(cell.row, cell.col);
        EXPECT_TRUE(engine.won());
        EXPECT_EQ(engine.score(), 20 * (49 - engine.mineCount()) + 350);
        // After a win, the engine refuses any flag.
        EXPECT_FALSE(engine.toggleFlag(0, 0));
    }
    // Level 1 has 8 mines, so 41 safe cells at 20 each give 820, plus the 350 bonus.
    EXPECT_EQ(20 * (49 - 8) + 350, 1170);
}

TEST(HexMinesweeper, AMineShowsItselfAloneAndEndsTheGame)
{
    HexMinesweeperEngine engine(12, 5);
    engine.reveal(3, 3);
    const int before = engine.score();
    const auto mine = players::closedMine(engine);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(engine.reveal(mine->row, mine->col));
    EXPECT_TRUE(engine.lost());
    EXPECT_EQ(engine.score(), before) << "a mine earns nothing";
    int shown = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            shown += engine.hasMine(r, c) && engine.isRevealed(r, c);
    // Only the mine that was hit is shown; every other mine stays closed.
    EXPECT_EQ(shown, 1);
    const auto safe = players::closedSafeCells(engine);
    ASSERT_FALSE(safe.empty());
    // After a loss, the engine refuses both openings and flags.
    EXPECT_FALSE(engine.reveal(safe[0].row, safe[0].col));
    EXPECT_FALSE(engine.toggleFlag(safe[0].row, safe[0].col));
}

TEST(HexMinesweeper, FlagsBlockTheFloodAndResetKeepsTheLevel)
{
    HexMinesweeperEngine engine(1, 8);
    ASSERT_TRUE(engine.toggleFlag(0, 1));
    // A flagged cell cannot be opened, and because nothing was opened, the mines are still not
    // laid.
    EXPECT_FALSE(engine.reveal(0, 1));
    EXPECT_FALSE(engine.minesPlaced());
    ASSERT_TRUE(engine.reveal(0, 0));
    // (0,1) is next to (0,0), so the flood would reach it if the flag did not stop it.
    EXPECT_FALSE(engine.isRevealed(0, 1)) << "skipped by the flood";
    EXPECT_FALSE(engine.reveal(0, 0)) << "already open";
    EXPECT_FALSE(engine.toggleFlag(0, 0));
    // The reset clears the mines, the flags and the score, but keeps level 1's mine count of 8.
    engine.reset();
    EXPECT_FALSE(engine.minesPlaced());
    EXPECT_FALSE(engine.isFlagged(0, 1));
    EXPECT_EQ(engine.score(), 0);
    EXPECT_EQ(engine.mineCount(), 8);
}
