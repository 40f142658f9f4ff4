// The endless three-lane race.
#include "games/mini_racing/logic/mini_racing_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    constexpr double acceleration = 10;
    constexpr double spawnY = -62, removeBelowY = 562, crashDistance = 54;
    // The next gap in time shrinks as the speed grows, so on the road it stays about 200 to 330 long.
    constexpr double gapSpeed = 280;

} // namespace

MiniRacingEngine::MiniRacingEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty(difficulty)
    , rng_(seed)
    , speed_(startSpeed(difficulty))
{
}

double MiniRacingEngine::startSpeed(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 220.0, 280.0, 340.0, 410.0 }, difficulty);
}

bool MiniRacingEngine::moveLane(int delta) { return setLane(lane + delta); }

bool MiniRacingEngine::setLane(int index)
{
    if (crashed)
        return false;
    lane = std::clamp(index, 0, lanes - 1);
    return true;
}

void MiniRacingEngine::step(double seconds)
{
    if (crashed)
        return;
    const double dt = std::clamp(seconds, minStep, maxStep);
    speed_ = std::min(speed_ + acceleration * dt, topSpeed);
    distance += speed_ * dt;

    spawnTimer -= dt;
    if (spawnTimer <= 0) {
        const int rivalLane = rng_.nextInt(lanes);
        const int color = rng_.nextInt(5);
        rivals.push_back({ rivalLane, spawnY, color });
        spawnTimer = (rng_.nextDouble() * 0.45 + 0.72) * (gapSpeed / speed_);
    }

    // A crash freezes the road as it stands: the rivals after the one hit are not moved.
    for (RivalCar& rival : rivals) {
        rival.y += speed_ * dt;
        if (rival.lane == lane && std::abs(rival.y - playerY) < crashDistance) {
            crashed = true;
            return;
        }
    }
    std::erase_if(rivals, [](const RivalCar& r) { return r.y > removeBelowY; });
}

} // namespace tavlorin
