// Drop merge: drop the announced tile into a column; equal touching tiles merge into the next tier.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <vector>

namespace tavlorin::families {

struct DropMergeConfig {
    int rows = 6;
    int cols = 5;
    int targetTier = 7;
    std::vector<std::uint32_t> colors = familyPaletteList();
    std::vector<std::string> labels { "2", "4", "8", "16", "32", "64", "128", "256", "512", "1024", "2048" };
    bool shootFromBottom = false;
};

class DropMergeEngine {
public:
    DropMergeEngine(DropMergeConfig config, std::uint64_t seed);

    void reset();
    bool dropInColumn(int col);

    const DropMergeConfig& config() const { return config_; }
    // Tier per cell, row 0 at the top; 0 is empty.
    const std::vector<std::vector<int>>& grid() const { return grid_; }
    void setGrid(std::vector<std::vector<int>> grid) { grid_ = std::move(grid); }
    int nextTier() const { return nextTier_; }
    void setNextTier(int tier) { nextTier_ = tier; }
    int score() const { return score_; }
    int moves() const { return moves_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    // The label of tier `tier` (1 and up), cycling through the configured labels.
    std::string label(int tier) const;
    bool columnFull(int col) const;

private:
    void drawNextTier();
    void resolveMerges(int row, int col);
    void compactColumns();

    DropMergeConfig config_;
    SeededRandom random_;
    std::vector<std::vector<int>> grid_;
    int nextTier_ = 1;
    int score_ = 0;
    int moves_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
