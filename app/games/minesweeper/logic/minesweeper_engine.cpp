// The rules of minesweeper.
#include "games/minesweeper/logic/minesweeper_engine.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

namespace tavlorin {

using games::Difficulty;
using games::GridCell;

namespace {
    // The side of one square board and the number of mines laid on it.
    struct BoardSize {
        int side;
        int mines;
    };
    // One entry per difficulty, picked by games::forDifficulty; the boards run from 8 × 8 with 10
    // mines (about 16%) to 14 × 14 with 40 (about 20%).
    constexpr std::array<BoardSize, 4> boards { { { 8, 10 }, { 10, 16 }, { 12, 26 }, { 14, 40 } } };
} // namespace

int MinesweeperEngine::sizeFor(Difficulty difficulty) { return games::forDifficulty(boards, difficulty).side; }
int MinesweeperEngine::minesFor(Difficulty difficulty) { return games::forDifficulty(boards, difficulty).mines; }

// The member order in the header puts size_ before cells_, so cells_ is sized from an initialised
// size_. Every cell starts closed, unflagged and mine-free until the first reveal lays the mines.
MinesweeperEngine::MinesweeperEngine(Difficulty difficulty, std::optional<std::uint64_t> seed)
    : size_(sizeFor(difficulty))
    , mineCount_(minesFor(difficulty))
    , random_(seed)
    , cells_(static_cast<std::size_t>(size_ * size_))
{
}

// A corner cell gets 3 neighbours, an edge cell 5 and an inner cell 8.
std::vector<GridCell> MinesweeperEngine::neighbors(int row, int col) const
{
    std::vector<GridCell> around;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if ((dr != 0 || dc != 0) && contains(row + dr, col + dc))
                around.push_back({ row + dr, col + dc });
        }
    }
    return around;
}

// Every cell outside the 3 × 3 block around the first opening is a candidate, so that opening is a
// 0 and floods. On 8 × 8, a centre opening leaves 64 − 9 = 55 candidates and a corner opening
// leaves 64 − 4 = 60; the first mineCount_ after the shuffle get mines.
void MinesweeperEngine::placeMinesSafeAround(int row, int col)
{
    std::vector<int> candidates;
    for (int r = 0; r < size_; ++r) {
        for (int c = 0; c < size_; ++c) {
            if (std::abs(r - row) > 1 || std::abs(c - col) > 1)
                candidates.push_back(static_cast<int>(index(r, c)));
        }
    }
    random_.shuffle(candidates);
    // The count is capped by the candidates, so a board with too few of them gets fewer mines than
    // mineCount_.
    const auto mines = std::min<std::size_t>(candidates.size(), static_cast<std::size_t>(mineCount_));
    for (std::size_t i = 0; i < mines; ++i)
        cells_[static_cast<std::size_t>(candidates[i])].hasMine = true;
    for (int r = 0; r < size_; ++r) {
        for (int c = 0; c < size_; ++c) {
            MineCell& cell = cells_[index(r, c)];
            if (cell.hasMine)
                continue;
            // Only safe cells get a count; mines keep 0.
            const auto around = neighbors(r, c);
            cell.adjacentMines = static_cast<int>(std::count_if(
                around.begin(), around.end(), [this](GridCell n) { return cellAt(n.row, n.col).hasMine; }));
        }
    }
    minesPlaced_ = true;
}

// A flagged cell is refused here, before anything else. The mines are laid before the cell is
// read, so the first opening can never be a mine.
bool MinesweeperEngine::reveal(int row, int col)
{
    if (won_ || lost_ || !contains(row, col) || cellAt(row, col).flagged)
        return false;
    if (!minesPlaced_)
        placeMinesSafeAround(row, col);
    const MineCell& cell = cellAt(row, col);
    // Chording opens each closed, unflagged neighbour through reveal itself; those neighbours are
    // closed, so they never chord in turn.
    if (cell.revealed) {
        // Chording: a number whose flags are all placed opens the rest of its neighbours, right or wrong.
        if (cell.adjacentMines == 0)
            return false;
        const auto around = neighbors(row, col);
        const auto flags = std::count_if(
            around.begin(), around.end(), [this](GridCell n) { return cellAt(n.row, n.col).flagged; });
        // The flags around must equal the number exactly; too few or too many does nothing.
        if (flags != cell.adjacentMines)
            return false;
        bool opened = false;
        for (const GridCell n : around) {
            const MineCell& next = cellAt(n.row, n.col);
            if (!next.revealed && !next.flagged)
                opened = reveal(n.row, n.col) || opened;
        }
        return opened;
    }
    // Shown mines are not added to revealedCount_, so the score counts only safe cells.
    if (cell.hasMine) {
        lost_ = true;
        for (MineCell& each : cells_) {
            if (each.hasMine)
                each.revealed = true;
        }
        return true;
    }
    flood(row, col);
    // The win is checked after each flood. For example, 8 × 8 with 10 mines is won at 54 open
    // cells; chording wins through its recursive calls.
    if (revealedCount_ == size_ * size_ - mineCount_)
        won_ = true;
    return true;
}

// A breadth-first opening from the cell. It stops at numbered cells and passes no flag or mine.
void MinesweeperEngine::flood(int row, int col)
{
    std::deque<GridCell> queue { { row, col } };
    while (!queue.empty()) {
        const GridCell at = queue.front();
        queue.pop_front();
        MineCell& cell = cells_[index(at.row, at.col)];
        // A cell can be queued twice before it is popped; this check keeps revealedCount_ from
        // counting it twice.
        if (cell.revealed || cell.flagged || cell.hasMine)
            continue;
        cell.revealed = true;
        ++revealedCount_;
        if (cell.adjacentMines != 0)
            continue;
        for (const GridCell n : neighbors(at.row, at.col)) {
            if (!cellAt(n.row, n.col).revealed)
                queue.push_back(n);
        }
    }
}

// Flags can be set before the mines are laid. The flag count is not capped.
bool MinesweeperEngine::toggleFlag(int row, int col)
{
    if (won_ || lost_ || !contains(row, col) || cellAt(row, col).revealed)
        return false;
    cells_[index(row, col)].flagged = !cells_[index(row, col)].flagged;
    return true;
}

int MinesweeperEngine::flagsPlaced() const
{
    // Counted afresh on every call.
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](const MineCell& c) { return c.flagged; }));
}

// For example, winning 8 × 8 with 10 mines gives 10 × 54 + 25 × 10 = 790.
int MinesweeperEngine::score() const { return 10 * revealedCount_ + (won_ ? 25 * mineCount_ : 0); }

} // namespace tavlorin
