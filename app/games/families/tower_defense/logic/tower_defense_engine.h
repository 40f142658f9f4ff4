// Tower defense: one turret at the left end of every lane, enemies walking in from six cells away, gold from
// kills buying turret levels, and a base of five hit points.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct TowerDefenseConfig {
    int lanes = 5;
    int targetScore = 800;
    std::uint32_t accentColor = 0xFF0EA5E9;
    std::string icon = "castle_rounded";
    std::string enemyIcon = "bug_report_rounded";
};

struct TdEnemy {
    int lane = 0;
    int distance = 6;
    int hp = 1;
    bool operator==(const TdEnemy&) const = default;
};

// The copy the view plays: the target scaled by level with the factor 0.08.
TowerDefenseConfig towerDefenseForLevel(const TowerDefenseConfig& config, int level);

class TowerDefenseEngine {
public:
    static constexpr int cells = 6;
    static constexpr int maxTurretLevel = 3;
    static constexpr int tickMs = 450;

    TowerDefenseEngine(TowerDefenseConfig config, std::uint64_t seed);

    void reset();
    void step();
    bool upgradeLane(int lane);
    // The price of the next level of a turret now at `level`.
    static int priceOf(int level) { return 30 * (level + 1); }

    const TowerDefenseConfig& config() const { return config_; }
    const std::vector<int>& turretLevels() const { return turretLevels_; }
    const std::vector<TdEnemy>& enemies() const { return enemies_; }
    void setEnemies(std::vector<TdEnemy> enemies) { enemies_ = std::move(enemies); }
    void setGold(int gold) { gold_ = gold; }
    int gold() const { return gold_; }
    int hp() const { return hp_; }
    int score() const { return score_; }
    int ticks() const { return ticks_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    TowerDefenseConfig config_;
    SeededRandom random_;
    std::vector<int> turretLevels_;
    std::vector<TdEnemy> enemies_;
    int gold_ = 60;
    int hp_ = 5;
    int score_ = 0;
    int ticks_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
