// Cluster pop rules.
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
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
    // finds is a play that exists, so a target at or below its score can be reached. A restart runs it on the
    // UI thread, so the positions' groups are found in buffers kept for the whole search rather than in fresh
    // lists.
    class BestPlaySearch {
    public:
        BestPlaySearch(int rows, int cols, int minCluster)
            : rows_(rows)
            , cols_(cols)
            , minCluster_(minCluster)
        {
            // Each cell's neighbours above, below, left and right, -1 past the edge.
            for (int row = 0; row < rows; ++row)
                for (int col = 0; col < cols; ++col)
                    neighbours_.push_back({ row > 0 ? (row - 1) * cols + col : -1, row + 1 < rows ? (row + 1) * cols + col : -1,
                        col > 0 ? row * cols + col - 1 : -1, col + 1 < cols ? row * cols + col + 1 : -1 });
        }

        // The best position found, and whether it empties the board (after which nothing is left to play).
        std::pair<Position, bool> run(Position start)
        {
            static constexpr std::size_t beamWidth = 16;
            const std::size_t n = start.cells.size();
            Position best = start;
            std::vector<Position> beam { std::move(start) };
            Groups groups;
            // A move's positions are kept side by side in one buffer, and only those the beam keeps become
            // positions of their own.
            struct Child {
                std::size_t parent;
                Cell tap;
                int score;
                int worth;
            };
            std::vector<Child> children;
            std::vector<signed char> pool;
            std::unordered_set<std::string_view> seen;
            const auto cellsOf = [&](std::size_t child) { return pool.data() + child * n; };
            const auto positionOf = [&](std::size_t child) {
                const Child& c = children[child];
                Position position { std::vector<signed char>(cellsOf(child), cellsOf(child) + n), c.score, beam[c.parent].taps, c.worth };
                position.taps.push_back(c.tap);
                return position;
            };
            while (!beam.empty()) {
                children.clear();
                pool.clear();
                seen.clear();
                // A position has at most one group per smallest group's worth of cells: reserved for all of them, the
                // buffer never moves, and the views the duplicate check keeps of its positions stay good.
                pool.reserve(beam.size() * (n / std::size_t(std::max(1, minCluster_)) + 1) * n);
                for (std::size_t parent = 0; parent < beam.size(); ++parent) {
                    const Position& position = beam[parent];
                    groupsOf(position.cells, groups);
                    for (std::size_t g = 0; g + 1 < groups.offsets.size(); ++g) {
                        const int* first = groups.members.data() + groups.offsets[g];
                        const int size = groups.offsets[g + 1] - groups.offsets[g];
                        const std::size_t at = pool.size();
                        pool.insert(pool.end(), position.cells.begin(), position.cells.end());
                        signed char* cells = pool.data() + at;
                        for (int i = 0; i < size; ++i)
                            cells[first[i]] = -1;
                        collapse(cells);
                        children.push_back({ parent, { first[0] / cols_, first[0] % cols_ }, position.score + 10 * size * size, 0 });
                        if (std::all_of(cells, cells + n, [](signed char c) { return c < 0; })) {
                            Position cleared = positionOf(children.size() - 1);
                            cleared.score += 500;
                            return { std::move(cleared), true };
                        }
                        if (!seen.emplace(reinterpret_cast<const char*>(cells), n).second) {
                            children.pop_back();
                            pool.resize(at);
                            continue;
                        }
                        Child& child = children.back();
                        child.worth = child.score + standingWorth(cells, n);
                        if (child.score > best.score)
                            best = positionOf(children.size() - 1);
                    }
                }
                std::vector<std::size_t> order(children.size());
                for (std::size_t i = 0; i < order.size(); ++i)
                    order[i] = i;
                std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return children[a].worth > children[b].worth; });
                order.resize(std::min(order.size(), beamWidth));
                std::vector<Position> next;
                for (const std::size_t child : order)
                    next.push_back(positionOf(child));
                beam = std::move(next);
            }
            return { std::move(best), false };
        }

    private:
        // The groups large enough to pop, in the order of their first cell, each as its cells' indexes from
        // members[offsets[g]] up to members[offsets[g + 1]], the first being a tile to tap.
        struct Groups {
            std::vector<int> members;
            std::vector<int> offsets;
        };

        void groupsOf(const std::vector<signed char>& cells, Groups& groups)
        {
            groups.members.clear();
            groups.offsets.assign(1, 0);
            seen_.assign(cells.size(), false);
            for (int start = 0; start < int(cells.size()); ++start) {
                if (cells[std::size_t(start)] < 0 || seen_[std::size_t(start)])
                    continue;
                const std::size_t begin = groups.members.size();
                flood(cells.data(), start, groups.members);
                if (int(groups.members.size() - begin) >= minCluster_)
                    groups.offsets.push_back(int(groups.members.size()));
                else
                    groups.members.resize(begin);
            }
        }

        // What every group now standing would score.
        int standingWorth(const signed char* cells, std::size_t n)
        {
            int worth = 0;
            seen_.assign(n, false);
            for (int start = 0; start < int(n); ++start) {
                if (cells[start] < 0 || seen_[std::size_t(start)])
                    continue;
                scratch_.clear();
                flood(cells, start, scratch_);
                if (const int size = int(scratch_.size()); size >= minCluster_)
                    worth += 10 * size * size;
            }
            return worth;
        }

        // Appends the group of `start` to `out`, `start` first, marking its cells seen.
        void flood(const signed char* cells, int start, std::vector<int>& out)
        {
            const std::size_t begin = out.size();
            out.push_back(start);
            seen_[std::size_t(start)] = true;
            const signed char tile = cells[start];
            for (std::size_t i = begin; i < out.size(); ++i)
                for (const int index : neighbours_[std::size_t(out[i])])
                    if (index >= 0 && !seen_[std::size_t(index)] && cells[index] == tile) {
                        seen_[std::size_t(index)] = true;
                        out.push_back(index);
                    }
        }

        // Tiles fall down their columns and the columns left empty close up to the left.
        void collapse(signed char* cells)
        {
            packed_.assign(std::size_t(rows_ * cols_), -1);
            int to = 0;
            for (int col = 0; col < cols_; ++col) {
                int row = rows_ - 1;
                for (int from = rows_ - 1; from >= 0; --from)
                    if (const signed char tile = cells[from * cols_ + col]; tile >= 0)
                        packed_[std::size_t(row-- * cols_ + to)] = tile;
                if (row < rows_ - 1)
                    ++to;
            }
            std::copy(packed_.begin(), packed_.end(), cells);
        }

        int rows_;
        int cols_;
        int minCluster_;
        std::vector<std::array<int, 4>> neighbours_;
        std::vector<char> seen_;
        std::vector<int> scratch_;
        std::vector<signed char> packed_;
    };

    using Grid = std::vector<std::vector<int>>;

    // A fresh board: one colour drawn per cell, row by row from the top.
    Grid dealOf(SeededRandom& random, const ClusterPopConfig& config)
    {
        Grid grid(std::size_t(config.rows), std::vector<int>(std::size_t(config.cols), -1));
        for (auto& row : grid)
            for (int& cell : row)
                cell = random.nextInt(config.colorCount);
        return grid;
    }

    // The best play the search finds on a board, and whether it empties the board.
    std::pair<Position, bool> bestPlayOn(const Grid& grid, const ClusterPopConfig& config)
    {
        Position start;
        for (const auto& row : grid)
            for (const int cell : row)
                start.cells.push_back(static_cast<signed char>(cell));
        return BestPlaySearch(config.rows, config.cols, config.minCluster).run(std::move(start));
    }

    // What a board of this size and these colours lets a player score: the best plays found on the deals of
    // seeds 1 to 16, of which a quarter fall short of the one answered. Each kind of board is searched once.
    int usualReach(const ClusterPopConfig& config)
    {
        static std::mutex guard;
        static std::map<std::tuple<int, int, int, int>, int> known;
        const std::scoped_lock lock(guard);
        const auto [at, added] = known.try_emplace({ config.rows, config.cols, config.colorCount, config.minCluster }, 0);
        if (added) {
            std::vector<int> bests;
            for (std::uint64_t seed = 1; seed <= 16; ++seed) {
                SeededRandom random(seed);
                bests.push_back(bestPlayOn(dealOf(random, config), config).first.score);
            }
            std::sort(bests.begin(), bests.end());
            at->second = bests[bests.size() / 4];
        }
        return at->second;
    }

    // Seven tenths of what the board usually allows at level 1, half a percent more each level.
    double reachShareOf(int level) { return 0.70 + 0.005 * (std::clamp(level, 1, 30) - 1); }

} // namespace

ClusterPopConfig clusterPopForSession(const ClusterPopConfig& config, int level, bool hardOrExpert)
{
    ClusterPopConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    scaled.colorCount = std::clamp(config.colorCount + (hardOrExpert ? 1 : 0), 3, 8);
    scaled.colors = familyPaletteList();
    scaled.icons = familySymbolIconList();
    scaled.reachShare = reachShareOf(level);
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
    grid_ = dealOf(random_, config_);
    config_.targetScore = askedTarget_;
    bestTaps_.clear();
    bestScore_ = 0;
    bestClears_ = false;
    if (config_.reachShare <= 0)
        return;
    // The level's target grows faster than most deals allow. The level asks at most its share of what such a
    // board usually allows, the same on every deal, so that it never asks less than the level before; a deal
    // whose best play found falls short of that by the same share, and does not empty the board, is dealt
    // again. The bound only keeps a board that hardly ever allows it from dealing for ever, capping its target
    // at the deal.
    const auto reachable = [&](int best) { return int(std::floor(config_.reachShare * best)); };
    const int levelTarget = std::min(askedTarget_, reachable(usualReach(config_)));
    constexpr int maxDeals = 100;
    for (int deals = 1;; ++deals) {
        auto [best, clears] = bestPlayOn(grid_, config_);
        bestTaps_ = std::move(best.taps);
        bestScore_ = best.score;
        bestClears_ = clears;
        if (clears || reachable(bestScore_) >= levelTarget || deals == maxDeals)
            break;
        grid_ = dealOf(random_, config_);
    }
    config_.targetScore = bestClears_ ? levelTarget : std::min(levelTarget, reachable(bestScore_));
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
