// The rules of the chimp memory test.
#include "games/chimp_memory/logic/chimp_memory_engine.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tavlorin {

// Levels 0 to 3 give 5 numbers, level 4 gives 6, and level 24 and above give 11. A negative level
// such as −4 gives 5 + (−1) = 4, which the clamp raises to 5.
int ChimpMemoryEngine::numberCountForLevel(int level) { return std::clamp(5 + level / 4, 5, 11); }

ChimpMemoryEngine::ChimpMemoryEngine(int level, std::uint64_t seed)
    : random_(seed)
    , numberCount_(numberCountForLevel(level))
{
    reset();
}

void ChimpMemoryEngine::reset()
{
    grid_.fill(0);
    // All 25 cell indices are shuffled and the first numberCount_ of them receive 1..N, so no two
    // numbers share a cell.
    std::vector<int> cells(cellCount);
    std::iota(cells.begin(), cells.end(), 0);
    random_.shuffle(cells);
    for (int i = 0; i < numberCount_; ++i)
        grid_[std::size_t(cells[std::size_t(i)])] = i + 1;
    nextNumber_ = 1;
    hidden_ = completed_ = failed_ = false;
    score_ = 0;
}

bool ChimpMemoryEngine::tapCell(int index)
{
    // Taps after the end or outside the grid are refused without changing anything, and so are
    // taps on empty cells.
    if (completed_ || failed_ || index < 0 || index >= cellCount)
        return false;
    int& cell = grid_[std::size_t(index)];
    if (cell == 0)
        return false;
    if (cell != nextNumber_) {
        failed_ = true;
        return false;
    }
    // Tapping 1 turns the remaining numbers face down.
    if (cell == 1)
        hidden_ = true;
    cell = 0;
    ++nextNumber_;
    // Clearing a board of 5 numbers scores 5 × 80 + 300 = 700.
    score_ += tapScore;
    if (nextNumber_ > numberCount_) {
        score_ += clearBonus;
        completed_ = true;
    }
    return true;
}

} // namespace tavlorin
