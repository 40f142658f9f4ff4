// Lane dodge rules.
#include "games/families/lane_dodge/logic/lane_dodge_engine.h"

#include <algorithm>

namespace tavlorin::families {

LaneDodgeConfig laneDodgeForLevel(const LaneDodgeConfig& config, int level)
{
    LaneDodgeConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    return scaled;
}

LaneDodgeEngine::LaneDodgeEngine(LaneDodgeConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void LaneDodgeEngine::reset()
{
    playerLane_ = config_.lanes / 2;
    obstacles_.clear();
    score_ = 0;
    ticks_ = 0;
    lives_ = 3;
    won_ = false;
    lost_ = false;
}

void LaneDodgeEngine::step()
{
    if (won_ || lost_)
        return;
    ++ticks_;
    for (LaneObstacle& item : obstacles_)
        ++item.row;
    // Only the move into the player's row catches; an item already standing there goes a tick later.
    std::vector<LaneObstacle> kept;
    kept.reserve(obstacles_.size());
    for (const LaneObstacle& item : obstacles_) {
        if (item.row == playerRow && item.lane == playerLane_) {
            if (item.isBonus) {
                score_ += 60;
            } else if (--lives_ <= 0) {
                lost_ = true;
            }
            continue;
        }
        if (item.row > playerRow)
            continue;
        kept.push_back(item);
    }
    obstacles_ = std::move(kept);
    if (ticks_ % 2 == 0) {
        // The lane is drawn before the kind, so a seed replays the same road.
        const int lane = random_.nextInt(config_.lanes);
        const bool bonus = random_.nextDouble() < (config_.collectMode ? 0.72 : 0.30);
        obstacles_.push_back({ lane, 0, bonus });
    }
    if (lost_)
        return;
    score_ += 10;
    won_ = score_ >= config_.targetScore;
}

bool LaneDodgeEngine::moveLeft() { return setLane(playerLane_ - 1); }

bool LaneDodgeEngine::moveRight() { return setLane(playerLane_ + 1); }

bool LaneDodgeEngine::setLane(int lane)
{
    if (won_ || lost_)
        return false;
    const int target = std::clamp(lane, 0, config_.lanes - 1);
    if (target == playerLane_)
        return false;
    playerLane_ = target;
    return true;
}

} // namespace tavlorin::families
