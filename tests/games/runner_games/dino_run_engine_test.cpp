// Dino run: jumping, cactus spawning and sizes from the seed, the narrow hit strip, the speed cap and the end.
#include "games/dino_run/logic/dino_run_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Runs `seconds` of play in frames of `dt` (stops early at the end).
void run(DinoRunEngine& engine, double seconds, double dt = 0.016)
{
    // The 1e-9 margin absorbs the rounding from summing dt, so run(engine, 0.78, 0.01) takes 78
    // steps and not a stray 79th; the loop also stops once the game ends.
    for (double t = 0; t < seconds - 1e-9 && !engine.gameOver; t += dt)
        engine.step(dt);
}

// Keeps the runner high above every cactus, for runs that are about the course alone.
void airborne(DinoRunEngine& engine)
{
    // Called after each step, it undoes that step's gravity; y grows downward from the ground at
    // 154.
    engine.dinoY = 0;
    engine.vy = 0;
}

} // namespace

TEST(DinoRunEngine, StartsStandingAndSpawnsTheFirstCactusAfterPointEightSeconds)
{
    DinoRunEngine engine(Difficulty::normal, 7);
    EXPECT_EQ(std::tuple(engine.dinoY, engine.vy, engine.speed(), engine.obstacles.size()), std::tuple(154.0, 0.0, 260.0, 0u));
    run(engine, 0.78, 0.01);
    EXPECT_TRUE(engine.obstacles.empty());
    // Nothing after 78 steps of 0.01 and one cactus after 81, so the first cactus appears between
    // 0.78 and 0.81 s.
    run(engine, 0.03, 0.01);
    ASSERT_EQ(engine.obstacles.size(), 1u);
    const CactusObstacle& cactus = engine.obstacles.front();
    EXPECT_GE(cactus.width, 18);
    EXPECT_LT(cactus.width, 32);
    EXPECT_GE(cactus.height, 28);
    EXPECT_LT(cactus.height, 50);
    EXPECT_GT(cactus.x, 470) << "appears just beyond the right edge";
}

TEST(DinoRunEngine, AJumpRisesAboutOneHundredUnitsAndIsRefusedInTheAir)
{
    DinoRunEngine engine(Difficulty::easy, 1);
    ASSERT_TRUE(engine.jump());
    EXPECT_EQ(engine.vy, -560);
    double top = engine.dinoY;
    int frames = 0;
    engine.step(0.001);
    EXPECT_FALSE(engine.jump()) << "in the air";
    // vy is exactly 0 again only once the runner lands, so the loop runs until landing; the
    // 1000-frame cap stops a failing run.
    while (engine.vy != 0 && frames++ < 1000) {
        engine.step(0.001);
        top = std::min(top, engine.dinoY);
    }
    // Both numbers fit a gravity of 1550 per second squared: 560²/(2·1550) ≈ 101.2 units up and
    // 2·560/1550 ≈ 0.72 s in the air.
    EXPECT_NEAR(154 - top, 101.2, 0.5);
    EXPECT_NEAR(frames * 0.001, 0.72, 0.01);
    EXPECT_EQ(std::tuple(engine.dinoY, engine.vy), std::tuple(154.0, 0.0));
    EXPECT_TRUE(engine.jump()) << "back on the ground";
}

TEST(DinoRunEngine, OnlyTheMiddleStripAndTheFeetAllowanceHit)
{
    struct Case {
        double rightEdgeAfterMove; // cactus x + width once moved
        double leftEdgeAfterMove;
        double runnerTop;
        bool hit;
    };
    // Each pair sits just either side of one edge of the hit area: x 70 and x 90 across, and a
    // runner top between 107.5 and 108.5 above a 50-high cactus.
    const Case cases[] = {
        { 69.8, 40, 154, false }, // ends left of the strip at 70: a graze of the drawn outline
        { 70.2, 40, 154, true },
        { 130, 90.2, 154, false }, // starts right of the strip at 90
        { 130, 89.8, 154, true },
        { 100, 80, 107.5, false }, // a 50-high cactus under feet 4 above the drawn bottom
        { 100, 80, 108.5, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightEdgeAfterMove + c.leftEdgeAfterMove + c.runnerTop);
        DinoRunEngine engine(Difficulty::normal, 3);
        engine.spawnDelay = 10;
        // Speed rises 8 per second before the move, so this step moves the cactus 260.008 · 0.001;
        // adding that lands its left edge on leftEdgeAfterMove.
        const double moved = (engine.speed() + 8 * 0.001) * 0.001;
        engine.obstacles = { { c.leftEdgeAfterMove + moved, c.rightEdgeAfterMove - c.leftEdgeAfterMove, 50 } };
        engine.dinoY = c.runnerTop;
        // -1.55 cancels one 0.001 s step of that 1550 gravity, so the raised runner ends the step
        // where it was placed.
        engine.vy = c.runnerTop < 154 ? -1.55 : 0; // hovers at the top of a jump for this step
        engine.step(0.001);
        EXPECT_EQ(engine.gameOver, c.hit);
    }
}

TEST(DinoRunEngine, SpeedRisesToItsCapAndDistanceScores)
{
    DinoRunEngine normal(Difficulty::normal, 5);
    for (int i = 0; i < 100; ++i) {
        normal.step(0.01);
        airborne(normal);
    }
    // 100 steps of 0.01 cover the sum of (260 + 0.08i) · 0.01 for i 1 to 100, that is 260 + 4.04 =
    // 264.04, which scores 26.
    EXPECT_NEAR(normal.speed(), 268, 1e-6);
    EXPECT_NEAR(normal.distance, 264.04, 0.01);
    EXPECT_EQ(normal.score(), 26);

    // Half a second before its cap time each level is still below 640, and three seconds after it
    // sits exactly at 640, so the cap clamps.
    for (const auto& [difficulty, capAfter] : { std::pair(Difficulty::easy, 53.75), std::pair(Difficulty::expert, 32.5) }) {
        DinoRunEngine engine(difficulty, 5);
        for (double t = 0; t < capAfter - 0.5; t += 0.03) {
            engine.step(0.03);
            airborne(engine);
        }
        EXPECT_LT(engine.speed(), 640);
        for (int i = 0; i < 100; ++i) {
            engine.step(0.03);
            airborne(engine);
        }
        EXPECT_EQ(engine.speed(), 640);
    }
}

TEST(DinoRunEngine, TheSeedRepeatsTheCourseAndTheGoldenFirstCactus)
{
    DinoRunEngine a(Difficulty::hard, 20261214), b(Difficulty::hard, 20261214);
    for (int i = 0; i < 400; ++i) {
        a.step(0.016);
        b.step(0.016);
        airborne(a);
        airborne(b);
    }
    ASSERT_FALSE(a.obstacles.empty());
    ASSERT_EQ(a.obstacles.size(), b.obstacles.size());
    for (std::size_t i = 0; i < a.obstacles.size(); ++i)
        EXPECT_EQ(std::tuple(a.obstacles[i].x, a.obstacles[i].width, a.obstacles[i].height),
            std::tuple(b.obstacles[i].x, b.obstacles[i].width, b.obstacles[i].height));

    // Pinned sizes for seed 42 show any change to how the seed's draws are made or used.
    DinoRunEngine golden(Difficulty::normal, 42);
    run(golden, 0.81, 0.01);
    ASSERT_EQ(golden.obstacles.size(), 1u);
    EXPECT_NEAR(golden.obstacles[0].height, 44.314427332980117, 1e-6);
    EXPECT_NEAR(golden.obstacles[0].width, 20.238745500276881, 1e-6);
}

TEST(DinoRunEngine, NoCactusPassesThroughAStandingRunnerAndTheEndIsFinal)
{
    for (const double dt : { 0.016, 0.03 }) {
        DinoRunEngine engine(Difficulty::expert, 9);
        // Standing still, an expert game ends within 30 s at both frame steps, and the front
        // cactus still starts left of x 90, inside the strip rather than past it.
        run(engine, 30, dt);
        ASSERT_TRUE(engine.gameOver) << dt;
        EXPECT_LT(engine.obstacles.front().x, 90);
        const double distance = engine.distance, x = engine.obstacles.front().x;
        engine.step(dt);
        EXPECT_FALSE(engine.jump());
        EXPECT_EQ(std::tuple(engine.distance, engine.obstacles.front().x), std::tuple(distance, x));
    }
}
