// The rules of the tower of Hanoi: move the whole stack of disks from the first peg to the third, one top
// disk at a time and never onto a smaller one, with unlimited undo.
#pragma once

#include "games/common/logic/difficulty.h"

#include <array>
#include <vector>

namespace tavlorin {

struct HanoiMove {
    int from;
    int to;
    bool operator==(const HanoiMove&) const = default;
};

class TowerOfHanoiEngine {
public:
    static constexpr int pegCount = 3;
    static int diskCountFor(games::Difficulty difficulty);

    // The full stack on the first peg; no random element.
    explicit TowerOfHanoiEngine(games::Difficulty difficulty);

    // False for the same peg, a peg outside 0..2, an empty source, or a larger disk onto a smaller one.
    bool canMove(int from, int to) const;
    // Refused once the stack is complete on the third peg.
    bool moveDisk(int from, int to);
    // Takes back the newest move, even after the stack was completed.
    bool undo();
    bool canUndo() const { return !history_.empty(); }

    bool isWon() const;
    int diskCount() const { return diskCount_; }
    int moves() const { return moves_; }
    int optimalMoves() const { return (1 << diskCount_) - 1; }
    // 100 per disk on the third peg while playing; once complete, 300 per disk less 15 per move beyond the
    // optimum, never below 200.
    int score() const;
    // Each peg from its bottom disk to its top disk; a disk is its size, 1 the smallest.
    const std::array<std::vector<int>, pegCount>& pegs() const { return pegs_; }
    const std::vector<HanoiMove>& history() const { return history_; }

private:
    int diskCount_;
    std::array<std::vector<int>, pegCount> pegs_;
    int moves_ = 0;
    std::vector<HanoiMove> history_;
};

} // namespace tavlorin
