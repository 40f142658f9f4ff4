// The rules of the arrow puzzle: arrows on a square board fly off when their path to the edge is free; a
// tap on a blocked arrow is a mistake. Boards are generated so that they can always be cleared.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct ArrowTapResult {
    bool cleared = false;
    bool mistake = false;
    bool won = false;
    bool lost = false;
    bool operator==(const ArrowTapResult&) const = default;
};

class ArrowPuzzleEngine {
public:
    using Cell = std::optional<games::Direction>;
    struct Options {
        // Taken only when it holds size² cells; otherwise a new board is generated.
        std::optional<std::vector<Cell>> initialGrid;
        int initialScore = 0;
        int initialMistakes = 0;
        std::optional<std::uint64_t> seed;
    };
    static constexpr int pointsPerArrow = 25;

    static int sizeFor(games::Difficulty difficulty);
    static int maxMistakesFor(games::Difficulty difficulty);

    explicit ArrowPuzzleEngine(games::Difficulty difficulty);
    ArrowPuzzleEngine(games::Difficulty difficulty, Options options);

    ArrowTapResult tap(int row, int col);
    // The cell holds an arrow whose path to the edge is free.
    bool canClear(int row, int col) const;
    // The first movable arrow, row by row from the top-left.
    std::optional<games::GridCell> findHint() const;

    games::Difficulty difficulty() const { return difficulty_; }
    int size() const { return size_; }
    int maxMistakes() const { return maxMistakes_; }
    Cell cellAt(int row, int col) const;
    const std::vector<Cell>& grid() const { return grid_; }
    int remainingCount() const;
    bool isWon() const { return remainingCount() == 0; }
    bool isLost() const { return mistakes_ >= maxMistakes_; }
    int score() const { return score_; }
    int mistakes() const { return mistakes_; }

    nlohmann::ordered_json toJson() const;
    // Nothing for a save of another difficulty, a value of the wrong type or a grid of another size.
    static std::optional<ArrowPuzzleEngine> fromJson(const nlohmann::json& save, games::Difficulty difficulty);

private:
    bool onBoard(int row, int col) const { return row >= 0 && row < size_ && col >= 0 && col < size_; }
    std::size_t indexOf(int row, int col) const { return std::size_t(row * size_ + col); }
    bool isRayClear(int row, int col, games::Direction direction) const;
    void generateSolvableGrid();

    games::Difficulty difficulty_;
    int size_;
    int maxMistakes_;
    SeededRandom random_;
    std::vector<Cell> grid_;
    int score_;
    int mistakes_;
};

} // namespace tavlorin
