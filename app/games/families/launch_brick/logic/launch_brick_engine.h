// Launch brick: launch the current power up a column; bricks break from the lowest up and come down one
// row after every launch.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct LaunchBrickConfig {
    int cols = 6;
    int rows = 7;
    int targetScore = 1300;
    std::uint32_t accentColor = 0xFF06B6D4;
    std::string icon = "bubble_chart_rounded";
    std::string actionLabel; // never shown
};

// The copy the view plays: the target scaled by level with the factor 0.08.
LaunchBrickConfig launchBrickForLevel(const LaunchBrickConfig& config, int level);

class LaunchBrickEngine {
public:
    LaunchBrickEngine(LaunchBrickConfig config, std::uint64_t seed);

    void reset();
    bool fireColumn(int col);

    const LaunchBrickConfig& config() const { return config_; }
    // Hit points per cell, row 0 at the top; 0 is empty.
    const std::vector<std::vector<int>>& hpGrid() const { return hpGrid_; }
    void setHpGrid(std::vector<std::vector<int>> grid) { hpGrid_ = std::move(grid); }
    int power() const { return power_; }
    int score() const { return score_; }
    int shots() const { return shots_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    void spawnTopRow();

    LaunchBrickConfig config_;
    games::SeededRandom random_;
    std::vector<std::vector<int>> hpGrid_;
    int power_ = 2;
    int score_ = 0;
    int shots_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
