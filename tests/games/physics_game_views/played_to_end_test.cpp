// Eight ball, mini golf and the bubble shooter played to their ends through the pointer. A small player
// tries candidate shots on a copy of the view's engine and makes the best one with a pull or a tap.
#include "physics_view_support.h"

#include <cmath>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Adds the helpers the three tests share: waiting out a shot frame by frame, turning a wanted
// velocity into a pointer pull, and capturing the end state at two window sizes.
class PlayedToEnd : public PhysicsViewTest {
protected:
    // Frames until nothing moves (or the game ends).
    template <class View, class Moving> void settleTable(View* view, GameSessionController& session, Moving moving)
    {
        // At most 3000 single frames, so a table that never stops cannot hang the test; the status
        // check ends the wait as soon as the game is won or lost.
        for (int i = 0; i < 3000 && moving(view->engine()) && session.status() == GameSessionStatus::playing; ++i)
            frames(1);
    }
    // A pull from `from` that shoots at (vx, vy) logical units per second.
    static void pullFor(QWidget* view, const ArcadeField& f, QPointF from, double vx, double vy, double strength)
    {
        // The drag runs from the ball against the shot, its length the velocity divided by the
        // pull strength and scaled into screen units per axis; with a strength of 3 and sx of 2, a
        // shot of (300, 0) drags 200 pixels to the left.
        swipe(view, from, from - QPointF(vx * f.sx() / strength, vy * f.sy() / strength));
    }
    void shoot(const QString& name, QWidget* view)
    {
        shotAt(view, QSize(1280, 720), name + "_wide");
        shotAt(view, QSize(420, 720), name + "_narrow");
    }
};

// The candidate shots: every 5 degrees at a few speeds.
template <class Try> void eachShot(std::initializer_list<double> speeds, Try attempt)
{
    // 72 directions from 0 to 355 degrees, each at every listed speed, so two speeds give 144
    // attempts; at 90 degrees a speed s is tried as (0, s).
    for (int degree = 0; degree < 360; degree += 5)
        for (const double speed : speeds)
            attempt(speed * std::cos(degree * M_PI / 180), speed * std::sin(degree * M_PI / 180));
}

} // namespace

TEST_F(PlayedToEnd, EightBallIsClearedToItsWinByPulls)
{
    auto session = openSession("eight_ball");
    auto* view = open<EightBallView>(*session);
    int shots = 0;
    // The status is tested first, so shots only counts shots actually taken; if the cap of 120 is
    // reached it ends at 121.
    while (session->status() == GameSessionStatus::playing && shots++ < 120) {
        // The shot that scores the most without losing, among shots at the ghost ball of each ball and pocket
        // and a sweep of angles; a miss that keeps the 8 on the table otherwise.
        double bestVx = 0, bestVy = -500;
        // -1000 lies between any non-losing result and the -2000 of a loss, so the fallback (0,
        // -500) is kept only if every candidate loses or is refused.
        int best = -1000;
        const auto attempt = [&](double vx, double vy) {
            EightBallEngine trial = view->engine();
            if (!trial.shoot(vx, vy))
                return;
            for (int i = 0; i < 2000 && trial.isMoving() && !trial.won() && !trial.lost(); ++i)
                trial.step(0.016);
            // A losing shot counts -2000, below anything a legal shot can gain; otherwise the gain
            // is the points the shot adds to the view's current score.
            const int gain = trial.lost() ? -2000 : trial.score() - view->engine().score();
            // The strict comparison keeps the first of equal shots, so the aimed ghost-ball shots,
            // tried before the sweep, win ties.
            if (gain > best) {
                best = gain;
                bestVx = vx;
                bestVy = vy;
            }
        };
        const PoolBall& cue = view->engine().cueBall();
        for (const PoolBall& ball : view->engine().balls()) {
            if (ball.number == 0 || ball.pocketed)
                continue;
            for (const auto& pocket : EightBallEngine::pockets) {
                const double px = pocket[0] - ball.x, py = pocket[1] - ball.y, pd = std::hypot(px, py);
                // The ghost point lies 22 units, the distance at which the engine's balls touch,
                // behind the ball on its line to the pocket: a ball at (250, 240) and a pocket at
                // (300, 240) give a ghost at (228, 240).
                const double gx = ball.x - 22 * px / pd, gy = ball.y - 22 * py / pd;
                const double dx = gx - cue.x, dy = gy - cue.y, d = std::hypot(dx, dy);
                for (const double speed : { 360.0, 540.0, 720.0 })
                    attempt(dx / d * speed, dy / d * speed);
            }
        }
        eachShot({ 300, 720 }, attempt);
        const ArcadeField f = view->field();
        pullFor(view, f, f.toScreen(view->engine().cueBall().x, view->engine().cueBall().y), bestVx, bestVy,
            EightBallView::pullStrength);
        settleTable(view, *session, [](const EightBallEngine& e) { return e.isMoving(); });
    }
    EXPECT_EQ(session->status(), GameSessionStatus::won) << shots << " shots";
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_GE(session->score(), 400);
    shoot("eight_ball_end", view);
}

TEST_F(PlayedToEnd, MiniGolfIsPuttedThroughItsFiveHoles)
{
    auto session = openSession("mini_golf");
    auto* view = open<MiniGolfView>(*session);
    std::vector<qint64> reported;
    int putts = 0;
    while (session->status() == GameSessionStatus::playing && putts++ < 120) {
        // The putt that holes out, else the one that stops nearest the cup.
        double bestVx = 0, bestVy = -300, best = 1e18;
        const int hole = view->engine().hole();
        eachShot({ 150, 300, 450, 680 }, [&](double vx, double vy) {
            MiniGolfEngine trial = view->engine();
            if (!trial.putt(vx, vy))
                return;
            bool holed = false;
            for (int i = 0; i < 3000 && trial.isMoving() && !holed; ++i)
                holed = trial.step(0.016);
            const double dx = trial.ballX() - view->engine().cupX(), dy = trial.ballY() - view->engine().cupY();
            // A putt that holes out, or moves the engine on to another hole, scores 0 and cannot
            // be beaten; otherwise the squared distance to the cup ranks putts, so stopping at
            // (170, 100) with the cup at (170, 76) gives 576.
            const double miss = holed || trial.hole() != hole ? 0 : dx * dx + dy * dy;
            if (miss < best) {
                best = miss;
                bestVx = vx;
                bestVy = vy;
            }
        });
        const ArcadeField f = view->field();
        pullFor(view, f, f.toScreen(view->engine().ballX(), view->engine().ballY()), bestVx, bestVy, MiniGolfView::pullStrength);
        settleTable(view, *session, [](const MiniGolfEngine& e) { return e.isMoving(); });
        // A putt that leaves the hole or ends the course records the session score, so the reports
        // count the holes completed.
        if (view->engine().hole() != hole || view->engine().finished())
            reported.push_back(session->score());
        if (putts == 2)
            shoot("mini_golf_mid", view);
    }
    ASSERT_EQ(session->status(), GameSessionStatus::won) << putts << " putts";
    // Each loop pass makes exactly one pull, so the engine's strokes must equal the putts counted.
    EXPECT_EQ(view->engine().strokes(), putts);
    EXPECT_EQ(session->score(), MiniGolfEngine::scoreFor(putts));
    ASSERT_EQ(reported.size(), 5u);
    EXPECT_GT(reported.front(), reported.back()) << "each hole reports the score so far";
    shoot("mini_golf_end", view);
}

TEST_F(PlayedToEnd, TheBubbleShooterIsPlayedToAnEndByTaps)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("bubble_shooter", QStringLiteral("2026-12-14"), 20261214);
        auto* view = open<BubbleShooterView>(*session, QSize(1280, 720), dark);
        int shots = 0;
        while (session->status() == GameSessionStatus::playing && shots++ < 300) {
            // The aim that pops and drops the most, tried across the field's width.
            double bestX = 178.5;
            // -1 equals the gain of a losing aim, so a loss never replaces the middle aim, while
            // any non-losing aim does, even one that pops nothing.
            int best = -1;
            for (double x = 10; x <= 347; x += 6) {
                BubbleShooterEngine trial = view->engine();
                trial.setAimFromPoint(x, 200);
                const int before = trial.score();
                trial.shoot();
                BubbleStepResult result;
                for (int i = 0; i < 400 && trial.flying(); ++i)
                    result = trial.step(0.016);
                const int gain = result.lost ? -1 : trial.score() - before;
                if (gain > best) {
                    best = gain;
                    bestX = x;
                }
            }
            click(view, view->field().toScreen(bestX, 200));
            for (int i = 0; i < 400 && view->engine().flying(); ++i)
                frames(1);
        }
        const GameSessionStatus end = session->status();
        EXPECT_TRUE(end == GameSessionStatus::won || end == GameSessionStatus::lost) << shots << " shots";
        EXPECT_EQ(end == GameSessionStatus::won, view->engine().isWon());
        EXPECT_EQ(session->score(), view->engine().score());
        shoot(QStringLiteral("bubble_shooter_end_") + (dark ? "dark" : "light"), view);
    }
}
