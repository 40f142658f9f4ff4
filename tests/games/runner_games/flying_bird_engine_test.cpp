// Flying bird: waiting for the first flap, flap and gravity, the ceiling and the ground, passing and hitting
// pipes, pipe spawning and the seeded gaps.
#include "games/flying_bird/logic/flying_bird_engine.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Holds the bird still at `y` for the coming step (gravity then brings it back exactly to y).
void hover(FlyingBirdEngine& engine, double y, double dt)
{
    engine.birdY = y;
    engine.vy = -980 * dt;
    engine.started = true;
}

} // namespace

TEST(FlyingBirdEngine, NothingMovesBeforeTheFirstFlap)
{
    FlyingBirdEngine engine(Difficulty::normal, 3);
    ASSERT_EQ(engine.pipes.size(), 2u);
    EXPECT_EQ(std::tuple(engine.pipes[0].x, engine.pipes[1].x), std::tuple(460.0, 660.0));
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(engine.step(0.03));
    EXPECT_EQ(std::tuple(engine.birdY, engine.pipes[0].x, engine.gameOver), std::tuple(260.0, 460.0, false));
    for (const PipeObstacle& pipe : engine.pipes) {
        EXPECT_EQ(pipe.gap, 136);
        EXPECT_GE(pipe.gapCenter - pipe.gap / 2, 70);
        EXPECT_LE(pipe.gapCenter + pipe.gap / 2, 450);
    }
}

TEST(FlyingBirdEngine, AFlapRisesAboutFiftyNineUnits)
{
    FlyingBirdEngine engine(Difficulty::easy, 3);
    ASSERT_TRUE(engine.flap());
    EXPECT_TRUE(engine.started);
    double top = engine.birdY;
    int frames = 0;
    while (engine.vy < 0) {
        engine.step(0.001);
        top = std::min(top, engine.birdY);
        ++frames;
    }
    EXPECT_NEAR(260 - top, 59, 0.5);
    EXPECT_NEAR(frames * 0.001, 0.35, 0.01);
}

TEST(FlyingBirdEngine, TheCeilingKillsAsSurelyAsTheGround)
{
    FlyingBirdEngine up(Difficulty::easy, 3);
    int frames = 0;
    while (!up.gameOver && frames++ < 1000) {
        up.flap();
        up.step(0.016);
    }
    EXPECT_TRUE(up.gameOver);
    EXPECT_LT(up.birdY, 15);

    FlyingBirdEngine down(Difficulty::easy, 3);
    down.flap();
    frames = 0;
    while (!down.gameOver && frames++ < 1000)
        down.step(0.016);
    EXPECT_GT(down.birdY, 505);
    EXPECT_FALSE(down.flap()) << "the end is final";
    EXPECT_FALSE(down.step(0.016));
}

TEST(FlyingBirdEngine, APipeScoresWhenItsRightEdgeClearsTheBirdAndHitsAtTheGapEdges)
{
    struct Case {
        double birdY; // bird still for the step; the gap spans 200 to 336 (normal)
        double pipeRightAfterMove;
        bool passed, over;
    };
    const Case cases[] = {
        { 268, 96.5, false, false }, // inside the gap, right edge still right of the centre
        { 268, 95.5, true, false },
        { 215.5, 100, false, false }, // top 0.5 inside the gap
        { 214.5, 100, false, true },
        { 320.5, 100, false, false }, // bottom 0.5 inside the gap
        { 321.5, 100, false, true },
        { 214.5, 95.5, true, true }, // passes and touches in the same step: both count
        { 214.5, 81.5, false, true }, // passed before; the column is the square 81..111
        { 214.5, 80.5, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birdY + c.pipeRightAfterMove);
        FlyingBirdEngine engine(Difficulty::normal, 3);
        const double dt = 0.001, moved = 155 * dt;
        engine.pipes = { { c.pipeRightAfterMove - 54 + moved, 268, 136, c.pipeRightAfterMove < 90 } };
        hover(engine, c.birdY, dt);
        EXPECT_EQ(engine.step(dt), c.passed);
        EXPECT_EQ(engine.gameOver, c.over);
        EXPECT_EQ(engine.score, c.passed ? 10 : 0);
    }
}

TEST(FlyingBirdEngine, PipesComeAboutTwoHundredThirtyApartWithSeededGaps)
{
    FlyingBirdEngine a(Difficulty::expert, 99), b(Difficulty::expert, 99);
    for (int i = 0; i < 2000; ++i) {
        for (FlyingBirdEngine* e : { &a, &b })
            hover(*e, e->pipes.front().gapCenter, 0.016);
        a.step(0.016);
        b.step(0.016);
        ASSERT_FALSE(a.gameOver) << i;
        ASSERT_EQ(a.pipes.size(), b.pipes.size());
        EXPECT_EQ(a.pipes.back().gapCenter, b.pipes.back().gapCenter);
    }
    EXPECT_EQ(a.score, b.score);
    EXPECT_GT(a.score, 100);
    for (std::size_t i = 1; i < a.pipes.size(); ++i)
        EXPECT_NEAR(a.pipes[i].x - a.pipes[i - 1].x, 230, 4);

    FlyingBirdEngine golden(Difficulty::normal, 42);
    EXPECT_NEAR(golden.pipes[0].gapCenter, 318.94183042032489, 1e-9);
    EXPECT_NEAR(golden.pipes[1].gapCenter, 177.01813586196852, 1e-9);
}

TEST(FlyingBirdEngine, NoPipePassesThroughAHoveringBird)
{
    for (const double dt : { 0.016, 0.03 }) {
        FlyingBirdEngine engine(Difficulty::expert, 5);
        int frames = 0;
        while (!engine.gameOver && frames++ < 2000) {
            hover(engine, engine.pipes.front().gapCenter - engine.pipes.front().gap / 2 - 20, dt);
            engine.step(dt);
        }
        ASSERT_TRUE(engine.gameOver) << dt;
        EXPECT_EQ(engine.score, 0);
        EXPECT_LT(engine.pipes.front().x, 111);
    }
}
