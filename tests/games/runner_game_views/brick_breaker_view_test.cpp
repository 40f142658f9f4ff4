// The brick breaker view: the paddle by press, drag and held keys; a wall cleared through the pointer to a win,
// and three balls missed to a loss.
#include "games/brick_breaker/ui/brick_breaker_view.h"
#include "runner_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {
// Runner view fixture with nothing added.
class BrickBreakerViewTest : public RunnerViewTest { };
} // namespace

TEST_F(BrickBreakerViewTest, ThePaddleFollowsPressDragAndHeldKeys)
{
    auto session = openSession("brick_breaker");
    auto* view = open<BrickBreakerView>(*session, QSize(420, 720));
    EXPECT_EQ(view->livesText(), QStringLiteral("Lives: ❤️❤️❤️"));
    const ArcadeField field = view->field();
    // The board keeps a width-to-height ratio of 0.72 at this narrow size.
    EXPECT_NEAR(field.board.width() / field.board.height(), 0.72, 0.01);
    // A press puts the paddle at the pointer's field x, to within one unit.
    press(view, field.toScreen(100, 300));
    EXPECT_NEAR(view->engine().paddleX, 100, 1);
    moveTo(view, field.toScreen(-50, 300));
    // Dragging past the left edge stops the paddle at x = 46.
    EXPECT_EQ(view->engine().paddleX, 46) << "held inside the field";
    release(view, field.toScreen(-50, 300));
    moveTo(view, field.toScreen(200, 300));
    EXPECT_EQ(view->engine().paddleX, 46) << "a move without a press does nothing";
    holdKey(view, Qt::Key_D);
    pressKey(view, Qt::Key_Right);
    // A held D together with a pressed Right moves the paddle from 46 to 94, and a single A while
    // paused moves it back to 70.
    EXPECT_EQ(view->engine().paddleX, 94);
    session->pause();
    pressKey(view, Qt::Key_A);
    EXPECT_EQ(view->engine().paddleX, 70) << "the paddle moves while paused";
    const double ballY = view->engine().ballY;
    // 30 frames is 480 ms of paused time, during which the ball must not move.
    frames(30);
    EXPECT_EQ(view->engine().ballY, ballY) << "the ball does not";
}

TEST_F(BrickBreakerViewTest, AWallClearedThroughThePointerWinsWithTheBonusReportedFirst)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("brick_breaker");
        auto* view = open<BrickBreakerView>(*session, QSize(1280, 720), dark);
        const QString name = QStringLiteral("brick_breaker_%1").arg(dark ? "dark" : "light");
        const ArcadeField field = view->field();
        // One offset per bounce, cycled over five. The ball meets the paddle at a different point
        // each time, which changes its angle so that it reaches the whole wall.
        const double offsets[] = { 0.7, -0.45, 0.2, -0.8, 0.5 };
        int bounces = 0;
        double lastVy = 0;
        press(view, field.toScreen(180, 470));
        std::vector<qint64> scores;
        playUntilEnd(*session, 100000, [&](int frame) {
            const BrickBreakerEngine& e = view->engine();
            // The paddle is placed so the ball lands offset × half the paddle width from the
            // paddle's centre.
            moveTo(view, field.toScreen(e.ballX - offsets[bounces % 5] * e.paddleWidth() / 2, 470));
            // A bounce is counted when the ball turns from falling to rising low in the field (y
            // above 400).
            if (lastVy > 0 && e.vy < 0 && e.ballY > 400)
                ++bounces;
            lastVy = e.vy;
            // Each score the session reports is recorded once, in order.
            if (scores.empty() || scores.back() != session->score())
                scores.push_back(session->score());
            if (frame == 600)
                shots(view, name + "_play");
        });
        ASSERT_EQ(session->status(), GameSessionStatus::won);
        const int score = view->engine().score;
        EXPECT_EQ(session->score(), score);
        // The last report before the win plus 50 for the last brick and 200 per life left must
        // equal the final score, so the win arrives as one report.
        EXPECT_EQ(scores.back() + 50 + 200 * view->engine().lives, score) << "the last brick, bonus included, in one report";
        shots(view, name + "_end");
    }
}

TEST_F(BrickBreakerViewTest, ThreeMissedBallsLose)
{
    auto session = openSession("brick_breaker");
    auto* view = open<BrickBreakerView>(*session, QSize(640, 720));
    playUntilEnd(*session, 100000, [&](int) {
        const BrickBreakerEngine& e = view->engine();
        // Keep away from the ball.
        const double away = e.ballX < 180 ? 330 : 30;
        pressKey(view, away > e.paddleX ? Qt::Key_Right : Qt::Key_Left);
    });
    ASSERT_EQ(session->status(), GameSessionStatus::lost);
    // The loss leaves no lives, and the session holds the engine's score.
    EXPECT_EQ(std::tuple(view->engine().lives, session->score()), std::tuple(0, qint64(view->engine().score)));
    EXPECT_EQ(view->livesText(), QStringLiteral("Lives: "));
    shots(view, "brick_breaker_lost");
}
