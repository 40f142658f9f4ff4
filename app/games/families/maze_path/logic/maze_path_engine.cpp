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
    moves_ = 0;
    score_ = 0;
    won_ = false;
    playerR_ = playerC_ = 1;
    goalR_ = goalC_ = n - 2;
    // A walker can always reach the goal of a perfect maze, a slider not: one that stops only at walls can
    // miss the goal's corridor for good. Such a maze is carved again from where the generator stands, so a
    // seed still gives one maze, and every maze a slider could already win stays as it was.
    for (int attempt = 0; attempt < maxCarvings; ++attempt) {
        walls_.assign(std::size_t(n), std::vector<bool>(std::size_t(n), true));
        carve(1, 1);
        walls_[goalR_][goalC_] = false;
        if (!config_.iceSlide || goalReachable())
            break;
    }
}

bool MazePathEngine::goalReachable() const
{
    const int n = side();
    std::vector<bool> seen(std::size_t(n * n), false);
    std::vector<std::pair<int, int>> open { { playerR_, playerC_ } };
    seen[std::size_t(playerR_ * n + playerC_)] = true;
    while (!open.empty()) {
        const auto [row, col] = open.back();
        open.pop_back();
        if (row == goalR_ && col == goalC_)
            return true;
        for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
            const auto [r, c] = landingOf(row, col, dr, dc);
            if ((r != row || c != col) && !seen[std::size_t(r * n + c)]) {
                seen[std::size_t(r * n + c)] = true;
                open.push_back({ r, c });
            }
        }
    }
    return false;
}

std::pair<int, int> MazePathEngine::landingOf(int row, int col, int dRow, int dCol) const
{
    int r = row + dRow, c = col + dCol;
    if (isWall(r, c))
        return { row, col };
    if (config_.iceSlide)
        while (!isWall(r + dRow, c + dCol) && !(r == goalR_ && c == goalC_)) {
            r += dRow;
            c += dCol;
        }
    return { r, c };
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
    const auto [r, c] = landingOf(playerR_, playerC_, dRow, dCol);
    if (r == playerR_ && c == playerC_)
        return false;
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
