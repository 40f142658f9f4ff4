// Wave shooter: enemies walk down the lanes towards the hero's row; the hero fires by itself at the nearest
// enemy in its lane on every tick, and the player only picks the lane.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct WaveShooterConfig {
    int lanes = 5;
    int targetScore = 800;
    int tickMs = 320;
    std::uint32_t accentColor = 0xFF6366F1;
    std::string icon = "rocket_launch_rounded";
    std::string enemyIcon = "dangerous_rounded";
};

struct WaveEnemy {
    int lane = 0;
    int row = 0;
    int hp = 1;
    bool operator==(const WaveEnemy&) const = default;
};

// The copy the view plays: the target scaled by level with the factor 0.08; the tick stays.
WaveShooterConfig waveShooterForLevel(const WaveShooterConfig& config, int level);

class WaveShooterEngine {
public:
    static constexpr int rows = 8;
    static constexpr int heroRow = rows - 1;

    WaveShooterEngine(WaveShooterConfig config, std::uint64_t seed);

    void reset();
    void step();
    void fire();
    // Answers whether the hero moved.
    bool setLane(int lane);

    const WaveShooterConfig& config() const { return config_; }
    int heroLane() const { return heroLane_; }
    const std::vector<WaveEnemy>& enemies() const { return enemies_; }
    void setEnemies(std::vector<WaveEnemy> enemies) { enemies_ = std::move(enemies); }
    int score() const { return score_; }
    int hp() const { return hp_; }
    int ticks() const { return ticks_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    WaveShooterConfig config_;
    SeededRandom random_;
    int heroLane_ = 0;
    std::vector<WaveEnemy> enemies_;
    int score_ = 0;
    int hp_ = 3;
    int ticks_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
