// Gold miner: a claw swings from a pivot near the top of the mine; a launch sends it down along its angle,
// and what it hooks is reeled in and scored. Ten claws to reach the level's target.
#pragma once

#include "core/random/seeded_random.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

enum class MinerKind { diamond, gold, rock };

struct MinerItem {
    double x;
    double y;
    double radius;
    int value;
    double weight;
    std::uint32_t color; // 0xAARRGGBB
    bool taken = false;
    MinerKind kind = MinerKind::diamond;
};

class GoldMinerEngine {
public:
    static constexpr double tick = 0.016;
    static constexpr double pivotX = 0.5;
    static constexpr double pivotY = 0.12;
    static constexpr double restLength = 0.1;
    static constexpr int claws = 10;
    static constexpr int maxLevel = 30;
    enum ClawState { swinging = 0, goingOut = 1, reelingIn = 2 };

    GoldMinerEngine(int level, std::uint64_t seed);

    // New items and every field at its start value; the target stays and the generator goes on.
    void reset();
    void launchClaw();
    // One fixed tick of 0.016 s.
    void step();

    // The target of a level, and the kinds of the items its field holds.
    static int targetOf(int level);
    static std::vector<MinerKind> kindsOf(int level);
    // What the best ten items of a level's field are worth: the most ten claws can bring up.
    static int reachableValueOf(int level);
    // The fewest items of a level's field whose values reach its target.
    static int itemsNeededFor(int level);

    int target() const { return target_; }
    const std::vector<MinerItem>& items() const { return items_; }
    double angle() const { return angle_; }
    double ropeLength() const { return ropeLength_; }
    int clawState() const { return clawState_; }
    const std::optional<MinerItem>& hookedItem() const { return hooked_; }
    int score() const { return score_; }
    int clawsLeft() const { return clawsLeft_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    double tipX() const;
    double tipY() const;

    // Lays out the field (tests set up a scene with it).
    void setItemsForTest(std::vector<MinerItem> items) { items_ = std::move(items); }
    static MinerItem itemOf(MinerKind kind, double x, double y);

private:
    int level_;
    SeededRandom random_;
    int target_;
    std::vector<MinerItem> items_;
    double angle_ = 0;
    double swingDirection_ = 1;
    double ropeLength_ = restLength;
    int clawState_ = swinging;
    std::optional<MinerItem> hooked_;
    int score_ = 0;
    int clawsLeft_ = claws;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin
