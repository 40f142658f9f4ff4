// Air hockey: the goal mouth, walls, mallet contacts, friction, the computer's mallet, goals and the end.
#include "games/air_hockey/logic/air_hockey_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Builds an engine at the given difficulty, normal by default, with the puck already placed at a
// known position and velocity, so each case starts from one fixed state.
AirHockeyEngine table(double x, double y, double vx, double vy, Difficulty difficulty = Difficulty::normal)
{
    AirHockeyEngine engine(difficulty);
    engine.placePuck(x, y, vx, vy);
    return engine;
}

// The puck's speed is the length of its velocity vector.
double speedOf(const AirHockeyEngine& engine) { return std::hypot(engine.puckVx(), engine.puckVy()); }

} // namespace

TEST(AirHockeyEngine, AGoalOnlyInsideTheMouth)
{
    struct Case {
        double offset; // from the centre of the end wall
        bool goal;
    };
    // The cases straddle the edge of the mouth: offsets 62 and -62.5 score while 63 does not, so
    // the mouth's half-width must lie between 62.5 and 63 on both sides.
    for (const Case c : { Case { 0, true }, Case { 62, true }, Case { 63, false }, Case { -62.5, true }, Case { 100, false } }) {
        SCOPED_TRACE(c.offset);
        // The puck starts 16 from the top wall and moves up at 100, so one 0.03 step carries it 3
        // past the wall. The computer's mallet is moved aside, out of its path.
        AirHockeyEngine top = table(170 + c.offset, 16, 0, -100);
        top.placeComputer(30, 200);
        EXPECT_EQ(top.step(0.03), c.goal);
        EXPECT_EQ(top.playerGoals(), c.goal ? 1 : 0);
        // After a goal, the puck is expected back at 170, 260 with velocity 120, 180. After a
        // miss, it is expected at y 15 and moving back down.
        if (c.goal)
            EXPECT_EQ(std::tuple(top.puckX(), top.puckY(), top.puckVx(), top.puckVy()), std::tuple(170.0, 260.0, 120.0, 180.0));
        else
            EXPECT_EQ(std::tuple(top.puckY(), top.puckVy() > 0), std::tuple(15.0, true));

        // This mirrors the case above at the bottom wall. The player's mallet is moved aside, and
        // a goal here counts for the computer.
        AirHockeyEngine bottom = table(170 + c.offset, 504, 0, 100);
        bottom.movePlayer(30, 300);
        EXPECT_EQ(bottom.step(0.03), c.goal);
        EXPECT_EQ(bottom.aiGoals(), c.goal ? 1 : 0);
    }
}

TEST(AirHockeyEngine, SideWallsBounceAndFrictionIsPerStep)
{
    AirHockeyEngine left = table(16, 200, -100, 0);
    left.step(0.03);
    EXPECT_EQ(left.puckX(), 15);
    EXPECT_GT(left.puckVx(), 0);
    AirHockeyEngine right = table(324, 200, 100, 0);
    right.step(0.03);
    EXPECT_EQ(right.puckX(), 325);
    EXPECT_LT(right.puckVx(), 0);

    // At both frame rates, 100 steps must leave the speed at 50 × 0.996^100, so friction costs the
    // same per step rather than per second. The mallets are parked in the far corners, away from
    // the puck.
    for (const double dt : { 0.016, 0.03 }) {
        AirHockeyEngine slide = table(100, 300, 50, 0);
        slide.movePlayer(300, 496);
        slide.placeComputer(300, 24);
        for (int i = 0; i < 100; ++i)
            slide.step(dt);
        EXPECT_NEAR(slide.puckVx(), 50 * std::pow(0.996, 100), 1e-9) << "the same loss per step at any frame rate";
    }
}

TEST(AirHockeyEngine, AMalletContactSendsThePuckStraightAwayWithinTheSpeedRange)
{
    struct Case {
        double speedBefore, speedAfter;
    };
    // From rest, a contact gives 320. At 400, the puck loses one step of friction and then gains 5
    // percent, giving about 418.3. At 1000, it is capped at 560.
    for (const Case c : { Case { 0, 320 }, Case { 400, 400 * 0.996 * 1.05 }, Case { 1000, 560 } }) {
        SCOPED_TRACE(c.speedBefore);
        AirHockeyEngine engine = table(170, 380, 0, c.speedBefore);
        // The mallet's centre is 36 below the puck's, so they overlap. The contact must push them
        // out to exactly 40 apart.
        engine.movePlayer(170, 416);
        engine.step(0.001);
        const double dx = engine.puckX() - 170, dy = engine.puckY() - 416;
        EXPECT_NEAR(std::hypot(dx, dy), 40, 1e-9);
        EXPECT_NEAR(speedOf(engine), c.speedAfter, 1e-6);
        // A zero cross product of velocity and offset means the puck leaves along the line joining
        // the two centres.
        EXPECT_NEAR(engine.puckVx() * dy - engine.puckVy() * dx, 0, 1e-6) << "along the line of centres";
        EXPECT_LT(engine.puckVy(), 0);
    }
}

TEST(AirHockeyEngine, NoTunnellingThroughAMalletAtTopSpeed)
{
    // At 560 with dt 0.5, the puck travels 280 in a single step. The contact must therefore be
    // found along the path, not only where the step ends. The starts span 300 to 340 in steps of
    // 1.7.
    for (const double dt : { 0.016, 0.03, 0.5 }) {
        for (double start = 300; start < 340; start += 1.7) {
            SCOPED_TRACE(testing::Message() << dt << " from " << start);
            AirHockeyEngine engine = table(170, start, 0, 560);
            engine.movePlayer(170, 400);
            // Stepping stops as soon as the puck turns back, with at most 20 steps.
            for (int i = 0; i < 20 && engine.puckVy() > 0; ++i)
                engine.step(dt);
            EXPECT_LT(engine.puckVy(), 0);
            EXPECT_EQ(engine.aiGoals(), 0);
        }
    }
}

TEST(AirHockeyEngine, TheComputerWaitsFollowsAndAttacksAtItsSpeed)
{
    // The puck sits in the player's half, so the easy computer keeps its y and moves sideways
    // toward it at 150 per second. In 0.02 that is 3, taking x from 200 to 203.
    AirHockeyEngine waiting = table(250, 400, 0, 0, Difficulty::easy);
    waiting.placeComputer(200, 83.2);
    waiting.movePlayer(30, 496);
    waiting.step(0.02);
    EXPECT_NEAR(waiting.aiX(), 203, 1e-9) << "sideways with the puck at 150 per second";
    EXPECT_NEAR(waiting.aiY(), 83.2, 1e-9);
    // The puck is only 1.5 off the computer's x, inside the 2-unit band where the computer stands
    // still.
    AirHockeyEngine still = table(171.5, 400, 0, 0);
    still.placeComputer(170, 83.2);
    still.step(0.02);
    EXPECT_EQ(std::pair(still.aiX(), still.aiY()), std::pair(170.0, 83.2)) << "within 2 units it stands";

    const std::pair<Difficulty, double> speeds[] = { { Difficulty::easy, 150 }, { Difficulty::normal, 220 },
        { Difficulty::hard, 290 }, { Difficulty::expert, 360 } };
    // With the puck in its own half, each level drives straight at it. For normal, 220 × 0.02
    // gives 4.4, taking y from 24 to 28.4.
    for (const auto& [difficulty, speed] : speeds) {
        AirHockeyEngine engine = table(170, 200, 0, 0, difficulty);
        engine.placeComputer(170, 24);
        engine.step(0.02);
        EXPECT_NEAR(engine.aiY(), 24 + speed * 0.02, 1e-9) << "straight at a puck in its half";
    }
}

TEST(AirHockeyEngine, ThePlayersMalletStaysInItsHalf)
{
    // The expected clamps keep the mallet's x between 24 and 316 and its y between 284 and 496.
    AirHockeyEngine engine(Difficulty::normal);
    engine.movePlayer(-50, 100);
    EXPECT_EQ(std::pair(engine.playerX(), engine.playerY()), std::pair(24.0, 284.0));
    engine.movePlayer(1000, 1000);
    EXPECT_EQ(std::pair(engine.playerX(), engine.playerY()), std::pair(316.0, 496.0));
}

TEST(AirHockeyEngine, FiveGoalsEndTheMatchAndFreezeThePuck)
{
    // From 4:4, one goal to either side decides the match. The next step must return false and
    // leave the puck where it is.
    for (const bool playerWins : { true, false }) {
        AirHockeyEngine engine(Difficulty::normal);
        engine.setGoals(4, 4);
        engine.placeComputer(30, 200);
        engine.movePlayer(30, 300);
        engine.placePuck(170, playerWins ? 16 : 504, 0, playerWins ? -100 : 100);
        EXPECT_TRUE(engine.step(0.03));
        EXPECT_TRUE(engine.isOver());
        EXPECT_EQ(std::pair(engine.playerGoals(), engine.aiGoals()), playerWins ? std::pair(5, 4) : std::pair(4, 5));
        const double y = engine.puckY();
        EXPECT_FALSE(engine.step(0.03));
        EXPECT_EQ(engine.puckY(), y);
    }
}

TEST(AirHockeyEngine, APuckHeldAgainstAWallStaysOnTheTableAndTheComputerLetsItGo)
{
    // The computer's mallet just off a puck resting against its end or side wall, or in a corner.
    struct Case {
        double puckX, puckY, computerX, computerY;
    };
    // The cases cover the computer's end wall, both top corners and both side walls, and each is
    // run at every difficulty.
    for (const Case c : { Case { 100, 16, 100, 60 }, Case { 16, 16, 50, 50 }, Case { 324, 16, 290, 50 },
             Case { 16, 150, 50, 150 }, Case { 324, 200, 290, 200 } }) {
        for (const Difficulty difficulty : games::everyDifficulty) {
            SCOPED_TRACE(testing::Message() << c.puckX << "," << c.puckY << " " << int(difficulty));
            AirHockeyEngine engine = table(c.puckX, c.puckY, 0, 0, difficulty);
            engine.placeComputer(c.computerX, c.computerY);
            engine.movePlayer(30, 496);
            int steps = 0;
            // At 60 steps a second, 180 steps make three seconds. The loop ends early once the
            // puck reaches y 260, and on every step the puck must stay within the walls.
            for (; steps < 180 && engine.puckY() < 260; ++steps) {
                engine.step(1.0 / 60);
                ASSERT_GE(engine.puckX(), AirHockeyEngine::puckRadius);
                ASSERT_LE(engine.puckX(), AirHockeyEngine::width - AirHockeyEngine::puckRadius);
                ASSERT_GE(engine.puckY(), AirHockeyEngine::puckRadius);
            }
            EXPECT_LT(steps, 180) << "the puck comes out into the player's half within three seconds";
        }
    }
}
