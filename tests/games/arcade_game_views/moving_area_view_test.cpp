// The games that repaint only what moves: after many frames of partial repaints the window shows exactly
// what one whole repaint of the view shows, so nothing that moved is left behind. The lane games step on a
// tick: the frames between ticks paint nothing, and a tick paints only the cells it changed.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "games/basketball_shot/ui/basketball_shot_view.h"
#include "games/brick_breaker/ui/brick_breaker_view.h"
#include "games/dino_run/ui/dino_run_view.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/wave_shooter/ui/wave_shooter_view.h"
#include "games/fruit_slice/ui/fruit_slice_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/mini_racing/ui/mini_racing_view.h"
#include "games/platform_jump/ui/platform_jump_view.h"
#include "games/pong/ui/pong_view.h"
#include "games/space_shooter/ui/space_shooter_view.h"
#include "games/tap_battle/ui/tap_battle_view.h"
#include "games/whack_a_mole/ui/whack_a_mole_view.h"
#include "match_view_support.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPaintEvent>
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
        if (game == "space_shooter")
            return new SpaceShooterView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "fruit_slice")
            return new FruitSliceView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "air_hockey")
            return new AirHockeyView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "dino_run")
            return new DinoRunView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "mini_racing")
            return new MiniRacingView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "brick_breaker")
            return new BrickBreakerView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "tap_battle")
            return new TapBattleView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "whack_a_mole")
            return new WhackAMoleView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "platform_jump")
            return new PlatformJumpView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        return new GoldMinerView(englishContext(nullptr), session, scheduler);
    }

    SchedulerClock clock { *scheduler };
};

// What the view paints, paint by paint.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* view) { view->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// Drags the jumper over the platform it will meet next (the nearest above its feet while it rises, below them
// while it falls), so it climbs and every platform scrolls down under it.
void steerJumper(PlatformJumpView* view)
{
    const PlatformJumpEngine& engine = view->engine();
    const double feet = engine.playerY + PlatformJumpEngine::playerRadius;
    const JumpPlatform* next = nullptr;
    for (const JumpPlatform& platform : engine.platforms) {
        const bool ahead = engine.vy < 0 ? platform.y < feet : platform.y >= feet;
        if (ahead && (!next || std::abs(platform.y - feet) < std::abs(next->y - feet)))
            next = &platform;
    }
    if (next)
        QTest::mouseMove(view, view->field().toScreen(next->x + next->width / 2, next->y).toPoint());
}

} // namespace

TEST_F(MovingAreaTest, FramesThatRepaintWhatMovedLeaveThePictureOfAWholeRepaint)
{
    for (const QString game : { "pong", "air_hockey", "gold_miner_claw", "dino_run", "mini_racing", "basketball_shot",
             "platform_jump", "brick_breaker", "tap_battle", "whack_a_mole", "space_shooter", "fruit_slice" }) {
        SCOPED_TRACE(game.toStdString());
        auto session = openSession(game);
        // Some of the platforms slide on hard.
        if (game == "platform_jump")
            session->setDifficulty(GameDifficulty::hard);
        QWidget* view = make(game, *session);
        views.emplace_back(view);
        view->resize(1280, 720);
        view->show();
        settle();
        session->beginPlay();
        // A press on the field: the pointer's paddle or mallet moves, the claw goes out, the runner jumps, the ball
        // is thrown at the sliding hoop; the jumper is dragged on.
        const QPointF middle(640, 420);
        auto* jumper = dynamic_cast<PlatformJumpView*>(view);
        if (jumper)
            QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
        else
            click(view, middle);
        // The jumper reaches the height where the view scrolls on its third bounce.
        const int frames = jumper ? 180 : 90;
        for (int frame = 1; frame <= frames; ++frame) {
            if (jumper)
                steerJumper(jumper);
            scheduler->advance(16);
            settle();
            if (frame % 30 == 0) {
                EXPECT_EQ(shown(view), whole(view)) << "after frame " << frame;
            }
        }
        // A brick hit, and a tap of the computer's, repaint the whole view once.
        if (auto* breaker = dynamic_cast<BrickBreakerView*>(view)) {
            EXPECT_GT(breaker->engine().score, 0);
        }
        if (auto* battle = dynamic_cast<TapBattleView*>(view)) {
            EXPECT_GT(battle->engine().player2Taps, 0);
        }
        if (jumper) {
            EXPECT_GT(jumper->engine().heightClimbed, 0);
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
        }
    }
}

TEST_F(MovingAreaTest, LaneGamesPaintOnlyTheCellsATickChangedAndNothingBetweenTicks)
{
    for (const QString game : { "river_hopper", "space_invaders" }) {
        SCOPED_TRACE(game.toStdString());
        auto session = openSession(game);
        families::LaneDodgeView* dodge = nullptr;
        families::WaveShooterView* shooter = nullptr;
        QWidget* view = nullptr;
        if (game == "river_hopper")
            view = dodge = new families::LaneDodgeView(englishContext(nullptr), *session, { .lanes = 4, .tickMs = 350 });
        else
            view = shooter = new families::WaveShooterView(englishContext(nullptr), *session, {});
        views.emplace_back(view);
        view->resize(1280, 720);
        view->show();
        settle();
        click(view, QPointF(640, 420));
        // Something arrives in the next ticks to cost a life: the pills change too.
        if (dodge)
            dodge->engine().setObstacles({ { dodge->engine().playerLane(), families::LaneDodgeEngine::playerRow - 1, false } });
        else
            shooter->engine().setEnemies({ { (shooter->engine().heroLane() + 1) % 5, families::WaveShooterEngine::heroRow - 1, 1 } });
        view->update();
        settle();
        auto ticks = [&] { return dodge ? dodge->engine().ticks() : shooter->engine().ticks(); };
        auto lives = [&] { return dodge ? dodge->engine().lives() : shooter->engine().hp(); };
        const QRect field = (dodge ? dodge->road().area : shooter->field().area).toAlignedRect();
        int tickFrames = 0;
        for (int frame = 1; frame <= 400 && session->status() == GameSessionStatus::playing; ++frame) {
            if (frame == 200) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
                QCoreApplication::sendEvent(view, &key);
                settle();
            }
            const int ticked = ticks(), lived = lives();
            PaintLog log(view);
            scheduler->advance(16);
            settle();
            if (ticks() == ticked) {
                EXPECT_EQ(log.paints, 0) << "frame " << frame << " moved nothing";
            } else {
                ++tickFrames;
                if (lives() == lived) {
                    EXPECT_TRUE(log.painted.subtracted(field).isEmpty()) << "frame " << frame << " kept to the field";
                }
            }
            if (frame % 25 == 0) {
                EXPECT_EQ(shown(view), whole(view)) << "after frame " << frame;
            }
        }
        EXPECT_GT(tickFrames, 15);
        EXPECT_LT(lives(), 3) << "the pills were painted again";
        EXPECT_EQ(shown(view), whole(view));
    }
}
