// Cluster pop rules.
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace tavlorin::families {
namespace {

    using Cell = ClusterPopEngine::Cell;

    // A position of the search: one byte per cell, row after row from the top, -1 for an empty cell.
    struct Position {
        std::vector<signed char> cells;
        int score = 0;
        std::vector<Cell> taps;
        int worth = 0; // the score plus what every group now standing would score
    };

    // The best play of a deal: popping groups is a game whose best score no quick search is sure to find,
    // so a beam keeps, move after move, the positions whose score and standing groups promise most. What it
    // finds is a play that exists, so a target at or below its score can be reached.
    class BestPlaySearch {
    public:
        BestPlaySearch(int rows, int cols, int minCluster)
            : rows_(rows)
            , cols_(cols)
            , minCluster_(minCluster)
        {
        }

        // The best position found, and whether it empties the board (after which nothing is left to play).
        std::pair<Position, bool> run(Position start)
        {
            static constexpr std::size_t beamWidth = 16;
            Position best = start;
            std::vector<Position> beam { std::move(start) };
            while (!beam.empty()) {
                std::vector<Position> next;
                std::set<std::vector<signed char>> seen;
                for (const Position& position : beam)
                    for (const std::vector<int>& group : groupsOf(position.cells)) {
                        Position child = position;
                        for (const int index : group)
                            child.cells[std::size_t(index)] = -1;
                        child.score += 10 * int(group.size()) * int(group.size());
                        child.taps.push_back({ group.front() / cols_, group.front() % cols_ });
                        collapse(child.cells);
                        if (std::all_of(child.cells.begin(), child.cells.end(), [](signed char c) { return c < 0; })) {
                            child.score += 500;
                            return { std::move(child), true };
                        }
                        if (!seen.insert(child.cells).second)
                            continue;
                        child.worth = child.score;
                        for (const std::vector<int>& standing : groupsOf(child.cells))
                            child.worth += 10 * int(standing.size()) * int(standing.size());
                        if (child.score > best.score)
                            best = child;
                        next.push_back(std::move(child));
                    }
                std::stable_sort(next.begin(), next.end(), [](const Position& a, const Position& b) { return a.worth > b.worth; });
                if (next.size() > beamWidth)
                    next.resize(beamWidth);
                beam = std::move(next);
            }
            return { std::move(best), false };
        }

    private:
        // The groups large enough to pop, each as its cells' indexes, the first one being a tile to tap.
        std::vector<std::vector<int>> groupsOf(const std::vector<signed char>& cells) const
        {
            std::vector<std::vector<int>> groups;
            std::vector<bool> seen(cells.size(), false);
            for (int start = 0; start < int(cells.size()); ++start) {
                if (cells[std::size_t(start)] < 0 || seen[std::size_t(start)])
                    continue;
                std::vector<int> group { start };
                seen[std::size_t(start)] = true;
                for (std::size_t i = 0; i < group.size(); ++i) {
                    const int row = group[i] / cols_, col = group[i] % cols_;
                    const Cell neighbours[] = { { row - 1, col }, { row + 1, col }, { row, col - 1 }, { row, col + 1 } };
                    for (const auto& [r, c] : neighbours) {
                        const int index = r * cols_ + c;
                        if (r >= 0 && r < rows_ && c >= 0 && c < cols_ && !seen[std::size_t(index)]
                            && cells[std::size_t(index)] == cells[std::size_t(start)]) {
                            seen[std::size_t(index)] = true;
                            group.push_back(index);
                        }
                    }
                }
                if (int(group.size()) >= minCluster_)
                    groups.push_back(std::move(group));
            }
            return groups;
        }

        // Tiles fall down their columns and the columns left empty close up to the left.
        void collapse(std::vector<signed char>& cells) const
        {
            std::vector<signed char> packed(cells.size(), -1);
            int to = 0;
            for (int col = 0; col < cols_; ++col) {
                int row = rows_ - 1;
                for (int from = rows_ - 1; from >= 0; --from)
                    if (const signed char tile = cells[std::size_t(from * cols_ + col)]; tile >= 0)
                        packed[std::size_t(row-- * cols_ + to)] = tile;
                if (row < rows_ - 1)
                    ++to;
            }
            cells = std::move(packed);
        }

        int rows_;
        int cols_;
        int minCluster_;
    };

} // namespace

ClusterPopConfig clusterPopForSession(const ClusterPopConfig& config, int level, bool hardOrExpert)
{
    ClusterPopConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    scaled.colorCount = std::clamp(config.colorCount + (hardOrExpert ? 1 : 0), 3, 8);
    scaled.colors = familyPaletteList();
    scaled.icons = familySymbolIconList();
    scaled.reachShare = 0.85;
    return scaled;
}

ClusterPopEngine::ClusterPopEngine(ClusterPopConfig config, std::uint64_t seed)
    : askedTarget_(config.targetScore)
    , config_(std::move(config))
    , random_(seed)
{
    reset();
}

void ClusterPopEngine::reset()
{
    score_ = 0;
    moves_ = 0;
    won_ = false;
    lost_ = false;
    grid_.assign(std::size_t(config_.rows), std::vector<int>(std::size_t(config_.cols), -1));
    for (auto& row : grid_)
        for (int& cell : row)
            cell = random_.nextInt(config_.colorCount);
    config_.targetScore = askedTarget_;
    bestTaps_.clear();
    bestScore_ = 0;
    bestClears_ = false;
    if (config_.reachShare > 0) {
        // The level's target grows faster than most deals allow; the deal's best play found caps it.
        Position start;
        for (const auto& row : grid_)
            for (const int cell : row)
                start.cells.push_back(static_cast<signed char>(cell));
        auto [best, clears] = BestPlaySearch(config_.rows, config_.cols, config_.minCluster).run(std::move(start));
        bestTaps_ = std::move(best.taps);
        bestScore_ = best.score;
        bestClears_ = clears;
        if (!clears)
            config_.targetScore = std::min(askedTarget_, int(std::floor(config_.reachShare * bestScore_)));
    }
}

std::vector<ClusterPopEngine::Cell> ClusterPopEngine::findCluster(int row, int col) const
{
    std::vector<Cell> cluster;
    const int rows = config_.rows;
    const int cols = config_.cols;
    if (row < 0 || row >= rows || col < 0 || col >= cols || grid_[row][col] < 0)
        return cluster;
    const int colour = grid_[row][col];
    std::vector<Cell> stack { { row, col } };
    std::unordered_set<int> visited { row * cols + col };
    while (!stack.empty()) {
        const Cell cell = stack.back();
        stack.pop_back();
        cluster.push_back(cell);
        const Cell neighbours[] = { { cell.first - 1, cell.second }, { cell.first + 1, cell.second },
            { cell.first, cell.second - 1 }, { cell.first, cell.second + 1 } };
        for (const auto& [r, c] : neighbours) {
            if (r < 0 || r >= rows || c < 0 || c >= cols || grid_[r][c] != colour)
                continue;
            if (visited.insert(r * cols + c).second)
                stack.push_back({ r, c });
        }
    }
    return cluster;
}

bool ClusterPopEngine::hasValidMove() const
{
    for (int row = 0; row < config_.rows; ++row)
        for (int col = 0; col < config_.cols; ++col)
            if (grid_[row][col] >= 0 && int(findCluster(row, col).size()) >= config_.minCluster)
                return true;
    return false;
}

bool ClusterPopEngine::tap(int row, int col)
{
    if (won_ || lost_)
        return false;
    const auto cluster = findCluster(row, col);
    if (cluster.empty() || int(cluster.size()) < config_.minCluster)
        return false;
    for (const auto& [r, c] : cluster)
        grid_[r][c] = -1;
    const int n = int(cluster.size());
    ++moves_;
    score_ += 10 * n * n;
    applyGravity();
    checkEnd();
    return true;
}

void ClusterPopEngine::applyGravity()
{
    const int rows = config_.rows;
    const int cols = config_.cols;
    std::vector<std::vector<int>> columns;
    for (int col = 0; col < cols; ++col) {
        std::vector<int> tiles;
        for (int row = 0; row < rows; ++row)
            if (grid_[row][col] >= 0)
                tiles.push_back(grid_[row][col]);
        if (!tiles.empty())
            columns.push_back(std::move(tiles));
    }
    for (auto& row : grid_)
        std::fill(row.begin(), row.end(), -1);
    for (int col = 0; col < int(columns.size()); ++col) {
        const auto& tiles = columns[col];
        const int top = rows - int(tiles.size());
        for (int i = 0; i < int(tiles.size()); ++i)
            grid_[top + i][col] = tiles[i];
    }
}

void ClusterPopEngine::checkEnd()
{
    if (score_ >= config_.targetScore) {
        won_ = true;
        return;
    }
    const bool empty = std::all_of(grid_.begin(), grid_.end(),
        [](const std::vector<int>& row) { return std::all_of(row.begin(), row.end(), [](int v) { return v < 0; }); });
    if (empty) {
        score_ += 500;
        won_ = true;
        return;
    }
    if (!hasValidMove())
        lost_ = true;
}

} // namespace tavlorin::families
