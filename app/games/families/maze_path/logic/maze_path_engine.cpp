// Maze path rules.
#include "games/families/maze_path/logic/maze_path_engine.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace tavlorin::families {

MazePathEngine::MazePathEngine(MazePathConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void MazePathEngine::reset()
{
    const int n = config_.size % 2 == 0 ? config_.size + 1 : config_.size;
    walls_.assign(std::size_t(n), std::vector<bool>(std::size_t(n), true));
    moves_ = 0;
    score_ = 0;
    won_ = false;
    carve(1, 1);
    playerR_ = playerC_ = 1;
    goalR_ = goalC_ = n - 2;
    walls_[goalR_][goalC_] = false;
}

void MazePathEngine::carve(int row, int col)
{
    // Depth first, so the recursion is at most one level per room (64 rooms for the largest maze).
    walls_[row][col] = false;
    std::vector<std::pair<int, int>> jumps { { -2, 0 }, { 2, 0 }, { 0, -2 }, { 0, 2 } };
    random_.shuffle(jumps);
    const int n = side();
    for (const auto& [dr, dc] : jumps) {
        const int r = row + dr, c = col + dc;
        if (r <= 0 || c <= 0 || r >= n - 1 || c >= n - 1 || !walls_[r][c])
            continue;
        walls_[row + dr / 2][col + dc / 2] = false;
        carve(r, c);
    }
}

void MazePathEngine::setWalls(std::vector<std::vector<bool>> walls)
{
    walls_ = std::move(walls);
    playerR_ = playerC_ = 1;
    goalR_ = goalC_ = side() - 2;
}

bool MazePathEngine::isWall(int row, int col) const
{
    const int n = side();
    return row < 0 || col < 0 || row >= n || col >= n || walls_[row][col];
}

bool MazePathEngine::fogged(int row, int col) const
{
    return config_.fogRadius > 0 && std::abs(row - playerR_) + std::abs(col - playerC_) > config_.fogRadius;
}

bool MazePathEngine::move(int dRow, int dCol)
{
    if (won_)
        return false;
    int r = playerR_ + dRow, c = playerC_ + dCol;
    if (isWall(r, c))
        return false;
    if (config_.iceSlide)
        while (!isWall(r + dRow, c + dCol) && !(r == goalR_ && c == goalC_)) {
            r += dRow;
            c += dCol;
        }
    playerR_ = r;
    playerC_ = c;
    ++moves_;
    score_ += 10;
    if (r == goalR_ && c == goalC_) {
        score_ += 400;
        won_ = true;
    }
    return true;
}

} // namespace tavlorin::families
