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
};

// The copy the view plays: the target scaled by level (factor 0.08), one more colour on hard and expert.
ClusterPopConfig clusterPopForSession(const ClusterPopConfig& config, int level, bool hardOrExpert);

class ClusterPopEngine {
public:
    using Cell = std::pair<int, int>; // row, column

    ClusterPopEngine(ClusterPopConfig config, std::uint64_t seed);

    void reset();
    bool tap(int row, int col);
    std::vector<Cell> findCluster(int row, int col) const;
    bool hasValidMove() const;

    const ClusterPopConfig& config() const { return config_; }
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

    ClusterPopConfig config_;
    games::SeededRandom random_;
    std::vector<std::vector<int>> grid_;
    int score_ = 0;
    int moves_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
