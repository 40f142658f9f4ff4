// Mini racing: speed and distance, the crash window, a crash freezing the road, rival gaps and lanes from the
// seed, lane clamping, and no rival slipping past at the loop's frame steps.
#include "games/mini_racing/logic/mini_racing_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using games::Difficulty;

TEST(MiniRacingEngine, SpeedsUpToItsCapAndScoresTheDistance)
{
    MiniRacingEngine normal(Difficulty::normal, 1);
    for (int i = 0; i < 100; ++i)
        normal.step(0.01);
    // Starting at 280 and gaining 10 per second, 100 steps of 0.01 cover the sum of (280 + 0.1i) ·
    // 0.01 for i 1 to 100, that is 285.05, which scores 35.
    EXPECT_NEAR(normal.speed(), 290, 1e-9);
    EXPECT_NEAR(normal.distance, 285.05, 1e-6);
    EXPECT_EQ(normal.score(), 35);

    // Easy and expert gain 10 per second as well: 0.5 s before their cap time they are at 675, and
    // a second later exactly at 680.
    for (const auto& [difficulty, capAfter] : { std::pair(Difficulty::easy, 46.0), std::pair(Difficulty::expert, 27.0) }) {
        MiniRacingEngine engine(difficulty, 1);
        const auto drive = [&](double seconds) {
            // Counting whole steps with lround keeps the step count from drifting by one, as
            // summing 0.01 in a double can.
            for (int i = 0; i < int(std::lround(seconds / 0.01)); ++i) {
                engine.step(0.01);
                engine.rivals.clear(); // an empty road: this run is about speed alone
            }
        };
        drive(capAfter - 0.5);
        EXPECT_NEAR(engine.speed(), 680 - 5, 1e-6);
        drive(1);
        EXPECT_EQ(engine.speed(), 680);
        EXPECT_FALSE(engine.crashed);
    }
}

TEST(MiniRacingEngine, ARivalCrashesOnlyInTheSameLaneAndWithinFiftyFour)
{
    struct Case {
        int lane;
        double gapAfterMove; // player's centre y minus the rival's
        bool crash;
    };
    // The player starts in lane 1 with its centre at y 416; only the same lane and a gap under 54
    // either way crash.
    const Case cases[] = { { 1, 54.05, false }, { 1, 53.95, true }, { 1, -53.95, true }, { 1, -54.05, false }, { 0, 0, false }, { 2, 10, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapAfterMove);
        MiniRacingEngine engine(Difficulty::normal, 1);
        engine.spawnTimer = 10;
        const double moved = (280 + 10 * 0.001) * 0.001;
        // Placed short of its target by this step's move at the risen speed 280.01, the rival ends
        // the step at 416 minus gapAfterMove.
        engine.rivals = { { c.lane, 416 - c.gapAfterMove - moved, 0 } };
        engine.step(0.001);
        EXPECT_EQ(engine.crashed, c.crash);
    }
}

TEST(MiniRacingEngine, ACrashFreezesTheRoadInTheSameStep)
{
    MiniRacingEngine engine(Difficulty::normal, 1);
    engine.spawnTimer = 10;
    // The crashing rival is listed first, so the two after it show whether the step goes on past
    // the crash.
    engine.rivals = { { 1, 370, 0 }, { 0, 100, 1 }, { 2, 561.9, 2 } };
    engine.step(0.016);
    ASSERT_TRUE(engine.crashed);
    EXPECT_EQ(std::tuple(engine.rivals.size(), engine.rivals[1].y, engine.rivals[2].y), std::tuple(3u, 100.0, 561.9))
        << "the later rivals neither move nor leave";
    const double distance = engine.distance;
    engine.step(0.016);
    EXPECT_FALSE(engine.moveLane(1));
    EXPECT_FALSE(engine.setLane(0));
    EXPECT_EQ(std::tuple(engine.distance, engine.lane), std::tuple(distance, 1));
}

TEST(MiniRacingEngine, LanesAreClamped)
{
    MiniRacingEngine engine(Difficulty::easy, 1);
    engine.moveLane(-1);
    engine.moveLane(-1);
    EXPECT_EQ(engine.lane, 0);
    engine.setLane(3);
    EXPECT_EQ(engine.lane, 2);
    engine.setLane(-4);
    EXPECT_EQ(engine.lane, 0);
}

TEST(MiniRacingEngine, TheSeedRepeatsTheRivalsWhoseGapsStayTheSameOnTheRoad)
{
    MiniRacingEngine a(Difficulty::hard, 77), b(Difficulty::hard, 77);
    std::vector<RivalCar> seen;
    for (int i = 0; i < 3000; ++i) {
        for (MiniRacingEngine* e : { &a, &b }) {
            e->step(0.016);
            e->lane = -1; // off the lanes: nothing can crash into the player in this run
        }
        ASSERT_EQ(a.rivals.size(), b.rivals.size());
        // The back rival is sampled only while within one frame, at above the 680 cap, of y -61,
        // so each newly appeared one is seen; a changed y adds it once.
        if (!a.rivals.empty() && a.rivals.back().y < -61 + 0.016 * 700) {
            EXPECT_EQ(std::tuple(a.rivals.back().lane, a.rivals.back().colorIndex), std::tuple(b.rivals.back().lane, b.rivals.back().colorIndex));
            if (seen.empty() || seen.back().y != a.rivals.back().y)
                seen.push_back(a.rivals.back());
        }
        for (std::size_t k = 1; k < a.rivals.size(); ++k) {
            const double gap = a.rivals[k - 1].y - a.rivals[k].y;
            EXPECT_GE(gap, 201.6 - 1e-6);
            // The slack above 327.6 is one 0.03 s frame at the 680 cap, 20.4.
            EXPECT_LE(gap, 327.6 + 0.03 * 680);
        }
        for (const RivalCar& rival : a.rivals)
            EXPECT_LE(rival.y, 562);
    }
    // 3000 frames of 0.016 s make 48 s of road, which must bring over 50 rivals.
    EXPECT_GT(seen.size(), 50u);

    MiniRacingEngine golden(Difficulty::normal, 42);
    for (int i = 0; i < 61; ++i)
        golden.step(0.01);
    ASSERT_EQ(golden.rivals.size(), 1u);
    EXPECT_EQ(std::tuple(golden.rivals[0].lane, golden.rivals[0].colorIndex), std::tuple(1, 1));
    EXPECT_NEAR(golden.spawnTimer, 0.81763546297953271, 1e-6);
}

TEST(MiniRacingEngine, NoRivalSlipsPastAStillCar)
{
    for (const double dt : { 0.016, 0.03 }) {
        MiniRacingEngine engine(Difficulty::expert, 5);
        int frames = 0;
        while (!engine.crashed && frames++ < 100000) {
            engine.step(dt);
            for (const RivalCar& rival : engine.rivals)
                ASSERT_FALSE(rival.lane == engine.lane && rival.y > 416 + 54) << dt;
        }
        EXPECT_TRUE(engine.crashed) << dt;
    }
}
