// The frame loop: measured, clamped steps while playing; nothing while paused or after the end.
#include "match_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class FrameLoopTest : public FakeSessionTest {
protected:
    std::unique_ptr<FrameLoop> loopOf(GameSessionController& session, std::optional<FrameLoop::StepRange> range,
        std::function<void(double)> onStep = {})
    {
        return std::make_unique<FrameLoop>(
            widget, session,
            [this, onStep](double dt) {
                steps.push_back(dt);
                if (onStep)
                    onStep(dt);
            },
            range, FrameTiming { scheduler, &clock });
    }
    QWidget widget;
    SchedulerClock clock { *scheduler };
    std::vector<double> steps;
};

constexpr FrameLoop::StepRange range { 0.001, 0.03 };

} // namespace

TEST_F(FrameLoopTest, StepsByTheMeasuredTimeClampedToTheRange)
{
    auto session = openSession("loop");
    auto loop = loopOf(*session, range);
    EXPECT_TRUE(loop->isTicking());
    scheduler->advance(32);
    EXPECT_EQ(steps, (std::vector<double> { 0.016, 0.016 })) << "the first frame has no gap and steps 0.016";
    clock.extraUs += 484'000; // a stall of half a second before the next tick
    scheduler->advance(16);
    EXPECT_DOUBLE_EQ(steps.back(), 0.03);
    clock.extraUs -= 15'950; // two ticks 50 µs apart
    scheduler->advance(16);
    EXPECT_DOUBLE_EQ(steps.back(), 0.001);

    auto unclamped = loopOf(*session, std::nullopt);
    steps.clear();
    scheduler->advance(16);
    clock.extraUs += 484'000;
    scheduler->advance(16);
    EXPECT_NEAR(steps.back(), 0.5, 1e-9) << "no range leaves the step as measured";
}

TEST_F(FrameLoopTest, APauseStopsTheLoopAndItsTimeNeverCounts)
{
    auto session = openSession("loop");
    auto loop = loopOf(*session, range);
    scheduler->advance(48);
    session->pause();
    EXPECT_FALSE(loop->isTicking());
    const std::size_t before = steps.size();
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
    loop.reset();
    scheduler->advance(100);
    EXPECT_EQ(steps.size(), 4u) << "a removed loop never fires";
}
