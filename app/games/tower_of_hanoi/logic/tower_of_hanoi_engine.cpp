// The rules of the tower of Hanoi.
#include "games/tower_of_hanoi/logic/tower_of_hanoi_engine.h"

#include <algorithm>

namespace tavlorin {

int TowerOfHanoiEngine::diskCountFor(games::Difficulty difficulty)
{
    // One disk count for each difficulty, from three to six disks.
    static constexpr std::array<int, 4> diskCounts { 3, 4, 5, 6 };
    return games::forDifficulty(diskCounts, difficulty);
}

TowerOfHanoiEngine::TowerOfHanoiEngine(games::Difficulty difficulty)
    : diskCount_(diskCountFor(difficulty))
{
    // The largest disk is pushed first, so the back of each vector is its top disk.
    for (int disk = diskCount_; disk >= 1; --disk)
        pegs_[0].push_back(disk);
}

bool TowerOfHanoiEngine::canMove(int from, int to) const
{
    const auto onBoard = [](int peg) { return peg >= 0 && peg < pegCount; };
    if (from == to || !onBoard(from) || !onBoard(to))
        return false;
    const auto& source = pegs_[static_cast<std::size_t>(from)];
    const auto& target = pegs_[static_cast<std::size_t>(to)];
    // Disk sizes compare as numbers, so the moving top disk must be smaller than the target's top
    // disk.
    return !source.empty() && (target.empty() || source.back() < target.back());
}

bool TowerOfHanoiEngine::moveDisk(int from, int to)
{
    if (isWon() || !canMove(from, to))
        return false;
    auto& source = pegs_[static_cast<std::size_t>(from)];
    pegs_[static_cast<std::size_t>(to)].push_back(source.back());
    source.pop_back();
    history_.push_back({ from, to });
    ++moves_;
    return true;
}

bool TowerOfHanoiEngine::undo()
{
    if (history_.empty())
        return false;
    const HanoiMove last = history_.back();
    history_.pop_back();
    // The undo reverses the move without checking canMove, since putting a legal move back is
    // always legal. There is no isWon check, so undo works after a win.
    auto& target = pegs_[static_cast<std::size_t>(last.to)];
    pegs_[static_cast<std::size_t>(last.from)].push_back(target.back());
    target.pop_back();
    moves_ = std::max(0, moves_ - 1);
    return true;
}

bool TowerOfHanoiEngine::isWon() const
{
    return static_cast<int>(pegs_[2].size()) == diskCount_;
}

int TowerOfHanoiEngine::score() const
{
    // While playing, 3 disks done earns 300.
    if (!isWon())
        return 100 * static_cast<int>(pegs_[2].size());
    // For example, 4 disks in 20 moves against an optimum of 15 gives 1200 − 75 = 1125. With 3
    // disks, the floor of 200 applies from 54 moves on.
    return std::max(200, 300 * diskCount_ - 15 * std::max(0, moves_ - optimalMoves()));
}

} // namespace tavlorin
