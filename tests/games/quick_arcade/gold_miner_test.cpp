// Gold miner: the swing, catches and reel speeds by weight, claws and both ends, the targets by level, and
// every level of the thirty won by a player who picks the richest pull each time.
#include "games/gold_miner/logic/gold_miner_engine.h"
#include "gold_miner_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace tavlorin;
using players::bestPull;
using players::pull;

namespace {

// The rope's shortening in one step of reeling in, after a pull straight down (an item, or none, on its way).
double reelPerStep(std::optional<MinerKind> kind)
{
    // Level 1, seed 3, and at most one item, at (0.5, 0.6).
    GoldMinerEngine engine(1, 3);
    engine.setItemsForTest(
        kind ? std::vector { GoldMinerEngine::itemOf(*kind, 0.5, 0.6) } : std::vector<MinerItem> {});
    // Launched before any step, while the angle is still 0, so the claw goes straight down toward
    // the item.
    engine.launchClaw();
    // Stepping until the claw turns back makes the measured step the first of reeling in, with the
    // item hooked if there was one.
    while (engine.clawState() == GoldMinerEngine::goingOut)
        engine.step();
    const double length = engine.ropeLength();
    engine.step();
    return length - engine.ropeLength();
}

} // namespace

TEST(GoldMinerEngine, TheClawSwingsBetweenItsLimitsAndAHookedItemReelsInByItsWeight)
{
    GoldMinerEngine engine(1, 5);
    engine.step();
    // The angle starts at 0 and moves 1.45 rad/s over a fixed 0.016 s step.
    EXPECT_DOUBLE_EQ(engine.angle(), 1.45 * 0.016);
    for (int i = 0; i < 60; ++i)
        engine.step();
    // Whatever the direction, the swing stays within ±1.1.
    EXPECT_LE(engine.angle(), 1.1);
    for (int i = 0; i < 200; ++i)
        engine.step();
    EXPECT_GE(engine.angle(), -1.1);

    const double diamond = reelPerStep(MinerKind::diamond), gold = reelPerStep(MinerKind::gold);
    const double rock = reelPerStep(MinerKind::rock), empty = reelPerStep(std::nullopt);
    // Reel speed per second: 0.85 with a diamond, gold slower by a factor of 1.7, a rock by 2.5
    // (0.34), and 1.05 with the claw empty.
    EXPECT_NEAR(diamond, 0.85 * 0.016, 1e-12);
    EXPECT_NEAR(gold, 0.85 / 1.7 * 0.016, 1e-12);
    EXPECT_NEAR(diamond / rock, 2.5, 1e-9) << "a rock reels in 2.5 times slower than a diamond";
    EXPECT_NEAR(empty, 1.05 * 0.016, 1e-12) << "an empty claw is fastest";

    // No items: the claw comes back empty, still spending one of the ten claws.
    GoldMinerEngine none(1, 3);
    none.setItemsForTest({});
    pull(none);
    EXPECT_EQ(none.score(), 0);
    EXPECT_EQ(none.clawsLeft(), 9) << "an empty pull uses a claw";
}

TEST(GoldMinerEngine, ALaunchActsOnlyWhileSwingingAndTheHookTakesTheFirstItemInReach)
{
    GoldMinerEngine engine(1, 5);
    // Both items lie straight below, the gold nearer at depth 0.4 and the rock at 0.7.
    engine.setItemsForTest({ GoldMinerEngine::itemOf(MinerKind::rock, 0.5, 0.7),
        GoldMinerEngine::itemOf(MinerKind::gold, 0.5, 0.4) });
    engine.launchClaw();
    engine.step();
    const double length = engine.ropeLength();
    // A second launch while going out is ignored.
    engine.launchClaw();
    EXPECT_EQ(engine.clawState(), GoldMinerEngine::goingOut);
    while (engine.clawState() == GoldMinerEngine::goingOut)
        engine.step();
    ASSERT_TRUE(engine.hookedItem());
    EXPECT_EQ(engine.hookedItem()->value, 150) << "the nearer gold is hooked first";
    EXPECT_NEAR(engine.tipY(), 0.4 - 0.052 - 0.025, 0.0136);
    EXPECT_GT(engine.ropeLength(), length);
    engine.launchClaw();
    EXPECT_EQ(engine.clawState(), GoldMinerEngine::reelingIn) << "a tap while reeling changes nothing";
    pull(engine);
    EXPECT_EQ(engine.score(), 150);
    EXPECT_EQ(engine.clawsLeft(), 9);
    // Index 1 is the gold; the rock at index 0 stays.
    EXPECT_TRUE(engine.items()[1].taken);
}

TEST(GoldMinerEngine, EndsWonAtTheTargetAndLostOnTheLastClawOrTheLastItem)
{
    // Seven diamonds straight down: the target of level 1 (400) is reached on the second pull.
    GoldMinerEngine rich(1, 5);
    rich.setItemsForTest({ GoldMinerEngine::itemOf(MinerKind::diamond, 0.5, 0.5),
        GoldMinerEngine::itemOf(MinerKind::diamond, 0.5, 0.6),
        GoldMinerEngine::itemOf(MinerKind::diamond, 0.5, 0.7) });
    // Not won after the first pull, won after the second, with two of ten claws spent.
    pull(rich);
    EXPECT_FALSE(rich.won());
    pull(rich);
    EXPECT_TRUE(rich.won());
    EXPECT_EQ(rich.clawsLeft(), 8);
    const double angle = rich.angle();
    rich.launchClaw();
    // After the end, launchClaw and step change neither the state nor the angle.
    rich.step();
    EXPECT_EQ(rich.clawState(), GoldMinerEngine::swinging) << "nothing moves after the end";
    EXPECT_EQ(rich.angle(), angle);

    GoldMinerEngine few(1, 5);
    // A single rock: once it is taken no item is left, and the game is lost below the target.
    few.setItemsForTest({ GoldMinerEngine::itemOf(MinerKind::rock, 0.5, 0.5) });
    pull(few);
    EXPECT_TRUE(few.lost()) << "the last item taken short of the target loses with claws left";
    EXPECT_EQ(few.clawsLeft(), 9);

    GoldMinerEngine empty(1, 5);
    // A rock far to the side is never caught in these pulls, so each comes back empty.
    empty.setItemsForTest({ GoldMinerEngine::itemOf(MinerKind::rock, 0.9, 0.9) });
    for (int i = 0; i < 9; ++i) {
        pull(empty);
        ASSERT_FALSE(empty.lost()) << i;
    }
    pull(empty);
    EXPECT_TRUE(empty.lost()) << "ten empty pulls lose";
    EXPECT_EQ(empty.clawsLeft(), 0);
}

namespace {

// Whether some `count` or fewer of the level's items add up to exactly `value`.
bool someHaulIs(int level, int value, int count)
{
    std::vector<int> values;
    // Values are read from items made at (0, 0), one per kind the level holds.
    for (const MinerKind kind : GoldMinerEngine::kindsOf(level))
        values.push_back(GoldMinerEngine::itemOf(kind, 0, 0).value);
    // fewest[s] is the least number of items summing to exactly s; count + 1 marks a sum not yet
    // made.
    std::vector<int> fewest(std::size_t(value + 1), count + 1);
    fewest[0] = 0;
    // Sums run downward so each item is counted at most once, as in a 0/1 knapsack; with values
    // 150 and 250, fewest[400] becomes 2.
    for (const int v : values)
        for (int sum = value; sum >= v; --sum)
            fewest[std::size_t(sum)] = std::min(fewest[std::size_t(sum)], fewest[std::size_t(sum - v)] + 1);
    return fewest[std::size_t(value)] <= count;
}

} // namespace

TEST(GoldMinerEngine, EachLevelAsksAHaulItsItemsMakeAboveTheLastWithinWhatTenClawsBringUp)
{
    // Targets rise each level and stay within 85% of what ten claws can bring up (level 1: 400 of
    // 1230); from level 8 on each equals a sum of at most ten items.
    EXPECT_EQ(GoldMinerEngine::targetOf(1), 400);
    EXPECT_EQ(GoldMinerEngine::targetOf(7), 1000);
    EXPECT_EQ(GoldMinerEngine::reachableValueOf(1), 1230);
    EXPECT_EQ(GoldMinerEngine::targetOf(30), 1840);
    int previousTarget = 0, previousItems = 0;
    for (int level = 1; level <= GoldMinerEngine::maxLevel; ++level) {
        SCOPED_TRACE(level);
        const int target = GoldMinerEngine::targetOf(level);
        const int items = GoldMinerEngine::itemsNeededFor(level);
        EXPECT_GT(target, previousTarget) << "asks more than the level before";
        EXPECT_GE(items, previousItems) << "never fewer items than the level before";
        EXPECT_LE(target, 0.85 * GoldMinerEngine::reachableValueOf(level));
        if (level > 7) {
            EXPECT_TRUE(someHaulIs(level, target, GoldMinerEngine::claws)) << "a target the items can make exactly";
        }
        const auto kinds = GoldMinerEngine::kindsOf(level);
        // Each level keeps exactly three rocks.
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), MinerKind::rock), 3) << "the rocks stay as decoys";
        previousTarget = target;
        previousItems = items;
    }
    EXPECT_EQ(previousItems, 9);
}

TEST(GoldMinerEngine, ASeedPlacesTheSameItemsAndEveryLevelCanBeWon)
{
    // Two engines with the same level and seed place their items identically.
    GoldMinerEngine a(4, 99), b(4, 99);
    ASSERT_EQ(a.items().size(), 9u);
    for (std::size_t i = 0; i < a.items().size(); ++i) {
        EXPECT_EQ(a.items()[i].x, b.items()[i].x);
        EXPECT_EQ(a.items()[i].y, b.items()[i].y);
        // On level 4 the nine kinds repeat in the order of MinerKind values 0, 1, 2.
        EXPECT_EQ(a.items()[i].kind, MinerKind(i % 3));
        EXPECT_GE(a.items()[i].x, 0.14);
        EXPECT_LT(a.items()[i].y, 0.88);
    }
    // reset draws new positions from the same generator, so they differ from b's first layout.
    a.reset();
    EXPECT_NE(a.items()[0].x, b.items()[0].x) << "a reset draws on from the generator";

    for (int level = 1; level <= GoldMinerEngine::maxLevel; ++level) {
        for (const std::uint64_t seed : { 1u, 2u }) {
            // Two seeds per level, distinct for each level; bestPull is repeated until the game
            // ends either way.
            GoldMinerEngine engine(level, seed * 7919 + std::uint64_t(level));
            while (!engine.won() && !engine.lost())
                bestPull(engine);
            EXPECT_TRUE(engine.won()) << "level " << level << " seed " << seed << ": " << engine.score()
                                      << " of " << engine.target();
        }
    }
}
