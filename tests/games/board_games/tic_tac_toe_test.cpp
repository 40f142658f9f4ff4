// Tic-tac-toe: the grid's result, placing marks, and a computer that never loses on hard and expert.
#include "games/tic_tac_toe/logic/tic_tac_toe_engine.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

namespace {

TicTacToeEngine::Cells grid(const char* text)
{
    TicTacToeEngine::Cells cells {};
    for (std::size_t i = 0; i < 9; ++i)
        cells[i] = text[i] == 'X' ? 1 : text[i] == 'O' ? 2 : 0;
    return cells;
}

// Every line of play by X against the computer; counts the games and their results.
void playAll(const TicTacToeEngine& engine, std::array<int, 4>& results)
{
    for (int cell = 0; cell < 9; ++cell) {
        TicTacToeEngine next = engine;
        if (!next.play(cell))
            continue;
        if (next.winner() == 0) {
            ASSERT_TRUE(next.play(next.pickAiMove()));
        }
        if (next.winner() != 0)
            ++results[std::size_t(next.winner())];
        else
            playAll(next, results);
    }
}

} // namespace

TEST(TicTacToe, TheGridsResultTakesTheFirstLineThenFullness)
{
    const std::pair<const char*, int> cases[] = {
        { ".........", 0 },
        { "XXX......", 1 },
        { "O..O..O..", 2 },
        { "X...X...X", 1 },
        { "..O.O.O..", 2 },
        { "XOXXOOOXX", 3 }, // full, no line
        { "XOXOXOOXX", 1 }, // the ninth mark completes a diagonal: a win, not a draw
        { "XX.OO....", 0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TicTacToeEngine::evaluateWinner(grid(text)), expected) << text;
}

TEST(TicTacToe, MarksAlternateAndRefusedPlacementsChangeNothing)
{
    TicTacToeEngine engine(Difficulty::normal);
    EXPECT_TRUE(engine.play(4));
    EXPECT_EQ(engine.turn(), TicTacToeEngine::markO);
    for (int refused : { 4, -1, 9 })
        EXPECT_FALSE(engine.play(refused)) << refused;
    EXPECT_EQ(engine.turn(), TicTacToeEngine::markO);
    for (int cell : { 0, 1, 3, 2 }) // O X O X ... X completes nothing; O to move
        ASSERT_TRUE(engine.play(cell));
    ASSERT_TRUE(engine.play(6)); // O: 0, 3, 6
    EXPECT_EQ(engine.winner(), TicTacToeEngine::markO);
    EXPECT_EQ(engine.turn(), TicTacToeEngine::markO) << "the turn stays with the last mover";
    EXPECT_FALSE(engine.play(8)) << "over";
}

TEST(TicTacToe, TheSearchValuesGridsForO)
{
    auto cells = grid("XX.OO....");
    EXPECT_EQ(TicTacToeEngine::minimax(cells, true), 10);
    EXPECT_EQ(TicTacToeEngine::minimax(cells, false), -10);
    cells = grid(".........");
    EXPECT_EQ(TicTacToeEngine::minimax(cells, false), 0) << "perfect play draws";
    EXPECT_EQ(cells, grid(".........")) << "the search undoes its marks";
}

TEST(TicTacToe, TheHardComputerAnswersTheCentreInTheFirstCornerAndTakesTheLowestWinningCell)
{
    TicTacToeEngine engine(Difficulty::hard);
    ASSERT_TRUE(engine.play(4));
    EXPECT_EQ(engine.pickAiMove(), 0);

    // X threatens 0-1-2 while O can finish 3-4-5 at once: the lowest +10 cell is 2 (blocking keeps the win
    // for later), which still wins.
    TicTacToeEngine winning(Difficulty::expert);
    for (int cell : { 0, 3, 1, 4, 8 })
        ASSERT_TRUE(winning.play(cell));
    const int reply = winning.pickAiMove();
    EXPECT_EQ(reply, 2);
}

TEST(TicTacToe, OnHardAndExpertEveryLineOfPlayEndsInADrawOrALoss)
{
    for (Difficulty difficulty : { Difficulty::hard, Difficulty::expert }) {
        std::array<int, 4> results {};
        playAll(TicTacToeEngine(difficulty), results);
        EXPECT_EQ(results[TicTacToeEngine::markX], 0);
        EXPECT_GT(results[TicTacToeEngine::markO], 0);
        EXPECT_GT(results[TicTacToeEngine::drawn], 0);
    }
}

TEST(TicTacToe, TheEasyComputerPicksSomeEmptyCellAndNoneOnAFullGrid)
{
    TicTacToeEngine engine(Difficulty::easy);
    for (int cell : { 0, 1, 2, 4, 3, 5, 7, 6 })
        ASSERT_TRUE(engine.play(cell));
    EXPECT_EQ(engine.pickAiMove(), 8);
    ASSERT_TRUE(engine.play(8));
    EXPECT_EQ(engine.winner(), TicTacToeEngine::drawn);
    EXPECT_EQ(engine.pickAiMove(), -1);
}
