// Lane dodge: items fall down the lanes of a road; the player in the bottom row catches bonuses and loses a
// life to every hazard caught, and every tick survived scores.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct LaneDodgeConfig {
    int lanes = 4;
    int targetScore = 600;
    int tickMs = 340;
    std::uint32_t accentColor = 0xFF22C55E;
    std::string icon = "directions_walk_rounded";
    std::string hazardIcon = "dangerous_rounded";
    std::string bonusIcon = "star_rounded";
    bool collectMode = false;
};

struct LaneObstacle {
    int lane = 0;
    int row = 0;
    bool isBonus = false;
    bool operator==(const LaneObstacle&) const = default;
};

// The copy the view plays: the target scaled by level with the factor 0.08; the tick stays.
LaneDodgeConfig laneDodgeForLevel(const LaneDodgeConfig& config, int level);

class LaneDodgeEngine {
public:
    static constexpr int rows = 8;
    static constexpr int playerRow = rows - 1;

    LaneDodgeEngine(LaneDodgeConfig config, std::uint64_t seed);

    void reset();
    void step();
    bool moveLeft();
    bool moveRight();
    bool setLane(int lane);

    const LaneDodgeConfig& config() const { return config_; }
    int playerLane() const { return playerLane_; }
    const std::vector<LaneObstacle>& obstacles() const { return obstacles_; }
    void setObstacles(std::vector<LaneObstacle> obstacles) { obstacles_ = std::move(obstacles); }
    int score() const { return score_; }
    int ticks() const { return ticks_; }
    int lives() const { return lives_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    LaneDodgeConfig config_;
    SeededRandom random_;
    int playerLane_ = 0;
    std::vector<LaneObstacle> obstacles_;
    int score_ = 0;
    int ticks_ = 0;
    int lives_ = 3;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
