// Xiangqi: each piece's moves and blocks, taps, scoring, the computer's greedy reply and the game's ends.
#include "games/xiangqi/logic/xiangqi_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tavlorin;

namespace {

using T = XqPieceType;

// A board from 10 rows of 9 characters: upper case red, lower case black, '.' empty;
// g general, a advisor, e elephant, h horse, r chariot, c cannon, s soldier.
XiangqiEngine::Board boardFrom(const std::vector<std::string>& rows)
{
    // Fills a board from rows read top to bottom, row 0 first, which is where the opening keeps
    // black. Each letter's position in letters is cast to XqPieceType, so the letter order must
    // follow the order of that type's values. There must be 10 rows of at least 9 characters each,
    // and nothing checks this.
    XiangqiEngine::Board board {};
    const std::string letters = "gaehrcs";
    for (std::size_t r = 0; r < 10; ++r)
        for (std::size_t c = 0; c < 9; ++c) {
            const char ch = rows[r][c];
            if (ch == '.')
                continue;
            // Upper-case letters are red and are lowered by the same offset before the lookup, so
            // 'H' and 'h' both give index 3.
            const bool red = ch >= 'A' && ch <= 'Z';
            board[r][c] = XqPiece { T(letters.find(char(red ? ch - 'A' + 'a' : ch))), red };
        }
    return board;
}

// Uses seed 7 and two players unless vsAi is set; setPosition then replaces the opening with the
// given rows and side to move.
XiangqiEngine engineWith(const std::vector<std::string>& rows, bool redTurn = true, bool vsAi = false)
{
    XiangqiEngine engine(7, vsAi);
    engine.setPosition(boardFrom(rows), redTurn);
    return engine;
}

// Sorts the targets in row-major order, row * 9 + col, and writes each as its row digit then its
// column digit, so row 2, column 3 reads "23".
std::string movesOf(const XiangqiEngine& engine, int row, int col)
{
    auto moves = engine.getLegalMoves(row, col);
    std::sort(moves.begin(), moves.end(), [](XqCell a, XqCell b) { return a.row * 9 + a.col < b.row * 9 + b.col; });
    std::string text;
    for (const XqCell& cell : moves)
        text += (text.empty() ? "" : " ") + std::to_string(cell.row) + std::to_string(cell.col);
    return text;
}

// Sums every legal move of one colour's pieces; getLegalMoves answers for the side not to move as
// well, as the black count in the opening shows.
int countMoves(const XiangqiEngine& engine, bool red)
{
    int total = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 9; ++c) {
            const auto& piece = engine.board()[std::size_t(r)][std::size_t(c)];
            if (piece && piece->isRed == red)
                total += int(engine.getLegalMoves(r, c).size());
        }
    return total;
}

} // namespace

TEST(Xiangqi, TheOpeningPositionAndItsMoves)
{
    // Seed 1 against the computer. The opening does not depend on the seed, as the reset test also
    // shows.
    const XiangqiEngine engine(1, true);
    const auto& board = engine.board();
    EXPECT_EQ(board[0][4], (XqPiece { T::general, false }));
    EXPECT_EQ(board[9][0], (XqPiece { T::chariot, true }));
    EXPECT_EQ(board[7][1], (XqPiece { T::cannon, true }));
    EXPECT_EQ(board[3][8], (XqPiece { T::soldier, false }));
    EXPECT_TRUE(engine.redTurn());
    EXPECT_EQ(countMoves(engine, true), 44);
    EXPECT_EQ(countMoves(engine, false), 44);
}

TEST(Xiangqi, EachPiecesMovesAndBlocks)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int row, col;
        const char* moves;
    };
    // Each case gives rows, the cell to ask about and its expected targets in the form movesOf
    // gives, with red to move. The blocked horse loses 23 and 25 because a soldier stands on its
    // leg at 34. The black soldier on row 5 has crossed the river, so it steps sideways as well as
    // down.
    const Case cases[] = {
        { "a free horse has eight jumps", { "....g....", ".........", ".........", ".........", "....H....", ".........", ".........", ".........", ".........", "....G...." },
            4, 4, "23 25 32 36 52 56 63 65" },
        { "a piece on the leg blocks both jumps that way", { "....g....", ".........", ".........", "....s....", "....H....", ".........", ".........", ".........", ".........", "....G...." },
            4, 4, "32 36 52 56 63 65" },
        { "an elephant stays on its half", { "....g....", ".........", ".........", ".........", ".........", "..E......", ".........", ".........", ".........", "....G...." },
            5, 2, "70 74" },
        { "an occupied eye blocks the elephant", { "....g....", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "...S.....", "..E.G...." },
            9, 2, "70" },
        { "a cannon slides to every empty cell before its screen", { "....g....", "....s....", ".........", ".........", "....S....", ".........", ".........", ".........", ".........", "..C.G...." },
            9, 2, "02 12 22 32 42 52 62 72 82 90 91 93" },
        { "a cannon captures over exactly one screen", { "....g....", ".........", ".........", ".........", "....s....", ".........", "....S....", ".........", ".........", "....C...G" },
            9, 4, "44 74 84 90 91 92 93 95 96 97" },
        { "a cannon cannot capture over two pieces", { "....g....", "....s....", ".........", ".........", "....S....", "....S....", ".........", ".........", ".........", "....C..G." },
            9, 4, "64 74 84 90 91 92 93 95 96" },
        { "a chariot stops at the first piece", { "r...g....", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "S........", "R...G...." },
            9, 0, "91 92 93" },
        { "a soldier at home only steps forward", { "....g....", ".........", ".........", ".........", ".........", ".........", "....S....", ".........", ".........", "...G....." },
            6, 4, "54" },
        { "across the river it also steps sideways, never back", { "....g....", ".........", ".........", "....S....", ".........", ".........", ".........", ".........", ".........", "...G....." },
            3, 4, "24 33 35" },
        { "black soldiers advance down the board", { "....g....", ".........", ".........", ".........", ".........", "....s....", ".........", ".........", ".........", "...G....." },
            5, 4, "53 55 64" },
        { "a general keeps to its palace", { ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "...Gg...." },
            9, 3, "83 94" },
        { "an advisor steps diagonally inside the palace", { "....g....", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "....A....", "...G....." },
            8, 4, "73 75 95" },
        { "the flying general sees the other along an open column", { "....g....", ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "....G...." },
            9, 4, "04 84 93 95" },
        { "no flight over a piece", { "....g....", ".........", ".........", "....s....", ".........", ".........", ".........", ".........", ".........", "....G...." },
            9, 4, "84 93 95" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(movesOf(engineWith(c.rows), c.row, c.col), c.moves) << c.what;
}

TEST(Xiangqi, TheFlyingGeneralWinsAtOnceWith3100)
{
    // Red's general on 94 and black's on 04 face each other along an open column, and red is to
    // move against the computer.
    XiangqiEngine engine = engineWith({ "....g....", ".........", ".........", ".........", ".........", ".........", ".........", ".........", ".........", "....G...." }, true, true);
    ASSERT_TRUE(engine.tapCell(9, 4));
    // Taking the general ends the game at once, so the computer makes no reply and the count stays
    // at 1.
    ASSERT_TRUE(engine.tapCell(0, 4));
    EXPECT_EQ(engine.winner(), 1);
    EXPECT_EQ(engine.score(), 3100);
    EXPECT_TRUE(engine.redTurn()) << "a winning capture keeps the turn";
    EXPECT_FALSE(engine.tapCell(0, 4)) << "over: every tap refused";
    EXPECT_EQ(engine.moveCount(), 1);
}

TEST(Xiangqi, TapsSelectMoveAndClear)
{
    // Seed 3, two players, opening position: 91 holds a red piece with two targets and 60 a red
    // soldier.
    XiangqiEngine engine(3, false);
    EXPECT_FALSE(engine.tapCell(5, 5)) << "an empty cell clears and reports nothing";
    EXPECT_FALSE(engine.tapCell(0, 0)) << "black is not to move";
    ASSERT_TRUE(engine.tapCell(9, 1));
    EXPECT_EQ(engine.selected(), (XqCell { 9, 1 }));
    EXPECT_EQ(engine.legalTargets().size(), 2u);
    ASSERT_TRUE(engine.tapCell(6, 0)) << "another red piece takes the selection";
    EXPECT_EQ(engine.selected(), (XqCell { 6, 0 }));
    // A cell that is not a target of the selected soldier clears the selection and reports false.
    EXPECT_FALSE(engine.tapCell(4, 4));
    EXPECT_FALSE(engine.selected());
    EXPECT_TRUE(engine.legalTargets().empty());
    ASSERT_TRUE(engine.tapCell(7, 1));
    // The cannon on 71 jumps the screen on its column to take black's piece on 01, worth 100 here;
    // with two players the game then waits for black.
    ASSERT_TRUE(engine.tapCell(0, 1)) << "the cannon takes the horse over its screen";
    EXPECT_EQ(engine.score(), 100);
    EXPECT_FALSE(engine.redTurn()) << "two players: black moves next";
    EXPECT_EQ(engine.moveCount(), 1);
}

TEST(Xiangqi, TheComputerAnswersGreedilyAndASeedPinsItsChoice)
{
    // Black's chariot can take a soldier (120) or move to empty cells (at most 24): it takes the soldier.
    XiangqiEngine greedy = engineWith({ "r...g....", ".........", ".........", ".........", "S........", ".........", "R........", ".........", "....A....", "....G...." }, true, true);
    // Red's chariot steps from 60 to 50 and the computer then takes the soldier on 40, so one
    // tapped move counts 2.
    ASSERT_TRUE(greedy.tapCell(6, 0));
    ASSERT_TRUE(greedy.tapCell(5, 0));
    EXPECT_EQ(greedy.moveCount(), 2);
    EXPECT_EQ(greedy.board()[4][0], (XqPiece { T::chariot, false }));

    // Without captures the random addends choose among the forward moves: a seed always picks the same one.
    const auto reply = [](std::uint64_t seed) {
        XiangqiEngine engine(seed, true);
        engine.setPosition(boardFrom({ "r...g....", ".........", ".........", ".........", ".........", ".........", "........S", ".........", ".........", "...G....." }), true);
        engine.tapCell(6, 8);
        engine.tapCell(5, 8);
        std::string moved;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 9; ++c)
                if (const auto& piece = engine.board()[std::size_t(r)][std::size_t(c)]; piece && !piece->isRed)
                    moved += std::to_string(r) + std::to_string(c) + " ";
        return moved;
    };
    EXPECT_EQ(reply(42), "04 10 ") << "the chariot steps down one";
    EXPECT_EQ(reply(7), "04 70 ") << "the chariot runs down to row 7";
}

TEST(Xiangqi, WhenBlackCannotMoveTheRedPlayerWinsAndWhenRedCannotTheGameIsLost)
{
    // Each general is walled in by its own advisors, which cannot move either.
    XiangqiEngine blackStuck = engineWith({ "...ga....", "...a.a...", "....a....", ".........", ".........", ".........", "S........", ".........", ".........", "....G...." }, true, true);
    // Red's step leaves black, whose turn it is, without a legal move, so red wins before the
    // computer moves and the count stays at 1. The score is 600 here.
    ASSERT_TRUE(blackStuck.tapCell(6, 0));
    ASSERT_TRUE(blackStuck.tapCell(5, 0));
    EXPECT_EQ(blackStuck.winner(), 1);
    EXPECT_EQ(blackStuck.score(), 600);
    EXPECT_EQ(blackStuck.moveCount(), 1);

    // Two players with black to move: black's step leaves red without a legal move, so black wins
    // as winner 2 and red's score stays 0.
    XiangqiEngine redStuck = engineWith({ "....g....", ".........", ".........", "s........", ".........", ".........", ".........", "....A....", "...A.A...", "...GA...." }, false, false);
    ASSERT_TRUE(redStuck.tapCell(3, 0));
    ASSERT_TRUE(redStuck.tapCell(4, 0));
    EXPECT_EQ(redStuck.winner(), 2);
    EXPECT_EQ(redStuck.score(), 0);
}

TEST(Xiangqi, ResetRestoresTheOpeningAndKeepsTheSettings)
{
    // Seed 5 against the computer. After one tapped move and the reply, reset must bring back an
    // opening equal to one built with seed 9, clear the count and score, and keep the opponent
    // setting.
    XiangqiEngine engine(5, true);
    ASSERT_TRUE(engine.tapCell(6, 4));
    ASSERT_TRUE(engine.tapCell(5, 4));
    EXPECT_EQ(engine.moveCount(), 2);
    engine.reset();
    EXPECT_EQ(engine.board(), XiangqiEngine(9, true).board());
    EXPECT_EQ(engine.moveCount(), 0);
    EXPECT_EQ(engine.score(), 0);
    EXPECT_TRUE(engine.vsAi());
}
