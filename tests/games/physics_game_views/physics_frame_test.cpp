// The six ball and aiming games in the real game frame on a real game database: each opens in the frame and
// takes a move through its input, and bowling is played to its win there by taps, with the match recorded.
#include "frame_fixture.h"
#include "physics_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

using fixtures::FrameFixture;

class PhysicsFrame : public QtAppFirst, public FrameFixture {
protected:
    // Builds a game frame for `module` from the fixture's container and scheduler, starts its
    // clock at the wall time and shows it.
    QWidget* open(GameModulePtr module, QSize size)
    {
        frame_ = new GameScaffold(*container_, std::move(module), {}, {}, nullptr, scheduler_);
        clock_.set(QDateTime::currentMSecsSinceEpoch());
        frame_->setClock(clock_);
        frame_->resize(size);
        frame_->show();
        // The view and the playing state both arrive after show, so each is waited for before the
        // view is handed to a test.
        waitFor([&] { return frame_->gameView() != nullptr; });
        settle();
        waitFor([&] { return frame_->session().status() == GameSessionStatus::playing; });
        return frame_->gameView();
    }
    // Pumps the fixture's wait until the future finishes, then returns its result.
    template <class T> static T await(QFuture<T> future)
    {
        waitFor([&] { return future.isFinished(); });
        return future.result();
    }
    // Runs frames of the game's own loop; in the frame they step by the real clock, at least 1 ms each.
    static void frames(QWidget* view, int count)
    {
        // The cast needs an ArcadeGameView; the first test asserts that each game's view is one.
        FrameLoop* loop = static_cast<ArcadeGameView*>(view)->frameLoop();
        for (int i = 0; i < count; ++i)
            loop->frame();
    }
};

} // namespace

TEST_F(PhysicsFrame, EachGameOpensInTheFrameAndTakesAMove)
{
    struct Case {
        GameModulePtr module;
        std::function<bool(QWidget*)> move;
    };
    // Each case pairs a module with one input move that reports whether the engine took it; a
    // game's field maps game units to screen points.
    const Case cases[] = {
        { makeEightBallModule("eight_ball"),
            [](QWidget* w) {
                auto* view = dynamic_cast<EightBallView*>(w);
                const QPointF cue = view->field().toScreen(160, 380);
                swipe(view, cue, cue + QPointF(0, 80));
                return view->engine().isMoving();
            } },
        { makeMiniGolfModule("mini_golf"),
            [](QWidget* w) {
                auto* view = dynamic_cast<MiniGolfView*>(w);
                const QPointF ball = view->field().toScreen(170, 440);
                swipe(view, ball, ball + QPointF(0, 80));
                return view->engine().strokes() == 1;
            } },
        { makeBowlingModule("bowling"),
            [](QWidget* w) {
                auto* view = dynamic_cast<BowlingView*>(w);
                click(view, view->field().toScreen(133, 400));
                return view->engine().rolling();
            } },
        { makeBasketballShotModule("basketball_shot"),
            [](QWidget* w) {
                auto* view = dynamic_cast<BasketballShotView*>(w);
                click(view, view->field().toScreen(180, 300));
                return view->engine().inFlight();
            } },
        { makeBubbleShooterModule("bubble_shooter"),
            [](QWidget* w) {
                auto* view = dynamic_cast<BubbleShooterView*>(w);
                click(view, view->field().toScreen(178, 300));
                return view->engine().flying().has_value();
            } },
        { makeSpaceShooterModule("space_shooter"),
            [](QWidget* w) {
                auto* view = dynamic_cast<SpaceShooterView*>(w);
                pressKey(view, Qt::Key_Right);
                // The ship starts at 180, so one Right press must put it exactly one key step to
                // the right.
                return view->engine().shipX() == 180 + SpaceShooterView::keyStep;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module->metadata().id.toStdString());
        QWidget* view = open(c.module, QSize(1280, 720));
        ASSERT_NE(dynamic_cast<ArcadeGameView*>(view), nullptr);
        EXPECT_TRUE(c.move(view));
        // Five frames after the move the session must still be playing: a single move ends no
        // game.
        frames(view, 5);
        EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
        // Each case closes its frame before the next case opens one.
        close();
    }
}

TEST_F(PhysicsFrame, BowlingIsPlayedToItsWinByTapsAndTheMatchIsRecorded)
{
    auto* view = dynamic_cast<BowlingView*>(open(makeBowlingModule("bowling"), QSize(420, 820)));
    ASSERT_NE(view, nullptr);
    GameSessionController& session = frame_->session();
    // Taps the strike line once per roll and runs frames until the ball stops, at most 21 rolls
    // and 5000 frames a roll, leaving once the session stops playing.
    for (int roll = 0; roll < 21 && session.status() == GameSessionStatus::playing; ++roll) {
        click(view, view->field().toScreen(133, 400));
        for (int i = 0; i < 5000 && view->engine().rolling(); ++i)
            frames(view, 1);
    }
    ASSERT_EQ(session.status(), GameSessionStatus::won);
    EXPECT_EQ(session.score(), 2500) << "ten strikes";
    std::optional<GameStat> stats;
    // The match reaches storage after the win, so the stats are queried again until they show one
    // win.
    waitFor([&] {
        stats = await(container_->gameStorage().getStats(QStringLiteral("bowling")));
        return stats && stats->winCount == 1;
    });
    EXPECT_EQ(stats->bestScore, 2500);
    close();
}
