// The mini racing view: lanes by tap (with its sound) and by key, also while paused, and a race driven to its
// crash through the keys with the distance reported every frame.
#include "games/mini_racing/ui/mini_racing_view.h"
#include "runner_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {
// Each test opens the racing view through the shared fixture; no state is added here.
class MiniRacingViewTest : public RunnerViewTest { };
} // namespace

// Lane changes must work from taps and from keys, but only taps add to the playTap count.
TEST_F(MiniRacingViewTest, LanesByTapAndKey)
{
    auto session = openSession("mini_racing");
    auto* view = open<MiniRacingView>(*session, QSize(420, 720));
    const ArcadeField field = view->field();
    // Board width over height should be about 0.56, for example roughly 403 by 720 inside the 420
    // by 720 window.
    EXPECT_NEAR(field.board.width() / field.board.height(), 0.56, 0.01);
    const QRectF road = field.board;
    // Two presses just inside the road's left edge keep the car in lane 0, yet each press still
    // adds one to the count.
    press(view, QPointF(road.left() + 2, road.center().y()));
    EXPECT_EQ(std::tuple(view->engine().lane, count("playTap")), std::tuple(0, 1));
    press(view, QPointF(road.left() + 2, road.center().y()));
    EXPECT_EQ(std::tuple(view->engine().lane, count("playTap")), std::tuple(0, 2)) << "the sound also without a change";
    // One press near the right edge goes straight to lane 2, so the lane comes from where the
    // press lands and does not step one lane at a time.
    press(view, QPointF(road.right() - 1, road.center().y()));
    EXPECT_EQ(view->engine().lane, 2);
    session->pause();
    // The session is paused here, so A moving the car from lane 2 to lane 1 shows that keys change
    // lanes even while paused.
    pressKey(view, Qt::Key_A);
    EXPECT_EQ(view->engine().lane, 1) << "keys work while paused";
    // holdKey sends a key press marked as auto-repeat, and the view must ignore it.
    holdKey(view, Qt::Key_Left);
    EXPECT_EQ(view->engine().lane, 1) << "a held key does not repeat";
    pressKey(view, Qt::Key_Right);
    pressKey(view, Qt::Key_D);
    EXPECT_EQ(std::tuple(view->engine().lane, count("playTap")), std::tuple(2, 3)) << "keys make no sound";
}

// A fixed date and seed should make the rivals come in the same order on each run of the loop.
TEST_F(MiniRacingViewTest, ARaceDodgesRivalsByKeysThenCrashes)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("mini_racing", QStringLiteral("2026-12-14"), 4242);
        auto* view = open<MiniRacingView>(*session, QSize(1280, 720), dark);
        const QString name = QStringLiteral("mini_racing_%1").arg(dark ? "dark" : "light");
        qint64 lastScore = -1;
        int rises = 0;
        // Dodge for the first 1,500 units, then drive straight on.
        playUntilEnd(*session, 50000, [&](int frame) {
            const MiniRacingEngine& e = view->engine();
            // Only a rival in the player's own lane with y between 250 and 362 triggers a key.
            // Lane 0 escapes right and any other lane escapes left, and break keeps it to one key
            // per frame.
            if (e.distance < 1500)
                for (const RivalCar& rival : e.rivals)
                    if (rival.lane == e.lane && rival.y > 250 && rival.y < 362) {
                        pressKey(view, e.lane == 0 ? Qt::Key_Right : Qt::Key_Left);
                        break;
                    }
            // lastScore starts at -1, so the first reading sets it without counting as a rise.
            if (session->score() != lastScore) {
                rises += lastScore >= 0;
                lastScore = session->score();
            }
            if (frame == 180)
                shots(view, name + "_play");
        });
        ASSERT_EQ(session->status(), GameSessionStatus::lost);
        EXPECT_GE(view->engine().distance, 1500);
        // The session's score is the engine's score read back at the end.
        EXPECT_EQ(session->score(), view->engine().score());
        EXPECT_GT(rises, 100) << "the distance is reported as it grows";
        shots(view, name + "_end");
    }
}
