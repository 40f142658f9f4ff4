// The dino run view: jumps by key and tap only while playing and on the ground, and a run to its end.
#include "games/dino_run/ui/dino_run_view.h"
#include "runner_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {
// Runner view fixture with nothing added.
class DinoRunViewTest : public RunnerViewTest { };
} // namespace

TEST_F(DinoRunViewTest, JumpsByKeyOrTapOnlyOnTheGroundAndWhilePlaying)
{
    auto session = openSession("dino_run");
    auto* view = open<DinoRunView>(*session, QSize(800, 500));
    const ArcadeField field = view->field();
    // The field is capped at the view's maximum width and keeps a ratio of 460 by 240.
    EXPECT_LE(field.board.width(), DinoRunView::maxFieldWidth);
    EXPECT_NEAR(field.board.width() / field.board.height(), 460.0 / 240, 0.01);

    session->pause();
    pressKey(view, Qt::Key_Space);
    // A key during the pause neither jumps nor plays a tap.
    EXPECT_EQ(std::tuple(view->engine().vy, count("playTap")), std::tuple(0.0, 0)) << "paused";
    session->resume();
    holdKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().vy, 0.0) << "a held key does not jump";
    pressKey(view, Qt::Key_Up);
    // A new key press starts a jump at a vertical speed of −560 and plays one tap.
    EXPECT_EQ(std::tuple(view->engine().vy, count("playTap")), std::tuple(-560.0, 1));
    frames(3);
    press(view, field.board.center());
    // Three frames (48 ms) into the jump the dino is in the air, so the tap neither jumps nor
    // plays a sound.
    EXPECT_EQ(count("playTap"), 1) << "in the air";
    frames(60);
    press(view, field.board.center());
    // 60 frames later the dino is back on the ground, and a tap on the scene jumps again.
    EXPECT_EQ(std::tuple(view->engine().vy, count("playTap")), std::tuple(-560.0, 2)) << "a tap on the scene";
}

TEST_F(DinoRunViewTest, ARunEndsLostWithTheDistanceScoredAndThenFreezes)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("dino_run", QStringLiteral("2026-12-14"), 20261214);
        auto* view = open<DinoRunView>(*session, QSize(1280, 720), dark);
        const QString name = QStringLiteral("dino_run_%1").arg(dark ? "dark" : "light");
        // Jump the first few cacti at the last moment, then let one hit.
        int jumps = 0;
        playUntilEnd(*session, 20000, [&](int frame) {
            const DinoRunEngine& e = view->engine();
            // The dino jumps only while on the ground and while the first cactus is between x 95
            // and 130. After three jumps it stops jumping, so the next cactus hits.
            if (jumps < 3 && !e.obstacles.empty() && e.obstacles.front().x < 130 && e.obstacles.front().x > 95 && e.onGround()) {
                pressKey(view, Qt::Key_Space);
                ++jumps;
            }
            if (frame == 150)
                shots(view, name + "_play");
        });
        ASSERT_EQ(session->status(), GameSessionStatus::lost);
        EXPECT_EQ(jumps, 3);
        EXPECT_EQ(session->score(), view->engine().score());
        // Clearing three cacti gives a distance score above 30.
        EXPECT_GT(session->score(), 30);
        const double distance = view->engine().distance;
        frames(10);
        // Ten more frames after the loss leave the distance where it was.
        EXPECT_EQ(view->engine().distance, distance) << "nothing steps after the end";
        shots(view, name + "_end");
    }
}
