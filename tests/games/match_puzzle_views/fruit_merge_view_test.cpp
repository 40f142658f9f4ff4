// The fruit merge view on a hand-driven frame loop: drops, aim, merges heard and scored in their frame,
// pauses that freeze the jar, and a game dropped to its end through keys.
#include "games/fruit_merge/ui/fruit_merge_module.h"
#include "games/fruit_merge/ui/fruit_merge_view.h"
#include "match_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Fixture whose views read frame time from a SchedulerClock on the fixture's hand-driven
// scheduler, so advancing the scheduler both fires the view's frame ticks and moves the time those
// ticks measure.
class FruitMergeViewTest : public FakeSessionTest {
protected:
    // Builds the view over the session and keeps it in `views`, which outlives the returned raw
    // pointer. It resizes and shows the view, then settles, so that layout and the first frame are
    // done before a test sends input.
    FruitMergeView* open(GameSessionController& session, QSize size = QSize(520, 720), bool dark = false)
    {
        // FrameTiming pairs the scheduler that fires ticks with the clock the view reads. Adding
        // to `clock.extraUs` then makes a frame look long without firing any extra ticks.
        auto* view = new FruitMergeView(englishContext(nullptr, dark), session, FrameTiming { scheduler, &clock });
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        return view;
    }
    // `frames` ticks of the 16 ms loop.
    void frames(int count) { scheduler->advance(16 * count); }

    // Starts from the base fixture's scheduler, which already exists when this member is built.
    // Each read gives the scheduler's milliseconds times 1000, plus any stall a test has added.
    SchedulerClock clock { *scheduler };
};

// A daily seed whose first two fruits are of one kind, so two drops at one spot merge.
qint64 twinSeed()
{
    // Builds one engine per seed, counting up from 1, and returns the first seed whose current and
    // next tiers match. The search has no upper bound and ends only on a match.
    for (qint64 seed = 1;; ++seed) {
        const FruitMergeEngine engine(games::Difficulty::normal, std::uint64_t(seed));
        if (engine.currentTier() == engine.nextTier())
            return seed;
    }
}

} // namespace

// A reference engine with the same difficulty and seed is stepped by hand next to the view. The
// positions are compared with exact equality, so the view must hand the engine the same step
// sizes: one 0.016 s step per 16 ms tick.
TEST_F(FruitMergeViewTest, TheLoopStepsTheJarFrameByFrameExactlyAsTheEngineRules)
{
    const qint64 seed = 12;
    auto session = openSession("fruit_merge", QStringLiteral("2026-12-14"), seed);
    auto* view = open(*session);
    FruitMergeEngine reference(games::Difficulty::normal, std::uint64_t(seed));
    // Clears the log so the counts below see only the sounds made from here on.
    log.calls.clear();

    pressKey(view, Qt::Key_Space);
    // Mirrors the view's drop on the reference, so both jars hold the same body.
    ASSERT_TRUE(reference.drop());
    EXPECT_EQ(view->engine().bodies().size(), 1u);
    EXPECT_EQ(count("playTap"), 1);
    // Comes right after the first drop, inside the 0.38 s cooldown the engine rules enforce, so
    // the view must refuse it and play no tap.
    pressKey(view, Qt::Key_Down);
    EXPECT_EQ(view->engine().bodies().size(), 1u) << "a second drop within the cooldown is refused";
    EXPECT_EQ(count("playTap"), 1) << "silently";

    // Ten frames are 160 ms, matched by ten 0.016 s steps on the reference.
    frames(10);
    for (int i = 0; i < 10; ++i)
        reference.step(0.016);
    EXPECT_EQ(view->engine().bodies()[0].y, reference.bodies()[0].y);

    // A pause freezes the jar, refuses drops and never counts; aiming still works.
    session->pause();
    // Five seconds pass while paused, and the reference is not stepped at all. The equal y below
    // proves the view stepped nothing either.
    scheduler->advance(5000);
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().bodies().size(), 1u);
    const double aim = view->engine().aimX();
    pressKey(view, Qt::Key_Left);
    // Aiming is the one input a pause does not block. The reference takes the same aim, so both
    // engines stay identical.
    EXPECT_EQ(view->engine().aimX(), aim - FruitMergeView::aimStep);
    reference.setAimX(aim - FruitMergeView::aimStep);
    EXPECT_EQ(view->engine().bodies()[0].y, reference.bodies()[0].y);
    session->resume();
    // A single 16 ms frame after resuming must step exactly 0.016 s, so none of the 5 paused
    // seconds leaks into the first frame.
    frames(1);
    reference.step(0.016);
    EXPECT_EQ(view->engine().bodies()[0].y, reference.bodies()[0].y) << "one normal frame after the pause";

    // A long stall advances the world by the clamp only.
    clock.extraUs += 500'000;
    frames(1);
    reference.step(0.5);
    EXPECT_EQ(view->engine().bodies()[0].y, reference.bodies()[0].y);
}

TEST_F(FruitMergeViewTest, ATapAimsAndDropsADragAimsAndDropsOnRelease)
{
    auto session = openSession("fruit_merge", QStringLiteral("2026-12-14"), 3);
    auto* view = open(*session);
    // The layout's scale turns jar units into pixels. The point is 100 jar units in from the jar's
    // left edge, at the jar's vertical middle.
    const FruitMergeLayout layout = view->viewLayout();
    const QPointF at(layout.jar.left() + 100 * layout.scale(), layout.jar.center().y());
    click(view, at);
    ASSERT_EQ(view->engine().bodies().size(), 1u);
    // A tap drops at the tapped x unless the aim clamp pushes it in to radius + 4. For example, a
    // tier-0 fruit (radius 16) lands at 100. The 1.0 tolerance covers the click being rounded to
    // whole pixels.
    EXPECT_NEAR(view->engine().bodies()[0].x, std::max(100.0, FruitMergeEngine::radiusOf(view->engine().bodies()[0].tier) + 4), 1.0) << "the click lands on whole pixels";

    // Thirty frames are 480 ms, past the 0.38 s cooldown, so the drag below may drop.
    frames(30);
    session->pause();
    // Carries the event time from one drag to the next.
    qint64 now = 0;
    drag(view, at, at + QPointF(120 * layout.scale(), 0), now);
    // The drag ends 120 units further right, at 220. The aim is capped at the jar's width of 360,
    // minus the waiting fruit's radius, minus 4.
    EXPECT_NEAR(view->engine().aimX(), std::min(220.0, 360 - FruitMergeEngine::radiusOf(view->engine().currentTier()) - 4), 1.0)
        << "the aim follows a drag while paused";
    EXPECT_EQ(view->engine().bodies().size(), 1u) << "but nothing drops";
    session->resume();
    // The same drag, repeated after resuming, drops on release, so the jar then holds two bodies.
    drag(view, at, at + QPointF(120 * layout.scale(), 0), now);
    EXPECT_EQ(view->engine().bodies().size(), 2u);
}

TEST_F(FruitMergeViewTest, AMergeIsHeardAndScoredInItsFrame)
{
    // twinSeed deals two fruits of one tier. With no aim change between them, both drops fall at
    // one spot.
    auto session = openSession("fruit_merge", QStringLiteral("2026-12-14"), twinSeed());
    auto* view = open(*session);
    const int tier = view->engine().currentTier();
    pressKey(view, Qt::Key_Space);
    // Thirty frames clear the drop cooldown before the second drop.
    frames(30);
    log.calls.clear();
    pressKey(view, Qt::Key_Space);
    int waited = 0;
    // Steps one frame at a time until the two bodies become one, for at most 300 frames (4.8 s),
    // so the checks below run in the frame where the merge happened.
    while (view->engine().bodies().size() == 2 && waited++ < 300)
        frames(1);
    ASSERT_EQ(view->engine().bodies().size(), 1u);
    EXPECT_EQ(view->engine().bodies()[0].tier, tier + 1);
    // Merging two fruits of tier t scores the merge score of tier t + 1. For example, two tier-2
    // fruits give tier 3 and 16 points.
    EXPECT_EQ(session->score(), FruitMergeEngine::tier(tier + 1).mergeScore);
    EXPECT_EQ(count("playMerge"), 2) << "the view's and the session's in the same frame";
}

TEST_F(FruitMergeViewTest, DroppedToItsEndThroughKeys)
{
    // Runs the whole game once in each theme, with a fresh session each time.
    for (const bool dark : { false, true }) {
        auto session = openSession("fruit_merge", QStringLiteral("2026-12-14"), 5);
        auto* view = open(*session, QSize(520, 720), dark);
        const QString theme = dark ? "dark" : "light";
        int frame = 0;
        // Capped at 60000 frames, which is 960 s of play.
        while (session->status() == GameSessionStatus::playing && frame < 60000) {
            // Every 25 frames (400 ms, longer than the cooldown) the aim is nudged and a fruit
            // dropped. Right is pressed on frames 0, 50, 100 and so on, and Left on 25, 75 and so
            // on.
            if (frame % 25 == 0) {
                pressKey(view, frame % 50 ? Qt::Key_Left : Qt::Key_Right);
                pressKey(view, Qt::Key_Space);
            }
            // Pictures are written only when the shot directory variable is set, since shotAt
            // returns early otherwise.
            if (frame == 400) {
                shotAt(view, QSize(1280, 720), "fruit_merge_play_wide_" + theme);
                shotAt(view, QSize(420, 720), "fruit_merge_play_narrow_" + theme);
            }
            frames(1);
            ++frame;
        }
        // Lets the event loop finish the end of the game before its results are checked.
        settle();
        ASSERT_EQ(session->status(), GameSessionStatus::lost);
        EXPECT_TRUE(view->engine().isGameOver());
        EXPECT_GT(session->score(), 0);
        EXPECT_EQ(session->score(), view->engine().score());
        // Expects the finish to be recorded exactly once. Its elapsed field is whole seconds times
        // 1000, so 73.4 s is recorded as 73000.
        EXPECT_EQ(count(QStringLiteral("recordFinish(normal,%1,fruit_merge,lost,%2)")
                            .arg(qint64(session->elapsedSeconds()) * 1000)
                            .arg(view->engine().score())),
            1);
        EXPECT_FALSE(view->frameLoop().isTicking());
        const auto bodies = view->engine().bodies().size();
        const double y = view->engine().bodies().back().y;
        // A hundred more frames must add no body and move none, because the loop has stopped and
        // the engine is over.
        frames(100);
        EXPECT_EQ(view->engine().bodies().size(), bodies);
        EXPECT_EQ(view->engine().bodies().back().y, y) << "nothing moves after the end";
        shotAt(view, QSize(1280, 720), "fruit_merge_end_wide_" + theme);
        shotAt(view, QSize(420, 720), "fruit_merge_end_narrow_" + theme);
        // Disposes the session and clears the log, so the next theme's pass counts exactly one
        // finish of its own.
        session->dispose();
        log.calls.clear();
    }
}

TEST_F(FruitMergeViewTest, ARestartBuildsANewJar)
{
    auto session = openSession("fruit_merge");
    auto* view = open(*session);
    pressKey(view, Qt::Key_Space);
    frames(10);
    session->restart();
    // A restart must leave the view on a fresh engine: an empty jar, a score of 0, and a frame
    // loop that is ticking again.
    EXPECT_TRUE(view->engine().bodies().empty());
    EXPECT_EQ(view->engine().score(), 0);
    EXPECT_TRUE(view->frameLoop().isTicking());
}
