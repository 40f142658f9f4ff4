// The flying bird view: flaps by key and tap only while playing, and a flight past pipes to its end.
#include "games/flying_bird/ui/flying_bird_view.h"
#include "runner_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {
class FlyingBirdViewTest : public RunnerViewTest { };
} // namespace

TEST_F(FlyingBirdViewTest, FlapsByKeyOrTapWhilePlayingAndWaitsForTheFirst)
{
    auto session = openSession("flying_bird");
    auto* view = open<FlyingBirdView>(*session, QSize(420, 720));
    const ArcadeField field = view->field();
    EXPECT_NEAR(field.board.width() / field.board.height(), 360.0 / 520, 0.01);
    frames(100);
    EXPECT_EQ(std::tuple(view->engine().birdY, view->engine().started), std::tuple(260.0, false)) << "waits";
    session->pause();
    press(view, field.board.center());
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(std::tuple(view->engine().started, count("playTap")), std::tuple(false, 0)) << "paused";
    session->resume();
    holdKey(view, Qt::Key_Up);
    EXPECT_FALSE(view->engine().started) << "a held key does not flap";
    press(view, field.board.center());
    EXPECT_EQ(std::tuple(view->engine().vy, count("playTap")), std::tuple(-340.0, 1));
    frames(10);
    pressKey(view, Qt::Key_Up);
    EXPECT_EQ(std::tuple(view->engine().vy, count("playTap")), std::tuple(-340.0, 2)) << "flaps also in the air";
}

constexpr qint64 kFlightSeed = 1;

TEST_F(FlyingBirdViewTest, AFlightScoresEachPipeAndEndsLost)
{
    for (const bool dark : { false, true }) {
        // A daily run, so the pipes come in the same order every time and the simple flapper gets through three.
        auto session = openSession("flying_bird", QStringLiteral("2026-12-14"), kFlightSeed);
        auto* view = open<FlyingBirdView>(*session, QSize(1280, 720), dark);
        const QString name = QStringLiteral("flying_bird_%1").arg(dark ? "dark" : "light");
        pressKey(view, Qt::Key_Space);
        // Keep to the middle of the next gap for three pipes, then stop flapping.
        std::vector<qint64> scores;
        playUntilEnd(*session, 20000, [&](int frame) {
            const FlyingBirdEngine& e = view->engine();
            if (e.score < 30) {
                const auto next = std::find_if(e.pipes.begin(), e.pipes.end(), [](const PipeObstacle& p) { return !p.passed; });
                if (e.vy > 0 && e.birdY > next->gapCenter + 12)
                    pressKey(view, Qt::Key_Space);
            }
            if (scores.empty() || scores.back() != session->score())
                scores.push_back(session->score());
            if (frame == 260)
                shots(view, name + "_play");
        });
        ASSERT_EQ(session->status(), GameSessionStatus::lost);
        EXPECT_EQ(scores, (std::vector<qint64> { 0, 10, 20, 30 }));
        EXPECT_EQ(session->score(), 30);
        EXPECT_GE(count("playMerge"), 3);
        const double y = view->engine().birdY;
        frames(10);
        EXPECT_EQ(view->engine().birdY, y) << "nothing steps after the end";
        shots(view, name + "_end");
    }
}
