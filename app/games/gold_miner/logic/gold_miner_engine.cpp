// Gold miner.
#include "games/gold_miner/logic/gold_miner_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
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
// items are worth, so every third level lays one more diamond in the mine, up to ten; the gold and the rocks
// stay, the rocks as decoys that cost a claw and bring little.
std::vector<MinerKind> GoldMinerEngine::kindsOf(int level)
{
    std::vector<MinerKind> kinds;
    for (int i = 0; i < 9; ++i)
        kinds.push_back(MinerKind(i % 3));
    const int extraDiamonds = std::clamp((level - plainLevels + 2) / 3, 0, 7);
    kinds.insert(kinds.end(), std::size_t(extraDiamonds), MinerKind::diamond);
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

int GoldMinerEngine::itemsNeededFor(int level)
{
    std::vector<int> values;
    for (const MinerKind kind : kindsOf(level))
        values.push_back(dataOf(kind).value);
    std::sort(values.begin(), values.end(), std::greater<>());
    const int target = targetOf(level);
    int sum = 0;
    for (int count = 1; count <= std::min<int>(claws, int(values.size())); ++count)
        if ((sum += values[std::size_t(count - 1)]) >= target)
            return count;
    return claws + 1;
}

// The plain target up to level 7. Beyond it each target is a haul some of the level's items add up to
// exactly: the smallest one at or above a line that climbs evenly from level 7's 1000 to 1840 at level 30
// and above the haul of the level before. So a level never lets the previous level's haul win it, and the
// extra diamond every third level keeps each target within about 84 % of what ten claws can bring up.
int GoldMinerEngine::targetOf(int level)
{
    level = std::clamp(level, 1, maxLevel);
    if (level <= plainLevels)
        return 100 * level + 300;
    constexpr int plainTop = 100 * plainLevels + 300, lastTarget = 1840, rampLevels = maxLevel - plainLevels;
    int target = plainTop;
    for (int l = plainLevels + 1; l <= level; ++l) {
        std::array<int, 3> counts {};
        for (const MinerKind kind : kindsOf(l))
            ++counts[std::size_t(kind)];
        int haul = std::numeric_limits<int>::max();
        for (int d = 0; d <= counts[0]; ++d)
            for (int g = 0; g <= counts[1]; ++g)
                for (int r = 0; r <= counts[2] && d + g + r <= claws; ++r) {
                    const int value = d * kindData[0].value + g * kindData[1].value + r * kindData[2].value;
                    if (value > target && value * rampLevels >= plainTop * rampLevels + (lastTarget - plainTop) * (l - plainLevels))
                        haul = std::min(haul, value);
                }
        target = haul;
    }
    return target;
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
