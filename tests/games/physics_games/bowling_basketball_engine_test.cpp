// Bowling: the rack, aiming, the pin chain, strikes, spares, frames and the end. Basketball: throws and
// their refusals, the hoop per difficulty, walls, baskets only on the way down, streaks and the end.
#include "games/basketball_shot/logic/basketball_shot_engine.h"
#include "games/bowling/logic/bowling_engine.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Rolls the ball until it is back at the line (or the game is over); the pins that fell.
int rollOut(BowlingEngine& engine, double dt = 0.016)
{
    int fell = 0;
    for (int i = 0; i < 1000 && engine.rolling(); ++i)
        fell += engine.step(dt);
    return fell;
}

// Steps until the ball in flight has left the court.
bool throwOut(BasketballShotEngine& engine, double dt = 0.016)
{
    bool basket = false;
    for (int i = 0; i < 2000 && engine.inFlight() && !engine.finished(); ++i)
        basket = engine.step(dt) || basket;
    return basket;
}

} // namespace

TEST(BowlingEngine, RackAimAndRefusals)
{
    BowlingEngine engine;
    const double rack[10][2] = { { 150, 128 }, { 136, 104 }, { 164, 104 }, { 122, 80 }, { 150, 80 }, { 178, 80 }, { 108, 56 },
        { 136, 56 }, { 164, 56 }, { 192, 56 } };
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(std::tuple(engine.pins()[i].x, engine.pins()[i].y, engine.pins()[i].standing), std::tuple(rack[i][0], rack[i][1], true));
    EXPECT_EQ(std::tuple(engine.ballX(), engine.ballY(), engine.frame(), engine.roll()), std::tuple(150.0, 452.0, 1, 1));
    engine.setAimX(0);
    EXPECT_EQ(engine.ballX(), 42);
    engine.setAimX(400);
    EXPECT_EQ(engine.ballX(), 258);
    ASSERT_TRUE(engine.bowl(500));
    EXPECT_EQ(std::tuple(engine.ballVx(), engine.ballVy()), std::tuple(140.0, -540.0));
    EXPECT_FALSE(engine.bowl()) << "a ball is rolling";
    engine.setAimX(100);
    EXPECT_EQ(engine.ballX(), 258) << "no aiming while rolling";
    engine.step(0.03);
    EXPECT_EQ(std::tuple(engine.ballX(), engine.ballVx()), std::tuple(262.2, 140.0));
    engine.step(0.1); // clamped to 0.03: reaches 266.4
    engine.step(0.03);
    EXPECT_EQ(std::tuple(engine.ballX(), engine.ballVx()), std::tuple(270.0, 0.0)) << "runs straight along the edge";
}

TEST(BowlingEngine, AGutterBallScoresNothingAndTwoEndTheFrame)
{
    BowlingEngine engine;
    engine.setAimX(42);
    ASSERT_TRUE(engine.bowl(-140));
    EXPECT_EQ(rollOut(engine), 0);
    EXPECT_EQ(std::tuple(engine.frame(), engine.roll(), engine.standingPins(), engine.score()), std::tuple(1, 2, 10, 0));
    engine.setAimX(258);
    ASSERT_TRUE(engine.bowl(140));
    EXPECT_EQ(rollOut(engine), 0);
    EXPECT_EQ(std::tuple(engine.frame(), engine.roll(), engine.score()), std::tuple(2, 1, 0));
}

TEST(BowlingEngine, ThePinChainGoesOneLevelDeep)
{
    // A ball up the right side reaches only the corner pin (192, 56) of the back row...
    BowlingEngine edge;
    edge.setAimX(226);
    ASSERT_TRUE(edge.bowl());
    const int fell = rollOut(edge);
    // ...which knocks its neighbours within 34: (164, 56) at 28 and (178, 80) at 27.8; they knock no further.
    EXPECT_EQ(fell, 3);
    EXPECT_FALSE(edge.pins()[9].standing);
    EXPECT_FALSE(edge.pins()[8].standing);
    EXPECT_FALSE(edge.pins()[5].standing);
    EXPECT_TRUE(edge.pins()[7].standing) << "two levels away from the pin the ball hit";
    EXPECT_EQ(edge.score(), 45);
}

TEST(BowlingEngine, StrikesSparesAndTheTenthFrame)
{
    // Straight down the middle the chain stops one pin short of both back corners; the pocket beside the
    // front pin takes them all.
    BowlingEngine middle;
    ASSERT_TRUE(middle.bowl());
    EXPECT_EQ(rollOut(middle), 8);
    EXPECT_EQ(middle.standingPins(), 2);

    BowlingEngine engine;
    engine.setAimX(133);
    ASSERT_TRUE(engine.bowl());
    EXPECT_EQ(rollOut(engine), 10);
    EXPECT_EQ(engine.score(), 150 + 100);
    EXPECT_EQ(std::tuple(engine.frame(), engine.roll(), engine.standingPins()), std::tuple(2, 1, 10)) << "a fresh rack at once";

    // A spare: the right corner first, then the middle.
    engine.setAimX(226);
    ASSERT_TRUE(engine.bowl());
    rollOut(engine);
    ASSERT_EQ(engine.roll(), 2);
    engine.setAimX(133);
    ASSERT_TRUE(engine.bowl());
    rollOut(engine);
    EXPECT_EQ(engine.score(), 250 + 150 + 50);
    EXPECT_EQ(engine.frame(), 3);

    for (int frame = 3; frame <= 10; ++frame) {
        engine.setAimX(133);
        ASSERT_TRUE(engine.bowl());
        rollOut(engine);
    }
    EXPECT_TRUE(engine.finished());
    EXPECT_EQ(engine.score(), 450 + 8 * 250);
    EXPECT_FALSE(engine.rolling());
    EXPECT_FALSE(engine.bowl());
    EXPECT_EQ(engine.step(0.016), 0);
}

TEST(BasketballShotEngine, ThrowsAreRefusedDownwardsSlowOrWhileAnotherFlies)
{
    BasketballShotEngine engine(Difficulty::easy);
    EXPECT_FALSE(engine.shoot(0, 100));
    EXPECT_FALSE(engine.shoot(0, -80));
    EXPECT_EQ(engine.shotsLeft(), 10);
    ASSERT_TRUE(engine.shoot(900, -2000));
    EXPECT_EQ(std::tuple(engine.ballVx(), engine.ballVy(), engine.shotsLeft()), std::tuple(360.0, -860.0, 9));
    EXPECT_FALSE(engine.shoot(0, -500));
    BasketballShotEngine soft(Difficulty::easy);
    ASSERT_TRUE(soft.shoot(0, -81));
    EXPECT_EQ(soft.ballVy(), -320);
}

TEST(BasketballShotEngine, TheHoopSlidesByDifficulty)
{
    for (const auto& [difficulty, speed] : { std::pair(Difficulty::easy, 0.0), std::pair(Difficulty::normal, 55.0),
             std::pair(Difficulty::hard, 95.0), std::pair(Difficulty::expert, 140.0) }) {
        BasketballShotEngine engine(difficulty);
        engine.step(0.02);
        EXPECT_NEAR(engine.hoopX(), 180 + speed * 0.02, 1e-9);
    }
    BasketballShotEngine expert(Difficulty::expert);
    int steps = 0;
    while (expert.hoopDir() > 0 && steps++ < 1000)
        expert.step(0.01);
    EXPECT_EQ(expert.hoopX(), 290);
    const int before = steps;
    while (expert.hoopDir() < 0 && steps++ < 1000)
        expert.step(0.01);
    EXPECT_EQ(expert.hoopX(), 70);
    EXPECT_NEAR((steps - before) * 0.01, 220 / 140.0, 0.02) << "70 to 290 in about 1.6 seconds";
}

TEST(BasketballShotEngine, BasketsCountOnlyFallingThroughTheRim)
{
    struct Case {
        const char* what;
        double x, y, vx, vy;
        bool basket;
    };
    const Case cases[] = {
        { "falling through the middle", 180, 140, 0, 300, true },
        { "falling at the edge of reach", 216.48, 140, 0, 300, true },
        { "falling just outside", 216.6, 140, 0, 300, false },
        { "rising through the rim", 180, 156, 0, -300, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BasketballShotEngine engine(Difficulty::easy);
        engine.placeBall(c.x, c.y, c.vx, c.vy);
        EXPECT_EQ(engine.step(0.03), c.basket);
        EXPECT_EQ(engine.score(), c.basket ? 100 : 0);
    }
    // A wall keeps 70 % of the sideways speed and sends the ball back.
    BasketballShotEngine wall(Difficulty::easy);
    wall.placeBall(20, 300, -300, -400);
    wall.step(0.03);
    EXPECT_EQ(std::tuple(wall.ballX(), wall.ballVx()), std::tuple(18.0, 210.0));
}

TEST(BasketballShotEngine, StreaksAndTheEndAfterTenBalls)
{
    BasketballShotEngine engine(Difficulty::easy);
    // On a still hoop the tap throw, (hoopX − ballX) × 1.1 and −760, drops in from the spot.
    for (int ball = 0; ball < 3; ++ball) {
        ASSERT_TRUE(engine.shoot(0, -760));
        EXPECT_TRUE(throwOut(engine)) << ball;
    }
    EXPECT_EQ(engine.score(), 100 + 150 + 200);
    EXPECT_EQ(engine.streak(), 3);
    ASSERT_TRUE(engine.shoot(200, -400)); // a miss ends the streak when it leaves the court
    EXPECT_FALSE(throwOut(engine));
    EXPECT_EQ(engine.streak(), 0);
    ASSERT_TRUE(engine.shoot(0, -760));
    throwOut(engine);
    EXPECT_EQ(engine.score(), 450 + 100);
    for (int ball = 5; ball < 10; ++ball) {
        ASSERT_TRUE(engine.shoot(300, -330));
        throwOut(engine);
    }
    EXPECT_TRUE(engine.finished());
    EXPECT_EQ(engine.shotsLeft(), 0);
    EXPECT_FALSE(engine.shoot(0, -760));

    BasketballShotEngine perfect(Difficulty::easy);
    for (int ball = 0; ball < 10; ++ball) {
        ASSERT_TRUE(perfect.shoot(0, -760));
        throwOut(perfect);
    }
    EXPECT_TRUE(perfect.finished());
    EXPECT_EQ(perfect.score(), 3250);
}
