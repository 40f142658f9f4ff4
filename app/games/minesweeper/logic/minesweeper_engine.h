// The rules of minesweeper on a square board: mines laid at the first opening away from its 3 × 3 block,
// flags, chording on a satisfied number, a loss on a mine and a win once every safe cell is open.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct MineCell {
    bool hasMine = false;
    bool revealed = false;
    bool flagged = false;
    // Mines among the up to eight neighbours; 0 for a mine and before the mines are laid.
    int adjacentMines = 0;
    bool operator==(const MineCell&) const = default;
};

class MinesweeperEngine {
public:
    static int sizeFor(games::Difficulty difficulty);
    static int minesFor(games::Difficulty difficulty);

    // An empty board; without a seed each game lays its mines differently.
    MinesweeperEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    int size() const { return size_; }
    int mineCount() const { return mineCount_; }
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < size_ && col < size_; }
    const MineCell& cellAt(int row, int col) const { return cells_.at(index(row, col)); }

    // Opens a closed cell (flooding from a 0), or chords an open number whose flags match it. True when the
    // board changed, a mine opened included.
    bool reveal(int row, int col);
    // Flips the flag of a closed cell; true when it changed. Nothing after the end.
    bool toggleFlag(int row, int col);

    int flagsPlaced() const;
    // Can fall below zero: flags are not limited to the mine count.
    int minesRemaining() const { return mineCount_ - flagsPlaced(); }
    bool minesPlaced() const { return minesPlaced_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    int revealedCount() const { return revealedCount_; }
    // 10 per safe cell opened, and 25 per mine once won.
    int score() const;

    // The cells around, row by row from above and left to right, the cell itself left out.
    std::vector<games::GridCell> neighbors(int row, int col) const;

private:
    std::size_t index(int row, int col) const { return static_cast<std::size_t>(row * size_ + col); }
    void placeMinesSafeAround(int row, int col);
    void flood(int row, int col);

    int size_;
    int mineCount_;
    SeededRandom random_;
    std::vector<MineCell> cells_;
    bool minesPlaced_ = false;
    bool lost_ = false;
    bool won_ = false;
    int revealedCount_ = 0;
};

} // namespace tavlorin
