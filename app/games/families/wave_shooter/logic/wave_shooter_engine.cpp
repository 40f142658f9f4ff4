// Wave shooter rules.
#include "games/families/wave_shooter/logic/wave_shooter_engine.h"

#include <algorithm>

namespace tavlorin::families {

WaveShooterConfig waveShooterForLevel(const WaveShooterConfig& config, int level)
{
    WaveShooterConfig scaled = config;
    // Only the target score is rescaled for the level; lanes, tick length, colour and icons are
    // copied unchanged.
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    return scaled;
}

WaveShooterEngine::WaveShooterEngine(WaveShooterConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void WaveShooterEngine::reset()
{
    // Hero starts in the middle lane by integer division, e.g. 5 lanes give lane 2, the third from
    // the left.
    heroLane_ = config_.lanes / 2;
    enemies_.clear();
    score_ = 0;
    hp_ = 3;
    ticks_ = 0;
    won_ = false;
    lost_ = false;
}

void WaveShooterEngine::fire()
{
    if (won_ || lost_)
        return;
    // The lowest enemy of the lane; of equals the one that entered first.
    auto target = enemies_.end();
    // Enemies walk toward heroRow by growing row, so the largest row is nearest the hero; the
    // strict > keeps the earliest pushed of equal rows.
    for (auto it = enemies_.begin(); it != enemies_.end(); ++it)
        if (it->lane == heroLane_ && (target == enemies_.end() || it->row > target->row))
            target = it;
    if (target == enemies_.end())
        return;
    // A hit that leaves the enemy alive scores 20 and a kill scores 75; the win is checked only
    // after a kill.
    if (--target->hp > 0) {
        score_ += 20;
        return;
    }
    enemies_.erase(target);
    score_ += 75;
    won_ = score_ >= config_.targetScore;
}

void WaveShooterEngine::step()
{
    if (won_ || lost_)
        return;
    ++ticks_;
    fire();
    // Firing happens every tick, but enemies advance only on even ticks: tick 1 returns here, tick
    // 2 moves them.
    if (won_ || ticks_ % 2 == 1)
        return;
    for (WaveEnemy& enemy : enemies_)
        ++enemy.row;
    // Every enemy that reaches the hero's row is removed and costs one hit point, so two arriving
    // together cost two.
    std::erase_if(enemies_, [this](const WaveEnemy& enemy) {
        if (enemy.row < heroRow)
            return false;
        if (--hp_ <= 0)
            lost_ = true;
        return true;
    });
    if (lost_)
        return;
    // One new enemy enters row 0 of a random lane per advancing tick, with 1 or 2 hit points.
    const int lane = random_.nextInt(config_.lanes);
    const int hp = random_.nextInt(2) + 1;
    enemies_.push_back({ lane, 0, hp });
}

bool WaveShooterEngine::setLane(int lane)
{
    if (won_ || lost_)
        return false;
    // Out-of-range lanes are clamped, e.g. -1 goes to 0, and a clamp onto the current lane reports
    // no move.
    const int target = std::clamp(lane, 0, config_.lanes - 1);
    if (target == heroLane_)
        return false;
    heroLane_ = target;
    return true;
}

} // namespace tavlorin::families
