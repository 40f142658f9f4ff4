// The rules of hex minesweeper.
#include "games/hex_minesweeper/logic/hex_minesweeper_engine.h"

#include <algorithm>

namespace tavlorin {

using games::GridCell;

// Integer division gives one more mine per three levels, clamped to 0 to 8 extra: level 7 gives 8
// + 2 = 10 mines, level 24 and up gives 16, and a negative level gives 8.
int HexMinesweeperEngine::minesForLevel(int level) { return 8 + std::clamp(level / 3, 0, 8); }

std::vector<GridCell> HexMinesweeperEngine::neighbors(int row, int col)
{
    // Cell (1, 3) on an odd row touches (0, 3), (0, 4), (1, 2), (1, 4), (2, 3) and (2, 4). An
    // even-row cell uses columns col − 1 and col above and below instead.
    static constexpr GridCell oddRow[] { { -1, 0 }, { -1, 1 }, { 0, -1 }, { 0, 1 }, { 1, 0 }, { 1, 1 } };
    static constexpr GridCell evenRow[] { { -1, -1 }, { -1, 0 }, { 0, -1 }, { 0, 1 }, { 1, -1 }, { 1, 0 } };
    std::vector<GridCell> around;
    for (const GridCell step : row % 2 == 1 ? oddRow : evenRow) {
        // Steps that leave the board are dropped, so edge cells have fewer than six neighbours:
        // (0, 0) keeps only (0, 1) and (1, 0).
        if (contains(row + step.row, col + step.col))
            around.push_back({ row + step.row, col + step.col });
    }
    return around;
}

HexMinesweeperEngine::HexMinesweeperEngine(int level, std::uint64_t seed)
    : random_(seed)
    , mineCount_(minesForLevel(level))
{
}

void HexMinesweeperEngine::reset()
{
    // Neither the generator nor the mine count is touched here, so the next first reveal draws a
    // fresh layout from the generator's current state.
    mines_ = {};
    revealed_ = {};
    flagged_ = {};
    adjacent_ = {};
    placed_ = won_ = lost_ = false;
    score_ = 0;
}

void HexMinesweeperEngine::placeMines(int row, int col)
{
    // All 48 cells except the first opened one go into the shuffle. The first mineCount_ of them
    // get mines, and since the count is at most 16 the indexing stays in range.
    std::vector<GridCell> cells;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            if (r != row || c != col)
                cells.push_back({ r, c });
        }
    }
    random_.shuffle(cells);
    for (int i = 0; i < mineCount_; ++i)
        mines_[at(cells[static_cast<std::size_t>(i)].row, cells[static_cast<std::size_t>(i)].col)] = true;
    // Counts are filled for every cell, mine cells included, once the mines are final.
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const auto around = neighbors(r, c);
            adjacent_[at(r, c)] = static_cast<int>(
                std::count_if(around.begin(), around.end(), [this](GridCell n) { return hasMine(n.row, n.col); }));
        }
    }
    placed_ = true;
}

bool HexMinesweeperEngine::reveal(int row, int col)
{
    // contains is tested before isRevealed and isFlagged because at() on an off-board cell would
    // index outside the arrays.
    if (won_ || lost_ || !contains(row, col) || isRevealed(row, col) || isFlagged(row, col))
        return false;
    // Placement waits for the first reveal so that the opened cell can be left out of the shuffle.
    if (!placed_)
        placeMines(row, col);
    if (hasMine(row, col)) {
        // Only the mine that went off is shown.
        revealed_[at(row, col)] = true;
        lost_ = true;
        return true;
    }
    // The flood uses an explicit stack. A cell can be pushed twice, and the revealed check at pop
    // keeps it from scoring twice. Numbered cells open but do not spread, and flagged cells stay
    // closed even inside the flood. Each opened cell adds 20.
    std::vector<GridCell> stack { { row, col } };
    while (!stack.empty()) {
        const GridCell cell = stack.back();
        stack.pop_back();
        if (isRevealed(cell.row, cell.col) || isFlagged(cell.row, cell.col))
            continue;
        revealed_[at(cell.row, cell.col)] = true;
        score_ += cellScore;
        if (adjacent(cell.row, cell.col) != 0)
            continue;
        for (const GridCell n : neighbors(cell.row, cell.col)) {
            if (!isRevealed(n.row, n.col) && !hasMine(n.row, n.col))
                stack.push_back(n);
        }
    }
    // A win needs every mine-free cell open, whatever the flags. With 8 mines that is 41 cells, or
    // 41 × 20 + 350 = 1170 points in all.
    for (std::size_t i = 0; i < mines_.size(); ++i) {
        if (!mines_[i] && !revealed_[i])
            return true;
    }
    score_ += winBonus;
    won_ = true;
    return true;
}

bool HexMinesweeperEngine::toggleFlag(int row, int col)
{
    if (won_ || lost_ || !contains(row, col) || isRevealed(row, col))
        return false;
    // Flags may be set before the mines exist, and a flag blocks reveal on that cell until it is
    // flipped back.
    flagged_[at(row, col)] = !flagged_[at(row, col)];
    return true;
}

} // namespace tavlorin
