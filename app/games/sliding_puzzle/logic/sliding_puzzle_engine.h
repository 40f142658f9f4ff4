// The rules of the sliding puzzle: numbered tiles and one blank on a square board, shuffled by a random
// walk of the blank so that every deal can be solved.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

class SlidingPuzzleEngine {
public:
    struct Options {
        // Taken only when it holds size × size entries; otherwise a new puzzle is shuffled.
        std::optional<std::vector<int>> initialBoard;
        int initialMoves = 0;
        std::optional<std::uint64_t> seed;
    };
    using Cell = games::GridCell;

    static int sizeFor(games::Difficulty difficulty);
    static int shuffleStepsFor(games::Difficulty difficulty);

    explicit SlidingPuzzleEngine(games::Difficulty difficulty);
    SlidingPuzzleEngine(games::Difficulty difficulty, Options options);

    // Slides every tile between the tapped one and the blank, in the blank's row or column, one cell
    // towards the blank; one move however many tiles slide. Refused on a solved board.
    bool tapTile(int row, int col);
    // The direction a tile moves into the blank: `up` moves the tile below the blank.
    bool slideDirection(games::Direction direction);

    games::Difficulty difficulty() const { return difficulty_; }
    int size() const { return size_; }
    int moves() const { return moves_; }
    int score() const;
    bool isWon() const;
    // -1 when a restored board has no blank.
    int blankIndex() const;
    std::optional<Cell> blankPos() const;
    // 0 for the blank (and for a cell off the board).
    int tileAt(int row, int col) const;

    nlohmann::ordered_json toJson() const;
    // Nothing when the save is of another difficulty or has a value of the wrong type.
    static std::optional<SlidingPuzzleEngine> fromJson(
        const nlohmann::json& json, games::Difficulty difficulty);

private:
    bool onBoard(int row, int col) const { return row >= 0 && row < size_ && col >= 0 && col < size_; }
    std::size_t indexOf(int row, int col) const { return static_cast<std::size_t>(row * size_ + col); }
    void shuffleSolvable();

    games::Difficulty difficulty_;
    int size_;
    SeededRandom random_;
    std::vector<int> board_;
    int moves_;
};

} // namespace tavlorin
