// The rules of 2048: sliding and merging powers of two on a square board, with undo and saves.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

struct Game2048Config {
    int gridSize;
    int targetTile;
    double fourSpawnProbability;

    static Game2048Config forDifficulty(games::Difficulty difficulty);
};

struct Game2048MoveResult {
    bool moved;
    int scoreGained;
    // This move made the target reached for the first time in this engine.
    bool reachedTarget;
    // After this move (and its new tile) no move can change the board.
    bool noMovesLeft;
};

class Game2048Engine {
public:
    struct Options {
        // Taken only when it holds gridSize × gridSize entries; otherwise a new game is dealt.
        std::optional<std::vector<int>> initialBoard;
        int initialScore = 0;
        bool initialHasWon = false;
        std::optional<std::uint64_t> seed;
    };

    static constexpr std::size_t undoLimit = 25;

    explicit Game2048Engine(const Game2048Config& config);
    Game2048Engine(const Game2048Config& config, Options options);

    Game2048MoveResult move(games::Direction direction);
    // Restores the board and score of before the last move; hasWon stays and the generator is not rewound.
    bool undo();
    bool canUndo() const { return !undoStack_.empty(); }

    const Game2048Config& config() const { return config_; }
    // Row-major from the top-left cell; 0 is an empty cell.
    std::vector<int> board() const { return board_; }
    int score() const { return score_; }
    bool hasWon() const { return hasWon_; }
    int highestTile() const;
    bool hasMovesAvailable() const;

    nlohmann::ordered_json toJson() const;
    // Nothing when a key is missing, a value has the wrong type or the board does not fit the grid size.
    static std::optional<Game2048Engine> fromJson(const nlohmann::json& json);

private:
    struct UndoSnapshot {
        std::vector<int> board;
        int score;
    };

    int readLineCell(games::Direction direction, int line, int position) const;
    void writeLineCell(games::Direction direction, int line, int position, int value);
    int cellIndex(games::Direction direction, int line, int position) const;
    // The line collapsed towards its leading edge, and the points its merges made.
    static std::pair<std::vector<int>, int> collapseLine(const std::vector<int>& values);
    void spawnTile();

    Game2048Config config_;
    SeededRandom random_;
    std::vector<int> board_;
    int score_;
    bool hasWon_;
    std::deque<UndoSnapshot> undoStack_;
};

} // namespace tavlorin
