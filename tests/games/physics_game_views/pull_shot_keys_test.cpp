// Eight ball and mini golf shot by keys inside a stage, each key sent to the focus widget as the window sends
// it: the arrows turn the aim, a held Space or Enter draws the shot harder the longer it is held, and its
// release shoots; mini golf is putted through its five holes by keys alone.
#include "physics_view_support.h"
#include "stage_input.h"

#include <cmath>
#include <numbers>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

constexpr double degree = std::numbers::pi / 180;

class PullShotKeys : public PhysicsViewTest {
protected:
    // The view inside a stage of its own; the stage owns it from now on.
    std::unique_ptr<stagetest::StagedView> staged(QWidget* view, QSize size = QSize(1280, 720))
    {
        const auto owned = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == view; });
        auto stage = std::make_unique<stagetest::StagedView>(owned->release(), size);
        views.erase(owned);
        return stage;
    }
    static void send(QEvent::Type type, Qt::Key key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    static void tap(Qt::Key key, bool autoRepeat = false)
    {
        send(QEvent::KeyPress, key, autoRepeat);
        send(QEvent::KeyRelease, key, autoRepeat);
    }
    // Turns the aim by `steps` repeats of a held key (right for more, left for less).
    static void turnByRepeats(int steps)
    {
        for (int i = 0; i < std::abs(steps); ++i)
            send(QEvent::KeyPress, steps > 0 ? Qt::Key_Right : Qt::Key_A, true);
    }
    // The speed a draw held for `frames` frames gives.
    static double drawnFor(int frames, double strongest)
    {
        const double share = std::min(frames * 0.016 / PullShotView::fullDrawSeconds, 1.0);
        return strongest * (PullShotView::weakestShare + (1 - PullShotView::weakestShare) * share);
    }
};

TEST_F(PullShotKeys, TheEightBallCueIsTurnedAndDrawnByKeys)
{
    auto session = openSession("eight_ball");
    auto* view = open<EightBallView>(*session);
    const auto stage = staged(view);
    const PoolBall& cue = view->engine().cueBall();
    EXPECT_FALSE(view->keyAim()) << "no aim before the first key";

    // The first key shows the aim on the nearest ball and turns nothing.
    tap(Qt::Key_Right);
    const PoolBall* nearest = nullptr;
    for (const PoolBall& ball : view->engine().balls())
        if (ball.number != 0 && (!nearest || std::hypot(ball.x - cue.x, ball.y - cue.y) < std::hypot(nearest->x - cue.x, nearest->y - cue.y)))
            nearest = &ball;
    ASSERT_TRUE(view->keyAim());
    const double first = std::atan2(nearest->y - cue.y, nearest->x - cue.x);
    EXPECT_NEAR(*view->keyAim(), first, 1e-9);
    EXPECT_FALSE(view->engine().isMoving());

    // A press turns a degree, a repeat of a held key three; up and down turn nothing.
    tap(Qt::Key_Right);
    tap(Qt::Key_D);
    turnByRepeats(-1);
    tap(Qt::Key_Up);
    tap(Qt::Key_S);
    EXPECT_NEAR(*view->keyAim(), first - 1 * degree, 1e-9);

    // Held Space draws harder frame by frame, an Enter pressed meanwhile draws no second shot, and the release
    // shoots along the aim at the drawn speed.
    send(QEvent::KeyPress, Qt::Key_Space);
    frames(30);
    send(QEvent::KeyPress, Qt::Key_Space, true);
    tap(Qt::Key_Return);
    frames(10);
    ASSERT_TRUE(view->drawnSpeed());
    const double speed = *view->drawnSpeed();
    EXPECT_NEAR(speed, drawnFor(40, EightBallEngine::maxSpeed), 1e-6);
    EXPECT_FALSE(view->engine().isMoving()) << "nothing shoots while the key is held";
    send(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(view->drawnSpeed());
    EXPECT_NEAR(std::hypot(cue.vx, cue.vy), speed, 1e-6);
    EXPECT_NEAR(std::atan2(cue.vy, cue.vx), first - 1 * degree, 1e-9);

    // While the balls roll the keys neither turn nor draw.
    const double aim = *view->keyAim();
    tap(Qt::Key_Left);
    send(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_FALSE(view->drawnSpeed());
    send(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(*view->keyAim(), aim);
    for (int i = 0; i < 3000 && view->engine().isMoving(); ++i)
        frames(1);
    ASSERT_FALSE(view->engine().isMoving());

    // A draw let go of under the pause card shoots nothing; a full one is the engine's strongest shot.
    send(QEvent::KeyPress, Qt::Key_Enter);
    frames(10);
    session->pause();
    send(QEvent::KeyRelease, Qt::Key_Enter);
    session->resume();
    EXPECT_FALSE(view->drawnSpeed());
    EXPECT_FALSE(view->engine().isMoving());
    send(QEvent::KeyPress, Qt::Key_Return);
    frames(200);
    EXPECT_EQ(view->drawnSpeed(), EightBallEngine::maxSpeed);
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_NEAR(std::hypot(cue.vx, cue.vy), EightBallEngine::maxSpeed, 1e-6);
}

// Each putt is the one that holes out, else stops nearest the cup, among the aims three degrees apart from
// the cup's way and a few draws: turned by held arrows, drawn by Space for that many frames.
TEST_F(PullShotKeys, MiniGolfIsPuttedThroughItsFiveHolesByKeys)
{
    auto session = openSession("mini_golf");
    auto* view = open<MiniGolfView>(*session, QSize(420, 640));
    const auto stage = staged(view, QSize(420, 640));
    tap(Qt::Key_Left);
    int putts = 0;
    while (session->status() == GameSessionStatus::playing && putts++ < 80) {
        const MiniGolfEngine& engine = view->engine();
        const double cupWay = std::atan2(engine.cupY() - engine.ballY(), engine.cupX() - engine.ballX());
        ASSERT_TRUE(view->keyAim());
        ASSERT_NEAR(*view->keyAim(), cupWay, 1e-9) << "each putt is first aimed at the cup";
        int bestTurn = 0, bestFrames = 0;
        double best = 1e18;
        for (int turn = -60; turn < 60; ++turn)
            for (const int held : { 0, 8, 20, 40, 75 }) {
                MiniGolfEngine trial = engine;
                const double angle = cupWay + 3 * turn * degree, speed = drawnFor(held, MiniGolfEngine::maxSpeed);
                if (!trial.putt(std::cos(angle) * speed, std::sin(angle) * speed))
                    continue;
                bool holed = false;
                for (int i = 0; i < 3000 && trial.isMoving() && !holed; ++i)
                    holed = trial.step(0.016);
                const double dx = trial.ballX() - engine.cupX(), dy = trial.ballY() - engine.cupY();
                const double miss = holed || trial.hole() != engine.hole() ? 0 : dx * dx + dy * dy;
                if (miss < best)
                    best = miss, bestTurn = turn, bestFrames = held;
            }
        turnByRepeats(bestTurn);
        send(QEvent::KeyPress, Qt::Key_Space);
        frames(bestFrames);
        EXPECT_NEAR(view->drawnSpeed().value_or(0), drawnFor(bestFrames, MiniGolfEngine::maxSpeed), 1e-6);
        send(QEvent::KeyRelease, Qt::Key_Space);
        ASSERT_EQ(engine.strokes(), putts);
        for (int i = 0; i < 3000 && engine.isMoving() && session->status() == GameSessionStatus::playing; ++i)
            frames(1);
    }
    ASSERT_EQ(session->status(), GameSessionStatus::won) << putts << " putts";
    EXPECT_EQ(session->score(), MiniGolfEngine::scoreFor(view->engine().strokes()));
}

} // namespace
