// Penalty kick: five shots at six zones of the goal against a keeper who reads the shot more often on
// harder difficulties.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>

namespace tavlorin {

class PenaltyKickEngine {
public:
    static constexpr int shots = 5;
    static constexpr int zones = 6;
    static constexpr int goalPoints = 200;
    static constexpr int goalsToWin = 3;

    PenaltyKickEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Shoots at `zone` (0..2 top row, 3..5 bottom row); true for a goal. Refused (false, nothing changes)
    // with no shot left or a zone outside the goal.
    bool shootZone(int zone);
    static double keeperChance(games::Difficulty difficulty);

    int shotsLeft() const { return shotsLeft_; }
    int goals() const { return goals_; }
    int score() const { return score_; }
    std::optional<int> lastShotZone() const { return lastShotZone_; }
    std::optional<int> keeperZone() const { return keeperZone_; }
    std::optional<bool> lastWasGoal() const { return lastWasGoal_; }
    bool isOver() const { return shotsLeft_ <= 0; }
    bool isWon() const { return goals_ >= goalsToWin; }

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    int shotsLeft_ = shots;
    int goals_ = 0;
    int score_ = 0;
    std::optional<int> lastShotZone_;
    std::optional<int> keeperZone_;
    std::optional<bool> lastWasGoal_;
};

} // namespace tavlorin
