// Brain grid: tap-the-right-cell training on a square grid with three lives. Schulte order taps the
// scattered numbers 1..n² in ascending order; odd one out finds the one cell that differs, round after round.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavlorin::families {

enum class BrainGridMode { schulteOrder, oddOneOut };

struct BrainGridConfig {
    int size = 4;
    BrainGridMode mode = BrainGridMode::schulteOrder;
    std::uint32_t accentColor = 0xFF2563EB;
    std::string icon = "grid_on_rounded";
    int rounds = 8;
};

class BrainGridEngine {
public:
    static constexpr int startLives = 3;

    BrainGridEngine(BrainGridConfig config, std::uint64_t seed);

    void reset();
    // True for a right tap; false for a wrong one (a life lost) or any tap after the end.
    bool tap(int index);

    const BrainGridConfig& config() const { return config_; }
    // Schulte order: the number on each cell, row-major; odd one out: zeros.
    const std::vector<int>& cells() const { return cells_; }
    int nextNumber() const { return nextNumber_; }
    int oddIndex() const { return oddIndex_; }
    int round() const { return round_; }
    int score() const { return score_; }
    int lives() const { return lives_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    // How opaque the odd cell is drawn: closer to the others as rounds pass.
    double oddOpacity() const;

private:
    int cellCount() const { return config_.size * config_.size; }

    BrainGridConfig config_;
    SeededRandom random_;
    std::vector<int> cells_;
    int nextNumber_ = 1;
    int oddIndex_ = 0;
    int round_ = 0;
    int score_ = 0;
    int lives_ = startLives;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
