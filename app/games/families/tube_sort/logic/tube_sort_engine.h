// Tube sort: pick a tube, then pour its top run onto a tube with the same top colour or into an empty one;
// solved when every tube is empty or full of one colour.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlorin::families {

struct TubeSortConfig {
    int colorCount = 5;
    int capacity = 4;
    int emptyTubes = 2;
    std::vector<std::uint32_t> colors = familyPaletteList();
    std::string icon = "star_rounded";
    bool isSquareSlot = false;
};

class TubeSortEngine {
public:
    using Tube = std::vector<int>; // colour indexes, bottom unit first

    TubeSortEngine(TubeSortConfig config, std::uint64_t seed);

    void reset();
    bool tapTube(int index);
    bool canPour(int from, int to) const;
    bool solved() const;

    const TubeSortConfig& config() const { return config_; }
    const std::vector<Tube>& tubes() const { return tubes_; }
    // For crafted positions in tests.
    void setTubes(std::vector<Tube> tubes) { tubes_ = std::move(tubes); }
    std::optional<int> selected() const { return selected_; }
    int moves() const { return moves_; }
    int score() const { return score_; }
    bool won() const { return won_; }

private:
    TubeSortConfig config_;
    SeededRandom random_;
    std::vector<Tube> tubes_;
    std::optional<int> selected_;
    int moves_ = 0;
    int score_ = 0;
    bool won_ = false;
};

} // namespace tavlorin::families
