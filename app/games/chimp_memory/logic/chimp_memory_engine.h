// The rules of the chimp memory test: the numbers 1 to N in random cells of a 5 × 5 grid, tapped in
// ascending order; the first tap hides the rest, and one wrong number loses.
#pragma once

#include "core/random/seeded_random.h"

#include <array>
#include <cstdint>

namespace tavlorin {

class ChimpMemoryEngine {
public:
    static constexpr int side = 5;
    static constexpr int cellCount = side * side;
    static constexpr int tapScore = 80;
    static constexpr int clearBonus = 300;
    // 5 numbers, one more every four levels, at most 11.
    static int numberCountForLevel(int level);

    ChimpMemoryEngine(int level, std::uint64_t seed);

    // A new board with the same count, the generator carrying on.
    void reset();
    // True when the cell held the number expected next.
    bool tapCell(int index);

    // Row-major; 0 is an empty or already tapped cell.
    const std::array<int, cellCount>& grid() const { return grid_; }
    int nextNumber() const { return nextNumber_; }
    int numberCount() const { return numberCount_; }
    bool hidden() const { return hidden_; }
    int score() const { return score_; }
    bool completed() const { return completed_; }
    bool failed() const { return failed_; }

private:
    SeededRandom random_;
    int numberCount_;
    std::array<int, cellCount> grid_ {};
    int nextNumber_ = 1;
    bool hidden_ = false;
    int score_ = 0;
    bool completed_ = false;
    bool failed_ = false;
};

} // namespace tavlorin
