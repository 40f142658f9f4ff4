// The games that repaint only what moves: after many frames of partial repaints the window shows exactly
// what one whole repaint of the view shows, so nothing that moved is left behind. The lane games and tower
// defense step on a tick: the frames between ticks paint nothing, and a tick paints only the cells it changed.
#include "games/air_hockey/ui/air_hockey_view.h"
#include "games/basketball_shot/ui/basketball_shot_view.h"
#include "games/bowling/ui/bowling_view.h"
#include "games/brick_breaker/ui/brick_breaker_view.h"
#include "games/bubble_shooter/ui/bubble_shooter_view.h"
#include "games/dino_run/ui/dino_run_view.h"
#include "games/eight_ball/ui/eight_ball_view.h"
#include "games/flying_bird/ui/flying_bird_view.h"
#include "games/families/ball_rally/ui/ball_rally_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/target_aim/ui/target_aim_view.h"
#include "games/families/timing_tap/ui/timing_tap_view.h"
#include "games/families/tower_defense/ui/tower_defense_view.h"
#include "games/families/wave_shooter/ui/wave_shooter_view.h"
#include "games/fruit_merge/ui/fruit_merge_view.h"
#include "games/fruit_slice/ui/fruit_slice_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/mini_golf/ui/mini_golf_view.h"
#include "games/mini_racing/ui/mini_racing_view.h"
#include "games/platform_jump/ui/platform_jump_view.h"
#include "games/pong/ui/pong_view.h"
#include "games/space_shooter/ui/space_shooter_view.h"
#include "games/tap_battle/ui/tap_battle_view.h"
#include "games/tower_stack/ui/tower_stack_view.h"
#include "games/whack_a_mole/ui/whack_a_mole_view.h"
#include "match_view_support.h"
#include "shared/rendering/animation.h"
#include "shared/stage/game_3d_stage.h"
#include "stage_input.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class MovingAreaTest : public FakeSessionTest {
protected:
    // What the window shows, as its last paints left it, in device pixels.
    static QImage shown(QWidget* view) { return shownPicture(view); }
    static QImage whole(QWidget* view) { return wholePicture(view); }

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
        if (game == "flying_bird")
            return new FlyingBirdView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
        if (game == "tower_stack")
            return new TowerStackView(englishContext(nullptr), session, FrameTiming { scheduler, &clock });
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

// Whether the swinging claw points within a hair of an item still in the mine.
bool clawPointsAtAnItem(const GoldMinerEngine& engine)
{
    const double claw = std::atan2(engine.tipY() - GoldMinerEngine::pivotY, engine.tipX() - GoldMinerEngine::pivotX);
    return std::any_of(engine.items().begin(), engine.items().end(), [&](const MinerItem& item) {
        return !item.taken
            && std::abs(std::atan2(item.y - GoldMinerEngine::pivotY, item.x - GoldMinerEngine::pivotX) - claw) < 0.02;
    });
}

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

// A family game of the catalogue shown alone, or in a stage that enlarges it by a fraction (a logical pixel
// over a pixel and a half) if it is laid out for a capped width, as the frame shows it, both at the size of
// the frame's game area at 1280 × 720.
class FamilyMovingAreaTest : public MovingAreaTest {
protected:
    QWidget* open(const char* id, GameSessionController& session, bool staged)
    {
        const GameModulePtr module = families::builtFamilyModule(id);
        EXPECT_NE(module, nullptr) << id;
        QWidget* view = module->buildGame(englishContext(nullptr), session);
        QWidget* window = view;
        if (staged) {
            auto* stage = new Game3DStage;
            stage->setClock(stageClock);
            stage->setChild(view);
            stage->setDesignSize(view->property(kViewDesignSizeProperty).toSizeF(),
                view->property(kViewDesignShrinksProperty).toBool());
            window = stage;
        }
        views.emplace_back(window);
        window->resize(1280, 620);
        window->show();
        if (auto* stage = dynamic_cast<Game3DStage*>(window)) {
            stage->start({});
            stageClock.advance(3000);
            stage->advanceFrame();
            // A view that fills any size is shown as it is.
            if (view->property(kViewDesignSizeProperty).toSizeF().isValid()) {
                EXPECT_GT(stage->viewScale(), 1.2);
            }
        }
        settle();
        session.beginPlay();
        game = window == view ? nullptr : static_cast<Game3DStage*>(window);
        return view;
    }

    // A click where the player sees `at` of the game view, through the stage when there is one, which
    // then comes to rest again.
    void clickAt(QWidget* view, QPointF at)
    {
        if (!game) {
            click(view, at);
            return;
        }
        stagetest::StageInput(*game).click(at);
        stageClock.advance(3000);
        game->advanceFrame();
        settle();
    }
    // A key to the widget with the keyboard focus, as the window sends it.
    static void key(QWidget* view, Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : view, key);
    }

    // Plays `frames` frames, with `input` before each, and compares the window with a whole repaint of it
    // every 20 frames.
    void play(QWidget* view, int frames, const std::function<void(int)>& input)
    {
        QWidget* window = game ? game : view;
        // The device pixels the view covers whole: the one it covers in part at the stage's edge is the stage's.
        const qreal ratio = window->devicePixelRatioF();
        QRect covered(QPoint(0, 0), view->size() * ratio);
        if (game) {
            const QTransform toWindow = game->childTransform() * game->viewportTransform()
                * QTransform::fromTranslate(game->viewport()->x(), game->viewport()->y()) * QTransform::fromScale(ratio, ratio);
            const QRectF shownAt = toWindow.mapRect(QRectF(view->rect()));
            covered = QRect(QPoint(int(std::ceil(shownAt.left())), int(std::ceil(shownAt.top()))),
                QPoint(int(std::floor(shownAt.right())) - 1, int(std::floor(shownAt.bottom())) - 1));
        }
        for (int frame = 1; frame <= frames; ++frame) {
            input(frame);
            scheduler->advance(16);
            settle();
            if (frame % 20 == 0) {
                ASSERT_EQ(shown(window).copy(covered), whole(window).copy(covered)) << "after frame " << frame;
            }
        }
    }

    // The game `id` shown alone, then in a stage, each time on a fresh session and played by `playView`.
    template <class View> void eachWay(const char* id, const std::function<void(View*)>& playView)
    {
        for (const bool staged : { false, true }) {
            SCOPED_TRACE(staged ? "staged" : "alone");
            auto session = openSession(id);
            auto* view = dynamic_cast<View*>(open(id, *session, staged));
            ASSERT_NE(view, nullptr);
            playView(view);
        }
    }

    ManualClock stageClock;
    Game3DStage* game = nullptr;
};

} // namespace

TEST_F(MovingAreaTest, FramesThatRepaintWhatMovedLeaveThePictureOfAWholeRepaint)
{
    for (const QString game : { "pong", "air_hockey", "gold_miner_claw", "dino_run", "mini_racing", "basketball_shot",
             "platform_jump", "brick_breaker", "tap_battle", "whack_a_mole", "space_shooter", "fruit_slice", "flying_bird", "tower_stack" }) {
        SCOPED_TRACE(game.toStdString());
        // Fruit slice tosses from the session's seed: a fixed one, so that fruits fall unsliced within the run
        // and no bomb lies under the first press, whatever the run.
        auto session = game == "fruit_slice" ? openSession(game, QStringLiteral("2026-12-14"), 7) : openSession(game);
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
        // The player taps on: the rope is pulled back and forth, and the moles that are up are whacked.
        auto* battle = dynamic_cast<TapBattleView*>(view);
        auto* moles = dynamic_cast<WhackAMoleView*>(view);
        int whacks = 0;
        auto* miner = dynamic_cast<GoldMinerView*>(view);
        auto* breaker = dynamic_cast<BrickBreakerView*>(view);
        // The bird flaps on while the pipes scroll across the scene.
        auto* bird = dynamic_cast<FlyingBirdView*>(view);
        // Slabs are dropped onto the tower whenever the sliding one stands nearly over it.
        auto* tower = dynamic_cast<TowerStackView*>(view);
        // Fruits fall unsliced and cost hearts in the pill.
        auto* fruits = dynamic_cast<FruitSliceView*>(view);
        int heartsLost = 0;
        // The jumper reaches the height where the view scrolls on its third bounce; the claw is thrown at an
        // item and reeled in with it.
        const int frames = fruits ? 300 : jumper || miner || bird || tower ? 180 : 90;
        for (int frame = 1; frame <= frames; ++frame) {
            if (jumper)
                steerJumper(jumper);
            if (battle && frame % 7 == 0 && session->status() == GameSessionStatus::playing)
                click(view, battle->player1Zone().center());
            if (miner && miner->engine().clawState() == GoldMinerEngine::swinging && clawPointsAtAnItem(miner->engine()))
                click(view, middle);
            if (bird && frame % 20 == 0)
                click(view, middle);
            for (int i = 0; moles && frame % 5 == 0 && i < int(moles->engine().holes().size()); ++i) {
                if (moles->engine().holes()[std::size_t(i)] != HoleContent::empty) {
                    click(view, moles->holeRect(i).center());
                    ++whacks;
                    break;
                }
            }
            const std::size_t slabs = tower ? tower->engine().stack().size() : 0;
            if (tower && std::abs(tower->engine().movingX() - tower->engine().stack().back().x) < 10)
                QTest::keyClick(view, Qt::Key_Space);
            const std::size_t bricks = breaker ? breaker->engine().bricks.size() : 0;
            const int hearts = fruits ? fruits->engine().lives() : 0;
            PaintLog log(view);
            scheduler->advance(16);
            settle();
            if (fruits && fruits->engine().lives() != hearts && session->status() == GameSessionStatus::playing) {
                ++heartsLost;
                EXPECT_LT(areaOf(log.painted), 1280 * 720 / 4) << "frame " << frame << " repainted the pill, not the view";
            }
            if (tower && frame > 1 && tower->engine().stack().size() == slabs) {
                EXPECT_LT(areaOf(log.painted), 1280 * 720 / 8) << "frame " << frame << " repainted the sliding slab, not the view";
            }
            if (breaker && breaker->engine().bricks.size() != bricks) {
                EXPECT_LT(log.painted.boundingRect().width() * log.painted.boundingRect().height(), 1280 * 720 / 4)
                    << "frame " << frame << " repainted the brick, not the view";
            }
            if (frame % 30 == 0) {
                EXPECT_EQ(shown(view), whole(view)) << "after frame " << frame;
            }
        }
        // A brick hit repaints the brick's place; taps repaint the count and the band the marker crossed.
        if (breaker) {
            EXPECT_GT(breaker->engine().score, 0);
        }
        if (battle) {
            EXPECT_GT(battle->engine().player2Taps, 0);
            EXPECT_GT(battle->engine().player1Taps, 5);
        }
        if (moles) {
            EXPECT_GT(whacks, 0);
        }
        if (tower) {
            EXPECT_GE(tower->engine().stack().size(), 3u);
        }
        if (fruits) {
            EXPECT_GT(heartsLost, 0);
        }
        if (bird) {
            EXPECT_LT(bird->engine().pipes.front().x, FlyingBirdEngine::width - FlyingBirdEngine::pipeWidth) << "a pipe came into the scene";
        }
        // The claw took an item, whose place was repainted without it.
        if (miner) {
            EXPECT_TRUE(std::any_of(miner->engine().items().begin(), miner->engine().items().end(),
                [](const MinerItem& item) { return item.taken; })) ;
        }
        if (jumper) {
            EXPECT_GT(jumper->engine().heightClimbed, 0);
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
        }
    }
}

// A slanted blade stroke and a lost life repaint where the trail and the lives pill are drawn, not the rows
// and boxes around them: the window shows what a whole repaint shows while the trail grows and fades, and
// once the pill has lost a heart.
TEST_F(MovingAreaTest, ATrailAndALostLifeRepaintWhereTheyAreDrawn)
{
    const auto open = [&](const QString& game, GameSessionController& session) {
        QWidget* view = make(game, session);
        views.emplace_back(view);
        view->resize(1280, 720);
        view->show();
        settle();
        session.beginPlay();
        return view;
    };
    const auto send = [](QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    {
        SCOPED_TRACE("fruit_slice");
        auto session = openSession("fruit_slice", QStringLiteral("2026-12-14"), 7);
        auto* view = static_cast<FruitSliceView*>(open("fruit_slice", *session));
        const QRectF field = view->fieldRect();
        // Three moves a frame, so the trail grows to its full length, then loses its oldest strokes.
        const auto along = [&](int step) { return field.topLeft() + QPointF(field.width() * (0.1 + 0.02 * step), field.height() * (0.1 + 0.012 * step)); };
        send(view, QEvent::MouseButtonPress, along(0), Qt::LeftButton);
        for (int frame = 1; frame <= 24; ++frame) {
            for (int move = 0; frame <= 12 && move < 3; ++move)
                send(view, QEvent::MouseMove, along(3 * (frame - 1) + move + 1), Qt::LeftButton);
            scheduler->advance(16);
            settle();
            if (frame % 3 == 0) {
                EXPECT_EQ(shown(view), whole(view)) << "frame " << frame << " with " << view->trail().size() << " points";
            }
        }
        send(view, QEvent::MouseButtonRelease, along(36), Qt::NoButton);
    }
    {
        SCOPED_TRACE("brick_breaker");
        auto session = openSession("brick_breaker");
        auto* view = static_cast<BrickBreakerView*>(open("brick_breaker", *session));
        const int lives = view->engine().lives;
        bool lost = false;
        // The paddle is held at the side away from the ball.
        for (int frame = 0; frame < 3000 && !lost; ++frame) {
            const double away = view->engine().ballX < BrickBreakerEngine::width / 2 ? BrickBreakerEngine::width - 10 : 10;
            send(view, QEvent::MouseButtonPress, view->field().toScreen(away, BrickBreakerEngine::paddleTop), Qt::LeftButton);
            send(view, QEvent::MouseButtonRelease, view->field().toScreen(away, BrickBreakerEngine::paddleTop), Qt::NoButton);
            PaintLog log(view);
            scheduler->advance(16);
            settle();
            lost = view->engine().lives < lives;
            if (lost) {
                EXPECT_LT(areaOf(log.painted), 1280 * 720 / 4) << "the pill, not the view";
            }
        }
        ASSERT_TRUE(lost);
        EXPECT_EQ(shown(view), whole(view));
    }
}

// A pull drawn out across the table, swung round and let go: the aim line is repainted where it goes and
// wiped where it was, and the shot's balls roll over the cloth kept in its picture. The bowling ball follows
// the drag across the lane, and its roll knocks pins down and moves the pill on to the next roll.
TEST_F(MovingAreaTest, APullAndItsShotLeaveThePictureOfAWholeRepaint)
{
    for (const QString game : { "mini_golf", "eight_ball", "bowling" }) {
        SCOPED_TRACE(game.toStdString());
        auto session = openSession(game);
        QWidget* view = nullptr;
        QPointF ball;
        if (game == "mini_golf") {
            auto* golf = new MiniGolfView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
            view = golf;
            views.emplace_back(view);
            view->resize(1280, 720);
            ball = golf->field().toScreen(golf->engine().ballX(), golf->engine().ballY());
        } else if (game == "eight_ball") {
            auto* pool = new EightBallView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
            view = pool;
            views.emplace_back(view);
            view->resize(1280, 720);
            ball = pool->field().toScreen(pool->engine().cueBall().x, pool->engine().cueBall().y);
        } else {
            auto* lane = new BowlingView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
            view = lane;
            views.emplace_back(view);
            view->resize(1280, 720);
            // The drag takes the ball a pin's width to the left, so pins fall beside its path too.
            ball = lane->field().toScreen(lane->engine().ballX() - 36, lane->engine().ballY());
        }
        view->show();
        settle();
        session->beginPlay();
        PaintLog log(view);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, ball.toPoint());
        settle();
        EXPECT_LT(areaOf(log.painted), 1280 * 720 / 10) << "the press repainted the aim, not the view";
        // Down and round through a half turn, the line growing from the ball to a long slant.
        for (int frame = 1; frame <= 40; ++frame) {
            const double angle = M_PI * frame / 40, reach = 4.0 * frame;
            QTest::mouseMove(view, (ball + QPointF(reach * std::sin(angle), reach * std::cos(angle))).toPoint());
            log.painted = {};
            scheduler->advance(16);
            settle();
            EXPECT_LT(log.painted.boundingRect().width() * log.painted.boundingRect().height(), 1280 * 720 / 3)
                << "frame " << frame << " repainted the aim, not the view";
            if (frame % 10 == 0) {
                ASSERT_EQ(shown(view), whole(view)) << "pulled for " << frame << " frames";
            }
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, (ball + QPointF(0, -60)).toPoint());
        for (int frame = 1; frame <= 120; ++frame) {
            scheduler->advance(16);
            settle();
            if (frame % 30 == 0) {
                ASSERT_EQ(shown(view), whole(view)) << frame << " frames after the shot";
            }
        }
        if (auto* lane = dynamic_cast<BowlingView*>(view)) {
            EXPECT_GT(lane->engine().score(), 0) << "pins fell";
            EXPECT_EQ(lane->hudText(), lane->engine().frame() == 1 ? "Frame 1 / 10  •  Roll 2" : "Frame 2 / 10  •  Roll 1");
        }
    }
}

// Bubbles aimed by drags, swapped and shot: a frame repaints the aiming dots and the bubble in flight, a landing
// the cells it changed, and a ceiling that comes down the grid, while the window keeps showing what a whole
// repaint shows.
TEST_F(MovingAreaTest, BubbleShooterFramesRepaintTheAimTheShotAndTheCellsItChanged)
{
    auto session = openSession("bubble_shooter", QStringLiteral("2026-12-14"), 20261214);
    auto* view = new BubbleShooterView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
    views.emplace_back(view);
    view->resize(1280, 720);
    view->show();
    settle();
    session->beginPlay();
    const ArcadeField f = view->field();
    const double boardArea = f.board.width() * f.board.height();
    int pushes = 0, landings = 0;
    for (int shot = 0; shot < 14 && session->status() == GameSessionStatus::playing; ++shot) {
        const double x = 30 + (shot * 83) % 300;
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, f.toScreen(178, 300).toPoint());
        for (int step = 1; step <= 5; ++step) {
            PaintLog log(view);
            QTest::mouseMove(view, f.toScreen(178 + (x - 178) * step / 5, 300 - 20 * step).toPoint());
            scheduler->advance(16);
            settle();
            EXPECT_LT(areaOf(log.painted), boardArea / 5) << "shot " << shot << " aimed by repainting the dots";
        }
        if (shot % 4 == 1) {
            QTest::keyClick(view, Qt::Key_S);
            settle();
        }
        const int parity = view->engine().rowOffsetParity();
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, f.toScreen(x, 200).toPoint());
        for (int frame = 0; frame < 200 && view->engine().flying(); ++frame) {
            const BubbleShooterEngine::Grid grid = view->engine().grid();
            PaintLog log(view);
            scheduler->advance(16);
            settle();
            if (view->engine().grid() == grid) {
                EXPECT_LT(areaOf(log.painted), boardArea / 5) << "shot " << shot << " flew by repainting the bubble";
            } else if (view->engine().rowOffsetParity() == parity) {
                ++landings;
                EXPECT_LT(areaOf(log.painted), boardArea / 2) << "shot " << shot << " landed by repainting its cells";
            }
            if (frame % 7 == 3) {
                ASSERT_EQ(shown(view), whole(view)) << "shot " << shot << " frame " << frame;
            }
        }
        ASSERT_FALSE(view->engine().flying());
        pushes += view->engine().rowOffsetParity() != parity;
        ASSERT_EQ(shown(view), whole(view)) << "after shot " << shot;
    }
    EXPECT_GT(session->score(), 0) << "a cluster popped";
    EXPECT_GT(landings, 5);
    EXPECT_GT(pushes, 0) << "the ceiling came down";
}

TEST_F(MovingAreaTest, FruitMergeFramesRepaintTheFruitsThatMovedAndLeaveThePictureOfAWholeRepaint)
{
    // A seeded round: the fruits that come next decide whether two of a kind meet within the drops.
    auto session = openSession("fruit_merge", QStringLiteral("2026-12-14"), 77);
    auto* view = new FruitMergeView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
    views.emplace_back(view);
    view->resize(1280, 720);
    view->show();
    settle();
    const FruitMergeLayout layout = view->viewLayout();
    const QPoint pill = layout.pill.center().toPoint();
    // Drops across the jar, each aimed by a drag that runs while the fruits before it still fall, so the aim
    // moves between frames; the fruits pile up, touch and merge.
    int pillPaints = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const int step = frame % 40;
        const int next = view->engine().nextTier();
        const QPoint at(int(layout.jar.left() + (0.15 + 0.07 * (frame / 40)) * layout.jar.width() + 4 * step),
            int(layout.jar.center().y()));
        if (step == 0)
            QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        else if (step < 20)
            QTest::mouseMove(view, at);
        else if (step == 20)
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
        PaintLog log(view);
        scheduler->advance(16);
        settle();
        if (log.painted.contains(pill))
            ++pillPaints;
        if (view->engine().nextTier() == next) {
            EXPECT_FALSE(log.painted.contains(pill)) << "frame " << frame << " left the pill alone";
        }
        if (frame % 10 == 9) {
            ASSERT_EQ(shown(view), whole(view)) << "after frame " << frame;
        }
    }
    EXPECT_GE(view->engine().bodies().size(), 5u);
    EXPECT_GT(session->score(), 0) << "fruits merged";
    EXPECT_GT(pillPaints, 0) << "a drop showed the next fruit";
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
                PaintLog moved(view);
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
                QCoreApplication::sendEvent(view, &key);
                settle();
                // The hero leaves one lane for the next: two of the five lanes are painted again.
                if (shooter) {
                    EXPECT_TRUE(moved.painted.subtracted(field).isEmpty());
                    EXPECT_LT(moved.painted.boundingRect().width(), field.width() / 2);
                }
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

TEST_F(FamilyMovingAreaTest, TimingTapFramesLeaveThePictureOfAWholeRepaint)
{
    eachWay<families::TimingTapView>("knife_hit_pin", [&](families::TimingTapView* view) {
        // The marker runs through the zone and back (the stage's block turning yellow and back), and taps
        // move the zone and change the pills, but not the button. The block turns in the middle of the stage,
        // and the pills fill the middle of the row above the board.
        PaintLog log(view);
        PaintLog frameLog(view);
        const QRect stage = view->stageRect().toAlignedRect();
        const QRect aboveBoard(0, 0, view->width(), stage.top() - 8);
        bool inZone = view->engine().inZone();
        int turns = 0;
        // Off the frames that compare the pictures, whose whole repaint the logs would take in.
        play(view, 240, [&](int frame) {
            if (frame % 70 == 6 && !game) {
                EXPECT_FALSE(log.painted.intersects(view->buttonRect().toAlignedRect())) << "frame " << frame;
                EXPECT_LT(log.painted.intersected(aboveBoard).boundingRect().width(), view->width() / 2) << "frame " << frame;
            }
            if (!game && view->engine().inZone() != inZone && frame % 70 != 6 && (frame - 1) % 20 != 0) {
                ++turns;
                EXPECT_LT(frameLog.painted.intersected(stage).boundingRect().width(), stage.width() / 2) << "frame " << frame;
            }
            inZone = view->engine().inZone();
            frameLog.painted = {};
            if (frame % 70 == 5) {
                log.painted = {};
                key(view, Qt::Key_Space);
            }
        });
        EXPECT_GT(view->engine().taps(), 0);
        if (!game) {
            EXPECT_GT(turns, 1);
        }
    });
}

TEST_F(FamilyMovingAreaTest, BallRallyFramesRepaintThePaddlesAndTheBallAndLeaveThePictureOfAWholeRepaint)
{
    eachWay<families::BallRallyView>("mini_tennis", [&](families::BallRallyView* view) {
        // The player's paddle jumps across the court, as a drag would take it; the ball flies and the
        // computer follows it.
        const QRectF court = view->courtRect();
        int shortFrames = 0;
        PaintLog log(view);
        play(view, 300, [&](int frame) {
            if (frame % 12 == 0)
                view->engine().movePlayer(families::BallRallyEngine::width * (0.2 + 0.2 * ((frame / 12) % 4)));
            // A ball past the player: the computer's point changes the line over the court.
            if (frame == 150)
                view->engine().setBall(view->engine().playerX() < 160 ? 300 : 20, 380, 0, 400);
            if (!game && log.paints > 0 && areaOf(log.painted) < court.width() * court.height() / 4)
                ++shortFrames;
            log.painted = {};
            log.paints = 0;
        });
        EXPECT_GT(view->engine().aiPoints(), 0);
        if (!game) {
            EXPECT_GT(shortFrames, 100) << "most frames repaint the paddles and the ball only";
        }
    });
}

TEST_F(FamilyMovingAreaTest, TowerDefenseFramesLeaveThePictureOfAWholeRepaint)
{
    eachWay<families::TowerDefenseView>("lane_tower_defense", [&](families::TowerDefenseView* view) {
        // Enemies walk in and fall, the pills count hit points and gold, and a turret is bought on the way.
        play(view, 600, [&](int frame) {
            if (frame == 300) {
                view->engine().setGold(200);
                view->update();
            }
            if (frame == 301)
                clickAt(view, view->turretRect(0).center());
        });
        EXPECT_FALSE(view->engine().enemies().empty());
        EXPECT_EQ(view->engine().turretLevels()[0], 1);
        // A purchase repaints its turret and the pills' own box, not a band across the view.
        if (!game) {
            view->engine().setGold(300);
            view->update();
            settle();
            PaintLog purchase(view);
            clickAt(view, view->turretRect(1).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return purchase.paints > 0; }, 10000)) << "the purchase repainted nothing";
            EXPECT_EQ(view->engine().turretLevels()[1], 1);
            EXPECT_LT(purchase.painted.boundingRect().width(), view->width() / 2);
        }
        // Between ticks the view asks for no paint (the stage may still repaint it for its own effects).
        for (int frame = 1; frame <= 60 && !game; ++frame) {
            const int ticked = view->engine().ticks();
            PaintLog log(view);
            scheduler->advance(16);
            settle();
            if (view->engine().ticks() == ticked) {
                EXPECT_EQ(log.paints, 0) << "frame " << frame << " moved nothing";
            }
        }
    });
}

TEST_F(FamilyMovingAreaTest, TargetAimShotsRepaintTheTargetsAndMarksTheyMoved)
{
    eachWay<families::TargetAimView>("darts_501", [&](families::TargetAimView* view) {
        // Shots on the target, wide of it and into the field's round corners, where the marks are cut off.
        const QPointF aims[] = { { 0.5, 0.4 }, { 0.02, 0.98 }, { 0.98, 0.02 }, { 0.3, 0.8 }, { 0.99, 0.99 } };
        const QRectF field = view->fieldRect();
        PaintLog log(view);
        double widest = 0;
        play(view, 20 * int(std::size(aims)), [&](int frame) {
            // What the shot of the frame before repainted.
            if (frame % 20 == 11) {
                widest = std::max(widest, areaOf(log.painted));
            }
            if (frame % 20 != 10)
                return;
            log.painted = {};
            const QPointF aim = aims[frame / 20];
            clickAt(view, view->pointOf(aim.x(), aim.y()));
        });
        EXPECT_EQ(view->engine().shotsLeft(), view->engine().config().shots - int(std::size(aims)));
        if (!game) {
            EXPECT_LT(widest, field.width() * field.height() * 0.6) << "a shot repaints its targets and marks, not the view";
        }
    });
}
