// The air hockey view on a hand-driven frame loop: the mallet by drags and held keys, the score chip's order,
// and a match played to its end by keys.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "match_view_support.h"
#include "stage_input.h"

#include <set>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class AirHockeyViewTest : public FakeSessionTest {
protected:
    AirHockeyView* open(GameSessionController& session, QSize size, bool dark = false)
    {
        auto* view = new AirHockeyView(englishContext(nullptr, dark), session, FrameTiming { scheduler, &clock });
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        // Started as the guide's "Start Playing" starts it: the wait for a first input is tested in the frame.
        session.beginPlay();
        return view;
    }
    // The view inside a stage of its own, for keys as the window sends them; the stage owns it from now on.
    std::unique_ptr<stagetest::StagedView> staged(AirHockeyView* view, QSize size)
    {
        const auto owned = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == view; });
        auto stage = std::make_unique<stagetest::StagedView>(owned->release(), size);
        views.erase(owned);
        return stage;
    }
    void hold(Qt::Key key) { QTest::keyPress(QApplication::focusWidget(), key); }
    void letGo(Qt::Key key) { QTest::keyRelease(QApplication::focusWidget(), key); }
    void frames(int count) { scheduler->advance(16 * count); }

    SchedulerClock clock { *scheduler };
};

} // namespace

TEST_F(AirHockeyViewTest, TheMalletFollowsDragsOnlyAndTheTableSteps)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("air_hockey");
        auto* view = open(*session, QSize(1280, 720), dark);
        const QString theme = dark ? "dark" : "light";
        EXPECT_EQ(view->hudText(), QStringLiteral("AI 0  -  0 You"));
        const ArcadeField field = view->field();
        EXPECT_NEAR(field.board.width() / field.board.height(), 340.0 / 520, 0.01);

        click(view, field.toScreen(100, 450));
        EXPECT_EQ(std::pair(view->engine().playerX(), view->engine().playerY()), std::pair(170.0, 416.0)) << "a tap alone does nothing";
        qint64 now = 0;
        drag(view, field.toScreen(170, 416), field.toScreen(60, 100), now);
        EXPECT_NEAR(view->engine().playerX(), 60, 1.0);
        EXPECT_EQ(view->engine().playerY(), 284) << "held below the centre line";

        AirHockeyEngine reference(engineDifficulty(session->difficulty()));
        reference.movePlayer(view->engine().playerX(), view->engine().playerY());
        scheduler->advance(16 * 30);
        for (int i = 0; i < 30; ++i)
            reference.step(0.016);
        EXPECT_EQ(view->engine().puckY(), reference.puckY());
        shotAt(view, QSize(1280, 720), "air_hockey_play_wide_" + theme);
        shotAt(view, QSize(420, 720), "air_hockey_play_narrow_" + theme);
    }
}

// The mallet runs while keys are held, two at once on the diagonal, kept in the player's half, and stops when
// they are let go of; a key let go of while paused stops it too.
TEST_F(AirHockeyViewTest, TheMalletRunsWhileKeysAreHeld)
{
    auto session = openSession("air_hockey");
    auto* view = open(*session, QSize(1280, 720));
    const auto stage = staged(view, QSize(1280, 720));
    const double x = view->engine().playerX(), y = view->engine().playerY();
    hold(Qt::Key_Up);
    hold(Qt::Key_A);
    frames(5);
    EXPECT_NEAR(x - view->engine().playerX(), 5 * 0.016 * AirHockeyView::keySpeed, 1e-6);
    EXPECT_NEAR(y - view->engine().playerY(), 5 * 0.016 * AirHockeyView::keySpeed, 1e-6);
    letGo(Qt::Key_A);
    frames(30);
    EXPECT_NEAR(x - view->engine().playerX(), 5 * 0.016 * AirHockeyView::keySpeed, 1e-6);
    EXPECT_EQ(view->engine().playerY(), AirHockeyEngine::height / 2 + AirHockeyEngine::malletRadius) << "held in its half";
    hold(Qt::Key_Right);
    hold(Qt::Key_S);
    frames(2);
    session->pause();
    letGo(Qt::Key_Right);
    letGo(Qt::Key_S);
    letGo(Qt::Key_Up);
    session->resume();
    const double stoppedX = view->engine().playerX(), stoppedY = view->engine().playerY();
    frames(5);
    EXPECT_EQ(view->engine().playerX(), stoppedX);
    EXPECT_EQ(view->engine().playerY(), stoppedY);
}

// A match played to its end by keys alone: the mallet is held toward a spot just behind the puck while the puck
// is in the player's half, and back before the goal otherwise.
TEST_F(AirHockeyViewTest, AMatchIsPlayedToItsEndByKeys)
{
    auto session = openSession("air_hockey");
    auto* view = open(*session, QSize(420, 640));
    const auto stage = staged(view, QSize(420, 640));
    std::set<Qt::Key> held;
    const auto steer = [&](std::set<Qt::Key> wanted) {
        for (Qt::Key k : held)
            if (!wanted.contains(k))
                letGo(k);
        for (Qt::Key k : wanted)
            if (!held.contains(k))
                hold(k);
        held = std::move(wanted);
    };
    int goals = 0;
    for (int frame = 0; frame < 60 * 60 * 10 && session->status() == GameSessionStatus::playing; ++frame) {
        const AirHockeyEngine& e = view->engine();
        const bool mine = e.puckY() > AirHockeyEngine::height / 2;
        const double aimX = mine ? e.puckX() : AirHockeyEngine::width / 2, aimY = mine ? e.puckY() + 20 : 440;
        std::set<Qt::Key> wanted;
        if (aimX < e.playerX() - 4)
            wanted.insert(Qt::Key_Left);
        if (aimX > e.playerX() + 4)
            wanted.insert(Qt::Key_D);
        if (aimY < e.playerY() - 4)
            wanted.insert(Qt::Key_W);
        if (aimY > e.playerY() + 4)
            wanted.insert(Qt::Key_Down);
        steer(wanted);
        frames(1);
        if (e.playerGoals() != goals && !e.isOver()) {
            goals = e.playerGoals();
            EXPECT_EQ(session->score(), goals * 100) << "each goal scores as it falls";
        }
    }
    steer({});
    const AirHockeyEngine& e = view->engine();
    ASSERT_TRUE(e.isOver()) << e.playerGoals() << "-" << e.aiGoals();
    EXPECT_GT(e.playerGoals(), 0) << "the keys scored";
    const bool won = e.playerGoals() == AirHockeyEngine::goalsToWin;
    EXPECT_EQ(session->status(), won ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(session->score(), e.playerGoals() * 150);
}
