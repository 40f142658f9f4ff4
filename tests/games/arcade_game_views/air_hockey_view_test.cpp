// The air hockey view on a hand-driven frame loop: the mallet by drags only, and the score chip's order.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "match_view_support.h"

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
