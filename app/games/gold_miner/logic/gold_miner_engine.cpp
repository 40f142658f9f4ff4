// Gold miner.
#include "games/gold_miner/logic/gold_miner_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>

namespace tavlorin {
namespace {

struct KindData {
    double radius;
    int value;
    double weight;
    std::uint32_t color;
};
constexpr std::array<KindData, 3> kindData { {
    { 0.032, 220, 1.0, 0xFF38BDF8 },
    { 0.052, 150, 1.7, 0xFFFACC15 },
    { 0.058, 40, 2.5, 0xFF64748B },
} };
constexpr double swingSpeed = 1.45;
constexpr double swingLimit = 1.1;
constexpr double outSpeed = 0.85;
constexpr double emptyReelSpeed = 1.05;
constexpr double hookReach = 0.025;
// The level up to which the nine items and the target of 100 per level plus 300 stay as they are.
constexpr int plainLevels = 7;

const KindData& dataOf(MinerKind kind)
{
    return kindData[std::size_t(kind)];
}

} // namespace

GoldMinerEngine::GoldMinerEngine(int level, std::uint64_t seed)
    : level_(std::clamp(level, 1, maxLevel))
    , random_(seed)
    , target_(targetOf(level_))
{
    reset();
}

// Nine items, three of each kind, up to level 7. Beyond it the plain target would soon pass what the nine
// items are worth, so the field grows richer instead: each level turns one more rock into gold, then gold
// into diamonds, and from level 17 a tenth item (a diamond) lies in the mine.
std::vector<MinerKind> GoldMinerEngine::kindsOf(int level)
{
    std::vector<MinerKind> kinds;
    for (int i = 0; i < 9; ++i)
        kinds.push_back(MinerKind(i % 3));
    const int upgrades = std::clamp(level - plainLevels, 0, 10);
    const std::array<int, 9> order { 2, 5, 8, 1, 4, 7, 2, 5, 8 };
    for (int u = 0; u < std::min(upgrades, 9); ++u) {
        auto& kind = kinds[std::size_t(order[std::size_t(u)])];
        kind = MinerKind(int(kind) - 1);
    }
    if (upgrades >= 10)
        kinds.push_back(MinerKind::diamond);
    return kinds;
}

int GoldMinerEngine::reachableValueOf(int level)
{
    std::vector<int> values;
    for (const MinerKind kind : kindsOf(level))
        values.push_back(dataOf(kind).value);
    std::sort(values.begin(), values.end(), std::greater<>());
    values.resize(std::min<std::size_t>(values.size(), claws));
    return std::accumulate(values.begin(), values.end(), 0);
}

// The plain target up to level 7; then a share of what ten claws can bring up that grows from 81 % to 85 %
// by level 30, so every level can be won and asks more than the one before.
int GoldMinerEngine::targetOf(int level)
{
    level = std::clamp(level, 1, maxLevel);
    if (level <= plainLevels)
        return 100 * level + 300;
    const double share = 0.81 + 0.04 * double(level - plainLevels) / double(maxLevel - plainLevels);
    return int(std::floor(share * reachableValueOf(level)));
}

MinerItem GoldMinerEngine::itemOf(MinerKind kind, double x, double y)
{
    const KindData& data = dataOf(kind);
    return { x, y, data.radius, data.value, data.weight, data.color, false, kind };
}

void GoldMinerEngine::reset()
{
    items_.clear();
    for (const MinerKind kind : kindsOf(level_)) {
        const double x = 0.14 + 0.72 * random_.nextDouble();
        const double y = 0.34 + 0.54 * random_.nextDouble();
        items_.push_back(itemOf(kind, x, y));
    }
    angle_ = 0;
    swingDirection_ = 1;
    ropeLength_ = restLength;
    clawState_ = swinging;
    hooked_.reset();
    score_ = 0;
    clawsLeft_ = claws;
    won_ = false;
    lost_ = false;
}

double GoldMinerEngine::tipX() const
{
    return pivotX + std::sin(angle_) * ropeLength_;
}
double GoldMinerEngine::tipY() const
{
    return pivotY + std::cos(angle_) * ropeLength_;
}

void GoldMinerEngine::launchClaw()
{
    if (!won_ && !lost_ && clawState_ == swinging)
        clawState_ = goingOut;
}

void GoldMinerEngine::step()
{
    if (won_ || lost_)
        return;
    switch (clawState_) {
    case swinging:
        angle_ += swingDirection_ * swingSpeed * tick;
        if (angle_ > swingLimit) {
            angle_ = swingLimit;
            swingDirection_ = -1;
        } else if (angle_ < -swingLimit) {
            angle_ = -swingLimit;
            swingDirection_ = 1;
        }
        break;
    case goingOut: {
        ropeLength_ += outSpeed * tick;
        const double x = tipX(), y = tipY();
        for (MinerItem& item : items_) {
            if (item.taken || std::hypot(item.x - x, item.y - y) > item.radius + hookReach)
                continue;
            item.taken = true;
            hooked_ = item;
            clawState_ = reelingIn;
            return;
        }
        if (x < 0.03 || x > 0.97 || y > 0.96)
            clawState_ = reelingIn;
        break;
    }
    default: {
        const double speed = hooked_ ? outSpeed / hooked_->weight : emptyReelSpeed;
        ropeLength_ -= speed * tick;
        if (ropeLength_ > restLength)
            return;
        ropeLength_ = restLength;
        if (hooked_)
            score_ += hooked_->value;
        hooked_.reset();
        clawState_ = swinging;
        --clawsLeft_;
        if (score_ >= target_)
            won_ = true;
        else if (clawsLeft_ <= 0
            || std::all_of(items_.begin(), items_.end(), [](const MinerItem& i) { return i.taken; }))
            lost_ = true;
        break;
    }
    }
}

} // namespace tavlorin
