// Lights toggle: one square board of on/off cells for three puzzles. Lights out flips a plus of cells,
// n queens places and removes queens, and a knight's tour jumps the knight to unvisited squares.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlorin::families {

enum class ToggleBoardMode { lightsOut, nQueens, knightsTour };

struct LightsToggleConfig {
    int size = 5;
    ToggleBoardMode mode = ToggleBoardMode::lightsOut;
    std::uint32_t accentColor = 0xFFEAB308;
    std::string icon = "lightbulb_rounded";
    int scrambleMoves = 0;
};

class LightsToggleEngine {
public:
    using Cell = std::pair<int, int>; // row, column

    LightsToggleEngine(LightsToggleConfig config, std::uint64_t seed);

    void reset();
    bool tap(int row, int col);

    const LightsToggleConfig& config() const { return config_; }
    // Lit lights, queens or visited squares, row 0 at the top.
    const std::vector<std::vector<bool>>& grid() const { return grid_; }
    // For crafted positions in tests.
    void setGrid(std::vector<std::vector<bool>> grid) { grid_ = std::move(grid); }
    std::optional<Cell> knight() const { return knight_; }
    int visited() const { return visited_; }
    int moves() const { return moves_; }
    int score() const { return score_; }
    bool won() const { return won_; }

private:
    void toggleLights(int row, int col, bool counted);
    bool allOff() const;
    bool queensWin() const;

    LightsToggleConfig config_;
    SeededRandom random_;
    std::vector<std::vector<bool>> grid_;
    std::optional<Cell> knight_;
    int visited_ = 0;
    int moves_ = 0;
    int score_ = 0;
    bool won_ = false;
};

} // namespace tavlorin::families
