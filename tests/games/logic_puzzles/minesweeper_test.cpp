// The rules of minesweeper: board sizes, the safe first opening, flags, chording, the ends and the score.
#include "logic_puzzle_players.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavlorin;
using games::Difficulty;
using games::GridCell;

namespace {

// Sums the hasMine flag of every cell on the square board. It is 0 until the first opening lays
// the mines, and the difficulty test relies on that.
int minesOn(const MinesweeperEngine& engine)
{
    int mines = 0;
    for (int r = 0; r < engine.size(); ++r)
        for (int c = 0; c < engine.size(); ++c)
            mines += engine.cellAt(r, c).hasMine;
    return mines;
}

// An open number with at least one closed unflagged neighbour, or none.
std::optional<GridCell> chordable(const MinesweeperEngine& engine)
{
    // Scans row by row and returns the first revealed cell that shows a non-zero number and has a
    // neighbour that is not revealed. The only caller runs it before any flag is placed.
    for (int r = 0; r < engine.size(); ++r) {
        for (int c = 0; c < engine.size(); ++c) {
            const MineCell& cell = engine.cellAt(r, c);
            // A zero has no mines around it, so the test below has nothing to chord on such a
            // cell. The refusal test shows that reveal on an open 0 returns false.
            if (!cell.revealed || cell.adjacentMines == 0)
                continue;
            for (GridCell n : engine.neighbors(r, c)) {
                if (!engine.cellAt(n.row, n.col).revealed)
                    return GridCell { r, c };
            }
        }
    }
    // No open number borders a closed cell. The chording test asserts that this never happens
    // after its first opening.
    return std::nullopt;
}

} // namespace

// Each difficulty fixes the board size, the mine count and the score of a full win. On easy, the
// 8×8 board with 10 mines leaves 54 safe cells, and revealedCount must reach 54 after the win.
TEST(Minesweeper, BoardsAndScoresByDifficulty)
{
    struct Case {
        Difficulty difficulty;
        int size, mines, winScore;
    };
    const Case cases[] { { Difficulty::easy, 8, 10, 790 }, { Difficulty::normal, 10, 16, 1240 },
        { Difficulty::hard, 12, 26, 1830 }, { Difficulty::expert, 14, 40, 2560 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(games::difficultyName(c.difficulty)));
        MinesweeperEngine engine(c.difficulty, 5);
        EXPECT_EQ(engine.size(), c.size);
        EXPECT_EQ(engine.mineCount(), c.mines);
        EXPECT_EQ(engine.minesRemaining(), c.mines);
        // Mines are laid only by the first opening, so the board starts empty whatever the seed.
        EXPECT_EQ(minesOn(engine), 0) << "no mines before the first opening";
        ASSERT_TRUE(engine.reveal(c.size / 2, c.size / 2));
        EXPECT_EQ(minesOn(engine), c.mines);
        // The safe list is taken once, before any further opening. A flood from one reveal can
        // open cells later in the list, so the loop does not check what each reveal returns.
        const auto safe = players::closedSafeCells(engine);
        for (const GridCell cell : safe) {
            engine.reveal(cell.row, cell.col);
        }
        EXPECT_TRUE(engine.won());
        EXPECT_EQ(engine.revealedCount(), c.size * c.size - c.mines);
        EXPECT_EQ(engine.score(), c.winScore);
        EXPECT_FALSE(engine.reveal(0, 0)) << "a won board is final";
        EXPECT_FALSE(engine.toggleFlag(0, 0));
    }
}

// The check runs over 200 seeds and five starts on the 14×14 expert board. Each time, the first
// opened cell must be mine-free and a 0, and all its neighbours must end up open. That rules out a
// lost game on the first opening.
TEST(Minesweeper, TheFirstOpeningClearsItsWholeBlockOnEverySeed)
{
    // The starts are three corners (3 neighbours each), a left-edge cell (5 neighbours) and an
    // interior cell (8 neighbours), so the mine-free block is tested at its smallest and largest
    // sizes.
    const GridCell starts[] { { 0, 0 }, { 0, 13 }, { 13, 13 }, { 7, 0 }, { 6, 6 } };
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        for (const GridCell start : starts) {
            // A fresh engine is built for each start, because the mines depend on where the first
            // opening lands.
            MinesweeperEngine engine(Difficulty::expert, seed);
            ASSERT_TRUE(engine.reveal(start.row, start.col));
            const MineCell& first = engine.cellAt(start.row, start.col);
            ASSERT_FALSE(first.hasMine) << seed;
            ASSERT_EQ(first.adjacentMines, 0) << seed;
            for (GridCell n : engine.neighbors(start.row, start.col))
                ASSERT_TRUE(engine.cellAt(n.row, n.col).revealed) << seed;
            ASSERT_FALSE(engine.lost());
        }
    }
}

TEST(Minesweeper, AFixedSeedLaysTheSameMines)
{
    MinesweeperEngine engine(Difficulty::easy, 42);
    engine.reveal(0, 0);
    std::string mines;
    // Cell index i maps to row i/8 and column i%8 of the easy board; for example, i = 10 is row 1,
    // column 2. The expected text pins the whole layout for seed 42.
    for (int i = 0; i < 64; ++i) {
        if (engine.cellAt(i / 8, i % 8).hasMine)
            mines += std::to_string(i) + ' ';
    }
    EXPECT_EQ(mines, "4 16 19 20 26 28 31 35 41 44 ");
}

TEST(Minesweeper, FlagsSurviveTheFirstOpeningAndBlockOpening)
{
    MinesweeperEngine engine(Difficulty::easy, 3);
    // Flags placed before the first opening are accepted. The cell (1,0) neighbours the opening at
    // (0,0).
    ASSERT_TRUE(engine.toggleFlag(7, 7));
    ASSERT_TRUE(engine.toggleFlag(1, 0)) << "inside the block the first opening clears";
    EXPECT_FALSE(engine.reveal(7, 7)) << "a flagged cell does not open";
    ASSERT_TRUE(engine.reveal(0, 0));
    EXPECT_TRUE(engine.cellAt(7, 7).flagged);
    EXPECT_TRUE(engine.cellAt(1, 0).flagged);
    EXPECT_FALSE(engine.cellAt(1, 0).revealed) << "the flood skips flagged cells";
    EXPECT_FALSE(engine.toggleFlag(0, 0)) << "open cells take no flag";
    // The loop toggles all 40 cells of rows 3 to 7. It removes the flag already on (7,7), and
    // cells that the opening revealed refuse a flag, so the final count depends on how far the
    // flood reached.
    for (int c = 0; c < 8; ++c)
        for (int r = 3; r < 8; ++r)
            engine.toggleFlag(r, c);
    EXPECT_LT(engine.minesRemaining(), 0) << "flags are not limited";
    // minesRemaining is the mine count minus the flags placed. It goes negative when there are
    // more flags than mines.
    EXPECT_EQ(engine.minesRemaining(), 10 - engine.flagsPlaced());
}

TEST(Minesweeper, ChordingOpensASatisfiedNumberAndExplodesOnAWrongFlag)
{
    int opened = 0, exploded = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        MinesweeperEngine engine(Difficulty::normal, seed);
        // The game opens at the centre (5,5) of the 10×10 normal board. The mine-free first block
        // makes an open number next to a closed cell likely.
        engine.reveal(5, 5);
        const auto number = chordable(engine);
        ASSERT_TRUE(number);
        const MineCell cell = engine.cellAt(number->row, number->col);
        const auto around = engine.neighbors(number->row, number->col);
        // On an open number, reveal acts as a chord, and it is refused while the flags around it
        // do not match its number. Here there are none.
        EXPECT_FALSE(engine.reveal(number->row, number->col)) << "no flags: the number is not satisfied";

        // The copy is taken before any flag, so the wrong-flag trial starts from the same
        // untouched board.
        MinesweeperEngine wrong = engine;
        // Right flags: the chord opens every other closed neighbour and never loses.
        for (GridCell n : around)
            if (engine.cellAt(n.row, n.col).hasMine)
                engine.toggleFlag(n.row, n.col);
        const int before = engine.revealedCount();
        const bool changed = engine.reveal(number->row, number->col);
        EXPECT_FALSE(engine.lost());
        for (GridCell n : around)
            EXPECT_TRUE(engine.cellAt(n.row, n.col).revealed || engine.cellAt(n.row, n.col).flagged);
        // A chord is counted only when it opened something. When every closed neighbour is a mine,
        // all of them get flagged and nothing opens.
        opened += changed && engine.revealedCount() > before;

        // Wrong flags: as many flags as the number, one of them on a safe cell, so a mine opens.
        int flags = 0;
        for (GridCell n : around) {
            const MineCell& m = wrong.cellAt(n.row, n.col);
            // Exactly one flag goes on a closed safe neighbour. The flags == 0 guard stops a
            // second one.
            if (!m.revealed && !m.hasMine && flags == 0 && cell.adjacentMines > 0) {
                wrong.toggleFlag(n.row, n.col);
                ++flags;
            }
        }
        for (GridCell n : around) {
            const MineCell& m = wrong.cellAt(n.row, n.col);
            // Mines are then flagged until the flags equal the number. One flag went on a safe
            // cell, so one mine around the number stays unflagged, and the chord opens it.
            if (m.hasMine && flags < cell.adjacentMines) {
                wrong.toggleFlag(n.row, n.col);
                ++flags;
            }
        }
        // Needs a closed safe neighbour to take the wrong flag.
        const bool oneWrong = std::any_of(around.begin(), around.end(),
            [&](GridCell n) { return wrong.cellAt(n.row, n.col).flagged && !wrong.cellAt(n.row, n.col).hasMine; });
        // The seed is skipped when no closed safe neighbour exists. In that case every flag landed
        // on a mine.
        if (flags != cell.adjacentMines || !oneWrong)
            continue;
        const int safeOpened = wrong.revealedCount();
        ASSERT_TRUE(wrong.reveal(number->row, number->col));
        ASSERT_TRUE(wrong.lost());
        ++exploded;
        // The chord can open safe cells along with the mine, so the score cannot fall below 10 for
        // each cell that was open before it.
        EXPECT_GE(wrong.score(), 10 * safeOpened);
        EXPECT_EQ(wrong.score(), 10 * wrong.revealedCount()) << "a loss earns only its opened safe cells";
        for (int r = 0; r < wrong.size(); ++r) {
            for (int c = 0; c < wrong.size(); ++c) {
                if (wrong.cellAt(r, c).hasMine) {
                    ASSERT_TRUE(wrong.cellAt(r, c).revealed) << "every mine is shown, flagged ones included";
                }
            }
        }
        EXPECT_FALSE(wrong.reveal(0, 0));
        EXPECT_FALSE(wrong.toggleFlag(0, 0));
    }
    // More than 10 of the 30 seeds must show each outcome, so neither branch passes by being
    // skipped.
    EXPECT_GT(opened, 10);
    EXPECT_GT(exploded, 10);
}

TEST(Minesweeper, RefusedOpeningsChangeNothing)
{
    MinesweeperEngine engine(Difficulty::easy, 9);
    EXPECT_FALSE(engine.reveal(-1, 0));
    // Column 8 is one past the last column of easy's 8×8 board.
    EXPECT_FALSE(engine.reveal(0, 8));
    EXPECT_FALSE(engine.minesPlaced()) << "an opening off the board lays no mines";
    engine.reveal(4, 4);
    // The first opening at (4,4) is always a 0, as the first-opening test shows, so this reveal is
    // a chord on a zero and is refused.
    EXPECT_FALSE(engine.reveal(4, 4)) << "chording a 0 cell";
    const auto mine = players::closedMine(engine);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(engine.reveal(mine->row, mine->col));
    EXPECT_TRUE(engine.lost());
    // A lost game scores 10 for each revealed cell.
    EXPECT_EQ(engine.score(), 10 * engine.revealedCount());
}
