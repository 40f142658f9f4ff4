// Target aim rules.
#include "games/families/target_aim/logic/target_aim_engine.h"

#include <algorithm>
#include <cmath>

namespace tavlorin::families {

TargetAimConfig targetAimForLevel(const TargetAimConfig& config, int level)
{
    TargetAimConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.06, level);
    // Once the target passes a bullseye with every shot, a shot more comes with each further bullseye's worth:
    // the target stays within reach and still asks for nothing but bullseyes.
    const int bullseye = TargetAimEngine::bullseyePoints;
    scaled.shots = std::max(config.shots, (scaled.targetScore + bullseye - 1) / bullseye);
    return scaled;
}

std::string windText(double wind)
{
    // Rounded to 1e-9 first, so a wind of 0.045 counts as the half it is meant to be.
    const int w = int(std::round(std::round(wind * 100 * 1e9) / 1e9));
    if (w == 0)
        return "0";
    return w < 0 ? "\u2190 " + std::to_string(w) : "\u2192 +" + std::to_string(w);
}

TargetAimEngine::TargetAimEngine(TargetAimConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void TargetAimEngine::reset()
{
    shotsLeft_ = config_.shots;
    score_ = 0;
    lastShotX_.reset();
    lastShotY_.reset();
    won_ = false;
    lost_ = false;
    nextTarget();
}

void TargetAimEngine::nextTarget()
{
    const double r1 = random_.nextDouble();
    const double r2 = random_.nextDouble();
    const double r3 = random_.nextDouble();
    targetX_ = 0.2 + 0.6 * r1;
    targetY_ = 0.2 + 0.45 * r2;
    wind_ = (r3 - 0.5) * 0.12;
}

int TargetAimEngine::shoot(double x, double y)
{
    if (won_ || lost_ || shotsLeft_ < 1)
        return 0;
    const double hx = std::clamp(x + wind_, 0.0, 1.0);
    const double hy = std::clamp(y, 0.0, 1.0);
    lastShotX_ = hx;
    lastShotY_ = hy;
    const double d = std::hypot(hx - targetX_, hy - targetY_);
    const int points = d < 0.06 ? bullseyePoints : d < 0.13 ? 120 : d < 0.22 ? 60 : 0;
    score_ += points;
    --shotsLeft_;
    if (score_ >= config_.targetScore)
        won_ = true;
    else if (shotsLeft_ > 0)
        nextTarget();
    else
        lost_ = true;
    return points;
}

} // namespace tavlorin::families
