// The flapping game: a bird at a fixed column flaps through gaps in pipes that scroll in from the right.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct PipeObstacle {
    double x; // left edge
    double gapCenter;
    double gap;
    bool passed = false;
};

class FlyingBirdEngine {
public:
    static constexpr double width = 360;
    static constexpr double height = 520;
    static constexpr double birdX = 96;
    static constexpr double birdRadius = 15;
    static constexpr double pipeWidth = 54;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;
    static constexpr int pointsPerPipe = 10;

    // Lays out the first two pipes at x 460 and 660.
    FlyingBirdEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Throws the bird upwards and, the first time, starts the game; false once the game is over.
    bool flap();
    // True when a pipe was passed in this step. Nothing moves before the first flap or after the end.
    bool step(double seconds);

    static double gapHeight(games::Difficulty difficulty);
    static double pipeSpeed(games::Difficulty difficulty);

    games::Difficulty difficulty;
    double birdY = 260;
    double vy = 0;
    bool started = false;
    bool gameOver = false;
    int score = 0;
    std::vector<PipeObstacle> pipes; // oldest first

private:
    void spawnPipe(double x);

    SeededRandom random_;
};

} // namespace tavlorin
