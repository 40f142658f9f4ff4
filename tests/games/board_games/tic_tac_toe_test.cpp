// Tic-tac-toe: the grid's result, placing marks, and a computer that never loses on hard and expert.
#include "games/tic_tac_toe/logic/tic_tac_toe_engine.h"
#include "pick_shares.h"

#include <gtest/gtest.h>

#include <array>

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

// Normal plays a random empty cell 45 % of the time and the search's cell otherwise. With six cells empty a
// random pick misses the search's cell five times in six; 20000 seeded picks tell 45 % from 40 % or 50 %.
TEST(TicTacToe, TheNormalComputerPlaysARandomCellFortyFivePercentOfTheTime)
{
    const auto position = [](Difficulty difficulty, std::optional<std::uint64_t> seed) {
        TicTacToeEngine engine(difficulty, seed);
        for (int cell : { 0, 4, 8 }) // O's answer to the corners is cell 1: the lowest cell that holds the draw
            EXPECT_TRUE(engine.play(cell));
        return engine;
    };
    ASSERT_EQ(position(Difficulty::hard, std::nullopt).pickAiMove(), 1);
    for (const std::uint64_t seed : { 1, 2 }) {
        auto engine = position(Difficulty::normal, seed);
        constexpr int trials = 20000;
        std::array<int, 9> replies {};
        for (int i = 0; i < trials; ++i)
            ++replies[std::size_t(engine.pickAiMove())];
        EXPECT_TRUE(test::isShare(trials - replies[1], trials, 0.45 * 5 / 6)) << "seed " << seed;
        for (int cell : { 2, 3, 5, 6, 7 })
            EXPECT_TRUE(test::isShare(replies[std::size_t(cell)], trials, 0.45 / 6)) << "cell " << cell;
        EXPECT_EQ(replies[0] + replies[4] + replies[8], 0) << "never a marked cell";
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
