// Falling blocks: pieces of four squares fall into a well of 10 × 20 cells; full rows vanish and score,
// and the game is lost when a new piece has no room at the top.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

namespace tavlorin {

struct FallingPiece {
    int type; // 1..7: I, O, T, S, Z, J, L
    std::array<games::GridCell, 4> cells; // offsets from the origin
    int row;
    int col;
};

class FallingBlocksEngine {
public:
    static constexpr int rows = 20;
    static constexpr int cols = 10;
    using Well = std::array<std::array<int, cols>, rows>;

    FallingBlocksEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    bool moveHorizontal(int dx);
    bool rotate();
    // One row down; when the piece cannot fall it locks, and the rows cleared by that are returned.
    int stepDown();
    int hardDrop();
    // One gravity tick in milliseconds.
    int tickDurationMs() const;

    // The shape of a type (1..7) at spawn.
    static const std::array<games::GridCell, 4>& shapeOf(int type);

    const Well& well() const { return grid_; }
    const std::optional<FallingPiece>& current() const { return current_; }
    const std::deque<int>& bag() const { return bag_; }
    int score() const { return score_; }
    int linesCleared() const { return linesCleared_; }
    bool isGameOver() const { return isGameOver_; }

    // Fills a cell of the well and places the falling piece (tests set up a position with them).
    void setCell(int row, int col, int type) { grid_[std::size_t(row)][std::size_t(col)] = type; }
    void placePiece(FallingPiece piece) { current_ = piece; }
    void setLinesCleared(int lines) { linesCleared_ = lines; }

private:
    bool canFit(const std::array<games::GridCell, 4>& cells, int row, int col) const;
    int lockPiece();
    void spawnPiece();
    void refillBag();

    games::Difficulty difficulty_;
    SeededRandom random_;
    Well grid_ {};
    std::deque<int> bag_;
    std::optional<FallingPiece> current_;
    int score_ = 0;
    int linesCleared_ = 0;
    bool isGameOver_ = false;
};

} // namespace tavlorin
