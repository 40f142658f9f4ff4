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
    // The share of what the board's size usually allows that the target may ask, and that the deal's best
    // play must allow; 0 leaves the target and the deal as given.
    double reachShare = 0;
};

// The copy the view plays: the target scaled by level with the factor 0.08, and a reach share that rises
// with the level.
LaunchBrickConfig launchBrickForLevel(const LaunchBrickConfig& config, int level);

class LaunchBrickEngine {
public:
    using Grid = std::vector<std::vector<int>>;

    LaunchBrickEngine(LaunchBrickConfig config, std::uint64_t seed);

    void reset();
    bool fireColumn(int col);

    // The configuration as played: with a reach share, its target is capped at that share of what the
    // board's size usually allows.
    const LaunchBrickConfig& config() const { return config_; }
    // The most points any choice of columns scores on this deal before a brick reaches the bottom row;
    // computed at each reset when the configuration has a reach share, else 0.
    int bestScore() const { return bestScore_; }
    // Hit points per cell, row 0 at the top; 0 is empty.
    const Grid& hpGrid() const { return hpGrid_; }
    void setHpGrid(Grid grid) { hpGrid_ = std::move(grid); }
    int power() const { return power_; }
    int score() const { return score_; }
    int shots() const { return shots_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

    // The power of the launch after `shots` launches.
    static int powerAfter(int shots) { return 2 + shots / 3; }
    // Launches `power` up `col` of `grid`; answers the points it scores.
    static int launchInto(Grid& grid, int col, int power);

private:
    void spawnTopRow();

    int askedTarget_;
    LaunchBrickConfig config_;
    SeededRandom random_;
    Grid hpGrid_;
    int power_ = 2;
    int score_ = 0;
    int shots_ = 0;
    int bestScore_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
