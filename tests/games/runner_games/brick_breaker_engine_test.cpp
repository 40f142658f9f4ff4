// Brick breaker: the wall per difficulty, the serve, paddle angles and reach, brick hits and bounces, lives,
// the win bonus, and whole games at the loop's frame steps without the ball slipping through.
#include "games/brick_breaker/logic/brick_breaker_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A field with the given bricks only and the ball placed, for one rule at a time.
BrickBreakerEngine setUp(std::vector<BrickItem> bricks, double x, double y, double vx, double vy, Difficulty d = Difficulty::normal)
{
    // Only the wall and the ball are overwritten, so the paddle stays where the engine built it;
    // the tests below rely on it being centred at 180.
    BrickBreakerEngine engine(d);
    engine.bricks = std::move(bricks);
    engine.ballX = x;
    engine.ballY = y;
    engine.vx = vx;
    engine.vy = vy;
    return engine;
}

// Kept beside the tested bricks so that no single step can clear the wall and end the game with a
// win.
const BrickItem farBrick { 6, 46, 44.57, 20, 1, 0 };

// Plays a whole game at a fixed frame step, meeting the ball with the paddle at changing offsets so it
// reaches every column. Answers the lives lost.
int playOut(BrickBreakerEngine& engine, double dt, int limit = 200000)
{
    // Fractions of the paddle's half-width. The paddle sits so the ball meets it at that offset,
    // and the next offset is used after each counted bounce, which sends the ball to different
    // columns.
    const double offsets[] = { 0.7, -0.45, 0.2, -0.8, 0.5 };
    int bounces = 0, frames = 0;
    double lastVy = engine.vy;
    const int lives = engine.lives;
    while (!engine.isWon && !engine.isLost && frames++ < limit) {
        engine.setPaddleX(engine.ballX - offsets[bounces % 5] * engine.paddleWidth() / 2);
        engine.step(dt);
        // A bounce counts only when vy turns from falling to rising below y 400, which is at the
        // paddle rather than at a brick.
        if (lastVy > 0 && engine.vy < 0 && engine.ballY > 400)
            ++bounces;
        lastVy = engine.vy;
    }
    // Answers the lives lost; limit caps the number of frames, so a ball that never ends the game
    // still returns.
    return lives - engine.lives;
}

} // namespace

TEST(BrickBreakerEngine, BuildsTheWallAndServesPerDifficulty)
{
    struct Case {
        Difficulty difficulty;
        std::size_t bricks;
        double paddle, speed;
        int topHits;
    };
    // Each row holds 7 bricks, so easy builds 4 rows and expert builds 7.
    const Case cases[] = {
        { Difficulty::easy, 28, 112, 270, 1 },
        { Difficulty::normal, 35, 92, 330, 1 },
        { Difficulty::hard, 42, 78, 390, 1 },
        { Difficulty::expert, 49, 66, 450, 2 },
    };
    for (const Case& c : cases) {
        const BrickBreakerEngine engine(c.difficulty);
        EXPECT_EQ(engine.bricks.size(), c.bricks);
        EXPECT_EQ(std::tuple(engine.paddleWidth(), engine.ballSpeed()), std::tuple(c.paddle, c.speed));
        // Bricks 0 and 13 open the first row and close the second, and brick 14 opens the third.
        // Only expert gives the top two rows two hits each.
        EXPECT_EQ(std::tuple(engine.bricks[0].hits, engine.bricks[13].hits, engine.bricks[14].hits), std::tuple(c.topHits, c.topHits, 1));
        EXPECT_EQ(std::tuple(engine.ballX, engine.ballY, engine.lives, engine.score), std::tuple(180.0, 450.0, 3, 0));
        // Every serve leaves at 60° from the paddle. For normal, 330 splits into vx 165 and vy
        // about −285.8.
        EXPECT_NEAR(engine.vx, c.speed / 2, 1e-9);
        EXPECT_NEAR(engine.vy, -c.speed * std::sqrt(3) / 2, 1e-9);
    }
    const BrickBreakerEngine engine(Difficulty::hard);
    const BrickItem& last = engine.bricks.back();
    // The last brick of hard sits in row 5, at y 46 + 26 × 5 = 176, with its right edge at 354.
    EXPECT_NEAR(last.x + last.w, 354, 1e-9);
    EXPECT_EQ(std::tuple(last.y, last.h, last.colorIndex), std::tuple(46.0 + 26 * 5, 20.0, 5));
}

TEST(BrickBreakerEngine, ThePaddleReturnsTheBallAtTheAngleOfWhereItMet)
{
    struct Case {
        double offset; // ball x right of the paddle centre (normal: half width 46)
        double vy; // before the step
        bool bounced;
        double angleDegrees; // above the horizontal, towards the right when positive
    };
    const Case cases[] = {
        { 0, 200, true, 90 },
        { 46, 200, true, 30 },
        { -46, 200, true, 150 },
        { 53.5, 200, true, 30 }, // up to 8 beyond the end still catches
        { 54.5, 200, false, 0 },
        { 23, 200, true, 60 },
        { 0, -200, false, 0 }, // a rising ball goes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The ball starts one 0.001 s step above y 460, so a falling ball reaches the paddle line
        // within that one step.
        BrickBreakerEngine engine = setUp({ farBrick }, 180 + c.offset, 460 - c.vy * 0.001, 0, c.vy);
        engine.step(0.001);
        if (!c.bounced) {
            EXPECT_EQ(engine.vy, c.vy);
            continue;
        }
        // On a catch the ball is put back at y 453 and keeps its full speed of 330.
        EXPECT_EQ(engine.ballY, 453);
        EXPECT_NEAR(std::hypot(engine.vx, engine.vy), 330, 1e-9);
        // The angle falls linearly from 90° at the centre, so offset 23 gives 60° and offset 46
        // gives 30°. Offsets beyond 46 keep 30°, and 53.5 still catches while 54.5 misses.
        EXPECT_NEAR(std::atan2(-engine.vy, engine.vx) * 180 / std::numbers::pi, c.angleDegrees, 1e-9);
    }
}

TEST(BrickBreakerEngine, ABrickTurnsTheBallAlongTheAxisItWasMetOn)
{
    const BrickItem brick { 100, 100, 44, 20, 1, 2 };
    struct Case {
        double x, y, vx, vy;
        double vxAfter, vyAfter;
    };
    const Case cases[] = {
        { 120, 127.9, 50, -300, 50, 300 }, // from below
        { 120, 92.1, 50, 300, 50, -300 }, // from above
        { 151.9, 110, -300, 50, 300, 50 }, // from the right
        { 92.1, 110, 300, 50, -300, 50 }, // from the left
    };
    for (const Case& c : cases) {
        // The ball starts one step back from the given point, so the single step carries it into
        // the brick from that side.
        BrickBreakerEngine engine = setUp({ brick, farBrick }, c.x - c.vx * 0.001, c.y - c.vy * 0.001, c.vx, c.vy);
        const BrickStepResult result = engine.step(0.001);
        // Across these tests the three flags read scored, won and lost.
        EXPECT_EQ(result, (BrickStepResult { true, false, false }));
        EXPECT_NEAR(engine.vx, c.vxAfter, 1e-9);
        EXPECT_NEAR(engine.vy, c.vyAfter, 1e-9);
        // A one-hit brick is removed, which leaves only farBrick, and scores 50.
        EXPECT_EQ(std::tuple(engine.bricks.size(), engine.score), std::tuple(1u, 50));
    }
    BrickBreakerEngine miss = setUp({ brick, farBrick }, 120, 128.1 + 0.3, 0, -300);
    EXPECT_FALSE(miss.step(0.001).scored) << "8.1 below the brick";
}

TEST(BrickBreakerEngine, OnlyTheFirstBrickTouchedCountsAndStrongBricksTakeTwoHits)
{
    const BrickItem left { 100, 100, 40, 20, 2, 0 }, right { 146, 100, 40, 20, 1, 0 };
    // x 143 lies in the gap between the left brick (100 to 140) and the right one (146 to 186),
    // yet both are close enough to be touched in the same step.
    BrickBreakerEngine engine = setUp({ left, right, farBrick }, 143, 125 + 0.3, 0, -300, Difficulty::expert);
    EXPECT_TRUE(engine.step(0.001).scored);
    // The two-hit left brick drops to one hit and stays, and the hit scores 20.
    EXPECT_EQ(std::tuple(engine.bricks.size(), engine.bricks[0].hits, engine.score), std::tuple(3u, 1, 20)) << "the first in list order";
    engine.vy = -300;
    engine.ballY = 125 + 0.3;
    engine.step(0.001);
    // The second hit removes the left brick for 50 more, making 70, so bricks[0] is now the right
    // one.
    EXPECT_EQ(std::tuple(engine.bricks.size(), engine.bricks[0].x, engine.score), std::tuple(2u, 146.0, 70));
}

TEST(BrickBreakerEngine, TheLastBrickWinsWithTheLivesBonusInTheSameStep)
{
    BrickBreakerEngine engine = setUp({ { 100, 100, 44, 20, 1, 0 } }, 120, 128 + 0.3, 0, -300);
    engine.lives = 2;
    EXPECT_EQ(engine.step(0.001), (BrickStepResult { true, true, false }));
    // The bonus is 200 for each life left: 2 lives give 400, which is added to the brick's 50.
    EXPECT_EQ(engine.score, 50 + 400);
    const double x = engine.ballX;
    // Once the game is won, a step scores nothing, keeps the won flag and does not move the ball.
    EXPECT_EQ(engine.step(0.016), (BrickStepResult { false, true, false }));
    EXPECT_EQ(engine.ballX, x) << "frozen";
}

TEST(BrickBreakerEngine, AMissedBallCostsALifeAndTheLastOneLoses)
{
    BrickBreakerEngine engine = setUp({ farBrick }, 20, 505, 0, 300);
    // With the paddle at 300, far from the ball at x 20, the ball at y 505 counts as missed within
    // this step.
    engine.setPaddleX(300);
    EXPECT_EQ(engine.step(0.016), (BrickStepResult { false, false, false }));
    EXPECT_EQ(std::tuple(engine.lives, engine.ballX, engine.ballY), std::tuple(2, 300.0, 450.0)) << "served again from the paddle";
    engine.lives = 1;
    engine.ballX = 20;
    engine.ballY = 505;
    engine.vy = 300;
    // On the last life the step reports lost, and the ball is left below the field.
    EXPECT_EQ(engine.step(0.016), (BrickStepResult { false, false, true }));
    EXPECT_EQ(engine.lives, 0);
    EXPECT_GT(engine.ballY, 500) << "not served again";
}

TEST(BrickBreakerEngine, WallsAndCeilingTurnTheBall)
{
    // The walls are at 8 and 352 and the ceiling is at 8. Starting at x 9, the ball would reach 6
    // in one step, so it is clamped to 8 and its vx is reversed.
    BrickBreakerEngine engine = setUp({ farBrick }, 9, 300, -300, -100);
    engine.step(0.01);
    EXPECT_EQ(std::tuple(engine.ballX, engine.vx), std::tuple(8.0, 300.0));
    engine = setUp({ farBrick }, 351, 300, 300, -100);
    engine.step(0.01);
    EXPECT_EQ(std::tuple(engine.ballX, engine.vx), std::tuple(352.0, -300.0));
    engine = setUp({ farBrick }, 300, 9, 100, -300);
    engine.step(0.01);
    EXPECT_EQ(std::tuple(engine.ballY, engine.vy), std::tuple(8.0, 300.0));
}

TEST(BrickBreakerEngine, WholeGamesAtTheLoopsStepsNeverLetTheBallThrough)
{
    for (const Difficulty difficulty : games::everyDifficulty)
        for (const double dt : { 0.016, 0.03 }) {
            SCOPED_TRACE(dt);
            BrickBreakerEngine engine(difficulty);
            EXPECT_EQ(playOut(engine, dt), 0);
            EXPECT_TRUE(engine.isWon);
            // Each brick is worth 50, each of expert's 14 two-hit bricks adds 20 for its first
            // hit, and the 600 is 200 for each of the 3 lives kept.
            EXPECT_EQ(engine.score, int(BrickBreakerEngine(difficulty).bricks.size()) * 50
                    + (difficulty == Difficulty::expert ? 14 * 20 : 0) + 600);
        }
}
