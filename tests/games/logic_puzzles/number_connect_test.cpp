// The rules of number connect: boards cut from a snake, drawing, shortening and cutting paths, the score.
#include "logic_puzzle_players.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

using namespace tavlorin;
using games::Difficulty;
using games::GridCell;

namespace {

// The path must begin on an endpoint. The number read there is used for every extension after the
// first cell. A failed ASSERT returns only from this helper, and the calling test goes on.
void draw(NumberConnectEngine& engine, const NumberConnectEngine::Path& path)
{
    ASSERT_TRUE(engine.startPathAt(path.front().row, path.front().col));
    const int number = engine.endpointAt(path.front().row, path.front().col);
    for (std::size_t i = 1; i < path.size(); ++i)
        ASSERT_TRUE(engine.extendPath(number, path[i].row, path[i].col));
}

// Searches paths() linearly for the number. When the number has no path, it returns a
// function-static empty path, so the returned reference always refers to a live object.
const NumberConnectEngine::Path& pathOf(const NumberConnectEngine& engine, int number)
{
    for (const auto& [key, path] : engine.paths())
        if (key == number)
            return path;
    static const NumberConnectEngine::Path none;
    return none;
}

// The shortest way from `from` to any cell of `targets` through cells that are no endpoint.
NumberConnectEngine::Path route(const NumberConnectEngine& engine, GridCell from, const NumberConnectEngine::Path& targets)
{
    // This is a breadth-first search. cameFrom holds each reached cell's predecessor and doubles
    // as the visited set. The start maps to itself, and that ends the walk back.
    std::map<std::pair<int, int>, GridCell> cameFrom;
    std::deque<GridCell> queue { from };
    cameFrom[{ from.row, from.col }] = from;
    while (!queue.empty()) {
        const GridCell at = queue.front();
        queue.pop_front();
        // Breadth-first order means the first target taken from the queue is one of the nearest in
        // steps.
        if (std::find(targets.begin(), targets.end(), at) != targets.end()) {
            NumberConnectEngine::Path path { at };
            // The walk back goes from the target to `from`, and the reversal puts `from` first.
            // For example, a one-step route gives [target, from], which is returned as [from,
            // target].
            while (!(path.back() == from))
                path.push_back(cameFrom[{ path.back().row, path.back().col }]);
            return { path.rbegin(), path.rend() };
        }
        for (auto [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
            const GridCell next { at.row + dr, at.col + dc };
            // Only endpoints block the search. Cells of drawn paths are crossed freely, which is
            // what the crossing test needs.
            if (!engine.contains(next.row, next.col) || engine.endpointAt(next.row, next.col) != 0
                || cameFrom.count({ next.row, next.col }))
                continue;
            cameFrom[{ next.row, next.col }] = at;
            queue.push_back(next);
        }
    }
    // An empty path means no target is reachable.
    return {};
}

} // namespace

// This runs over 150 seeds per difficulty. It checks the size, the pair-count bounds, pieces of 3
// to 9 cells, and piece k holding endpoints numbered k+1 at both ends.
TEST(NumberConnect, BoardsAreCutFromOneSnakeThroughEveryCell)
{
    struct Case {
        Difficulty difficulty;
        int size, fewest, most;
    };
    const Case cases[] { { Difficulty::easy, 5, 4, 6 }, { Difficulty::normal, 6, 5, 9 },
        { Difficulty::hard, 7, 7, 12 }, { Difficulty::expert, 8, 9, 16 } };
    for (const Case& c : cases) {
        std::map<int, int> pairCounts;
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            NumberConnectEngine engine(c.difficulty, seed);
            ASSERT_EQ(engine.size(), c.size);
            ASSERT_GE(engine.pairCount(), c.fewest);
            ASSERT_LE(engine.pairCount(), c.most);
            ++pairCounts[engine.pairCount()];
            // Visits are counted per cell at index row*size+col. When the number of ones equals
            // the cell count, every cell lies in exactly one piece.
            std::vector<int> visits(c.size * c.size, 0);
            for (std::size_t k = 0; k < engine.solution().size(); ++k) {
                const auto& piece = engine.solution()[k];
                ASSERT_GE(piece.size(), 3u);
                ASSERT_LE(piece.size(), 9u);
                EXPECT_EQ(engine.endpointAt(piece.front().row, piece.front().col), int(k) + 1);
                EXPECT_EQ(engine.endpointAt(piece.back().row, piece.back().col), int(k) + 1);
                for (const GridCell cell : piece)
                    ++visits[cell.row * c.size + cell.col];
            }
            ASSERT_EQ(std::count(visits.begin(), visits.end(), 1), c.size * c.size) << "every cell once";

            // Joining each pair along its own piece fills the board and wins.
            for (const auto& piece : engine.solution()) {
                EXPECT_FALSE(engine.isWon());
                draw(engine, piece);
            }
            ASSERT_TRUE(engine.isWon());
            // A win scores 150 per pair plus 50 per unit of side length. For example, easy with 5
            // pairs scores 750 + 250 = 1000.
            ASSERT_EQ(engine.score(), 150 * engine.pairCount() + 50 * c.size);
        }
        // The check spans the seeds: at least two different pair counts must appear.
        EXPECT_GE(pairCounts.size(), 2u) << "the piece lengths vary";
    }
}

TEST(NumberConnect, AFixedSeedDealsTheSameBoard)
{
    std::string boards[2];
    for (std::string& board : boards) {
        NumberConnectEngine engine(Difficulty::easy, 31);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                board += char('0' + engine.endpointAt(r, c));
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_EQ(boards[0], "0000554004300032000210001");
}

TEST(NumberConnect, PathsGrowOnlyToOrthogonalNeighboursAndShortenWhenDrawnBack)
{
    NumberConnectEngine engine(Difficulty::hard, 4);
    const auto& piece = engine.solution()[0];
    ASSERT_GE(piece.size(), 4u);
    EXPECT_FALSE(engine.extendPath(1, piece[1].row, piece[1].col)) << "no path started yet";
    EXPECT_EQ(engine.startPathAt(piece[0].row, piece[0].col), 1);
    const GridCell start = piece[0];
    // Four moves are refused: a diagonal step, two cells down, two cells left, and the start
    // itself. Targets off the board are refused as well.
    for (const GridCell far : { GridCell { start.row + 1, start.col + 1 }, GridCell { start.row + 2, start.col },
             GridCell { start.row, start.col - 2 }, start })
        EXPECT_FALSE(engine.extendPath(1, far.row, far.col)) << "diagonal, skipping a cell, or standing still";
    ASSERT_TRUE(engine.extendPath(1, piece[1].row, piece[1].col));
    ASSERT_TRUE(engine.extendPath(1, piece[2].row, piece[2].col));
    // Extending onto the previous cell of the path removes the last cell instead of adding one.
    ASSERT_TRUE(engine.extendPath(1, piece[1].row, piece[1].col)) << "drawing back";
    EXPECT_EQ(pathOf(engine, 1), (NumberConnectEngine::Path { piece[0], piece[1] }));

    // Restarting from an endpoint drops the path; a start inside a path cuts it after that cell.
    draw(engine, piece);
    ASSERT_TRUE(engine.isPairConnected(1));
    // Starting at an inner cell keeps the path up to that cell and reports the pair's number.
    EXPECT_EQ(engine.startPathAt(piece[1].row, piece[1].col), 1);
    EXPECT_EQ(pathOf(engine, 1), (NumberConnectEngine::Path { piece[0], piece[1] }));
    EXPECT_FALSE(engine.isPairConnected(1));
    draw(engine, piece);
    // Starting from the other endpoint drops the whole path and begins a new one there.
    EXPECT_EQ(engine.startPathAt(piece.back().row, piece.back().col), 1);
    EXPECT_EQ(pathOf(engine, 1), (NumberConnectEngine::Path { piece.back() }));
    EXPECT_EQ(engine.connectedCount(), 0);
    // piece has at least 4 cells, so piece[1] lies inside the piece. Each cell belongs to one
    // piece and endpoints sit at piece ends, so piece[1] holds no endpoint.
    const GridCell empty = piece[1];
    NumberConnectEngine fresh(Difficulty::hard, 4);
    EXPECT_FALSE(fresh.startPathAt(empty.row, empty.col)) << "an empty cell starts nothing";
    EXPECT_FALSE(fresh.startPathAt(-1, 0));
}

TEST(NumberConnect, EndpointsAndFinishedPairsStopAPath)
{
    NumberConnectEngine engine(Difficulty::normal, 12);
    const auto& first = engine.solution()[0];
    const auto& second = engine.solution()[1];
    // The snake runs from the first piece's end straight into the second piece's start.
    ASSERT_TRUE(engine.startPathAt(second.front().row, second.front().col));
    // A path may not step onto an endpoint of another number.
    EXPECT_FALSE(engine.extendPath(2, first.back().row, first.back().col)) << "another number's endpoint";
    // Path 2 holds only second.front(), which is not in the first piece, so drawing pair 1 leaves
    // it as it is.
    draw(engine, first);
    ASSERT_TRUE(engine.isPairConnected(1));
    const GridCell end = first.back();
    int refused = 0;
    // On-board neighbours of the first piece's end that lie outside the piece are tried. The
    // refused counter makes sure at least one was actually checked.
    for (auto [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
        const GridCell next { end.row + dr, end.col + dc };
        if (engine.contains(next.row, next.col) && std::find(first.begin(), first.end(), next) == first.end()) {
            EXPECT_FALSE(engine.extendPath(1, next.row, next.col)) << "a finished pair only shortens";
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    // One connected pair on an unfinished board scores 150.
    EXPECT_EQ(engine.score(), 150);
}

TEST(NumberConnect, CrossingAnotherPathCutsItJustBeforeTheCrossing)
{
    int crossings = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        NumberConnectEngine engine(Difficulty::expert, seed);
        const auto& first = engine.solution()[0];
        draw(engine, first);
        ASSERT_EQ(engine.score(), 150);
        const NumberConnectEngine::Path inner(first.begin() + 1, first.end() - 1);
        // The last piece is numbered pairCount, by the k+1 rule checked above.
        const int other = engine.pairCount();
        const GridCell from = engine.solution().back().front();
        // The search ends at the first inner cell of piece 1 that it reaches. Every earlier cell
        // of the route is neither an endpoint nor in piece 1, so only the last step crosses.
        const auto way = route(engine, from, inner);
        // A route shorter than 2 cells means no inner cell was reachable, and that seed is
        // skipped.
        if (way.size() < 2)
            continue;
        ASSERT_TRUE(engine.startPathAt(from.row, from.col));
        for (std::size_t i = 1; i < way.size(); ++i)
            ASSERT_TRUE(engine.extendPath(other, way[i].row, way[i].col));
        const auto crossed = std::find(first.begin(), first.end(), way.back());
        // Path 1 keeps the cells before the crossed one. For example, a crossing at first[3]
        // leaves first[0], first[1] and first[2].
        EXPECT_EQ(pathOf(engine, 1), NumberConnectEngine::Path(first.begin(), crossed));
        EXPECT_FALSE(engine.isPairConnected(1));
        // No pair is connected now, since path `other` ends inside piece 1, not on its own
        // endpoint, so the score is 0.
        EXPECT_EQ(engine.score(), 0);
        EXPECT_EQ(pathOf(engine, other).back(), way.back());
        ++crossings;
    }
    EXPECT_GT(crossings, 5);
}
