// Pong: paddle catches and their angles, the speed cap, the computer's paddle, scoring, the end, and no
// tunnelling at the frame steps the loop gives.
#include "games/pong/logic/pong_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Puts the ball at (x, y) moving at (vx, vy) on a fresh engine, so each case starts mid-rally
// rather than from the serve.
PongEngine rally(double x, double y, double vx, double vy, Difficulty difficulty = Difficulty::normal)
{
    PongEngine engine(difficulty);
    engine.placeBall(x, y, vx, vy);
    return engine;
}

} // namespace

TEST(PongEngine, StartsServingTowardsTheComputer)
{
    const PongEngine engine(Difficulty::normal);
    // Positive vx heads right, the side of rightY, which the computer moves in a later test.
    EXPECT_EQ(std::tuple(engine.ballX(), engine.ballY(), engine.vx(), engine.vy()), std::tuple(230.0, 150.0, 270.0, 110.0));
    EXPECT_EQ(std::tuple(engine.leftY(), engine.rightY(), engine.playerScore(), engine.aiScore(), engine.isOver()),
        std::tuple(150.0, 150.0, 0, 0, false));
}

TEST(PongEngine, APaddleReturnsTheBallAtTheAngleOfWhereItMet)
{
    struct Case {
        double offset; // ball y below the paddle centre
        double vx;
        bool caught;
        double vxAfter, vyAfter;
    };
    // A catch at 300 returns 318 and one at 500 returns 520, the cap. vy becomes offset / 34 *
    // 280, so 42 below gives about 345.9. The reach ends between 42 and 42.1, and a miss keeps the
    // velocity.
    const Case cases[] = {
        { 0, -300, true, 318, 0 },
        { 42, -300, true, 318, 42.0 / 34 * 280 },
        { -42, -300, true, 318, -42.0 / 34 * 280 },
        { 42.1, -300, false, -300, 0 },
        { 10, -500, true, 520, 10.0 / 34 * 280 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        PongEngine engine = rally(50, 150 + c.offset, c.vx, 0);
        engine.step(0.03);
        EXPECT_EQ(engine.vx() > 0, c.caught);
        EXPECT_NEAR(engine.vx(), c.vxAfter, 1e-9);
        EXPECT_NEAR(engine.vy(), c.vyAfter, 1e-9);
        if (c.caught) {
            // One 0.03 step takes the ball from 50 to 41, and a catch sets it to 44 instead.
            EXPECT_EQ(engine.ballX(), 44);
        }
    }
    // The computer's paddle the same way, mirrored.
    PongEngine right = rally(410, 150, 500, 0);
    right.step(0.03);
    // 416 mirrors 44 about the serve's x of 230, and 500 grows only to the cap of 520.
    EXPECT_EQ(std::tuple(right.ballX(), right.vx()), std::tuple(416.0, -520.0));
}

TEST(PongEngine, ABallMovingAwayIsNeverCaughtEvenOverlappingThePaddle)
{
    PongEngine left = rally(30, 150, 300, 0);
    left.step(0.016);
    EXPECT_EQ(left.vx(), 300);
    // The ball overlaps the paddle but moves right, so it passes: 30 + 300 × 0.016 = 34.8.
    EXPECT_NEAR(left.ballX(), 34.8, 1e-9);
    PongEngine right = rally(430, 150, -300, 0);
    right.step(0.016);
    EXPECT_EQ(right.vx(), -300);
}

TEST(PongEngine, NoTunnellingAtTheCapForAnyFrameStep)
{
    // 0.5 is clamped to 0.03, so at 520 a step moves up to 15.6 units. Starts 1.3 apart meet the
    // paddle at many points of that stride.
    for (const double dt : { 0.016, 0.03, 0.5 }) {
        for (double start = 60; start < 90; start += 1.3) {
            SCOPED_TRACE(testing::Message() << dt << " from " << start);
            PongEngine engine = rally(start, 150, -520, 0);
            for (int i = 0; i < 20 && engine.vx() < 0; ++i)
                EXPECT_FALSE(engine.step(dt));
            EXPECT_EQ(engine.vx(), 520);
            EXPECT_EQ(engine.playerScore() + engine.aiScore(), 0);
        }
    }
}

TEST(PongEngine, TheStepIsClampedAndWallsBounceTheBall)
{
    PongEngine slow = rally(200, 150, 100, 0);
    slow.step(0.0001);
    // 0.0001 is raised to 0.001, giving 100 × 0.001 = 0.1. The 0.5 below is lowered to 0.03,
    // giving 100 × 0.03 = 3.
    EXPECT_NEAR(slow.ballX(), 200.1, 1e-9);
    PongEngine stalled = rally(200, 150, 100, 0);
    stalled.step(0.5);
    EXPECT_NEAR(stalled.ballX(), 203, 1e-9);

    PongEngine top = rally(200, 10, 100, -200);
    top.step(0.03);
    // 10 − 200 × 0.03 = 4 passes the top and is mirrored to 8, about y 6. At the bottom, 296 is
    // mirrored to 292, about 294.
    EXPECT_EQ(std::tuple(top.ballY(), top.vy()), std::tuple(8.0, 200.0));
    PongEngine bottom = rally(200, 290, 100, 200);
    bottom.step(0.03);
    EXPECT_EQ(std::tuple(bottom.ballY(), bottom.vy()), std::tuple(292.0, -200.0));
}

TEST(PongEngine, TheComputerFollowsTheBallAtItsDifficultysSpeed)
{
    const std::pair<Difficulty, double> speeds[] = { { Difficulty::easy, 145 }, { Difficulty::normal, 210 },
        { Difficulty::hard, 275 }, { Difficulty::expert, 340 } };
    for (const auto& [difficulty, speed] : speeds) {
        PongEngine engine = rally(200, 40, -100, 0, difficulty);
        engine.step(0.02);
        // The ball at y 40 is beyond this one step's reach and moving away, so the paddle climbs
        // its full speed × 0.02.
        EXPECT_NEAR(engine.rightY(), 150 - speed * 0.02, 1e-9) << "also while the ball goes away";
    }
    PongEngine close = rally(200, 152, 100, 0);
    close.step(0.02);
    EXPECT_NEAR(close.rightY(), 150, 1e-12) << "within 4 units it stays still";
    PongEngine near = rally(200, 150 + 4.5, 100, 0);
    // At 210 one 0.03 step could cover 6.3, past the 4.5 gap, so the paddle stops on the ball's y.
    near.step(0.03);
    EXPECT_NEAR(near.rightY(), 154.5, 1e-9) << "never past the ball";
}

TEST(PongEngine, PointsServeTowardsTheSideThatConcededAndSevenEndsTheMatch)
{
    PongEngine engine(Difficulty::normal);
    // At its top limit the paddle misses the ball at y 280.
    engine.setLeftY(34);
    engine.placeBall(-5, 280, -300, 0);
    EXPECT_TRUE(engine.step(0.03));
    EXPECT_EQ(engine.aiScore(), 1);
    // After the computer's point the ball is back at 230 with vx +270 and vy 110. After the
    // player's point below, vx is −270.
    EXPECT_EQ(std::tuple(engine.ballX(), engine.vx(), engine.vy()), std::tuple(230.0, 270.0, 110.0));
    engine.setRightY(34);
    engine.placeBall(465, 280, 300, 0);
    EXPECT_TRUE(engine.step(0.03));
    EXPECT_EQ(engine.playerScore(), 1);
    EXPECT_EQ(std::tuple(engine.ballX(), engine.vx()), std::tuple(230.0, -270.0));

    for (const bool playerWins : { true, false }) {
        PongEngine last(Difficulty::normal);
        last.setScores(6, 6);
        last.setLeftY(34);
        last.setRightY(34);
        last.placeBall(playerWins ? 470 : -10, 280, playerWins ? 300 : -300, 0);
        EXPECT_TRUE(last.step(0.016));
        EXPECT_TRUE(last.isOver());
        EXPECT_EQ(std::pair(last.playerScore(), last.aiScore()), playerWins ? std::pair(7, 6) : std::pair(6, 7));
        const double x = last.ballX();
        // Once the match is over, step returns false and moves nothing.
        EXPECT_FALSE(last.step(0.016));
        EXPECT_EQ(last.ballX(), x) << "the ball stays where it left";
        last.setLeftY(-50);
        EXPECT_EQ(last.leftY(), 34) << "the paddle still moves, held in the field";
    }
}

TEST(PongEngine, ThePlayersPaddleIsHeldInsideTheField)
{
    PongEngine engine(Difficulty::normal);
    for (int i = 0; i < 10; ++i)
        engine.moveLeft(-22);
    EXPECT_EQ(engine.leftY(), 34);
    engine.setLeftY(1000);
    // The paddle is held in 34..266, 116 either side of 150. Ten moves of −22 would reach −70, so
    // they stop at 34.
    EXPECT_EQ(engine.leftY(), 266);
}
