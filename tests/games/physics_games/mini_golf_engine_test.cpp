// Mini golf: putts and their refusals, edges, blocks, the cup, the five holes and the score; and the ball
// never ends a step inside a block, at any step the frame loop allows.
#include "core/random/seeded_random.h"
#include "games/mini_golf/logic/mini_golf_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;

TEST(MiniGolfEngine, PuttsAreRefusedSlowWhileRollingOrAfterTheCourseAndCappedAt680)
{
    MiniGolfEngine engine;
    EXPECT_EQ(std::tuple(engine.hole(), engine.ballX(), engine.ballY(), engine.cupX(), engine.cupY()),
        std::tuple(1, 170.0, 440.0, 170.0, 76.0));
    EXPECT_FALSE(engine.putt(9, -11.9)) << "speed 14.9";
    EXPECT_EQ(engine.strokes(), 0) << "a refused putt is no stroke";
    ASSERT_TRUE(engine.putt(0, -2000));
    EXPECT_EQ(engine.vy(), -680);
    EXPECT_EQ(engine.strokes(), 1);
    EXPECT_FALSE(engine.putt(0, -100));
    EXPECT_EQ(engine.strokes(), 1);
}

TEST(MiniGolfEngine, MotionFrictionAndEdges)
{
    MiniGolfEngine engine;
    engine.placeBall(100, 420, 200, 0);
    engine.step(1.0); // clamped to 0.03
    EXPECT_NEAR(engine.ballX(), 106, 1e-9);
    EXPECT_NEAR(engine.vx(), 200 * 0.982, 1e-9) << "friction once per step";
    // The edge turns the ball within the step (it moves in parts of at most 4 units) and keeps 85 %.
    engine.placeBall(24, 420, -300, 0);
    engine.step(0.03);
    EXPECT_GT(engine.ballX(), 22);
    EXPECT_LT(engine.ballX(), 24 + 9 * 0.85);
    EXPECT_NEAR(engine.vx(), 300 * 0.85 * 0.982, 1e-9);
    engine.placeBall(100, 477, 0, 300);
    engine.step(0.03);
    EXPECT_LT(engine.ballY(), 478);
    EXPECT_NEAR(engine.vy(), -300 * 0.85 * 0.982, 1e-9);
    engine.placeBall(100, 420, 4.05, 2);
    engine.step(0.016);
    EXPECT_FALSE(engine.isMoving());
    const double x = engine.ballX();
    EXPECT_FALSE(engine.step(0.016));
    EXPECT_EQ(engine.ballX(), x) << "a ball at rest is not stepped";
}

TEST(MiniGolfEngine, StraightUpHoleOneBouncesOffTheBlockBackDown)
{
    MiniGolfEngine engine;
    ASSERT_TRUE(engine.putt(0, -600));
    double topmost = engine.ballY();
    for (int i = 0; i < 60 && engine.vy() <= 0; ++i) {
        engine.step(0.016);
        topmost = std::min(topmost, engine.ballY());
    }
    EXPECT_GT(engine.vy(), 0) << "bounced back down";
    EXPECT_NEAR(topmost, 262 + MiniGolfEngine::ballRadius, 1e-6) << "stopped on the block's face, not in it";
    EXPECT_EQ(engine.hole(), 1);
}

TEST(MiniGolfEngine, TheCupTakesTheBallAtFullSpeedAndTheCourseEndsAfterFive)
{
    MiniGolfEngine engine;
    engine.placeBall(170, 96, 0, -680); // 20 short of the cup, passes over it in one step
    EXPECT_TRUE(engine.step(0.03));
    EXPECT_EQ(engine.hole(), 2);
    EXPECT_EQ(std::tuple(engine.ballX(), engine.ballY(), engine.vx(), engine.vy(), engine.cupX()),
        std::tuple(170.0, 440.0, 0.0, 0.0, 80.0));
    EXPECT_EQ(engine.obstacles().size(), 2u);

    // One putt per hole: placed next to each cup, putted in.
    MiniGolfEngine best;
    for (int hole = 1; hole <= 5; ++hole) {
        best.placeBall(best.cupX(), best.cupY() + 30, 0, 0);
        ASSERT_TRUE(best.putt(0, -300));
        bool holed = false;
        for (int i = 0; i < 10 && !holed; ++i)
            holed = best.step(0.016);
        ASSERT_TRUE(holed) << hole;
    }
    EXPECT_TRUE(best.finished());
    EXPECT_EQ(best.score(), 1200);
    EXPECT_FALSE(best.putt(0, -300));
    EXPECT_FALSE(best.step(0.016));
}

TEST(MiniGolfEngine, TheScoreFallsBy60AStrokeAndNeverBelow100)
{
    for (const auto& [strokes, score] : { std::pair(0, 1500), std::pair(5, 1200), std::pair(23, 120), std::pair(24, 100),
             std::pair(40, 100) })
        EXPECT_EQ(MiniGolfEngine::scoreFor(strokes), score) << strokes;
}

// Many seeded putts from wherever the ball comes to rest, in every direction and strength, on every hole,
// at both steps the frame loop gives a normal and a slow frame: the ball never ends a step inside a block,
// and it always comes to rest.
TEST(MiniGolfEngine, TheBallNeverEndsAStepInsideABlock)
{
    for (const double dt : { 0.016, 0.03 }) {
        SeededRandom random(31);
        for (int hole = 1; hole <= 5; ++hole) {
            MiniGolfEngine engine;
            engine.loadHole(hole);
            for (int shot = 0; shot < 150 && !engine.finished(); ++shot) {
                const double angle = random.nextDouble() * 2 * M_PI, speed = 15 + random.nextDouble() * 800;
                ASSERT_TRUE(engine.putt(std::cos(angle) * speed, std::sin(angle) * speed));
                int steps = 0;
                while (engine.isMoving() && !engine.finished() && steps++ < 5000) {
                    engine.step(dt);
                    ASSERT_FALSE(engine.ballOverlapsBlock())
                        << "hole " << engine.hole() << " at " << engine.ballX() << "," << engine.ballY() << " dt " << dt;
                    ASSERT_GE(engine.ballX(), 22);
                    ASSERT_LE(engine.ballX(), 318);
                }
                ASSERT_LT(steps, 5000) << "the ball came to rest";
                if (engine.hole() != hole)
                    engine.loadHole(hole);
            }
        }
    }
}
