// The target, rally and penalty games played by keys alone in the frame, every key sent to the focus widget
// as the window sends it: each game of a family takes one move by keys, and one game of each kind is played
// by keys to its end, the result card saying what the session stored.
#include "games/families/ball_rally/ui/ball_rally_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/target_aim/ui/target_aim_view.h"
#include "games/penalty_kick/ui/penalty_kick_view.h"

#include "play_fixture.h"

#include <cmath>

namespace tavlorin::play {
namespace {

using families::BallRallyEngine;
using families::BallRallyView;
using families::TargetAimView;

class SportKeys : public PlayThrough {
protected:
    void key(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            input().key(key);
    }
    // A key pressed down or let go of, as the window sends it to the focus widget.
    void hold(Qt::Key key) { QTest::keyPress(QApplication::focusWidget(), key); }
    void letGo(Qt::Key key) { QTest::keyRelease(QApplication::focusWidget(), key); }
    // Frames of the session's 16 ms loop.
    void frames(int count) { play(qint64(count) * 16); }

    // Walks the target aim ring to the cell nearest the field fractions (x, y) by arrows and WASD in turn.
    void aimTargetAt(TargetAimView* view, double x, double y)
    {
        const auto cell = [](double f) { return std::clamp(int(std::floor(f * TargetAimView::aimSteps)), 0, TargetAimView::aimSteps - 1); };
        while (view->aimCursor()->col != cell(x))
            key(view->aimCursor()->col < cell(x) ? Qt::Key_Right : Qt::Key_A);
        while (view->aimCursor()->row != cell(y))
            key(view->aimCursor()->row < cell(y) ? Qt::Key_S : Qt::Key_Up);
    }
};

// ---- target aim -------------------------------------------------------------------------------------------

TEST_F(SportKeys, EveryTargetAimGameShootsWhereTheKeysAimed)
{
    const std::vector<const char*> ids = enabledFamilyIds("target_aim");
    ASSERT_EQ(ids.size(), 11u);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto* view = open<TargetAimView>(id);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->aimCursor()) << "no ring before the first key";
        key(Qt::Key_Space);
        EXPECT_EQ(view->engine().shotsLeft(), view->engine().config().shots) << "Space shoots nowhere before the aim shows";
        key(Qt::Key_Right);
        ASSERT_TRUE(view->aimCursor());
        // The ring starts in the middle of the field; the shot lands where it is, blown by the wind.
        key(Qt::Key_Left, 3);
        key(Qt::Key_Down, 2);
        const QPointF aimed = TargetAimView::aimFractions(*view->aimCursor());
        EXPECT_NEAR(aimed.x(), 0.5 - 3.0 / TargetAimView::aimSteps, 1e-9);
        EXPECT_NEAR(aimed.y(), 0.5 + 2.0 / TargetAimView::aimSteps, 1e-9);
        const double wind = view->engine().wind();
        key(Qt::Key_Return);
        EXPECT_EQ(view->engine().shotsLeft(), view->engine().config().shots - 1);
        ASSERT_TRUE(view->engine().lastShotX());
        EXPECT_NEAR(*view->engine().lastShotX(), aimed.x() + wind, 1e-9);
        EXPECT_NEAR(*view->engine().lastShotY(), aimed.y(), 1e-9);
        EXPECT_EQ(session().status(), GameSessionStatus::playing);
    }
}

// Darts won shot by shot: the ring walked against the wind onto each bullseye and Space, in the narrowest
// window; a held key shoots once.
TEST_F(SportKeys, DartsIsWonByKeysAlone)
{
    auto* view = open<TargetAimView>("darts_501", QSize(420, 640));
    ASSERT_NE(view, nullptr);
    key(Qt::Key_W);
    for (int shot = 0; shot < 40 && session().status() == GameSessionStatus::playing; ++shot) {
        const int left = view->engine().shotsLeft();
        aimTargetAt(view, view->engine().targetX() - view->engine().wind(), view->engine().targetY());
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
        StageInput::flush();
        ASSERT_EQ(view->engine().shotsLeft(), left - 1) << "one shot per press";
        ASSERT_EQ(view->engine().score() % families::TargetAimEngine::bullseyePoints, 0) << "every shot a bullseye";
    }
    expectEnd(GameSessionStatus::won, view->engine().score());
    EXPECT_GE(view->engine().score(), view->engine().config().targetScore);
}

// ---- ball rally -------------------------------------------------------------------------------------------

// The paddle runs while an arrow or a letter is held, from the first frame, and stops when it is let go of;
// up and down move nothing.
TEST_F(SportKeys, EveryRallyPaddleRunsWhileAKeyIsHeld)
{
    const std::vector<const char*> ids = enabledFamilyIds("ball_rally");
    ASSERT_EQ(ids.size(), 7u);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto* view = open<BallRallyView>(id);
        ASSERT_NE(view, nullptr);
        const double start = view->engine().playerX();
        const double ballY = view->engine().ballY();
        key(Qt::Key_Up);
        frames(5);
        EXPECT_EQ(view->engine().playerX(), start);
        EXPECT_EQ(view->engine().ballY(), ballY) << "up starts no rally";
        hold(Qt::Key_Right);
        frames(10);
        EXPECT_NEAR(view->engine().playerX(), start + 10 * BallRallyView::keySpeed * 0.016, 1e-6);
        EXPECT_NE(view->engine().ballY(), ballY) << "the key started the rally";
        hold(Qt::Key_A);
        frames(3);
        EXPECT_NEAR(view->engine().playerX(), start + 10 * BallRallyView::keySpeed * 0.016, 1e-6) << "both ways held";
        letGo(Qt::Key_Right);
        frames(5);
        EXPECT_NEAR(view->engine().playerX(), start + 5 * BallRallyView::keySpeed * 0.016, 1e-6);
        letGo(Qt::Key_A);
        const double stopped = view->engine().playerX();
        frames(5);
        EXPECT_EQ(view->engine().playerX(), stopped);
    }
}

// A key let go of under the pause card leaves no paddle running after the resume.
TEST_F(SportKeys, ARallyKeyLetGoOfWhilePausedStopsThePaddle)
{
    auto* view = open<BallRallyView>("mini_tennis");
    ASSERT_NE(view, nullptr);
    hold(Qt::Key_Left);
    frames(3);
    session().pause();
    letGo(Qt::Key_Left);
    session().resume();
    const double x = view->engine().playerX();
    frames(5);
    EXPECT_EQ(view->engine().playerX(), x);
}

// Mini tennis won by keys: the paddle is held toward where it meets the ball a little off its middle, angled
// away from the computer's paddle.
TEST_F(SportKeys, MiniTennisIsWonByKeysAlone)
{
    auto* view = open<BallRallyView>("mini_tennis");
    ASSERT_NE(view, nullptr);
    Qt::Key held = Qt::Key_unknown;
    const auto steer = [&](Qt::Key wanted) {
        if (held == wanted)
            return;
        if (held != Qt::Key_unknown)
            letGo(held);
        if (wanted != Qt::Key_unknown)
            hold(wanted);
        held = wanted;
    };
    for (int frame = 0; frame < 60 * 60 * 10 && session().status() == GameSessionStatus::playing; ++frame) {
        const BallRallyEngine& e = view->engine();
        const double goal = std::clamp(e.ballX() + (e.aiX() > 160 ? 30 : -30), 38.0, 282.0);
        const double gap = goal - e.playerX();
        steer(std::abs(gap) < 6 ? Qt::Key_unknown : gap > 0 ? Qt::Key_D : Qt::Key_Left);
        frames(1);
    }
    steer(Qt::Key_unknown);
    expectEnd(GameSessionStatus::won, view->engine().score());
    EXPECT_EQ(view->engine().playerPoints(), view->engine().config().targetPoints);
}

// ---- penalty kick -----------------------------------------------------------------------------------------

// Five kicks by keys: the ring walked over the goal's zones with arrows and WASD, each kick at its zone; the
// last ends the game as the keeper's saves say.
TEST_F(SportKeys, PenaltyKicksAreTakenByKeysToTheEnd)
{
    auto* view = open<PenaltyKickView>("penalty_kick", QSize(420, 640));
    ASSERT_NE(view, nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(view->engine().shotsLeft(), PenaltyKickEngine::shots) << "no kick before the ring shows";
    key(Qt::Key_Right);
    EXPECT_EQ(view->cursorZone(), 4) << "the ring comes up on the middle of the goal";
    const struct {
        Qt::Key key;
        int zone;
    } kicks[] = { { Qt::Key_Right, 5 }, { Qt::Key_W, 2 }, { Qt::Key_Left, 1 }, { Qt::Key_A, 0 }, { Qt::Key_S, 3 } };
    for (const auto& kick : kicks) {
        key(kick.key);
        EXPECT_EQ(view->cursorZone(), kick.zone);
        const int left = view->engine().shotsLeft();
        key(kick.key == Qt::Key_W ? Qt::Key_Return : Qt::Key_Space);
        EXPECT_EQ(view->engine().shotsLeft(), left - 1);
        EXPECT_EQ(view->engine().lastShotZone(), kick.zone);
    }
    expectEnd(view->engine().isWon() ? GameSessionStatus::won : GameSessionStatus::lost, view->engine().score());
}

} // namespace
} // namespace tavlorin::play
