// The endless vertical jumper: a round character bounces off every platform it falls onto and is steered
// sideways; the view scrolls up as it climbs, and falling below the bottom ends the game.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct JumpPlatform {
    double x, y; // left edge and top
    double width;
    bool spring = false; // a bounce from it is higher
    double vx = 0; // 0, or ±65 for a sliding one
};

class PlatformJumpEngine {
public:
    static constexpr double width = 360;
    static constexpr double height = 520;
    static constexpr double playerRadius = 14;
    static constexpr double platformThickness = 13;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;

    // Lays out the starting platform under the character and the first generated ones above it.
    PlatformJumpEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Sideways by keys; off one side it comes in at the other, one radius inside.
    void movePlayer(double dx);
    // To a pointer's column, held inside the field.
    void setPlayerX(double x);
    // True when the character bounced off a platform in this step.
    bool step(double seconds);

    static double platformWidth(games::Difficulty difficulty);
    int score() const { return static_cast<int>(heightClimbed / 5); }

    games::Difficulty difficulty;
    double playerX = 180, playerY = 440;
    double vy = -490; // the game opens with a hop
    double heightClimbed = 0; // total distance scrolled
    bool gameOver = false;
    std::vector<JumpPlatform> platforms;

private:
    void initPlatforms();
    JumpPlatform makePlatform(double y);

    SeededRandom random_;
};

} // namespace tavlorin
