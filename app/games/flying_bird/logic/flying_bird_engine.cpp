// The flapping game.
#include "games/flying_bird/logic/flying_bird_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {
namespace {

    constexpr double gravity = 980;
    constexpr double flapSpeed = -340;
    // The gap always lies between these heights, clear of the top and of the grass.
    constexpr double gapTop = 70, gapBottom = 450;
    // A new pair comes in beyond the right edge once the newest has moved left of this, so pairs stay about
    // 230 apart at every speed.
    constexpr double spawnWhenNewestLeftOf = 170, spawnX = 400;

} // namespace

FlyingBirdEngine::FlyingBirdEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty(difficulty)
    , random_(seed)
{
    spawnPipe(460);
    spawnPipe(660);
}

double FlyingBirdEngine::gapHeight(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 156.0, 136.0, 120.0, 106.0 }, difficulty);
}

double FlyingBirdEngine::pipeSpeed(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 125.0, 155.0, 185.0, 220.0 }, difficulty);
}

void FlyingBirdEngine::spawnPipe(double x)
{
    const double gap = gapHeight(difficulty);
    pipes.push_back({ x, gapTop + gap / 2 + random_.nextDouble() * (gapBottom - gapTop - gap), gap, false });
}

bool FlyingBirdEngine::flap()
{
    if (gameOver)
        return false;
    started = true;
    vy = flapSpeed;
    return true;
}

bool FlyingBirdEngine::step(double seconds)
{
    if (!started || gameOver)
        return false;
    const double dt = std::clamp(seconds, minStep, maxStep);
    vy += gravity * dt;
    birdY += vy * dt;
    // The ceiling kills as the ground does, so flapping against the top is no refuge.
    if (birdY - birdRadius < 0 || birdY + birdRadius > height) {
        gameOver = true;
        return false;
    }

    bool passed = false;
    const double speed = pipeSpeed(difficulty);
    for (PipeObstacle& pipe : pipes) {
        pipe.x -= speed * dt;
        if (!pipe.passed && pipe.x + pipeWidth < birdX) {
            pipe.passed = true;
            score += pointsPerPipe;
            passed = true;
        }
        const bool overlaps = pipe.x < birdX + birdRadius && pipe.x + pipeWidth > birdX - birdRadius;
        if (overlaps && (birdY - birdRadius < pipe.gapCenter - pipe.gap / 2 || birdY + birdRadius > pipe.gapCenter + pipe.gap / 2)) {
            gameOver = true;
            return passed;
        }
    }
    std::erase_if(pipes, [](const PipeObstacle& p) { return p.x + pipeWidth < -10; });
    if (pipes.empty() || pipes.back().x < spawnWhenNewestLeftOf)
        spawnPipe(spawnX);
    return passed;
}

} // namespace tavlorin
