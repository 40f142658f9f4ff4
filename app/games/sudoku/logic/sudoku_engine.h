// The rules of sudoku: a generated 9 × 9 puzzle checked digit by digit against its solution, with notes
// and hints.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

class SudokuEngine {
public:
    struct Options {
        // Taken only when all three hold 81 entries; otherwise a new puzzle is generated.
        std::optional<std::vector<int>> initialBoard;
        std::optional<std::vector<int>> initialSolution;
        std::optional<std::vector<bool>> initialFixed;
        int initialMistakes = 0;
        std::optional<std::uint64_t> seed;
    };
    using Cell = games::GridCell;

    static constexpr int side = 9;
    static constexpr int cellCount = side * side;
    static int holesFor(games::Difficulty difficulty);
    static int baseScoreFor(games::Difficulty difficulty);

    explicit SudokuEngine(games::Difficulty difficulty);
    SudokuEngine(games::Difficulty difficulty, Options options);

    games::Difficulty difficulty() const { return difficulty_; }
    // 0 for an empty cell (and for a cell off the grid).
    int valueAt(int row, int col) const;
    bool isFixed(int row, int col) const;
    // The noted candidates in the order they were added.
    const std::vector<int>& notesAt(int row, int col) const;
    // The cell holds a digit other than the solution's.
    bool isConflict(int row, int col) const;

    // Value 0 erases. With `notes` a digit 1..9 toggles a candidate of an empty cell instead. Refused on a
    // given cell, a note on a filled cell, and anything off the grid or outside 0..9.
    bool setNumber(int row, int col, int value, bool notes);
    // Fills the first cell, in reading order, that differs from the solution.
    std::optional<Cell> applyHint();

    bool isWon() const { return board_ == solution_; }
    int mistakes() const { return mistakes_; }
    int hintsUsed() const { return hintsUsed_; }
    int score() const;

    nlohmann::ordered_json toJson() const;
    // Nothing when the save is of another difficulty, lacks a key or has a value of the wrong type.
    static std::optional<SudokuEngine> fromJson(const nlohmann::json& json, games::Difficulty difficulty);

private:
    static bool onGrid(int row, int col) { return row >= 0 && row < side && col >= 0 && col < side; }
    static std::size_t indexOf(int row, int col) { return static_cast<std::size_t>(row * side + col); }

    void generatePuzzle();
    void generateSolvedBoard();
    bool solveBacktrack(std::size_t cell);
    bool isValidPlacement(std::size_t cell, int digit) const;
    // False when the grid cannot lose enough cells without a second solution.
    bool digHoles();
    // The number of completions of `grid`, counting no further than `limit`.
    static int countSolutions(const std::vector<int>& grid, int limit);

    games::Difficulty difficulty_;
    SeededRandom random_;
    std::vector<int> solution_;
    std::vector<int> board_;
    std::vector<bool> fixed_;
    std::vector<std::vector<int>> notes_;
    int mistakes_;
    int hintsUsed_ = 0;
};

} // namespace tavlorin
