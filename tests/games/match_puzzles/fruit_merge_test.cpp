// Fruit merge rules: drops and aim, the circle physics at the frame steps the game runs at, merges and
// their points, and the danger line.
#include "games/fruit_merge/logic/fruit_merge_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A fixed seed gives every test the same dealt fruit.
FruitMergeEngine emptyJar(Difficulty difficulty = Difficulty::normal) { return FruitMergeEngine(difficulty, 77); }

// Keeps stepping while the summed time is below `seconds`, so the step count is about seconds /
// dt. For example, 3 s at 0.03 s is about 100 steps.
void run(FruitMergeEngine& engine, double seconds, double dt)
{
    for (double t = 0; t < seconds; t += dt)
        engine.step(dt);
}

// Returns the smallest value of y minus radius over all bodies, that is the highest fruit top,
// since y grows downward. An empty jar returns the jar's height.
double highestTop(const FruitMergeEngine& engine)
{
    double top = FruitMergeEngine::height;
    for (const FruitBody& body : engine.bodies())
        top = std::min(top, body.y - FruitMergeEngine::radiusOf(body.tier));
    return top;
}

} // namespace

TEST(FruitMergeRules, WorldAndTierTables)
{
    // Each row is a difficulty with its jar width, gravity and restitution.
    const std::tuple<Difficulty, double, double, double> worlds[] = { { Difficulty::easy, 400, 920, 0.12 },
        { Difficulty::normal, 360, 920, 0.22 }, { Difficulty::hard, 330, 1120, 0.30 },
        { Difficulty::expert, 310, 1120, 0.42 } };
    for (const auto& [difficulty, width, gravity, restitution] : worlds) {
        const FruitWorld world = FruitWorld::forDifficulty(difficulty);
        EXPECT_EQ(std::tuple(world.width, world.gravity, world.restitution), std::tuple(width, gravity, restitution));
    }
    const double radii[] = { 16, 21, 27, 33, 40, 47, 55, 63, 72, 82 };
    for (int tier = 0; tier < FruitMergeEngine::tierCount; ++tier) {
        EXPECT_EQ(FruitMergeEngine::radiusOf(tier), radii[tier]);
        // For example, tier 3's merge score is 2^4 = 16.
        EXPECT_EQ(FruitMergeEngine::tier(tier).mergeScore, 1 << (tier + 1)) << "merging two of tier t - 1 adds 2^(t+1)";
    }
}

TEST(FruitMergeRules, ANewJarIsEmptyAimsAtTheMiddleAndDealsSmallFruitBySeed)
{
    const FruitMergeEngine engine = emptyJar();
    EXPECT_TRUE(engine.bodies().empty());
    // 180 is the middle of the normal jar, which is 360 wide.
    EXPECT_EQ(engine.aimX(), 180);
    std::vector<int> dealt;
    // Two engines with one seed must deal the same pair at every turn, and every dealt tier is at
    // most 4.
    FruitMergeEngine a(Difficulty::normal, 2026), b(Difficulty::normal, 2026);
    for (int i = 0; i < 12; ++i) {
        ASSERT_LE(a.currentTier(), 4);
        EXPECT_EQ(std::pair(a.currentTier(), a.nextTier()), std::pair(b.currentTier(), b.nextTier()));
        dealt.push_back(a.currentTier());
        for (FruitMergeEngine* engine : { &a, &b }) {
            // Spreads the drops from 40 to 315 across the jar. Running 0.4 s after each drop
            // passes the 0.38 s cooldown.
            engine->setAimX(40 + 25 * i);
            ASSERT_TRUE(engine->drop());
            run(*engine, 0.4, 0.016);
        }
    }
    EXPECT_EQ(dealt, (std::vector<int> { 1, 1, 4, 1, 1, 4, 1, 2, 0, 4, 3, 0 }));
}

TEST(FruitMergeRules, TheAimStaysInsideTheWallsForTheWaitingFruit)
{
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        FruitMergeEngine engine(Difficulty::easy, seed);
        const double r = FruitMergeEngine::radiusOf(engine.currentTier());
        engine.setAimX(-50);
        // The aim is clamped to the range from radius + 4 to width − radius − 4, using the waiting
        // fruit's radius.
        EXPECT_EQ(engine.aimX(), r + 4);
        engine.setAimX(1000);
        EXPECT_EQ(engine.aimX(), 400 - r - 4) << "tier 4 gives 44..356 on easy";
    }
}

TEST(FruitMergeRules, ADropEntersAtTheTopAndWaitsOutItsCooldown)
{
    FruitMergeEngine engine = emptyJar();
    engine.setAimX(1000);
    const int tier = engine.currentTier(), next = engine.nextTier();
    const double aim = engine.aimX();
    ASSERT_TRUE(engine.drop());
    ASSERT_EQ(engine.bodies().size(), 1u);
    const FruitBody& body = engine.bodies()[0];
    // A drop enters at the aim x, at y 46, falling at 40 units/s with age 0. The next fruit then
    // becomes the current one.
    EXPECT_EQ(std::tuple(body.tier, body.x, body.y, body.vx, body.vy, body.age), std::tuple(tier, aim, 46.0, 0.0, 40.0, 0.0));
    EXPECT_EQ(engine.currentTier(), next);
    EXPECT_EQ(engine.aimX(), std::min(aim, 360 - FruitMergeEngine::radiusOf(next) - 4)) << "clamped again for the new fruit";
    EXPECT_FALSE(engine.canDrop());
    EXPECT_FALSE(engine.drop()) << "within 0.38 s";
    // About 0.36 s of steps still leave the cooldown running. One more 0.03 s step passes it.
    run(engine, 0.36, 0.02);
    EXPECT_FALSE(engine.drop());
    engine.step(0.03);
    EXPECT_TRUE(engine.drop());
}

TEST(FruitMergeRules, AFruitFallsToTheFloorAndRests)
{
    for (const double dt : { 0.016, 0.03 }) {
        FruitMergeEngine engine = emptyJar();
        engine.addBody(3, 180, 46, 0, 40, 0);
        run(engine, 3, dt);
        const FruitBody& body = engine.bodies()[0];
        // The fruit rests on the floor at 520 minus its radius: 487 for tier 3 (radius 33), at
        // both frame steps.
        EXPECT_DOUBLE_EQ(body.y, 520 - 33) << dt;
        EXPECT_EQ(body.vy, 0) << "a bounce under 25 units/s stops";
    }
}

TEST(FruitMergeRules, AFastLandingBouncesWithTheRestitution)
{
    FruitMergeEngine engine(Difficulty::expert, 1);
    // A tier-0 fruit (radius 16) sits 0.01 above the floor, falling at 600. With expert
    // restitution 0.42 it must come back up at about −252, within 5 %.
    engine.addBody(0, 100, 520 - 16 - 0.01, 0, 600, 0);
    engine.step(0.003);
    const FruitBody& body = engine.bodies()[0];
    EXPECT_LT(body.vy, 0);
    EXPECT_NEAR(body.vy, -600 * 0.42, 600 * 0.42 * 0.05);
}

TEST(FruitMergeRules, StepsAreClampedSoLongFramesAndTinyOnesMoveTheSame)
{
    const auto after = [](double dt) {
        FruitMergeEngine engine = emptyJar();
        engine.addBody(2, 150, 100, 30, 0, 0);
        engine.step(dt);
        return engine.bodies()[0];
    };
    // Steps longer than 0.033 s move like 0.033 s, and a 0 s step moves like 0.001 s. Between
    // those limits, a 0.016 s step moves less than a 0.033 s one.
    EXPECT_EQ(after(0.5).y, after(0.033).y) << "half a second steps 0.033 s";
    EXPECT_EQ(after(0.0).y, after(0.001).y);
    EXPECT_LT(after(0.016).y, after(0.033).y);
}

TEST(FruitMergeRules, TwoEqualFruitsMergeIntoTheNextAtTheirMidpointMovingUp)
{
    FruitMergeEngine engine = emptyJar();
    // Two tier-2 fruits (radius 27) 40 apart overlap. At age 0.2 they merge in a single step into
    // tier 3 at x 120, scoring 16.
    engine.addBody(2, 100, 300, 0, 0, 0.2);
    engine.addBody(2, 140, 300, 0, 0, 0.2);
    const FruitStepResult result = engine.step(0.001);
    EXPECT_EQ(std::tuple(result.mergeCount, result.gameOver), std::tuple(1, false));
    ASSERT_EQ(engine.bodies().size(), 1u);
    const FruitBody& merged = engine.bodies()[0];
    EXPECT_EQ(merged.tier, 3);
    EXPECT_DOUBLE_EQ(merged.x, 120);
    EXPECT_LT(merged.vy, -59) << "it starts upwards at 60 units/s or faster";
    EXPECT_GE(merged.age, 0.9);
    EXPECT_EQ(engine.score(), 16);

    // Near a wall the merged fruit is kept inside it.
    FruitMergeEngine walled = emptyJar();
    // Both fruits sit at x 27, 40 apart. The merged tier-3 fruit (radius 33) is moved in to at
    // least x 33.
    walled.addBody(2, 27, 400);
    walled.addBody(2, 27, 440);
    walled.step(0.001);
    ASSERT_EQ(walled.bodies().size(), 1u);
    EXPECT_GE(walled.bodies()[0].x, 33);
}

TEST(FruitMergeRules, MergePointsDoubleWithEveryTierAndWatermelonsNeverMerge)
{
    // A tier-t pair scores 2^(t + 2), which is tier t + 1's merge score. For example, tier 8 gives
    // 1024.
    for (int tier = 0; tier < 9; ++tier) {
        FruitMergeEngine engine(Difficulty::easy, 3);
        engine.addBody(tier, 150, 300);
        engine.addBody(tier, 160, 300);
        engine.step(0.001);
        EXPECT_EQ(engine.score(), 1 << (tier + 2)) << tier;
    }
    FruitMergeEngine melons(Difficulty::easy, 3);
    // Two tier-9 fruits (radius 82) 130 apart overlap, but never merge. They are pushed to at
    // least 163 apart.
    melons.addBody(9, 120, 400);
    melons.addBody(9, 250, 400);
    run(melons, 1, 0.016);
    ASSERT_EQ(melons.bodies().size(), 2u);
    EXPECT_EQ(melons.score(), 0);
    const double gap = std::hypot(melons.bodies()[1].x - melons.bodies()[0].x, melons.bodies()[1].y - melons.bodies()[0].y);
    EXPECT_GT(gap, 2 * 82 - 1) << "pushed apart";
}

TEST(FruitMergeRules, NothingTunnelsThroughWallsOrFruitAtTheFrameSteps)
{
    for (const double dt : { 0.016, 0.03 }) {
        SCOPED_TRACE(dt);
        // A fast cherry thrown at the wall and one dropped hard on a resting watermelon.
        FruitMergeEngine engine = emptyJar();
        // The watermelon rests on the floor (y 438). The cherry falls at 1500 from above it, and a
        // tier-1 fruit flies right at 3000. The three tiers differ, so nothing merges and the body
        // order holds.
        engine.addBody(9, 180, 520 - 82);
        engine.addBody(0, 180, 60, 0, 1500);
        engine.addBody(1, 200, 200, 3000, 0);
        for (int frame = 0; frame < 200; ++frame) {
            engine.step(dt);
            const auto& bodies = engine.bodies();
            for (const FruitBody& body : bodies) {
                const double r = FruitMergeEngine::radiusOf(body.tier);
                ASSERT_GE(body.x, r - 1e-9);
                ASSERT_LE(body.x, 360 - r + 1e-9);
                ASSERT_LE(body.y, 520 - r + 0.5) << "pushing apart may press into the floor by a hair";
            }
            ASSERT_LT(bodies[1].y, bodies[0].y) << "the cherry stays above the watermelon, frame " << frame;
        }
    }
}

TEST(FruitMergeRules, ARestingStackStaysAtRest)
{
    for (const double dt : { 0.016, 0.03 }) {
        SCOPED_TRACE(dt);
        FruitMergeEngine engine = emptyJar();
        // Two peaches against the walls with a melon wedged between them, and a column of three.
        engine.addBody(6, 55, 465);
        engine.addBody(6, 305, 465);
        engine.addBody(8, 180, 380);
        engine.addBody(3, 180, 200);
        engine.addBody(1, 180, 120);
        run(engine, 3, dt);
        const std::vector<FruitBody> settled = engine.bodies();
        run(engine, 3, dt);
        ASSERT_EQ(engine.bodies().size(), settled.size());
        for (std::size_t i = 0; i < settled.size(); ++i) {
            EXPECT_NEAR(engine.bodies()[i].x, settled[i].x, 0.5) << i;
            EXPECT_NEAR(engine.bodies()[i].y, settled[i].y, 0.5) << i;
        }
        EXPECT_EQ(engine.score(), 0);
    }
}

TEST(FruitMergeRules, TwoSecondsOfDangerEndTheGame)
{
    FruitMergeEngine engine = emptyJar();
    // Falling from far above, an old fruit stays over the line for longer than two seconds.
    engine.addBody(0, 180, -3000, 0, 0, 1);
    int frames = 0;
    while (!engine.isGameOver() && frames < 1000) {
        const FruitStepResult result = engine.step(0.016);
        ++frames;
        EXPECT_EQ(result.gameOver, engine.isGameOver());
    }
    EXPECT_TRUE(engine.isGameOver());
    EXPECT_EQ(frames, 125) << "2 s at 0.016 s a frame";
    EXPECT_EQ(engine.dangerProgress(), 1);
    const auto bodies = engine.bodies();
    const FruitStepResult after = engine.step(0.016);
    EXPECT_EQ(std::tuple(after.mergeCount, after.gameOver), std::tuple(0, true));
    EXPECT_EQ(engine.bodies()[0].y, bodies[0].y) << "nothing moves after the end";
    EXPECT_FALSE(engine.drop());
}

TEST(FruitMergeRules, ShortDangerDecaysAndYoungFruitIsSafe)
{
    FruitMergeEngine engine = emptyJar();
    // A fruit of age 0 near the top adds no danger.
    engine.addBody(0, 180, 60, 0, 0, 0);
    engine.step(0.016);
    EXPECT_EQ(engine.dangerTime(), 0) << "younger than 0.85 s";

    FruitMergeEngine falling = emptyJar();
    falling.addBody(0, 180, -600, 0, 0, 1);
    double peak = 0;
    // Steps until the falling fruit's top is below y 92, recording the highest danger seen.
    while (highestTop(falling) < 92) {
        falling.step(0.016);
        peak = std::max(peak, falling.dangerTime());
    }
    EXPECT_GT(peak, 1);
    const double before = falling.dangerTime();
    falling.step(0.016);
    // Away from the line, the danger drains at 1.5 times the step: 0.024 per 0.016 s frame. Two
    // seconds empty it.
    EXPECT_NEAR(falling.dangerTime(), before - 1.5 * 0.016, 1e-9);
    run(falling, 2, 0.016);
    EXPECT_EQ(falling.dangerTime(), 0);
    EXPECT_FALSE(falling.isGameOver());

    FruitMergeEngine merged = emptyJar();
    // Two tier-1 fruits 20 apart merge. The merged fruit's age of 0.9 is past the grace, so its
    // first step already counts 0.016.
    merged.addBody(1, 170, 60, 0, 0, 0);
    merged.addBody(1, 190, 60, 0, 0, 0);
    merged.step(0.016);
    EXPECT_NEAR(merged.dangerTime(), 0.016, 1e-12) << "a merged fruit (age 0.9) counts at once";
}

TEST(FruitMergeRules, DroppingWithoutEndFillsTheJarAndLoses)
{
    FruitMergeEngine engine(Difficulty::hard, 9);
    int frames = 0;
    while (!engine.isGameOver() && frames < 200000) {
        // Alternates the aim every frame and tries to drop every frame. Drops inside the cooldown
        // are refused, and the loop is capped at 200000 frames.
        engine.setAimX(frames % 2 ? 60 : 270);
        engine.drop();
        engine.step(0.016);
        ++frames;
    }
    EXPECT_TRUE(engine.isGameOver());
    EXPECT_GT(engine.score(), 0);
}
