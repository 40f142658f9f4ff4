// The platform jump view: steering by held keys with wrap-around and by press and drag, the bounce sound, and
// a climb steered through the pointer that ends by falling out.
#include "games/platform_jump/ui/platform_jump_view.h"
#include "runner_players.h"
#include "runner_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {
class PlatformJumpViewTest : public RunnerViewTest { };
} // namespace

// Unlike the racing view, a held key here still steers, so holdKey moves the player just as a
// pressed key does.
TEST_F(PlatformJumpViewTest, SteersByHeldKeysAndByPressAndDrag)
{
    auto session = openSession("platform_jump");
    auto* view = open<PlatformJumpView>(*session, QSize(420, 720));
    const ArcadeField field = view->field();
    EXPECT_NEAR(field.board.width() / field.board.height(), 360.0 / 520, 0.01);
    pressKey(view, Qt::Key_Left);
    holdKey(view, Qt::Key_A);
    // One Left press and one held A press together bring playerX to 132.
    EXPECT_EQ(view->engine().playerX, 132);
    for (int i = 0; i < 6; ++i)
        holdKey(view, Qt::Key_Left);
    // After six more held Left presses, x ends up near the right edge, so moving off the left side
    // wraps around.
    EXPECT_EQ(view->engine().playerX, 346) << "wraps round at the left edge";
    pressKey(view, Qt::Key_D);
    // D from 346 lands at 14, so moving right off the edge wraps to the left side.
    EXPECT_EQ(view->engine().playerX, 14);
    session->pause();
    // While paused, a press puts the player at the pressed field column, to within 1.
    press(view, field.toScreen(100, 300));
    EXPECT_NEAR(view->engine().playerX, 100, 1) << "steering works while paused";
    moveTo(view, field.toScreen(500, 300));
    // Dragging to column 500, beyond the field, stops at 346 rather than wrapping as the keys do.
    EXPECT_EQ(view->engine().playerX, 346) << "the pointer stops at the edge";
    // Releasing and then resuming leaves the pointer up and the session playing.
    release(view, field.toScreen(500, 300));
    session->resume();
}

TEST_F(PlatformJumpViewTest, AClimbSteeredByThePointerEndsByFallingOut)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("platform_jump", QStringLiteral("2026-12-14"), 99);
        auto* view = open<PlatformJumpView>(*session, QSize(1280, 720), dark);
        const QString name = QStringLiteral("platform_jump_%1").arg(dark ? "dark" : "light");
        const ArcadeField field = view->field();
        // The press held from here turns each later moveTo into a drag that steers the player.
        press(view, field.toScreen(180, 400));
        bool steering = true;
        playUntilEnd(*session, 50000, [&](int frame) {
            const PlatformJumpEngine& e = view->engine();
            // This runs only once, when the climb first passes 1500: the pointer goes to the edge
            // opposite the player's side (360 if x is below 180, otherwise 0) and is then
            // released.
            if (steering && e.heightClimbed > 1500) {
                // Then steer to the far edge, away from the platforms, and fall.
                steering = false;
                moveTo(view, field.toScreen(e.playerX < 180 ? 360 : 0, 400));
                release(view, field.toScreen(0, 400));
            }
            if (steering)
                if (const auto column = players::platformJumpColumn(e))
                    moveTo(view, field.toScreen(*column, 400));
            if (frame == 400)
                shots(view, name + "_play");
        });
        ASSERT_EQ(session->status(), GameSessionStatus::lost);
        EXPECT_GE(view->engine().heightClimbed, 1500);
        EXPECT_EQ(session->score(), view->engine().score());
        // playTap is expected to be well over 15 by the end, so the sound has to play on bounces
        // and not only on the first press.
        EXPECT_GT(count("playTap"), 15) << "each bounce";
        shots(view, name + "_end");
    }
}
