// The board games' move animation clock: play time that stands still while paused, runs on past the end,
// never counts a stall at once, and ends (or is cancelled) exactly once.
#include "games/common/ui/move_animation.h"
#include "match_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Fixture that hosts animations on a widget and times them with the scheduler-driven clock. `ends`
// counts how often the end callback runs.
class MoveAnimationTest : public FakeSessionTest {
protected:
    std::unique_ptr<MoveAnimation> animationOf(GameSessionController& session)
    {
        // Each animation gets the host widget, the session (whose pause it follows), the end
        // callback and the clock.
        return std::make_unique<MoveAnimation>(widget, session, [this] { ++ends; }, &clock);
    }
    QWidget widget;
    SchedulerClock clock { *scheduler };
    int ends = 0;
};

} // namespace

TEST_F(MoveAnimationTest, PlayTimeStopsWhilePausedAndRunsOnAfterTheEnd)
{
    auto session = openSession("moves");
    auto animation = animationOf(*session);
    EXPECT_FALSE(animation->isRunning());
    animation->start(200);
    // After 64 ms of ticks the animation reports 64 ms.
    scheduler->advance(64);
    EXPECT_EQ(animation->elapsedMs(), 64);
    session->pause();
    // Three seconds pass both on the clock and through ticks while paused, yet the elapsed time
    // stays at 64.
    clock.extraUs += 3'000'000;
    scheduler->advance(3000);
    EXPECT_EQ(animation->elapsedMs(), 64) << "paused time never counts";
    session->resume();
    // After resuming, a 32 ms advance counts exactly 32 ms (64 + 32 = 96), even though the clock
    // also jumped 3 s during the pause.
    scheduler->advance(32);
    EXPECT_EQ(animation->elapsedMs(), 96) << "the first frame after the pause is a normal one";
    // The session is finished mid-move. 96 more ms reach 192, still short of the 200 ms length, so
    // no end yet. The next 16 ms pass 200 and end the animation exactly once.
    session->finish(10, GameSessionStatus::won);
    scheduler->advance(96);
    EXPECT_EQ(animation->elapsedMs(), 192) << "an ending move still plays out";
    EXPECT_EQ(ends, 0);
    scheduler->advance(16);
    EXPECT_FALSE(animation->isRunning());
    EXPECT_EQ(ends, 1);
    scheduler->advance(1000);
    EXPECT_EQ(ends, 1);
}

TEST_F(MoveAnimationTest, AStallCountsAtMostOneLongFrameAndACancelNeverEnds)
{
    auto session = openSession("moves");
    auto animation = animationOf(*session);
    animation->start(500);
    scheduler->advance(16);
    // A 400 ms stall adds only `maxStepMs` to the elapsed time, on top of the 16 ms already
    // played.
    clock.extraUs += 400'000;
    scheduler->advance(16);
    EXPECT_EQ(animation->elapsedMs(), 16 + MoveAnimation::maxStepMs);
    // A restart resets the elapsed time to 0 and never calls the first run's end. A cancel then
    // stops the animation, and no end follows even after 1000 ms.
    animation->start(100);
    EXPECT_EQ(animation->elapsedMs(), 0) << "a new start replaces the running one without its end";
    scheduler->advance(48);
    animation->cancel();
    EXPECT_FALSE(animation->isRunning());
    scheduler->advance(1000);
    EXPECT_EQ(ends, 0);
    // An end that starts the next animation chains them.
    std::unique_ptr<MoveAnimation> chained;
    // The end callback restarts the animation until `ends` reaches 3. 200 ms is enough for three
    // 32 ms runs, after which nothing runs.
    chained = std::make_unique<MoveAnimation>(widget, *session, [&] {
        if (++ends < 3)
            chained->start(32);
    }, &clock);
    chained->start(32);
    scheduler->advance(200);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(chained->isRunning());
}
