// The endless runner.
#include "games/dino_run/logic/dino_run_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {
namespace {

    // With this take-off speed a jump peaks 560² / (2 × 1550) ≈ 101 units above the standing line.
    // The tallest cactus is 28 + 22 = 50.
    constexpr double gravity = 1550;
    constexpr double takeOffSpeed = -560;
    constexpr double acceleration = 8;
    constexpr double spawnX = 480;
    // Only the runner's middle strip counts, and its feet a little above the drawn bottom, so a graze that
    // looks like a miss is one.
    constexpr double hitLeft = 70, hitRight = 90, feetAllowance = 4;

} // namespace

DinoRunEngine::DinoRunEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty(difficulty)
    , random_(seed)
    , speed_(startSpeed(difficulty))
{
}

double DinoRunEngine::startSpeed(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 210.0, 260.0, 320.0, 380.0 }, difficulty);
}

bool DinoRunEngine::jump()
{
    if (gameOver || !onGround())
        return false;
    vy = takeOffSpeed;
    return true;
}

void DinoRunEngine::step(double seconds)
{
    if (gameOver)
        return;
    // A long frame of 0.1 s is stepped as 0.03. At the top speed of 640 that moves a cactus 19.2
    // units, too little to carry it clean past the 20-wide hit strip.
    const double dt = std::clamp(seconds, minStep, maxStep);
    speed_ = std::min(topSpeed, speed_ + acceleration * dt);
    distance += speed_ * dt;

    vy += gravity * dt;
    dinoY += vy * dt;
    if (dinoY >= standingY) {
        dinoY = standingY;
        vy = 0;
    }

    spawnDelay -= dt;
    if (spawnDelay <= 0) {
        const double cactusHeight = 28 + 22 * random_.nextDouble();
        const double cactusWidth = 18 + 14 * random_.nextDouble();
        obstacles.push_back({ spawnX, cactusWidth, cactusHeight });
        // The next gap is the time to cover 240 units at the current speed, stretched by 0.95 to
        // 1.8. At speed 240 that is 0.95 to 1.8 seconds, and it shrinks as the run speeds up.
        spawnDelay = (0.95 + 0.85 * random_.nextDouble()) * 240 / speed_;
    }

    for (CactusObstacle& cactus : obstacles) {
        cactus.x -= speed_ * dt;
        const bool overlaps = cactus.x < hitRight && cactus.x + cactus.width > hitLeft;
        // The runner's bottom, raised by the allowance, must sink below the cactus top. A 40-high
        // cactus has its top at 196 − 40 = 156.
        if (overlaps && dinoY + runnerHeight - feetAllowance > groundY - cactus.height) {
            gameOver = true;
            return;
        }
    }
    std::erase_if(obstacles, [](const CactusObstacle& c) { return c.x + c.width < -10; });
}

} // namespace tavlorin
