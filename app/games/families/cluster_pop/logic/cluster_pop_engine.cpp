// Cluster pop rules.
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"

#include <algorithm>
#include <unordered_set>

namespace tavlorin::families {

ClusterPopConfig clusterPopForSession(const ClusterPopConfig& config, int level, bool hardOrExpert)
{
    ClusterPopConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    scaled.colorCount = std::clamp(config.colorCount + (hardOrExpert ? 1 : 0), 3, 8);
    scaled.colors = familyPaletteList();
    scaled.icons = familySymbolIconList();
    return scaled;
}

ClusterPopEngine::ClusterPopEngine(ClusterPopConfig config, std::uint64_t seed)
    : config_(std::move(config))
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
