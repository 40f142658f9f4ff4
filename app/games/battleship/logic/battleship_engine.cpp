// The rules of solo battleship.
#include "games/battleship/logic/battleship_engine.h"

#include <algorithm>

namespace tavlorin {

BattleshipEngine::BattleshipEngine(int level, std::optional<std::uint64_t> seed)
    : random_(seed)
    , maxShots_(shotsForLevel(level))
{
    reset();
}

// Example: level 0 gives 40 shots, level 9 gives 37, and level 48 gives 24. From level 48 on, the
// clamp holds the allowance at 24.
int BattleshipEngine::shotsForLevel(int level) { return std::clamp(40 - level / 3, 24, 40); }

void BattleshipEngine::reset()
{
    ships_ = {};
    shots_ = {};
    hits_ = shipCells_ = score_ = 0;
    shotsLeft_ = maxShots_;
    won_ = lost_ = false;
    // Ships are placed longest first, so the four-cell ship always meets an empty sea. When every
    // placement succeeds, the fleet covers 12 cells.
    for (int length : { 4, 3, 3, 2 })
        placeShip(length);
}

void BattleshipEngine::placeShip(int length)
{
    // After 200 blocked tries the ship is dropped and shipCells_ does not count it, so a win needs
    // only the cells actually placed.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const bool horizontal = random_.nextInt(2) == 0;
        // The start is kept far enough from the edge for the whole ship. Example: a vertical ship
        // of length 4 on the 8-wide sea draws a row from 0 to 4, so its last cell is at most row
        // 7.
        const int row = random_.nextInt(horizontal ? size : size - length + 1);
        const int col = random_.nextInt(horizontal ? size - length + 1 : size);
        bool free = true;
        for (int i = 0; i < length && free; ++i)
            free = !ships_[std::size_t(horizontal ? row : row + i)][std::size_t(horizontal ? col + i : col)];
        if (!free)
            continue;
        for (int i = 0; i < length; ++i)
            ships_[std::size_t(horizontal ? row : row + i)][std::size_t(horizontal ? col + i : col)] = true;
        shipCells_ += length;
        return;
    }
}

void BattleshipEngine::setShips(const Ships& ships)
{
    ships_ = ships;
    shipCells_ = 0;
    for (const auto& row : ships_)
        shipCells_ += int(std::count(row.begin(), row.end(), true));
}

bool BattleshipEngine::fire(int row, int col)
{
    // A refused shot returns before shotsLeft_ is lowered, so it costs nothing.
    if (won_ || lost_ || row < 0 || row >= size || col < 0 || col >= size || shot(row, col) != unfired)
        return false;
    --shotsLeft_;
    if (ships_[std::size_t(row)][std::size_t(col)]) {
        shots_[std::size_t(row)][std::size_t(col)] = hit;
        ++hits_;
        // The winning shot skips the 120 per hit and the loss check. Sinking the last cell with
        // the last shot is therefore a win, and the bonus is 420 plus 25 per shot left; with 10
        // left that is 670.
        if (hits_ == shipCells_) {
            score_ += 420 + 25 * shotsLeft_;
            won_ = true;
            return true;
        }
        score_ += 120;
    } else {
        shots_[std::size_t(row)][std::size_t(col)] = miss;
    }
    if (shotsLeft_ == 0)
        lost_ = true;
    return true;
}

} // namespace tavlorin
