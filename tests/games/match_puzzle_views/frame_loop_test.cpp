// The frame loop: measured, clamped steps while playing; nothing while paused or after the end, before the
// player's first input in a game that waits for it, or while a game that can rest stands still.
#include "match_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Each test builds its loop on a fake session whose ticks come from the fixture's scheduler, and
// every step's time is recorded in `steps` in order.
class FrameLoopTest : public FakeSessionTest {
protected:
    // The step is recorded before any `onStep` runs, so a callback sees its own step already
    // counted; no range leaves steps unclamped, and the loop starts at once unless told otherwise.
    std::unique_ptr<FrameLoop> loopOf(GameSessionController& session, std::optional<FrameLoop::StepRange> range,
        std::function<void(double)> onStep = {}, FrameLoop::Start start = FrameLoop::Start::atOnce)
    {
        return std::make_unique<FrameLoop>(
            widget, session,
            [this, onStep](double dt) {
                steps.push_back(dt);
                if (onStep)
                    onStep(dt);
            },
            range, FrameTiming { scheduler, &clock }, start);
    }
    // The clock reads the scheduler's time shifted by `extraUs`, so a test can change the measured
    // gap between frames without moving the ticks themselves.
    QWidget widget;
    SchedulerClock clock { *scheduler };
    std::vector<double> steps;
};

// Steps are clamped to between 1 ms and 30 ms.
constexpr FrameLoop::StepRange range { 0.001, 0.03 };

} // namespace

TEST_F(FrameLoopTest, StepsByTheMeasuredTimeClampedToTheRange)
{
    auto session = openSession("loop");
    auto loop = loopOf(*session, range);
    EXPECT_TRUE(loop->isTicking());
    // 32 ms gives two 16 ms ticks, both stepped nominally.
    scheduler->advance(32);
    EXPECT_EQ(steps, (std::vector<double> { 0.016, 0.016 })) << "the first frame has no gap and steps 0.016";
    // 484 ms extra plus the 16 ms tick measures 0.5 s, clamped down to 0.03.
    clock.extraUs += 484'000; // a stall of half a second before the next tick
    scheduler->advance(16);
    EXPECT_DOUBLE_EQ(steps.back(), 0.03);
    // 16 ms less 15.95 ms leaves a 50 µs gap, clamped up to 0.001.
    clock.extraUs -= 15'950; // two ticks 50 µs apart
    scheduler->advance(16);
    EXPECT_DOUBLE_EQ(steps.back(), 0.001);

    // A second loop on the same session starts with its own nominal frames, and then the same 0.5
    // s stall comes through whole.
    auto unclamped = loopOf(*session, std::nullopt);
    steps.clear();
    scheduler->advance(32); // its two nominal frames
    clock.extraUs += 484'000;
    scheduler->advance(16);
    EXPECT_NEAR(steps.back(), 0.5, 1e-9) << "no range leaves the step as measured";
}

TEST_F(FrameLoopTest, TheFirstTwoStepsAreNominalAndTheRestMeasuredWhateverTheSpacing)
{
    // Frames spaced 16, 41, 25 and 9 ms apart: only a loop that measures from its second frame steps 0.041
    // there, and only one that measures the third onwards reads 0.025 and 0.009.
    auto session = openSession("loop");
    auto loop = loopOf(*session, std::nullopt);
    scheduler->advance(16);
    // The gaps run 16 + 25 = 41 ms, then 16 + 9 = 25 ms, then 16 − 7 = 9 ms, since `extraUs`
    // accumulates across ticks.
    clock.extraUs += 25'000;
    scheduler->advance(16);
    clock.extraUs += 9'000;
    scheduler->advance(16);
    clock.extraUs -= 7'000;
    scheduler->advance(16);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_DOUBLE_EQ(steps[0], 0.016);
    EXPECT_DOUBLE_EQ(steps[1], 0.016) << "the second step is nominal too";
    EXPECT_NEAR(steps[2], 0.025, 1e-9);
    EXPECT_NEAR(steps[3], 0.009, 1e-9);
}

TEST_F(FrameLoopTest, APauseStopsTheLoopAndItsTimeNeverCounts)
{
    auto session = openSession("loop");
    auto loop = loopOf(*session, range);
    // Three ticks before the pause.
    scheduler->advance(48);
    session->pause();
    EXPECT_FALSE(loop->isTicking());
    const std::size_t before = steps.size();
    // Neither a 5 s stall nor a manual `frame()` steps while paused.
    clock.extraUs += 5'000'000;
    scheduler->advance(5000);
    loop->frame();
    EXPECT_EQ(steps.size(), before) << "nothing steps while paused";
    session->resume();
    scheduler->advance(16);
    ASSERT_EQ(steps.size(), before + 1);
    EXPECT_DOUBLE_EQ(steps.back(), 0.016) << "the first frame after the pause is a normal one";
}

TEST_F(FrameLoopTest, NothingStepsAfterTheGameFinishesInAStep)
{
    auto session = openSession("loop");
    // Without the finish, 200 ms would give twelve ticks; finishing inside the third step must
    // stop it there.
    auto loop = loopOf(*session, range, [&](double) {
        if (steps.size() == 3)
            session->finish(30, GameSessionStatus::lost);
    });
    scheduler->advance(200);
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_FALSE(loop->isTicking());
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    session->restart();
    EXPECT_TRUE(loop->isTicking()) << "a restart that reaches the same view runs the loop again";
    scheduler->advance(16);
    EXPECT_EQ(steps.size(), 4u);
    // Destroying the loop must cancel its timer.
    loop.reset();
    scheduler->advance(100);
    EXPECT_EQ(steps.size(), 4u) << "a removed loop never fires";
}

TEST_F(FrameLoopTest, AGameThatWaitsRunsNoFrameAndNoClockUntilThePlayerStartsItAndEachRoundWaitsAgain)
{
    auto session = openSession("loop");
    auto loop = loopOf(*session, range, {}, FrameLoop::Start::onFirstInput);
    int notified = 0;
    session->addListener([&] { ++notified; });
    EXPECT_TRUE(session->awaitsFirstInput());
    EXPECT_FALSE(loop->isTicking());
    scheduler->advance(5000);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(session->elapsedSeconds(), 0) << "the clock is held with the game";
    EXPECT_EQ(notified, 0) << "a held clock notifies nobody";

    // Elapsed time must count from `beginPlay`, not from the old clock's second boundary.
    scheduler->advance(500); // the start comes half-way through a second of the old clock
    session->beginPlay();
    EXPECT_TRUE(loop->isTicking());
    // 992 ms is 62 ticks of 16 ms, still short of one second; the next tick reaches 1008 ms.
    scheduler->advance(992);
    EXPECT_EQ(session->elapsedSeconds(), 0) << "the first second counts from the start";
    EXPECT_EQ(steps.size(), 62u);
    scheduler->advance(16);
    EXPECT_EQ(session->elapsedSeconds(), 1);

    // A restart returns the game to waiting, with the loop stopped and the clock at zero.
    session->restart();
    EXPECT_TRUE(session->awaitsFirstInput()) << "a new round waits for the player again";
    EXPECT_FALSE(loop->isTicking());
    const std::size_t before = steps.size();
    scheduler->advance(3000);
    EXPECT_EQ(steps.size(), before);
    EXPECT_EQ(session->elapsedSeconds(), 0);
}

TEST_F(FrameLoopTest, AGameAtRestStopsTheTimerUntilWokenAndTheRestNeverCounts)
{
    auto session = openSession("loop");
    bool moving = true;
    auto loop = loopOf(*session, std::nullopt);
    // The predicate is asked after each step; three steps run while moving, then the fourth finds
    // nothing moving and stops the timer.
    loop->setMoving([&] { return moving; });
    scheduler->advance(48);
    moving = false;
    scheduler->advance(16);
    EXPECT_FALSE(loop->isTicking()) << "the step that left nothing moving was the last";
    const std::size_t rested = steps.size();
    clock.extraUs += 2'000'000;
    scheduler->advance(2000);
    loop->frame();
    EXPECT_EQ(steps.size(), rested);

    moving = true; // a shot
    // Waking restarts the timer, and its first step is nominal despite the 2 s at rest.
    loop->wake();
    EXPECT_TRUE(loop->isTicking());
    scheduler->advance(16);
    ASSERT_EQ(steps.size(), rested + 1);
    EXPECT_DOUBLE_EQ(steps.back(), 0.016) << "the rest is not one long step";
    // 16 ms plus 4 ms extra measures 0.020.
    clock.extraUs += 4'000;
    scheduler->advance(16);
    EXPECT_NEAR(steps.back(), 0.020, 1e-9);

    moving = false;
    scheduler->advance(16);
    // A resume restarts ticking even at rest; the next step finds nothing moving and stops again.
    session->pause();
    session->resume();
    EXPECT_TRUE(loop->isTicking()) << "a resumed game looks again whether anything moves";
    scheduler->advance(16);
    EXPECT_FALSE(loop->isTicking());
}
