// Logic grid: a Latin square to complete from given cells, or a grid to fill so every row and column holds
// its clue's count of filled cells; a hint copies one cell of the generated solution.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavlorin::families {

enum class LogicGridMode { latinNumbers, binaryClues };

struct LogicGridConfig {
    int size = 5;
    LogicGridMode mode = LogicGridMode::latinNumbers;
    std::uint32_t accentColor = 0xFF2563EB;
    std::string icon = "square_rounded";
    double clueRatio = 0.45;
    bool showDiagonalHighlight = false;
};

class LogicGridEngine {
public:
    using Grid = std::vector<std::vector<int>>;
    using Cell = std::pair<int, int>; // row, column

    LogicGridEngine(LogicGridConfig config, std::uint64_t seed);

    void reset();
    bool toggleBinary(int row, int col);
    // Value 0 erases a written number; an empty cell has nothing to erase.
    bool setCell(int row, int col, int value);
    bool applyHint();
    // Selecting a Latin cell counts no move; it stays possible after the win.
    void select(int row, int col) { selected_ = Cell { row, col }; }

    const LogicGridConfig& config() const { return config_; }
    const Grid& solution() const { return solution_; }
    const Grid& board() const { return board_; }
    bool isFixed(int row, int col) const { return fixed_[row][col]; }
    bool canErase(int row, int col) const { return !won_ && !fixed_[row][col] && board_[row][col] > 0; }
    const std::vector<int>& rowClues() const { return rowClues_; }
    const std::vector<int>& colClues() const { return colClues_; }
    std::optional<Cell> selected() const { return selected_; }
    // For crafted positions in tests.
    void setBoard(Grid board) { board_ = std::move(board); }
    int moves() const { return moves_; }
    int score() const { return score_; }
    bool won() const { return won_; }

private:
    void checkWin();

    LogicGridConfig config_;
    SeededRandom random_;
    Grid solution_;
    Grid board_;
    std::vector<std::vector<bool>> fixed_;
    std::vector<int> rowClues_;
    std::vector<int> colClues_;
    std::optional<Cell> selected_;
    int moves_ = 0;
    int score_ = 0;
    bool won_ = false;
};

} // namespace tavlorin::families
