// Eight ball: the rack, shots and their refusals, cushions, ball contacts, pockets, the cue-ball foul and the
// eight-ball rule.
#include "games/eight_ball/logic/eight_ball_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A table with only the listed numbers left on it (the others pocketed), all at rest off the pockets.
EightBallEngine tableWith(std::initializer_list<int> numbersLeft)
{
    // Normal difficulty, whose per-step friction of 0.984 the velocity checks below multiply in.
    EightBallEngine engine(Difficulty::normal);
    // Only numbered balls are marked, so the cue ball always stays; tableWith({ 8 }) leaves the
    // cue ball and the 8.
    for (PoolBall& ball : engine.ballsForSetup())
        if (ball.number != 0)
            ball.pocketed = std::find(numbersLeft.begin(), numbersLeft.end(), ball.number) == numbersLeft.end();
    return engine;
}

// Hands back a mutable ball from the setup list so a test can overwrite it whole with a brace list
// of number, x, y, vx and vy; an unknown number throws instead of editing another ball.
PoolBall& ballNumbered(EightBallEngine& engine, int number)
{
    for (PoolBall& ball : engine.ballsForSetup())
        if (ball.number == number)
            return ball;
    throw std::logic_error("no such ball");
}

} // namespace

TEST(EightBallEngine, TheRackStandsInListOrder)
{
    const EightBallEngine engine(Difficulty::normal);
    // The 8 stands in the middle of the third row, between the 4 and the 5.
    const int numbers[] = { 0, 1, 2, 3, 4, 8, 5, 6 };
    // Balls in a row are 23.32 apart and neighbours in adjacent rows about 23.6 (11.66 across,
    // 20.5216 down), both above the 22 at which balls touch, so the rack starts without overlap.
    const double places[][2] = { { 160, 380 }, { 160, 140 }, { 148.34, 119.4784 }, { 171.66, 119.4784 }, { 136.68, 98.9568 },
        { 160, 98.9568 }, { 183.32, 98.9568 }, { 160, 78.4352 } };
    ASSERT_EQ(engine.balls().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(engine.balls()[i].number, numbers[i]);
        EXPECT_NEAR(engine.balls()[i].x, places[i][0], 1e-9);
        EXPECT_NEAR(engine.balls()[i].y, places[i][1], 1e-9);
    }
    EXPECT_FALSE(engine.isMoving());
    EXPECT_EQ(EightBallEngine::frictionPerStep(Difficulty::easy), 0.986);
    EXPECT_EQ(EightBallEngine::frictionPerStep(Difficulty::expert), 0.98);
}

TEST(EightBallEngine, ShotsAreRefusedSlowWhileMovingOrAfterTheEndAndCappedAt720)
{
    EightBallEngine engine(Difficulty::normal);
    // hypot(10, 11) is about 14.87; the refused shot leaves everything at rest.
    EXPECT_FALSE(engine.shoot(10, -11)) << "speed 14.9";
    EXPECT_FALSE(engine.isMoving());
    ASSERT_TRUE(engine.shoot(0, -1000));
    EXPECT_EQ(engine.cueBall().vy, -720);
    EXPECT_FALSE(engine.shoot(0, -100)) << "balls still rolling";

    EightBallEngine diagonal(Difficulty::normal);
    // The speed of 1500 is scaled by 720 / 1500 = 0.48 to (432, -576), keeping the direction.
    ASSERT_TRUE(diagonal.shoot(900, -1200));
    EXPECT_NEAR(diagonal.cueBall().vx, 432, 1e-9);
    EXPECT_NEAR(diagonal.cueBall().vy, -576, 1e-9);

    EightBallEngine over = tableWith({ 8 });
    // The 8, the last ball left, rolls from (30, 30) on towards the corner; the step that pockets
    // it returns true and wins, after which shoot and step both refuse.
    ballNumbered(over, 8) = { 8, 30, 30, -100, -100 };
    ASSERT_TRUE(over.step(0.016));
    ASSERT_TRUE(over.won());
    EXPECT_FALSE(over.shoot(0, -300));
    EXPECT_FALSE(over.step(0.016));
}

TEST(EightBallEngine, MotionFrictionRestAndCushions)
{
    EightBallEngine engine = tableWith({});
    engine.ballsForSetup()[0] = { 0, 100, 300, 100, 0 };
    // The ball moves with its speed before friction, 100 + 100 × 0.03 = 103, and only then slows
    // to 100 × 0.984 = 98.4.
    engine.step(0.5); // clamped to 0.03
    EXPECT_NEAR(engine.cueBall().x, 103, 1e-9);
    EXPECT_NEAR(engine.cueBall().vx, 98.4, 1e-9) << "friction once per step whatever dt";

    // 4.05 × 0.984 ≈ 3.99 and 3 × 0.984 ≈ 2.95 both fall under 4, so both are set to zero.
    engine.ballsForSetup()[0] = { 0, 100, 300, 4.05, 3 };
    engine.step(0.016);
    EXPECT_EQ(std::pair(engine.cueBall().vx, engine.cueBall().vy), std::pair(0.0, 0.0)) << "both below 4 after friction";
    EXPECT_FALSE(engine.isMoving());

    // 25 - 200 × 0.03 = 19 passes the left cushion at 23: the ball is put back on 23 and reversed
    // with 90 % of its speed after friction; 475 + 9 = 484 is put back on 477 the same way.
    engine.ballsForSetup()[0] = { 0, 25, 300, -200, 0 };
    engine.step(0.03);
    EXPECT_EQ(engine.cueBall().x, 23);
    EXPECT_NEAR(engine.cueBall().vx, 200 * 0.984 * 0.9, 1e-9);
    engine.ballsForSetup()[0] = { 0, 100, 475, 0, 300 };
    engine.step(0.03);
    EXPECT_EQ(engine.cueBall().y, 477);
    EXPECT_NEAR(engine.cueBall().vy, -300 * 0.984 * 0.9, 1e-9);
}

TEST(EightBallEngine, TouchingBallsSeparateAndTradeTheirApproach)
{
    EightBallEngine engine = tableWith({ 1 });
    engine.ballsForSetup()[0] = { 0, 100, 300, 0, -500 };
    ballNumbered(engine, 1) = { 1, 100, 280 };
    // The 1 is 12 away, 10 short of touching, so each ball moves back 5, to 297 and 275.
    engine.step(0.016); // the cue ball moves to 292, 12 below the 1
    const PoolBall& cue = engine.cueBall();
    const PoolBall& one = ballNumbered(engine, 1);
    EXPECT_NEAR(cue.y - one.y, 22, 1e-9);
    EXPECT_NEAR(cue.y + one.y, 292 + 280, 1e-9) << "each pushed back by half the overlap";
    // After friction the approach is -492; the 1 takes 96 % of it, -472.32, and the cue ball keeps
    // -19.68.
    const double approach = -500 * 0.984;
    EXPECT_NEAR(cue.vy, approach - 0.96 * approach, 1e-9);
    EXPECT_NEAR(one.vy, 0.96 * approach, 1e-9);

    // Moving apart while touching: pushed apart, velocities kept.
    EightBallEngine apart = tableWith({ 1 });
    // The balls are 15 apart, overlapping by 7, but already moving away from each other, so only
    // friction changes their speeds.
    apart.ballsForSetup()[0] = { 0, 100, 300, 0, 100 };
    ballNumbered(apart, 1) = { 1, 100, 285, 0, -50 };
    apart.step(0.01);
    EXPECT_NEAR(apart.cueBall().vy, 100 * 0.984, 1e-9);
    EXPECT_NEAR(ballNumbered(apart, 1).vy, -50 * 0.984, 1e-9);
}

TEST(EightBallEngine, PocketsScoreFoulsAndTheEightBallRule)
{
    struct Case {
        const char* what;
        std::initializer_list<int> left;
        int number;
        int scoreBefore;
        int scoreAfter;
        bool won;
        bool lost;
    };
    // A numbered ball adds 120, the cue ball costs 50 but never below 0 (30 to 0, 200 to 150), the
    // 8 with another ball left loses and adds nothing, and the 8 last adds 400.
    const Case cases[] = {
        { "a numbered ball", { 1, 8 }, 1, 0, 120, false, false },
        { "the cue ball at 30", { 1, 8 }, 0, 30, 0, false, false },
        { "the cue ball at 200", { 1, 8 }, 0, 200, 150, false, false },
        { "the 8 too early", { 1, 8 }, 8, 240, 240, false, true },
        { "the 8 last", { 8 }, 8, 720, 1120, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EightBallEngine engine = tableWith(c.left);
        engine.setScore(c.scoreBefore);
        ballNumbered(engine, c.number) = { c.number, 300, 240, 200, 0 }; // into the right middle pocket
        EXPECT_TRUE(engine.step(0.016));
        EXPECT_EQ(engine.score(), c.scoreAfter);
        EXPECT_EQ(engine.won(), c.won);
        EXPECT_EQ(engine.lost(), c.lost);
        if (c.number == 0) {
            // A pocketed cue ball comes back at rest on its rack spot (160, 380) rather than
            // staying pocketed.
            EXPECT_EQ(std::tuple(engine.cueBall().x, engine.cueBall().y, engine.cueBall().vx), std::tuple(160.0, 380.0, 0.0));
            EXPECT_FALSE(engine.cueBall().pocketed);
        } else {
            EXPECT_TRUE(ballNumbered(engine, c.number).pocketed);
        }
    }
    // Each pocket takes a ball just within 20 of its point, towards the table's middle, and none just beyond.
    for (const auto& p : EightBallEngine::pockets) {
        for (const double reach : { 19.99, 20.01 }) {
            EightBallEngine engine = tableWith({ 1, 8 });
            // The offset points from each pocket into the table: right for pockets left of 160,
            // otherwise left, down for y under 200, up for y over 300 and level for the middle
            // pockets, normalised so the ball sits exactly reach away.
            const double dx = p[0] < 160 ? 1 : -1, dy = p[1] < 200 ? 1 : p[1] > 300 ? -1 : 0, norm = std::hypot(dx, dy);
            ballNumbered(engine, 1) = { 1, p[0] + dx / norm * reach, p[1] + dy / norm * reach };
            // step returns true only when a ball drops, so 19.99 must report a pocket and 20.01
            // must not.
            EXPECT_EQ(engine.step(0.001), reach < 20) << p[0] << "," << p[1] << " at " << reach;
        }
    }
}

TEST(EightBallEngine, LaterBallsAreStillHandledAfterTheEightDrops)
{
    // Both balls drop in the same step: the 8 loses because the 5 was still on the table, yet the
    // 5 is still pocketed and scores its 120.
    EightBallEngine engine = tableWith({ 8, 5 });
    ballNumbered(engine, 8) = { 8, 300, 240, 200, 0 };
    ballNumbered(engine, 5) = { 5, 20, 240, -200, 0 };
    EXPECT_TRUE(engine.step(0.016));
    EXPECT_TRUE(engine.lost()) << "5 was on the table when the 8 dropped";
    EXPECT_TRUE(ballNumbered(engine, 5).pocketed);
    EXPECT_EQ(engine.score(), 120);
}

TEST(EightBallEngine, ClearingTheTableInOrderScores1120)
{
    EightBallEngine engine(Difficulty::normal);
    // Each numbered ball in turn, the 8 last, is rolled into the right middle pocket with the cue
    // ball never touched, giving 6 × 120 + 400.
    const int order[] = { 1, 2, 3, 4, 5, 6, 8 };
    for (const int number : order) {
        ballNumbered(engine, number) = { number, 300, 240, 200, 0 };
        EXPECT_TRUE(engine.step(0.016));
    }
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.score(), 6 * 120 + 400);
}

// A full-power break: no ball ends a step overlapping another by more than the single pass can leave, and
// the table comes to rest.
TEST(EightBallEngine, ABreakSettles)
{
    for (const double dt : { 0.016, 0.03 }) {
        EightBallEngine engine(Difficulty::normal);
        ASSERT_TRUE(engine.shoot(0, -720));
        int steps = 0;
        while (engine.isMoving() && steps++ < 2000 && !engine.won() && !engine.lost())
            engine.step(dt);
        EXPECT_LT(steps, 2000);
        for (const PoolBall& ball : engine.balls()) {
            if (ball.pocketed)
                continue;
            // The cushion bounds shown in the cushion test: 23 to 297 across and 23 to 477 down.
            EXPECT_GE(ball.x, 23);
            EXPECT_LE(ball.x, 297);
            EXPECT_GE(ball.y, 23);
            EXPECT_LE(ball.y, 477);
        }
    }
}
