// The rules of the block puzzle: pieces from a tray of three dropped onto a square board; full rows and
// columns clear; the game is lost when no piece left in the tray fits.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

// A piece: its cells as offsets from its origin (0, 0), which every shape holds, and its palette colour.
struct BlockShape {
    int id;
    std::vector<games::GridCell> cells;
    int colorIndex;

    int rows() const;
    int cols() const;
    // The 14 shapes in the order of their ids.
    static const std::vector<BlockShape>& all();
};

struct BlockPlacementResult {
    bool placed = false;
    int linesCleared = 0;
    // No piece left in the tray fits anywhere after this attempt.
    bool gameOver = false;
    bool operator==(const BlockPlacementResult&) const = default;
};

class BlockPuzzleEngine {
public:
    using Tray = std::array<std::optional<BlockShape>, 3>;
    struct Options {
        // Taken only when it holds size × size values; otherwise an empty board (with obstacles on expert).
        std::optional<std::vector<int>> initialBoard;
        int initialScore = 0;
        // Taken only with exactly three entries; a null is an empty slot, an id is read modulo 14.
        std::optional<std::vector<std::optional<int>>> initialTrayIds;
        std::optional<std::uint64_t> seed;
    };
    static constexpr int obstacleValue = 8;
    static constexpr int expertObstacles = 5;

    static int sizeFor(games::Difficulty difficulty);
    // How many shapes, from the start of the list, the difficulty deals from.
    static int poolSizeFor(games::Difficulty difficulty);

    explicit BlockPuzzleEngine(games::Difficulty difficulty);
    BlockPuzzleEngine(games::Difficulty difficulty, Options options);

    bool canPlace(const BlockShape& shape, int row, int col) const;
    BlockPlacementResult place(int trayIndex, int row, int col);
    bool hasAnyValidMove() const;

    games::Difficulty difficulty() const { return difficulty_; }
    int size() const { return size_; }
    int score() const { return score_; }
    const Tray& tray() const { return tray_; }
    // The board value: 0 empty, 1 to 8 a filled cell of that palette colour (8 also for obstacles).
    int cellAt(int row, int col) const;
    const std::vector<int>& board() const { return board_; }

    nlohmann::ordered_json toJson() const;
    // Nothing for a save of another difficulty, a missing key, a value of the wrong type, or a board or a
    // tray of another length.
    static std::optional<BlockPuzzleEngine> fromJson(const nlohmann::json& save, games::Difficulty difficulty);

private:
    bool canPlaceAnywhere(const BlockShape& shape) const;
    bool hasEmptyCell() const;
    void seedObstacles();
    void refillTray();

    games::Difficulty difficulty_;
    int size_;
    SeededRandom random_;
    std::vector<int> board_;
    Tray tray_;
    int score_;
};

} // namespace tavlorin
