// The rules of minesweeper on a 7 × 7 board of offset rows, where every cell has six neighbours: the mine
// count follows the level, only the first opened cell is kept free of mines, and a mine ends the game.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/grid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavlorin {

class HexMinesweeperEngine {
public:
    static constexpr int side = 7;
    static constexpr int cellScore = 20;
    static constexpr int winBonus = 350;
    // 8 mines, one more every third level, at most 16.
    static int minesForLevel(int level);
    // Odd rows sit half a cell to the right of even rows, so the two kinds of row see different columns
    // above and below.
    static std::vector<games::GridCell> neighbors(int row, int col);
    static bool contains(int row, int col) { return row >= 0 && col >= 0 && row < side && col < side; }

    HexMinesweeperEngine(int level, std::uint64_t seed);

    // Back to an empty board; the mine count and the generator carry on.
    void reset();
    // Opens a closed, unflagged cell and floods from a 0; true when something opened.
    bool reveal(int row, int col);
    // Flips the flag of a closed cell; true when it changed. Nothing after the end.
    bool toggleFlag(int row, int col);

    int mineCount() const { return mineCount_; }
    bool minesPlaced() const { return placed_; }
    bool hasMine(int row, int col) const { return mines_[at(row, col)]; }
    bool isRevealed(int row, int col) const { return revealed_[at(row, col)]; }
    bool isFlagged(int row, int col) const { return flagged_[at(row, col)]; }
    // Mines among the neighbours, counted for mine cells too.
    int adjacent(int row, int col) const { return adjacent_[at(row, col)]; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    template <class T> using Board = std::array<T, side * side>;
    static std::size_t at(int row, int col) { return static_cast<std::size_t>(row * side + col); }
    void placeMines(int row, int col);

    SeededRandom random_;
    int mineCount_;
    Board<bool> mines_ {};
    Board<bool> revealed_ {};
    Board<bool> flagged_ {};
    Board<int> adjacent_ {};
    bool placed_ = false;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin
