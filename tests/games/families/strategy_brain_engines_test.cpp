// Rules of the strategy board and brain grid families on crafted boards and fixed seeds.
#include "games/families/brain_grid/logic/brain_grid_engine.h"
#include "games/families/strategy_board/logic/strategy_board_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace tavlorin::families;

namespace strategy_brain_engines {

using Board = StrategyBoardEngine::Board;

// Builds a connectN configuration: `size` is the side of the square board and `target` the number
// of stones in a line that wins, e.g. (6, 4) for four in a row on six by six.
StrategyBoardConfig connectConfig(int size, int target)
{
    StrategyBoardConfig config;
    config.size = size;
    config.connectTarget = target;
    config.mode = StrategyBoardMode::connectN;
    return config;
}

// Sets connectTarget to 0 alongside the territoryCapture mode, so the caller only chooses the
// board side.
StrategyBoardConfig captureConfig(int size)
{
    StrategyBoardConfig config;
    config.size = size;
    config.connectTarget = 0;
    config.mode = StrategyBoardMode::territoryCapture;
    return config;
}

// Rows of '.', 'X' (the player) and 'O' (the computer).
Board boardOf(std::initializer_list<const char*> rows)
{
    // Each string is one row and each character one cell. Any character other than 'X' or 'O'
    // becomes 0. Row widths follow the string lengths, so the caller must keep the strings equal
    // in length for a square board.
    Board board;
    for (const char* row : rows) {
        board.emplace_back();
        for (const char* c = row; *c; ++c)
            board.back().push_back(*c == 'X' ? StrategyBoardEngine::player : *c == 'O' ? StrategyBoardEngine::computer : 0);
    }
    return board;
}

int count(const Board& board, int side)
{
    // Counts the cells equal to `side` over all rows; the tests use it to see whether the computer
    // placed a stone.
    int n = 0;
    for (const auto& row : board)
        n += int(std::count(row.begin(), row.end(), side));
    return n;
}

} // namespace strategy_brain_engines

using namespace strategy_brain_engines;

TEST(StrategyBoard, RefusedPlacesChangeNothing)
{
    StrategyBoardEngine engine(connectConfig(5, 4), 1);
    // The first move at (0,0) must be accepted, because the refused places are checked against the
    // board it leaves.
    ASSERT_TRUE(engine.play(0, 0));
    const Board before = engine.board();
    // One occupied cell and three off-board places: a negative row, a row equal to the side of 5,
    // and a column equal to it.
    for (const auto& [row, col] : { std::pair { 0, 0 }, { -1, 2 }, { 5, 0 }, { 2, 5 } })
        EXPECT_FALSE(engine.play(row, col)) << row << "," << col;
    EXPECT_EQ(engine.board(), before);
    EXPECT_EQ(engine.moveCount(), 1);
    // One accepted move at 25 points; the refused ones add nothing.
    EXPECT_EQ(engine.score(), 25);
}

TEST(StrategyBoard, ADownLeftDiagonalWinsAtOnceWithoutAReply)
{
    StrategyBoardEngine engine(connectConfig(6, 4), 1);
    // The player's stones at (0,4), (1,3) and (2,2) lie on one diagonal, and the tap at (3,1)
    // makes the fourth.
    engine.setBoard(boardOf({ "....X.", "...X..", "..X...", "......", "O.....", "OO...." }));
    ASSERT_TRUE(engine.play(3, 1));
    EXPECT_EQ(engine.winner(), StrategyBoardEngine::player);
    // 25 for the one move plus 400 for the win.
    EXPECT_EQ(engine.score(), 25 + 400);
    EXPECT_EQ(count(engine.board(), StrategyBoardEngine::computer), 3) << "no answer to the winning stone";
    // After a win every place is refused, even an empty one.
    EXPECT_FALSE(engine.play(5, 5));
}

TEST(StrategyBoard, TheComputerWinsBeforeItBlocksAndBlocksTheFirstThreatInRowOrder)
{
    struct Case {
        const char* name;
        Board board;
        std::pair<int, int> tap;
        std::pair<int, int> reply;
        int winner;
    };
    // In each case the player taps `tap` and the computer answers at `reply`; `winner` is 0 while
    // the game goes on.
    const Case cases[] = {
        // Both could complete a row; the computer completes its own and keeps the turn.
        { "win before block", boardOf({ "XXX...", "......", "......", "......", "......", "OOO..." }), { 2, 5 }, { 5, 3 },
            StrategyBoardEngine::computer },
        // The player threatens a row (at 0,3) and a column (at 3,5); the first in row order is blocked.
        { "first of two threats", boardOf({ "XXX...", "......", ".....X", ".....X", ".....X", "O....." }), { 3, 0 },
            { 0, 3 }, 0 },
        { "the block only", boardOf({ "......", "......", ".X....", ".X....", ".X....", "O....O" }), { 0, 5 }, { 1, 1 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrategyBoardEngine engine(connectConfig(6, 4), 3);
        engine.setBoard(c.board);
        ASSERT_TRUE(engine.play(c.tap.first, c.tap.second));
        // In the last case the player's column on col 1, rows 2 to 4, can be finished at (1,1) or
        // (5,1); the reply takes (1,1), the earlier in row order.
        EXPECT_EQ(engine.lastAiMove(), c.reply);
        EXPECT_EQ(engine.winner(), c.winner);
        // After a reply that does not win, the turn is back with the player (1); after the
        // computer's winning reply it stays at 2.
        EXPECT_EQ(engine.currentPlayer(), c.winner == StrategyBoardEngine::computer ? 2 : 1);
        EXPECT_EQ(engine.moveCount(), 1) << "the computer's move is not counted";
        EXPECT_EQ(engine.score(), 25);
    }
}

TEST(StrategyBoard, TheFirstReplyOnAnEmptyBoardIsOneOfTheThreeNearestTheCentre)
{
    std::set<std::pair<int, int>> seen;
    // Collects the reply to (0,0) over 40 seeds. The set must equal the three cells exactly, so
    // each of them turns up and no other does.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        StrategyBoardEngine engine(connectConfig(6, 4), seed);
        ASSERT_TRUE(engine.play(0, 0));
        // lastAiMove must hold a value before it is dereferenced.
        ASSERT_TRUE(engine.lastAiMove());
        seen.insert(*engine.lastAiMove());
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>> { { 3, 3 }, { 2, 3 }, { 3, 2 } }));
    StrategyBoardEngine a(connectConfig(6, 4), 9), b(connectConfig(6, 4), 9);
    // Both engines get the same six taps down column 0. The results are ignored because a tap may
    // be refused, but equal seeds must give equal boards either way.
    for (int i = 0; i < 6; ++i) {
        a.play(i, 0);
        b.play(i, 0);
    }
    EXPECT_EQ(a.board(), b.board()) << "a seed repeats its game";
}

TEST(StrategyBoard, AFullBoardWithoutALineAndAnUnreachableTargetAreDraws)
{
    StrategyBoardEngine full(connectConfig(4, 4), 1);
    // Fifteen stones with no line of four; (3,3) is the only empty cell, so the tap fills the
    // board.
    full.setBoard(boardOf({ "XOXO", "XOXO", "OXOX", "OXO." }));
    ASSERT_TRUE(full.play(3, 3));
    EXPECT_EQ(full.winner(), StrategyBoardEngine::draw);
    // The draw adds no bonus, only the 25 for the one move.
    EXPECT_EQ(full.score(), 25);

    // A target of 5 cannot fit on a side of 4, so no line can win.
    StrategyBoardEngine unreachable(connectConfig(4, 5), 2);
    // Walks the cells in row order, cell 6 being (1,2), until the game ends; taps on cells the
    // computer took are refused and ignored.
    for (int cell = 0; cell < 16 && unreachable.winner() == 0; ++cell)
        unreachable.play(cell / 4, cell % 4);
    EXPECT_EQ(unreachable.winner(), StrategyBoardEngine::draw);
}

TEST(StrategyBoard, TerritoryTurnsNeighboursAndTheComputerTurnsTheMost)
{
    StrategyBoardEngine engine(captureConfig(4), 1);
    // A fresh capture board starts with two stones for each side in opposite corners: the player's
    // top-left and bottom-right.
    EXPECT_EQ(engine.board(), boardOf({ "X..O", "....", "....", "O..X" }));
    // Next to the computer's top-right corner (diagonal included): it turns; the computer then takes the cell
    // that turns most of the player's stones, the first in row order on a tie.
    ASSERT_TRUE(engine.play(1, 2));
    EXPECT_EQ(engine.board()[0][3], StrategyBoardEngine::player) << "the diagonal neighbour turned";
    // Several cells touch two of the player's stones; (0,1) is the first and turns both.
    EXPECT_EQ(engine.lastAiMove(), (std::pair { 0, 1 }));
    // The computer's stone at (0,1) turned the player's (0,0) and (1,2), leaving the player (0,3)
    // and (3,3).
    EXPECT_EQ(engine.board(), boardOf({ "OO.X", "..O.", "....", "O..X" }));
    EXPECT_EQ(engine.score(), 25);
    EXPECT_EQ(engine.winner(), 0);
}

TEST(StrategyBoard, AFullTerritoryBoardIsCounted)
{
    struct Case {
        Board board;
        int winner, score;
    };
    // After the tap, the first board holds 8 stones for each side and is a draw at 25. The second
    // holds 14 of the player's to 2 and is won at 25 + 400.
    const Case cases[] = {
        { boardOf({ "XXOO", "OOOO", "OOOO", "OO.O" }), StrategyBoardEngine::draw, 25 },
        { boardOf({ "XXXX", "XXXX", "OXOO", "OO.O" }), StrategyBoardEngine::player, 425 },
    };
    for (const Case& c : cases) {
        StrategyBoardEngine engine(captureConfig(4), 1);
        engine.setBoard(c.board);
        // The last cell: its neighbours (2,1), (2,2), (2,3), (3,1), (3,3) turn to the player.
        ASSERT_TRUE(engine.play(3, 2));
        EXPECT_EQ(engine.winner(), c.winner);
        EXPECT_EQ(engine.score(), c.score);
    }
}

// ---- brain grid ----------------------------------------------------------------------------------------

namespace strategy_brain_engines {

BrainGridConfig brainConfig(BrainGridMode mode, int size, int rounds = 8)
{
    // Rounds default to 8; only one odd-one-out test here passes another count.
    BrainGridConfig config;
    config.mode = mode;
    config.size = size;
    config.rounds = rounds;
    return config;
}

// The index of `number` on a Schulte board.
int indexOf(const BrainGridEngine& engine, int number)
{
    const auto& cells = engine.cells();
    // std::find gives cells.size() when `number` is absent, which is an index off the grid.
    return int(std::find(cells.begin(), cells.end(), number) - cells.begin());
}

} // namespace strategy_brain_engines

TEST(BrainGrid, SchulteNumbersInOrderScoreAndTheLastWins)
{
    BrainGridEngine engine(brainConfig(BrainGridMode::schulteOrder, 4), 2026);
    std::vector<int> sorted = engine.cells();
    std::sort(sorted.begin(), sorted.end());
    // The sorted cells must be exactly 1 to 16, each number once.
    std::vector<int> expected(16);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(engine.cells(), BrainGridEngine(brainConfig(BrainGridMode::schulteOrder, 4), 2026).cells()) << "a seed repeats";
    EXPECT_EQ(std::vector<int>(engine.cells().begin(), engine.cells().begin() + 4), (std::vector<int> { 16, 3, 6, 8 }))
        << "golden: the first row for seed 2026";
    for (int number = 1; number <= 15; ++number)
        ASSERT_TRUE(engine.tap(indexOf(engine, number)));
    // 30 for each of the fifteen numbers tapped in order.
    EXPECT_EQ(engine.score(), 450);
    EXPECT_FALSE(engine.won());
    ASSERT_TRUE(engine.tap(indexOf(engine, 16)));
    // The last number adds its 30 and a 300 bonus: 450 + 30 + 300 = 780.
    EXPECT_EQ(engine.score(), 780);
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.lives(), 3);
    // A tap after the win is refused and costs no life.
    EXPECT_FALSE(engine.tap(0)) << "after the end";
    EXPECT_EQ(engine.lives(), 3);
}

TEST(BrainGrid, WrongTapsCostLivesAndTheThirdLoses)
{
    BrainGridEngine engine(brainConfig(BrainGridMode::schulteOrder, 3), 5);
    ASSERT_TRUE(engine.tap(indexOf(engine, 1)));
    // Lives go from 3 to 2 here, to 1 after the 5, and to 0 after the off-grid 99, which loses
    // with only the first 30 scored.
    EXPECT_FALSE(engine.tap(indexOf(engine, 1))) << "a tapped number is a wrong one";
    EXPECT_EQ(engine.lives(), 2);
    EXPECT_FALSE(engine.tap(indexOf(engine, 5)));
    EXPECT_FALSE(engine.tap(99)) << "off the grid is wrong too";
    EXPECT_TRUE(engine.lost());
    EXPECT_EQ(engine.score(), 30);
    // After the loss, taps are refused and the next number stays at 2.
    EXPECT_FALSE(engine.tap(indexOf(engine, 2)));
    EXPECT_EQ(engine.nextNumber(), 2);

    BrainGridEngine odd(brainConfig(BrainGridMode::oddOneOut, 4), 5);
    // The cell one past the odd index, wrapping at 16, is never the odd cell.
    const int wrong = (odd.oddIndex() + 1) % 16;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(odd.tap(wrong));
    EXPECT_TRUE(odd.lost());
    EXPECT_EQ(odd.score(), 0);
}

TEST(BrainGrid, EightFindsWinWithTheBonusAndTheOddCellFades)
{
    BrainGridEngine engine(brainConfig(BrainGridMode::oddOneOut, 5), 77);
    // Odd-one-out boards hold 0 in every cell; the odd cell is reported by oddIndex and
    // oddOpacity.
    EXPECT_EQ(engine.cells(), std::vector<int>(25, 0));
    EXPECT_DOUBLE_EQ(engine.oddOpacity(), 0.68);
    for (int find = 1; find <= 7; ++find)
        ASSERT_TRUE(engine.tap(engine.oddIndex()));
    EXPECT_EQ(engine.round(), 7);
    // From 0.68 on the first round to 0.855 on the eighth is 0.175 over seven finds, or 0.025 a
    // round.
    EXPECT_NEAR(engine.oddOpacity(), 0.855, 1e-9) << "the eighth round";
    EXPECT_EQ(engine.score(), 700);
    ASSERT_TRUE(engine.tap(engine.oddIndex()));
    EXPECT_TRUE(engine.won());
    // Eight finds at 100 make 800; the win adds 250, giving 1050.
    EXPECT_EQ(engine.score(), 1050);

    BrainGridEngine many(brainConfig(BrainGridMode::oddOneOut, 3, 15), 1);
    for (int find = 0; find < 14; ++find)
        many.tap(many.oddIndex());
    // At 0.025 a round, fourteen finds would reach 1.03; the reading is held at 0.88.
    EXPECT_DOUBLE_EQ(many.oddOpacity(), 0.88) << "held at the top";
}

TEST(BrainGrid, TheNextOddCellMayBeTheOneJustFoundAndResetDrawsOn)
{
    bool repeated = false;
    // Searches seeds until one draws the same odd cell twice in a row. Finding one within 199
    // seeds shows that the next draw does not exclude the cell just found.
    for (std::uint64_t seed = 1; seed < 200 && !repeated; ++seed) {
        BrainGridEngine engine(brainConfig(BrainGridMode::oddOneOut, 3), seed);
        const int first = engine.oddIndex();
        engine.tap(first);
        repeated = engine.oddIndex() == first;
    }
    EXPECT_TRUE(repeated);

    BrainGridEngine engine(brainConfig(BrainGridMode::schulteOrder, 5), 11);
    const auto first = engine.cells();
    engine.tap(indexOf(engine, 1));
    // The reset clears progress but keeps the generator, so the new board comes from the following
    // draws and not from seed 11 again.
    engine.reset();
    EXPECT_EQ(engine.nextNumber(), 1);
    EXPECT_EQ(engine.score(), 0);
    EXPECT_NE(engine.cells(), first) << "the generator runs on";
}
