// Tower stack: a slab slides to and fro above the tower; a drop keeps only the part that overlaps the slab
// below, and a drop that misses ends the game.
#pragma once

#include "games/common/logic/difficulty.h"

#include <vector>

namespace tavlorin {

struct StackedSlab {
    double x;
    double width;
};

class TowerStackEngine {
public:
    static constexpr double fieldWidth = 360;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr double speedCap = 460;

    explicit TowerStackEngine(games::Difficulty difficulty);

    void step(double dt);
    // Places the moving slab; false when the game was over already or the drop missed (which ends it).
    bool drop();
    double speed() const;

    const std::vector<StackedSlab>& stack() const { return slabs_; }
    double movingX() const { return movingX_; }
    double movingWidth() const { return movingWidth_; }
    double direction() const { return direction_; }
    int score() const { return score_; }
    int combo() const { return combo_; }
    bool over() const { return over_; }
    // Moves the sliding slab (tests and replays set up a drop with it).
    void placeMoving(double x) { movingX_ = x; }

private:
    void spawnNextSlab();

    games::Difficulty difficulty_;
    std::vector<StackedSlab> slabs_;
    double movingX_ = 0;
    double movingWidth_ = 0;
    double direction_ = 1;
    int score_ = 0;
    int combo_ = 0;
    bool over_ = false;
};

} // namespace tavlorin
