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

// Whether moves of bolts into empty holes let every plate fall: a depth-first search over copies, each
// arrangement of bolts and fallen plates visited once, trying first the moves into holes no standing plate
// is pinned at.
bool screwsClearable(const ScrewPuzzleEngine& engine, std::set<std::vector<bool>>& seen)
{
    if (engine.isWon())
        return true;
    std::vector<bool> key;
    for (const ScrewHole& hole : engine.holes())
        key.push_back(hole.hasBolt);
    for (const ScrewPlate& plate : engine.plates())
        key.push_back(plate.fallen);
    if (!seen.insert(std::move(key)).second)
        return false;
    std::vector<bool> pinning(engine.holes().size(), false);
    for (const ScrewPlate& plate : engine.plates())
        for (const int hole : plate.holeIds)
            pinning[std::size_t(hole)] = pinning[std::size_t(hole)] || !plate.fallen;
    for (const bool intoPinning : { false, true })
        for (const ScrewHole& from : engine.holes())
            for (const ScrewHole& to : engine.holes()) {
                if (pinning[std::size_t(to.id)] != intoPinning || !engine.canMoveBolt(from.id, to.id))
                    continue;
                ScrewPuzzleEngine next = engine;
                next.moveBolt(from.id, to.id);
                if (screwsClearable(next, seen))
                    return true;
            }
    return false;
}

TEST(Winnability, EveryScrewDealFallsToASearch)
{
    for (const Difficulty difficulty : games::everyDifficulty)
        // The dearest search here: the daily seeds and only a few plain ones.
        for (const Deal& deal : generatedDeals("screw_puzzle", 20)) {
            SCOPED_TRACE(traceOf(difficulty, deal));
            std::set<std::vector<bool>> seen;
            EXPECT_TRUE(screwsClearable(ScrewPuzzleEngine(difficulty, deal.seed), seen));
        }
}

// ---- fixed figures and maps ------------------------------------------------------------------------------

// A stroke over every line: from each dot in turn, lines tried depth first, taking the step back when stuck.
bool strokeFrom(OneLinePuzzleEngine& engine)
{
    if (engine.isWon())
        return true;
    const int current = *engine.currentNode();
    const auto& path = engine.path();
    const int previous = path.size() >= 2 ? path[path.size() - 2] : -1;
    for (int i = 0; i < int(engine.edges().size()); ++i) {
        const GraphEdge& edge = engine.edges()[std::size_t(i)];
        if (engine.isEdgeUsed(i) || (edge.a != current && edge.b != current))
            continue;
        // A tap on the dot before the current one steps back rather than drawing.
        const int next = edge.a == current ? edge.b : edge.a;
        if (next == previous || !engine.tapNode(next))
            continue;
        if (strokeFrom(engine))
            return true;
        engine.undo();
    }
    return false;
}

// Whether pushes put a crate on every pad: a breadth-first search over the worker's and the crates' places,
// on the map as the engine reads it.
bool sokobanSolvable(const SokobanEngine& map)
{
    const int rows = map.rows(), cols = map.cols();
    // A place: the worker's cell, then one byte per cell, 1 for a crate.
    std::string start(std::size_t(1 + rows * cols), 0);
    start[0] = char(map.player().row * cols + map.player().col);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            start[std::size_t(1 + row * cols + col)] = map.hasBox(row, col);
    const auto solved = [&](const std::string& place) {
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                if (map.isGoal(row, col) && !place[std::size_t(1 + row * cols + col)])
                    return false;
        return true;
    };
    const auto open = [&](int row, int col) { return row >= 0 && row < rows && col >= 0 && col < cols && !map.isWall(row, col); };
    std::set<std::string> seen { start };
    std::deque<std::string> queue { start };
    for (; !queue.empty(); queue.pop_front()) {
        const std::string& place = queue.front();
        if (solved(place))
            return true;
        const int row = int(static_cast<unsigned char>(place[0])) / cols, col = int(static_cast<unsigned char>(place[0])) % cols;
        for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
            const int r = row + dr, c = col + dc;
            if (!open(r, c))
                continue;
            std::string next = place;
            if (next[std::size_t(1 + r * cols + c)]) {
                if (!open(r + dr, c + dc) || next[std::size_t(1 + (r + dr) * cols + c + dc)])
                    continue;
                next[std::size_t(1 + r * cols + c)] = 0;
                next[std::size_t(1 + (r + dr) * cols + c + dc)] = 1;
            }
            next[0] = char(r * cols + c);
            if (seen.insert(next).second)
                queue.push_back(std::move(next));
        }
    }
    return false;
}

TEST(Winnability, EveryOneLineFigureAndSokobanMapIsSolved)
{
    for (const Difficulty difficulty : games::everyDifficulty) {
        SCOPED_TRACE(std::string(games::difficultyName(difficulty)));
        OneLinePuzzleEngine figure(difficulty);
        bool traced = false;
        for (const GraphNode& dot : figure.nodes()) {
            OneLinePuzzleEngine stroke = figure;
            if (stroke.tapNode(dot.id) && strokeFrom(stroke)) {
                traced = true;
                break;
            }
        }
        EXPECT_TRUE(traced) << "no stroke draws every line";
        EXPECT_TRUE(sokobanSolvable(SokobanEngine(difficulty)));
    }
}

} // namespace
