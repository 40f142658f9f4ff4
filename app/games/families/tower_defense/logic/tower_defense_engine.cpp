// Tower defense rules.
#include "games/families/tower_defense/logic/tower_defense_engine.h"

#include <algorithm>

namespace tavlorin::families {

// Only the target score changes with the level; lanes, colours and icons pass through from the
// given config unchanged.
TowerDefenseConfig towerDefenseForLevel(const TowerDefenseConfig& config, int level)
{
    TowerDefenseConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    return scaled;
}

TowerDefenseEngine::TowerDefenseEngine(TowerDefenseConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void TowerDefenseEngine::reset()
{
    // One level per lane, all 0; a negative lane count gives an empty vector. The middle lane then
    // starts with a level-1 turret: index 2 of 5 lanes, index 1 of 3, index 2 of 4.
    turretLevels_.assign(std::size_t(std::max(config_.lanes, 0)), 0);
    if (config_.lanes > 0)
        turretLevels_[std::size_t(config_.lanes / 2)] = 1;
    enemies_.clear();
    gold_ = 60;
    hp_ = 5;
    score_ = 0;
    ticks_ = 0;
    won_ = false;
    lost_ = false;
}

void TowerDefenseEngine::step()
{
    if (won_ || lost_)
        return;
    // Turrets fire on every tick, but enemies only move and spawn on even ticks. Tick 1 only
    // fires, and tick 2 fires, moves and spawns, so an enemy advances one cell per two ticks.
    ++ticks_;
    for (int lane = 0; lane < config_.lanes; ++lane) {
        const int level = turretLevels_[std::size_t(lane)];
        if (level == 0)
            continue;
        // The nearest enemy of the lane; of equals the one that entered first.
        auto target = enemies_.end();
        // The strict < keeps the earliest entry of equal distances; spawns are appended, so that
        // is the one that spawned first.
        for (auto it = enemies_.begin(); it != enemies_.end(); ++it)
            if (it->lane == lane && (target == enemies_.end() || it->distance < target->distance))
                target = it;
        if (target == enemies_.end())
            continue;
        // A turret deals its level in damage per tick, so a level-3 turret kills a 3-hp enemy in
        // one shot.
        target->hp -= level;
        if (target->hp > 0)
            continue;
        // The erase invalidates the iterators, but each lane scans enemies_ again from the start,
        // so none are reused.
        enemies_.erase(target);
        gold_ += 20;
        score_ += 80;
        // The win is checked at each kill, and the return skips the remaining lanes, the movement
        // and the spawn of this tick.
        if (score_ >= config_.targetScore) {
            won_ = true;
            return;
        }
    }
    if (ticks_ % 2 == 1)
        return;
    for (TdEnemy& enemy : enemies_)
        --enemy.distance;
    // Every enemy that reaches distance 0 costs the base one hit point and is removed, even after
    // lost_ is set, so hp_ can drop below 0 when several arrive at once.
    std::erase_if(enemies_, [this](const TdEnemy& enemy) {
        if (enemy.distance > 0)
            return false;
        if (--hp_ <= 0)
            lost_ = true;
        return true;
    });
    if (lost_)
        return;
    // The new enemy enters at distance cells (6) in a random lane, with hit points growing by one
    // every 10 ticks: at tick 20 it has 20 / 10 + 1 = 3.
    enemies_.push_back({ random_.nextInt(config_.lanes), cells, ticks_ / 10 + 1 });
}

bool TowerDefenseEngine::upgradeLane(int lane)
{
    if (won_ || lost_ || lane < 0 || lane >= config_.lanes)
        return false;
    int& level = turretLevels_[std::size_t(lane)];
    // Prices run 30, 60, 90 for levels 1 to 3, so maxing one turret costs 180 gold in all.
    if (level >= maxTurretLevel || gold_ < priceOf(level))
        return false;
    gold_ -= priceOf(level);
    ++level;
    return true;
}

} // namespace tavlorin::families
