// The board puzzles of the families can be solved on every level's deal and every daily seed checked: logic
// grids by filling in their own solution, cluster pops by the best play their deal's search found, sorting
// tubes by a search over pours, triple tiles by taking a symbol's tiles together, and the toggle boards by
// solving the lights, the queens or the knight's tour.
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"
#include "games/families/lights_toggle/logic/lights_toggle_engine.h"
#include "games/families/logic_grid/logic/logic_grid_engine.h"
#include "games/families/triple_tile/logic/triple_tile_engine.h"
#include "games/families/tube_sort/logic/tube_sort_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

using namespace tavlorin::families;
using namespace tavlorin::winnability;

namespace {

// ---- logic grid -----------------------------------------------------------------------------------------

TEST(Winnability, EveryLogicGridEntryAndLevelFillsIn)
{
    for (const FamilyEntry& entry : familyEntries("logic_grid")) {
        const LogicGridConfig config { .size = entry.intField("size"),
            .mode = entry.fields.at("mode") == "binaryClues" ? LogicGridMode::binaryClues : LogicGridMode::latinNumbers,
            .clueRatio = std::stod(entry.fields.at("clueRatio")) };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            LogicGridEngine engine(config, deal.seed);
            const auto solution = engine.solution();
            // The solution must agree with every given cell, and the player fills in the rest.
            for (int row = 0; row < config.size; ++row)
                for (int col = 0; col < config.size && !engine.won(); ++col) {
                    const int want = solution[std::size_t(row)][std::size_t(col)];
                    if (config.mode == LogicGridMode::binaryClues) {
                        if (engine.board()[std::size_t(row)][std::size_t(col)] != want) {
                            ASSERT_TRUE(engine.toggleBinary(row, col));
                        }
                    } else if (engine.isFixed(row, col)) {
                        ASSERT_EQ(engine.board()[std::size_t(row)][std::size_t(col)], want);
                    } else {
                        ASSERT_TRUE(engine.setCell(row, col, want));
                    }
                }
            EXPECT_TRUE(engine.won());
        }
    }
}

// ---- cluster pop ---------------------------------------------------------------------------------------

// The level's target is the scaled one or, where that is more than such a board usually allows, its share
// of that; it is the same on every deal and never below the level before's. The deal's best play found,
// tap by tap, wins. Hard and expert deal one colour more.
TEST(Winnability, EveryClusterPopEntryAndLevelFallsToTheBestPlayFound)
{
    for (const FamilyEntry& entry : familyEntries("cluster_pop")) {
        const ClusterPopConfig config { .rows = entry.intField("rows"), .cols = entry.intField("cols"),
            .colorCount = entry.intField("colorCount"), .minCluster = entry.intField("minCluster"),
            .targetScore = entry.intField("targetScore") };
        std::array<int, 2> previousTarget {};
        for (const Deal& deal : dealsOf(entry.id))
            for (const bool hard : { false, true }) {
                SCOPED_TRACE(entry.id + " " + deal.name + (hard ? " on hard" : ""));
                const ClusterPopConfig played = clusterPopForSession(config, deal.level, hard);
                ClusterPopEngine engine(played, deal.seed);
                const int target = engine.config().targetScore;
                EXPECT_LE(target, played.targetScore);
                if (!deal.name.starts_with("daily")) {
                    EXPECT_GE(target, previousTarget[hard]) << "the level before asked more";
                    previousTarget[hard] = target;
                }
                ASSERT_FALSE(engine.bestTaps().empty());
                for (const auto& [row, col] : engine.bestTaps()) {
                    if (!engine.won()) {
                        ASSERT_TRUE(engine.tap(row, col));
                    }
                }
                EXPECT_TRUE(engine.won()) << engine.score() << " of " << target;
            }
    }
}

// ---- tube sort ------------------------------------------------------------------------------------------

TEST(Winnability, EveryTubeSortEntryAndLevelSorts)
{
    for (const FamilyEntry& entry : familyEntries("tube_sort")) {
        const TubeSortConfig config { .colorCount = entry.intField("colorCount"), .capacity = entry.intField("capacity"),
            .emptyTubes = entry.intField("emptyTubes") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            TubeSortEngine engine(config, deal.seed);
            const auto pours = sortTubes(engine.tubes(), config.capacity);
            ASSERT_TRUE(pours) << "no run of pours sorts the tubes";
            for (const auto& [from, to] : *pours)
                ASSERT_TRUE(engine.tapTube(from) && engine.tapTube(to));
            EXPECT_TRUE(engine.won());
        }
    }
}

// ---- triple tile ----------------------------------------------------------------------------------------

TEST(Winnability, EveryTripleTileEntryAndLevelClearsSymbolBySymbol)
{
    for (const FamilyEntry& entry : familyEntries("triple_tile")) {
        const TripleTileConfig config { .symbolCount = entry.intField("symbolCount"),
            .matchGroupSize = entry.intField("matchGroupSize"), .setsPerSymbol = entry.intField("setsPerSymbol") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            TripleTileEngine engine(config, deal.seed);
            // Each symbol's tiles taken one after another make full groups, so the tray never holds more than
            // one group's worth.
            for (int symbol = 0; symbol < config.symbolCount; ++symbol)
                for (int i = 0; i < int(engine.board().size()); ++i)
                    if (engine.board()[std::size_t(i)] == symbol) {
                        ASSERT_TRUE(engine.tapBoard(i));
                    }
            EXPECT_TRUE(engine.won());
        }
    }
}

// ---- lights toggle --------------------------------------------------------------------------------------

// The presses that turn every light out: the first row's presses tried in every combination, each following
// row pressed under the lights still on above it.
std::vector<std::pair<int, int>> lightsOutPresses(const std::vector<std::vector<bool>>& lights)
{
    const int n = int(lights.size());
    for (unsigned first = 0; first < (1u << n); ++first) {
        auto grid = lights;
        std::vector<std::pair<int, int>> presses;
        const auto press = [&](int row, int col) {
            presses.push_back({ row, col });
            for (const auto& [dr, dc] : { std::pair { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
                if (row + dr >= 0 && row + dr < n && col + dc >= 0 && col + dc < n)
                    grid[std::size_t(row + dr)][std::size_t(col + dc)] = !grid[std::size_t(row + dr)][std::size_t(col + dc)];
        };
        for (int col = 0; col < n; ++col)
            if (first & (1u << col))
                press(0, col);
        for (int row = 1; row < n; ++row)
            for (int col = 0; col < n; ++col)
                if (grid[std::size_t(row - 1)][std::size_t(col)])
                    press(row, col);
        if (std::none_of(grid.back().begin(), grid.back().end(), [](bool on) { return on; }))
            return presses;
    }
    return {};
}

// The queens of one solution, row by row, found by backtracking.
std::vector<std::pair<int, int>> queenPlaces(int n)
{
    std::vector<int> colOf;
    const std::function<bool()> place = [&] {
        if (int(colOf.size()) == n)
            return true;
        for (int col = 0; col < n; ++col) {
            bool free = true;
            for (int row = 0; row < int(colOf.size()); ++row)
                free = free && colOf[std::size_t(row)] != col && std::abs(colOf[std::size_t(row)] - col) != int(colOf.size()) - row;
            if (!free)
                continue;
            colOf.push_back(col);
            if (place())
                return true;
            colOf.pop_back();
        }
        return false;
    };
    std::vector<std::pair<int, int>> queens;
    if (place())
        for (int row = 0; row < n; ++row)
            queens.push_back({ row, colOf[std::size_t(row)] });
    return queens;
}

// A knight's tour from the engine's start, jumps to the square with the fewest onward jumps first, with
// backtracking behind it.
std::vector<std::pair<int, int>> knightJumps(LightsToggleEngine engine)
{
    static constexpr int jumps[8][2] = { { 1, 2 }, { 2, 1 }, { 2, -1 }, { 1, -2 }, { -1, -2 }, { -2, -1 }, { -2, 1 }, { -1, 2 } };
    const int n = engine.config().size;
    std::vector<std::pair<int, int>> path;
    const auto free = [](const LightsToggleEngine& e, int row, int col) {
        const int n = e.config().size;
        return row >= 0 && row < n && col >= 0 && col < n && !e.grid()[std::size_t(row)][std::size_t(col)];
    };
    const std::function<bool(const LightsToggleEngine&)> tour = [&](const LightsToggleEngine& at) {
        if (at.won())
            return true;
        std::vector<std::pair<int, std::pair<int, int>>> next; // (onward jumps, square)
        for (const auto& [dr, dc] : jumps) {
            const int row = at.knight()->first + dr, col = at.knight()->second + dc;
            if (!free(at, row, col))
                continue;
            int onward = 0;
            for (const auto& [er, ec] : jumps)
                onward += free(at, row + er, col + ec) && !(row + er == at.knight()->first && col + ec == at.knight()->second);
            next.push_back({ onward, { row, col } });
        }
        std::sort(next.begin(), next.end());
        for (const auto& [onward, square] : next) {
            LightsToggleEngine after = at;
            if (!after.tap(square.first, square.second))
                continue;
            path.push_back(square);
            if (tour(after))
                return true;
            path.pop_back();
        }
        return false;
    };
    return n > 0 && tour(engine) ? path : std::vector<std::pair<int, int>> {};
}

TEST(Winnability, EveryLightsToggleEntryAndLevelIsSolved)
{
    for (const FamilyEntry& entry : familyEntries("lights_toggle")) {
        const std::string& mode = entry.fields.at("mode");
        const LightsToggleConfig config { .size = entry.intField("size"),
            .mode = mode == "nQueens" ? ToggleBoardMode::nQueens
                : mode == "knightsTour" ? ToggleBoardMode::knightsTour : ToggleBoardMode::lightsOut,
            .scrambleMoves = entry.intField("scrambleMoves") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            LightsToggleEngine engine(config, deal.seed);
            std::vector<std::pair<int, int>> taps;
            switch (config.mode) {
            case ToggleBoardMode::lightsOut:
                taps = lightsOutPresses(engine.grid());
                break;
            case ToggleBoardMode::nQueens:
                taps = queenPlaces(config.size);
                break;
            case ToggleBoardMode::knightsTour:
                taps = knightJumps(engine);
                break;
            }
            ASSERT_FALSE(taps.empty()) << "no solution found";
            for (const auto& [row, col] : taps)
                ASSERT_TRUE(engine.tap(row, col));
            EXPECT_TRUE(engine.won());
        }
    }
}

} // namespace
