// Falling blocks.
#include "games/falling_blocks/logic/falling_blocks_engine.h"

#include <algorithm>
#include <vector>

namespace tavlorin {
namespace {

using Shape = std::array<games::GridCell, 4>;
// The seven spawn shapes as row and column offsets, indexed by type minus one; spawnPiece copies
// one into each new piece and shapeOf looks one up by type.
const std::array<Shape, 7> shapes { {
    { { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 } } },
    { { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } } },
    { { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, 2 } } },
    { { { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 } } },
    { { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 2 } } },
    { { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 1, 2 } } },
    { { { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 } } },
} };
// Points for one lock by the number of rows it cleared, from none to four; lockPiece caps its
// index at 4.
constexpr std::array<int, 5> clearPoints { 0, 100, 300, 500, 800 };
// A piece of this type is never turned by rotate.
constexpr int typeO = 2;

} // namespace

FallingBlocksEngine::FallingBlocksEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
    // The bag is filled before the first spawn, which pops one type and leaves six queued.
    refillBag();
    spawnPiece();
}

const std::array<games::GridCell, 4>& FallingBlocksEngine::shapeOf(int type)
{
    // at() throws for a type outside 1..7 instead of reading past the table.
    return shapes.at(std::size_t(type - 1));
}

bool FallingBlocksEngine::canFit(const Shape& cells, int row, int col) const
{
    return std::all_of(cells.begin(), cells.end(), [&](games::GridCell cell) {
        const int r = row + cell.row, c = col + cell.col;
        // A cell outside the well, above row 0 included, fails just as a filled cell does, so a
        // piece never leaves the well.
        return r >= 0 && r < rows && c >= 0 && c < cols && grid_[std::size_t(r)][std::size_t(c)] == 0;
    });
}

void FallingBlocksEngine::refillBag()
{
    std::vector<int> set { 0, 1, 2, 3, 4, 5, 6 };
    // Each refill appends all seven types once in shuffled order, so the seven types from one
    // refill hold each type exactly once.
    random_.shuffle(set);
    bag_.insert(bag_.end(), set.begin(), set.end());
}

void FallingBlocksEngine::spawnPiece()
{
    // Refilling while fewer than two remain keeps at least one type queued after the pop, so bag()
    // always has a next piece to show.
    if (bag_.size() < 2)
        refillBag();
    const int index = bag_.front();
    bag_.pop_front();
    const FallingPiece piece { index + 1, shapes[std::size_t(index)], 0, 3 };
    // A spawn with no room ends the game and leaves no current piece; every move method then
    // returns early.
    if (canFit(piece.cells, piece.row, piece.col)) {
        current_ = piece;
    } else {
        isGameOver_ = true;
        current_.reset();
    }
}

bool FallingBlocksEngine::moveHorizontal(int dx)
{
    if (!current_ || isGameOver_ || !canFit(current_->cells, current_->row, current_->col + dx))
        return false;
    current_->col += dx;
    return true;
}

bool FallingBlocksEngine::rotate()
{
    if (!current_ || isGameOver_ || current_->type == typeO)
        return false;
    // m is the shape's lowest row; mapping (row, col) to (col, m - row) turns the shape a quarter
    // turn and keeps every offset non-negative.
    int m = 0;
    for (const auto& cell : current_->cells)
        m = std::max(m, cell.row);
    Shape turned;
    for (std::size_t i = 0; i < turned.size(); ++i)
        turned[i] = { current_->cells[i].col, m - current_->cells[i].row };
    // Kicks are tried in place, then one left, one right, two left, two right; the first fit wins,
    // and with none the piece stays as it was.
    for (const int shift : { 0, -1, 1, -2, 2 }) {
        if (canFit(turned, current_->row, current_->col + shift)) {
            current_->cells = turned;
            current_->col += shift;
            return true;
        }
    }
    return false;
}

int FallingBlocksEngine::stepDown()
{
    if (!current_ || isGameOver_)
        return 0;
    if (canFit(current_->cells, current_->row + 1, current_->col)) {
        ++current_->row;
        return 0;
    }
    return lockPiece();
}

int FallingBlocksEngine::hardDrop()
{
    if (!current_ || isGameOver_)
        return 0;
    while (canFit(current_->cells, current_->row + 1, current_->col)) {
        ++current_->row;
        // A hard drop earns 2 points for every row fallen before the lock.
        score_ += 2;
    }
    return lockPiece();
}

int FallingBlocksEngine::lockPiece()
{
    for (const auto& cell : current_->cells) {
        const int r = current_->row + cell.row, c = current_->col + cell.col;
        // Only cells inside the well are written, so the grid indexes stay in range.
        if (r >= 0 && r < rows && c >= 0 && c < cols)
            grid_[std::size_t(r)][std::size_t(c)] = current_->type;
    }
    int cleared = 0;
    // Rows are scanned from the bottom; after row r clears, the rows above shift down one and r is
    // tested again without stepping up, since a new row now sits there, so two full rows in a row
    // both clear.
    for (int r = rows - 1; r >= 0;) {
        const auto& line = grid_[std::size_t(r)];
        if (std::all_of(line.begin(), line.end(), [](int v) { return v != 0; })) {
            for (int above = r; above > 0; --above)
                grid_[std::size_t(above)] = grid_[std::size_t(above - 1)];
            grid_[0].fill(0);
            ++cleared;
        } else {
            --r;
        }
    }
    if (cleared > 0) {
        linesCleared_ += cleared;
        score_ += clearPoints[std::size_t(std::min(cleared, 4))];
    }
    // The next piece spawns only after the clear, so a top row freed by this lock can still take
    // it.
    spawnPiece();
    return cleared;
}

int FallingBlocksEngine::tickDurationMs() const
{
    static constexpr std::array<int, 4> base { 620, 480, 340, 230 };
    const int b = games::forDifficulty(base, difficulty_);
    // Every five lines cleared cut the tick by 28 ms down to 110: a base of 620 with 12 lines
    // gives 620 - 28 × 2 = 564; from 95 lines the cut reaches 510 and the tick stays 110.
    return b - std::min(b - 110, 28 * (linesCleared_ / 5));
}

} // namespace tavlorin
