// Launch brick rules.
#include "games/families/launch_brick/logic/launch_brick_engine.h"

#include <algorithm>

namespace tavlorin::families {

LaunchBrickConfig launchBrickForLevel(const LaunchBrickConfig& config, int level)
{
    LaunchBrickConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.08, level);
    return scaled;
}

LaunchBrickEngine::LaunchBrickEngine(LaunchBrickConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void LaunchBrickEngine::reset()
{
    power_ = 2;
    score_ = 0;
    shots_ = 0;
    won_ = false;
    lost_ = false;
    hpGrid_.assign(std::size_t(config_.rows), std::vector<int>(std::size_t(config_.cols), 0));
    spawnTopRow();
    spawnTopRow();
}

void LaunchBrickEngine::spawnTopRow()
{
    for (int row = config_.rows - 1; row >= 1; --row)
        hpGrid_[row] = hpGrid_[row - 1];
    auto& top = hpGrid_[0];
    for (int col = 0; col < config_.cols; ++col) {
        // An empty cell takes one draw and a brick two, in this order, so a seed replays the same rows.
        top[col] = random_.nextDouble() < 0.62 ? random_.nextInt(power_ + 2) + 1 : 0;
    }
}

bool LaunchBrickEngine::fireColumn(int col)
{
    if (won_ || lost_ || col < 0 || col >= config_.cols)
        return false;
    int remaining = power_;
    for (int row = config_.rows - 1; row >= 0 && remaining > 0; --row) {
        int& hp = hpGrid_[row][col];
        if (hp == 0)
            continue;
        const int d = std::min(hp, remaining);
        hp -= d;
        score_ += 25 * d;
        if (hp == 0)
            score_ += 40;
        remaining -= d;
    }
    ++shots_;
    if (shots_ % 3 == 0)
        ++power_;
    if (score_ >= config_.targetScore) {
        won_ = true;
        return true;
    }
    spawnTopRow();
    const auto& bottom = hpGrid_.back();
    lost_ = std::any_of(bottom.begin(), bottom.end(), [](int hp) { return hp > 0; });
    return true;
}

} // namespace tavlorin::families
