// Cluster pop: tap a group of equal neighbouring tiles to pop it; tiles fall and empty columns close up.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <utility>
#include <vector>

namespace tavlorin::families {

struct ClusterPopConfig {
    int rows = 8;
    int cols = 8;
    int colorCount = 4;
    int minCluster = 2;
    int targetScore = 1000;
    std::vector<std::uint32_t> colors = familyPaletteList();
    std::vector<std::string> icons = familySymbolIconList();
    bool hexOffset = false;
    // The share of what such a board usually allows that the target may ask, and that the deal's best play
    // found must allow unless it empties the board; 0 leaves the target and the deal as given.
    double reachShare = 0;
};

// The copy the view plays: the target scaled by level (factor 0.08), one more colour on hard and expert, and
// a reach share that rises from 70 % at level 1 to 84.5 % at level 30.
ClusterPopConfig clusterPopForSession(const ClusterPopConfig& config, int level, bool hardOrExpert);

class ClusterPopEngine {
public:
    using Cell = std::pair<int, int>; // row, column

    ClusterPopEngine(ClusterPopConfig config, std::uint64_t seed);

    void reset();
    bool tap(int row, int col);
    std::vector<Cell> findCluster(int row, int col) const;
    bool hasValidMove() const;

    // The configuration as played: with a reach share, a target beyond that share of what such a board
    // usually allows is lowered to it.
    const ClusterPopConfig& config() const { return config_; }
    // The best play a search of the deal found at the last reset, when the configuration has a reach share:
    // its taps in order and the score they reach (clearing the board included); else empty and 0.
    const std::vector<Cell>& bestTaps() const { return bestTaps_; }
    int bestScore() const { return bestScore_; }
    bool bestClears() const { return bestClears_; }
    // Colour index per cell, row 0 at the top; -1 is empty.
    const std::vector<std::vector<int>>& grid() const { return grid_; }
    // For crafted positions in tests.
    void setGrid(std::vector<std::vector<int>> grid) { grid_ = std::move(grid); }
    int score() const { return score_; }
    int moves() const { return moves_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    void applyGravity();
    void checkEnd();

    int askedTarget_;
    ClusterPopConfig config_;
    SeededRandom random_;
    std::vector<Cell> bestTaps_;
    int bestScore_ = 0;
    bool bestClears_ = false;
    std::vector<std::vector<int>> grid_;
    int score_ = 0;
    int moves_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
