// The endless runner: a block runner jumps over cacti that come ever faster from the right.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct CactusObstacle {
    double x; // left edge
    double width;
    double height; // it stands on the ground, its top at groundY - height
};

class DinoRunEngine {
public:
    static constexpr double width = 460;
    static constexpr double height = 240;
    static constexpr double groundY = 196;
    static constexpr double runnerLeft = 64;
    static constexpr double runnerWidth = 32;
    static constexpr double runnerHeight = 42;
    static constexpr double standingY = groundY - runnerHeight;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr double topSpeed = 640;

    DinoRunEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Whether the runner stands on the ground (a jump is taken only then).
    bool onGround() const { return dinoY >= standingY - 0.5; }
    // Takes off when the run goes on and the runner is on the ground; false when refused.
    bool jump();
    void step(double seconds);

    static double startSpeed(games::Difficulty difficulty);
    double speed() const { return speed_; }
    int score() const { return static_cast<int>(distance / 10); }

    games::Difficulty difficulty;
    double dinoY = standingY; // the runner's top edge
    double vy = 0;
    double distance = 0;
    double spawnDelay = 0.8;
    bool gameOver = false;
    std::vector<CactusObstacle> obstacles; // oldest first

private:
    SeededRandom random_;
    double speed_;
};

} // namespace tavlorin
