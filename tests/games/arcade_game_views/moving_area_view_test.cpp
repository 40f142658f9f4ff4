// The games that repaint only what moves: after many frames of partial repaints the window shows exactly
// what one whole repaint of the view shows, so nothing that moved is left behind.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "games/basketball_shot/ui/basketball_shot_view.h"
#include "games/dino_run/ui/dino_run_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/mini_racing/ui/mini_racing_view.h"
#include "games/pong/ui/pong_view.h"
#include "match_view_support.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class MovingAreaTest : public FakeSessionTest {
protected:
    // What the window shows, as its last paints left it.
    static QImage shown(QWidget* view)
    {
        return QGuiApplication::primaryScreen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage whole(QWidget* view) { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget* make(const QString& game, GameSessionController& session)
    {
        if (game == "pong")
            return new PongView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "basketball_shot")
            return new BasketballShotView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "air_hockey")
            return new AirHockeyView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "dino_run")
            return new DinoRunView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "mini_racing")
            return new MiniRacingView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        return new GoldMinerView(englishContext(nullptr), session, scheduler);
    }

    SchedulerClock clock { *scheduler };
};

} // namespace

TEST_F(MovingAreaTest, FramesThatRepaintWhatMovedLeaveThePictureOfAWholeRepaint)
{
    for (const QString game : { "pong", "air_hockey", "gold_miner_claw", "dino_run", "mini_racing", "basketball_shot" }) {
        SCOPED_TRACE(game.toStdString());
        auto session = openSession(game);
        QWidget* view = make(game, *session);
        views.emplace_back(view);
        view->resize(1280, 720);
        view->show();
        settle();
        session->beginPlay();
        // A press on the field: the pointer's paddle or mallet moves, the claw goes out, the runner jumps, the ball
        // is thrown at the sliding hoop.
        const QPointF middle(640, 420);
        click(view, middle);
        for (int frame = 1; frame <= 90; ++frame) {
            scheduler->advance(16);
            settle();
            if (frame % 30 == 0) {
                EXPECT_EQ(shown(view), whole(view)) << "after frame " << frame;
            }
        }
    }
}
