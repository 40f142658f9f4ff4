// The rules of the screw puzzle: bolts move one at a time from their hole into an empty one, and a plate
// falls once none of its two holes holds a bolt. 30 moves of undo.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct ScrewHole {
    int id; // 0-based, row-major
    double x; // the centre as fractions of the board's width and height
    double y;
    bool hasBolt;
    ScrewHole copyWith(bool bolt) const { return { id, x, y, bolt }; }
    bool operator==(const ScrewHole&) const = default;
};

struct ScrewPlate {
    int id;
    int colorIndex; // 0..5
    std::vector<int> holeIds; // the two holes it is pinned at, ascending
    bool fallen;
    bool operator==(const ScrewPlate&) const = default;
};

struct ScrewMoveResult {
    bool moved;
    int platesDropped;
    bool won;
    bool operator==(const ScrewMoveResult&) const = default;
};

class ScrewPuzzleEngine {
public:
    static constexpr std::size_t historyLimit = 30;

    explicit ScrewPuzzleEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed = std::nullopt);

    games::Difficulty difficulty() const { return difficulty_; }
    const std::vector<ScrewHole>& holes() const { return holes_; }
    const std::vector<ScrewPlate>& plates() const { return plates_; }
    int score() const { return score_; }
    int moves() const { return moves_; }
    int remainingPlates() const;
    bool isWon() const { return remainingPlates() == 0; }
    bool canUndo() const { return !history_.empty(); }

    bool canMoveBolt(int fromId, int toId) const;
    // 200 for each plate that falls; the move that drops the last plate adds 300 less 10 per move, never
    // below 0. Refused once every plate has fallen.
    ScrewMoveResult moveBolt(int fromId, int toId);
    // Restores the position, score and move count before the newest move, also after the win.
    bool undo();

private:
    struct Snapshot {
        std::vector<ScrewHole> holes;
        std::vector<ScrewPlate> plates;
        int score;
        int moves;
    };
    void generateLevel();
    bool validHole(int id) const { return id >= 0 && static_cast<std::size_t>(id) < holes_.size(); }

    games::Difficulty difficulty_;
    SeededRandom random_;
    std::vector<ScrewHole> holes_;
    std::vector<ScrewPlate> plates_;
    int score_ = 0;
    int moves_ = 0;
    std::vector<Snapshot> history_;
};

} // namespace tavlorin
