// The hand-built puzzles whose boards are generated can be solved on every difficulty, over the daily seeds
// and a plain run of seeds (outside the daily challenge they deal anew every game), and the fixed figures and
// maps of the others on every difficulty: each by a solver or by replaying the solution the board was cut from.
#include "games/arrow_puzzle/logic/arrow_puzzle_engine.h"
#include "games/number_connect/logic/number_connect_engine.h"
#include "games/one_line_puzzle/logic/one_line_puzzle_engine.h"
#include "games/parking_jam/logic/parking_jam_engine.h"
#include "games/screw_puzzle/logic/screw_puzzle_engine.h"
#include "games/sliding_puzzle/logic/sliding_puzzle_engine.h"
#include "games/sokoban/logic/sokoban_engine.h"
#include "games/sudoku/logic/sudoku_engine.h"
#include "game_solvers.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

using namespace tavlorin;
using namespace tavlorin::winnability;
using games::Difficulty;

namespace {

std::string traceOf(Difficulty difficulty, const Deal& deal)
{
    return std::string(games::difficultyName(difficulty)) + " " + deal.name;
}

// ---- boards that only open up as they clear --------------------------------------------------------------

// An arrow that flies or a car that drives out only frees the way for others, so taking whatever can go,
// in any order, clears every board that can be cleared.
TEST(Winnability, EveryArrowAndParkingBoardClearsByTakingWhatCanGo)
{
    for (const Difficulty difficulty : games::everyDifficulty) {
        for (const Deal& deal : generatedDeals("arrow_puzzle", 200)) {
            SCOPED_TRACE("arrow puzzle " + traceOf(difficulty, deal));
            ArrowPuzzleEngine engine(difficulty, { .seed = deal.seed });
            while (const auto free = engine.findHint())
                ASSERT_TRUE(engine.tap(free->row, free->col).cleared);
            EXPECT_TRUE(engine.isWon()) << engine.remainingCount() << " arrows stuck";
        }
        for (const Deal& deal : generatedDeals("parking_jam", 200)) {
            SCOPED_TRACE("parking jam " + traceOf(difficulty, deal));
            ParkingJamEngine engine(difficulty, deal.seed);
            while (const auto car = engine.findHintCarId())
                ASSERT_TRUE(engine.tapCar(*car).removed);
            EXPECT_TRUE(engine.isWon()) << engine.cars().size() << " cars stuck";
        }
    }
}

// ---- boards cut from a solution --------------------------------------------------------------------------

TEST(Winnability, EverySudokuAndNumberConnectBoardTakesItsOwnSolution)
{
    for (const Difficulty difficulty : games::everyDifficulty) {
        // A deal digs holes while the solution stays unique, the dearest deal here: fewer plain seeds.
        for (const Deal& deal : generatedDeals("sudoku", 40)) {
            SCOPED_TRACE("sudoku " + traceOf(difficulty, deal));
            SudokuEngine engine(difficulty, { .seed = deal.seed });
            int hints = 0;
            while (hints++ < SudokuEngine::cellCount && engine.applyHint())
                continue;
            // A given digit that disagreed with the solution would keep the board from ever matching it.
            EXPECT_TRUE(engine.isWon());
        }
        for (const Deal& deal : generatedDeals("number_connect", 200)) {
            SCOPED_TRACE("number connect " + traceOf(difficulty, deal));
            NumberConnectEngine engine(difficulty, deal.seed);
            const auto pieces = engine.solution();
            for (int pair = 1; pair <= int(pieces.size()); ++pair) {
                const auto& piece = pieces[std::size_t(pair - 1)];
                ASSERT_EQ(engine.startPathAt(piece.front().row, piece.front().col), pair);
                for (std::size_t i = 1; i < piece.size(); ++i)
                    ASSERT_TRUE(engine.extendPath(pair, piece[i].row, piece[i].col));
            }
            EXPECT_TRUE(engine.isWon());
        }
    }
}

// The blank's walk keeps the tiles' order solvable: the parity of the tiles' inversions, with the blank's
// row counted on an even board, is that of the solved board.
TEST(Winnability, EverySlidingPuzzleDealHasTheSolvedBoardsParity)
{
    for (const Difficulty difficulty : games::everyDifficulty)
        for (const Deal& deal : generatedDeals("sliding_puzzle", 200)) {
            SCOPED_TRACE(traceOf(difficulty, deal));
            const SlidingPuzzleEngine engine(difficulty, { .seed = deal.seed });
            const int n = engine.size();
            std::vector<int> tiles;
            int blankRowFromBottom = 0;
            for (int row = 0; row < n; ++row)
                for (int col = 0; col < n; ++col)
                    if (const int tile = engine.tileAt(row, col))
                        tiles.push_back(tile);
                    else
                        blankRowFromBottom = n - row;
            ASSERT_EQ(int(tiles.size()), n * n - 1);
            int inversions = 0;
            for (std::size_t i = 0; i < tiles.size(); ++i)
                for (std::size_t j = i + 1; j < tiles.size(); ++j)
                    inversions += tiles[i] > tiles[j];
            // Solved, the blank stands in the bottom row with no inversions.
            const int parity = n % 2 == 1 ? inversions % 2 : (inversions + blankRowFromBottom - 1) % 2;
            EXPECT_EQ(parity, 0);
        }
}

// ---- searches --------------------------------------------------------------------------------------------

TEST(Winnability, EveryScrewDealFallsToASearch)
{
    for (const Difficulty difficulty : games::everyDifficulty)
        // The dearest search here: the daily seeds and only a few plain ones.
        for (const Deal& deal : generatedDeals("screw_puzzle", 20)) {
            SCOPED_TRACE(traceOf(difficulty, deal));
            EXPECT_TRUE(solvers::screwMoves(ScrewPuzzleEngine(difficulty, deal.seed)).has_value());
        }
}

// ---- fixed figures and maps ------------------------------------------------------------------------------

TEST(Winnability, EveryOneLineFigureAndSokobanMapIsSolved)
{
    for (const Difficulty difficulty : games::everyDifficulty) {
        SCOPED_TRACE(std::string(games::difficultyName(difficulty)));
        EXPECT_TRUE(solvers::oneLineStroke(OneLinePuzzleEngine(difficulty)).has_value()) << "no stroke draws every line";
        EXPECT_TRUE(solvers::sokobanSteps(SokobanEngine(difficulty)).has_value());
    }
}

} // namespace
