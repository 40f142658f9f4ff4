// The timed and aiming families played through their views on a real session whose timers move by hand:
// every enabled entry takes one input and restarts fresh, one entry of each family is played to its end
// by input, pauses freeze the frame loop, and the keys. Their frame times are game_frames_benchmark's.
#include "games/common/ui/frame_loop.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/ball_rally/ui/ball_rally_view.h"
#include "games/families/common/logic/family_rules.h"
#include "games/families/lane_dodge/ui/lane_dodge_view.h"
#include "games/families/target_aim/ui/target_aim_view.h"
#include "games/families/timing_tap/ui/timing_tap_view.h"
#include "games/families/tower_defense/ui/tower_defense_view.h"
#include "games/families/wave_shooter/ui/wave_shooter_view.h"
#include "shared/widgets/cartoon_controls.h"
#include "view_test_support.h"

#include <QtGui/QKeyEvent>

#include <algorithm>
#include <set>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace {

const std::set<std::string_view> actionFamilies { "ball_rally", "lane_dodge", "target_aim", "timing_tap",
    "tower_defense", "wave_shooter" };

// Each call sends a full press followed by its release, both carrying the same autoRepeat flag, so
// repeated calls act as separate strokes and the held-key checks below can mark both events as
// repeats.
void sendKey(QWidget* view, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(view, &release);
}

// How far the engine has come since its reset: ticks, shots, taps or returns and points.
int progressOf(QWidget* view)
{
    // The tick-driven families report the engine's tick count. It is 0 right after a reset, which
    // the restart check relies on.
    if (auto* v = dynamic_cast<LaneDodgeView*>(view))
        return v->engine().ticks();
    if (auto* v = dynamic_cast<WaveShooterView*>(view))
        return v->engine().ticks();
    if (auto* v = dynamic_cast<TowerDefenseView*>(view))
        return v->engine().ticks();
    // Shots fired are the configured shots minus those left, so this is 0 before the first shot
    // and 1 after it.
    if (auto* v = dynamic_cast<TargetAimView*>(view))
        return v->engine().config().shots - v->engine().shotsLeft();
    if (auto* v = dynamic_cast<TimingTapView*>(view))
        return v->engine().taps();
    // The player's score grows on returns as well as points, while aiPoints grows only on the
    // computer's points. Their sum therefore moves on any return or point.
    if (auto* v = dynamic_cast<BallRallyView*>(view))
        return v->engine().score() + v->engine().aiPoints();
    // Any other view gives -1, so the "progress is 0" and "progress grew" assertions cannot pass
    // by accident on an unknown view.
    return -1;
}

// What moves on its own in a timer family.
std::string motionOf(QWidget* view)
{
    // The timing tap marker and the rally ball move every frame without input. The other families
    // fall back on progress, which changes on each tick.
    if (auto* v = dynamic_cast<TimingTapView*>(view))
        return std::to_string(v->engine().markerPos());
    if (auto* v = dynamic_cast<BallRallyView*>(view))
        return std::to_string(v->engine().ballX()) + "," + std::to_string(v->engine().ballY());
    return std::to_string(progressOf(view));
}

// One accepted input by mouse or key; answers whether the engine took it.
bool inputOnce(QWidget* view)
{
    if (auto* v = dynamic_cast<LaneDodgeView*>(view)) {
        // Lane 1 is asked for when the player stands in lane 0, and lane 0 otherwise. The click
        // always requests a change, so success shows as the new lane.
        const int lane = v->engine().playerLane() == 0 ? 1 : 0;
        click(v, v->road().column(lane).center());
        return v->engine().playerLane() == lane;
    }
    if (auto* v = dynamic_cast<WaveShooterView*>(view)) {
        const int lane = v->engine().heroLane() == 0 ? 1 : 0;
        click(v, v->field().cell(lane, 2).center());
        return v->engine().heroLane() == lane;
    }
    // Success needs lane 0 raised from level 0 to 1 and exactly priceOf(0), 30 gold, spent. This
    // assumes the lane starts empty and the opening gold covers it.
    if (auto* v = dynamic_cast<TowerDefenseView*>(view)) {
        const int gold = v->engine().gold();
        click(v, v->turretRect(0).center());
        return v->engine().turretLevels()[0] == 1 && v->engine().gold() == gold - 30;
    }
    if (auto* v = dynamic_cast<TargetAimView*>(view)) {
        const int left = v->engine().shotsLeft();
        // Aiming at the target minus the wind lets the wind carry the shot onto the centre. Only
        // the spent shot is checked here.
        click(v, v->pointOf(v->engine().targetX() - v->engine().wind(), v->engine().targetY()));
        return v->engine().shotsLeft() == left - 1;
    }
    if (auto* v = dynamic_cast<TimingTapView*>(view)) {
        const int taps = v->engine().taps();
        click(v, v->buttonRect().center());
        return v->engine().taps() == taps + 1;
    }
    if (auto* v = dynamic_cast<BallRallyView*>(view)) {
        // The paddle is sent to 60 or 200, whichever lies on the other side of 100, so it must
        // move. A 2-unit margin allows for mapping pixels back to field units.
        const double x = v->engine().playerX() > 100 ? 60 : 200;
        click(v, v->pointOf(x, 300));
        return std::abs(v->engine().playerX() - x) < 2;
    }
    return false;
}

// The player's next input toward the end of the game: the bots dodge, aim and time as a careful player
// would, through the same mouse and keys. Called before every frame.
void playStep(QWidget* view)
{
    if (auto* v = dynamic_cast<LaneDodgeView*>(view)) {
        // Stand where nothing harmful arrives next, preferring a bonus.
        const LaneDodgeEngine& e = v->engine();
        // Only the row just above the player is looked at, since items enter the player's row on
        // the next tick. A bonus scores -1, a hazard 1 and an empty cell 0.
        auto danger = [&](int lane) {
            for (const LaneObstacle& o : e.obstacles())
                if (o.lane == lane && o.row == LaneDodgeEngine::playerRow - 1)
                    return o.isBonus ? -1 : 1;
            return 0;
        };
        // The comparison is strict, so on a tie the current lane is kept and no key is sent.
        int best = e.playerLane();
        for (int lane = 0; lane < e.config().lanes; ++lane)
            if (danger(lane) < danger(best))
                best = lane;
        // Moves are refused once the game has ended, so without the won/lost check this loop would
        // never finish.
        while (e.playerLane() != best && !e.won() && !e.lost())
            sendKey(v, e.playerLane() < best ? Qt::Key_Right : Qt::Key_Left);
        return;
    }
    if (auto* v = dynamic_cast<WaveShooterView*>(view)) {
        // Face the enemy nearest the bottom row.
        const WaveShooterEngine& e = v->engine();
        // Starting at row -1 lets any enemy replace the default. The lowest enemy wins, the first
        // one on equal rows, and with no enemies the hero stays put.
        int lane = e.heroLane(), row = -1;
        for (const WaveEnemy& enemy : e.enemies())
            if (enemy.row > row)
                lane = enemy.lane, row = enemy.row;
        // D moves right and A moves left.
        while (e.heroLane() != lane && !e.won() && !e.lost())
            sendKey(v, e.heroLane() < lane ? Qt::Key_D : Qt::Key_A);
        return;
    }
    if (auto* v = dynamic_cast<TowerDefenseView*>(view)) {
        // Buy the cheapest level of a lane that has enemies, else the middle lane's next one.
        const TowerDefenseEngine& e = v->engine();
        int best = -1;
        // Only lanes below level 3 whose next level is affordable are considered. The lowest level
        // wins, and on equal levels the lane of the earlier enemy is kept. With no such lane,
        // nothing is bought.
        for (const TdEnemy& enemy : e.enemies()) {
            const int level = e.turretLevels()[std::size_t(enemy.lane)];
            if (level < 3 && e.gold() >= TowerDefenseEngine::priceOf(level)
                && (best < 0 || level < e.turretLevels()[std::size_t(best)]))
                best = enemy.lane;
        }
        if (best >= 0)
            click(v, v->turretRect(best).center());
        return;
    }
    if (auto* v = dynamic_cast<TargetAimView*>(view)) {
        // The target aim bot fires every frame, aiming as inputOnce does.
        click(v, v->pointOf(v->engine().targetX() - v->engine().wind(), v->engine().targetY()));
        return;
    }
    if (auto* v = dynamic_cast<TimingTapView*>(view)) {
        const TimingTapEngine& e = v->engine();
        // The engine pays 120 inside 0.35 of the half zone width, for example 0.035 when the zone
        // width is 0.2. Tapping only within 0.3 of it keeps every tap a centre hit, with some
        // margin.
        if (std::abs(e.markerPos() - e.zoneCenter()) <= 0.3 * e.config().zoneWidth / 2)
            sendKey(v, Qt::Key_Space);
        return;
    }
    if (auto* v = dynamic_cast<BallRallyView*>(view)) {
        // Meet the ball a little off-centre, toward the side away from the computer's paddle.
        const BallRallyEngine& e = v->engine();
        // A paddle 44 to the side of the ball stays under the widest accepted offset of 48. The
        // ball then meets the paddle's far side and is sent sideways, away from the computer's
        // paddle.
        const double offset = e.aiX() > 160 ? 44 : -44;
        // The clamp uses 38 and 282, the paddle limits that movePlayer enforces.
        const QPointF at = v->pointOf(std::clamp(e.ballX() + offset, 38.0, 282.0), 400);
        // The move reports the left button as held, as during a drag.
        QMouseEvent move(QEvent::MouseMove, at, v->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &move);
        return;
    }
}

class ActionFamilyViewsTest : public FakeSessionTest {
protected:
    // A missing module is reported through EXPECT_NE and comes back as a null view. Callers then
    // assert on that.
    QWidget* open(std::string_view id, GameSessionController& session, QSize size = QSize(520, 640), bool dark = false)
    {
        const GameModulePtr module = builtFamilyModule(id);
        EXPECT_NE(module, nullptr) << id;
        QWidget* view = module ? openView<QWidget>(*module, session, size, dark) : nullptr;
        // Started as the guide's "Start Playing" starts it: the wait for a first input is tested in the frame.
        session.beginPlay();
        return view;
    }
    // Frames of the shared loop, 16 ms each, on the session's hand-driven timers.
    void frames(int count) { scheduler->advance(qint64(count) * FrameLoop::intervalMs); }
};

// An explicit length is passed because a string_view need not end in a null character.
QString idText(std::string_view id) { return QString::fromUtf8(id.data(), qsizetype(id.size())); }

} // namespace

TEST_F(ActionFamilyViewsTest, EveryEnabledEntryTakesOneInputAndRestartsFresh)
{
    // Counts per family how many enabled, built entries were played, for the comparison at the
    // end.
    std::map<std::string_view, int> opened;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries()) {
        if (!entry.enabled || !actionFamilies.contains(entry.family) || !builtFamilyModule(entry.id))
            continue;
        SCOPED_TRACE(std::string(entry.id));
        auto session = openSession(idText(entry.id));
        QWidget* view = open(entry.id, *session);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(progressOf(view), 0);
        ASSERT_TRUE(inputOnce(view));
        // The bot keeps playing between frames, so a timer family reaches its first tick and a tap
        // family its next tap. The loop stops at 3000 frames or as soon as progress moves.
        for (int frame = 0; frame < 3000 && progressOf(view) == 0; ++frame) {
            playStep(view);
            frames(1);
        }
        ASSERT_GT(progressOf(view), 0);
        ++opened[entry.family];
        // The same view pointer is checked after the restart, so the view must be reset in place
        // rather than replaced.
        session->restart();
        settle();
        EXPECT_EQ(progressOf(view), 0) << "reset in place";
        EXPECT_EQ(session->score(), 0);
        EXPECT_EQ(session->status(), GameSessionStatus::playing);
    }
    // Adding, disabling or unbuilding an entry of these families changes these counts.
    const std::map<std::string_view, int> expected { { "ball_rally", 7 }, { "lane_dodge", 14 }, { "target_aim", 11 },
        { "timing_tap", 8 }, { "tower_defense", 6 }, { "wave_shooter", 9 } };
    EXPECT_EQ(opened, expected);
}

TEST_F(ActionFamilyViewsTest, OneEntryOfEachFamilyIsPlayedToItsEndByInput)
{
    // Each id is played in a light and a dark theme at 1280×720.
    for (const char* id : { "river_hopper", "twin_paddle_breaker", "nine_ball_pool", "gravity_blocks", "lane_tower_defense",
             "space_invaders" }) {
        for (const bool dark : { false, true }) {
            const QString name = QString::fromLatin1(id) + (dark ? "_dark" : "_light");
            SCOPED_TRACE(name.toStdString());
            auto session = openSession(id);
            QWidget* view = open(id, *session, QSize(1280, 720), dark);
            int steps = 0;
            bool playShot = false;
            // The 40000-frame cap, with the ASSERT after the loop, turns a stalled game into a
            // failure instead of an endless loop.
            while (session->status() == GameSessionStatus::playing && steps < 40000) {
                playStep(view);
                frames(1);
                // The families without a loop end within a few inputs: their picture in play comes earlier.
                const bool tapFamily = dynamic_cast<TargetAimView*>(view) || dynamic_cast<TimingTapView*>(view);
                // Play screenshots are taken at frame 400, or, for the aim and tap families, once
                // progress reaches 2, since those games can end sooner.
                if (++steps == 400 || (tapFamily && progressOf(view) == 2 && !playShot)) {
                    playShot = true;
                    saveShot(view, name + "_play_wide");
                    // The narrow shot uses 420×760, and the wide size is restored so that play
                    // continues at the original layout.
                    view->resize(420, 760);
                    saveShot(view, name + "_play_narrow");
                    view->resize(1280, 720);
                }
            }
            ASSERT_NE(session->status(), GameSessionStatus::playing) << steps << " frames";
            saveShot(view, name + "_end_wide");
            view->resize(420, 760);
            saveShot(view, name + "_end_narrow");
            const qint64 score = session->score();
            EXPECT_GT(score, 0);
            const int progress = progressOf(view);
            // After 200 more frames and one attempted input, both progress and score must be
            // unchanged.
            frames(200);
            inputOnce(view);
            EXPECT_EQ(progressOf(view), progress) << "nothing moves after the end";
            EXPECT_EQ(session->score(), score);
        }
    }
}

TEST_F(ActionFamilyViewsTest, APauseFreezesTheLoopAndPausedTimeNeverCounts)
{
    auto session = openSession("river_hopper");
    auto* view = dynamic_cast<LaneDodgeView*>(open("river_hopper", *session));
    ASSERT_NE(view, nullptr);
    frames(22 * 3); // 350 ms ticks on 16 ms frames: 352 ms per tick
    EXPECT_EQ(view->engine().ticks(), 3);
    // The 10 frames spend 160 ms of the fourth 352 ms period. Resuming then needs only 12 more
    // frames (192 ms, 352 in all) for tick 4. That tick arrives only if the paused time is ignored
    // and the 160 ms already spent are kept.
    frames(10); // part of the next period
    session->pause();
    settle();
    // The loop itself must stop, not merely skip engine steps.
    EXPECT_FALSE(view->frameLoop()->isTicking());
    frames(1000);
    EXPECT_EQ(view->engine().ticks(), 3);
    session->resume();
    settle();
    frames(12);
    EXPECT_EQ(view->engine().ticks(), 4) << "the period goes on where it stopped";
    EXPECT_EQ(session->score(), 40);
}

TEST_F(ActionFamilyViewsTest, EveryTimerFamilyStandsStillWhilePausedAndAfterItsEnd)
{
    for (const char* id : { "river_hopper", "twin_paddle_breaker", "gravity_blocks", "lane_tower_defense", "space_invaders" }) {
        SCOPED_TRACE(id);
        auto session = openSession(id);
        QWidget* view = open(id, *session);
        // Sixty frames let something move before the snapshot.
        frames(60);
        const std::string before = motionOf(view);
        session->pause();
        settle();
        frames(2000);
        EXPECT_EQ(motionOf(view), before);
        session->resume();
        settle();
        frames(60);
        EXPECT_NE(motionOf(view), before) << "moves on after the resume";
        // The session is forced to end as a loss with its current score, and motion must then stay
        // frozen.
        session->finish(session->score(), GameSessionStatus::lost);
        settle();
        const std::string ended = motionOf(view);
        frames(200);
        EXPECT_EQ(motionOf(view), ended);
    }
}

TEST_F(ActionFamilyViewsTest, TimingTapCountsOneTapPerActKeyPressAndTheButton)
{
    auto session = openSession("gravity_blocks");
    auto* view = dynamic_cast<TimingTapView*>(open("gravity_blocks", *session));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasFocus());
    // A marker on the zone centre makes the first Space a centre hit: 120 plus 15 for a streak of
    // one.
    view->engine().setMarker(view->engine().zoneCenter(), 1);
    sendKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().taps(), 1);
    EXPECT_EQ(session->score(), 135) << "a centre hit and a streak of one";
    // The repeat flag marks a held key, so this second Space must not tap again.
    sendKey(view, Qt::Key_Space, true);
    EXPECT_EQ(view->engine().taps(), 1) << "a held key counts once";
    // Return and the keypad's Enter tap as Space does. Each tap lands inside the zone, off its centre: no
    // life is lost and the goal is not reached, so the game runs on.
    const auto aimInZone = [view] {
        // A quarter of the zone width from the centre is half the half-width. That lies inside the
        // zone but outside its 0.35 inner band.
        view->engine().setMarker(view->engine().zoneCenter() + view->engine().config().zoneWidth / 4, 1);
    };
    int taps = 1;
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
        aimInZone();
        sendKey(view, key);
        EXPECT_EQ(view->engine().taps(), ++taps);
    }
    // Down is not an act key, so the tap count must stay the same.
    sendKey(view, Qt::Key_Down);
    EXPECT_EQ(view->engine().taps(), taps) << "only the act keys tap";
    aimInZone();
    click(view, view->buttonRect().center());
    EXPECT_EQ(view->engine().taps(), taps + 1);
    // The timer reports nothing: the marker moves, the score stays.
    const double at = view->engine().markerPos();
    // Five frames of 16 ms are enough for the marker to move on its own.
    frames(5);
    EXPECT_NE(view->engine().markerPos(), at);
}

// The stage, the bar and the button stand inside the board's frame, not over its bottom edge, at the view's
// size in the narrowest window and in a wide one.
TEST_F(ActionFamilyViewsTest, TimingTapButtonStaysInsideTheBoardsFrame)
{
    auto session = openSession("beat_tapper");
    auto* view = dynamic_cast<TimingTapView*>(open("beat_tapper", *session));
    ASSERT_NE(view, nullptr);
    for (const QSize size : { QSize(396, 458), QSize(464, 640) }) {
        view->resize(size);
        settle();
        // The board's surface inside its frame, with no padding of its own.
        const QRectF surface = cartoonBoardContent(view->boardRect(), BoardStyle { {}, {}, {}, 0 });
        for (const QRectF& part : { view->stageRect(), view->barRect(), view->buttonRect() })
            EXPECT_TRUE(surface.contains(part)) << size.width() << " × " << size.height() << ": part reaches " << part.bottom()
                                                << ", the frame begins at " << surface.bottom();
    }
}

TEST_F(ActionFamilyViewsTest, WaveShooterTakesArrowsLettersAndLanes)
{
    auto session = openSession("space_invaders");
    auto* view = dynamic_cast<WaveShooterView*>(open("space_invaders", *session));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasFocus());
    // The starting lane is read from the engine, so the checks hold for any lane count that leaves
    // room for one step left.
    const int lanes = view->config().lanes, start = view->engine().heroLane();
    sendKey(view, Qt::Key_Left);
    EXPECT_EQ(view->engine().heroLane(), start - 1);
    sendKey(view, Qt::Key_Left, true);
    EXPECT_EQ(view->engine().heroLane(), start - 1);
    sendKey(view, Qt::Key_D);
    EXPECT_EQ(view->engine().heroLane(), start);
    // A click on row 0 of the last lane moves the hero straight there, without passing through the
    // lanes between.
    click(view, view->field().cell(lanes - 1, 0).center());
    EXPECT_EQ(view->engine().heroLane(), lanes - 1);
    sendKey(view, Qt::Key_Right);
    EXPECT_EQ(view->engine().heroLane(), lanes - 1) << "the last lane holds";
}

TEST_F(ActionFamilyViewsTest, TowerTurretsBuyOnlyWithGoldAndTheLevelScalesTheGoal)
{
    auto session = openSession("lane_tower_defense");
    // The level is set before the view opens, so the engine is built from the level-2 config.
    // scaledTarget with 0.08 per level gives the expected goal.
    session->setLevel(2);
    settle();
    auto* view = dynamic_cast<TowerDefenseView*>(open("lane_tower_defense", *session));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->engine().config().targetScore, scaledTarget(view->config().targetScore, 0.08, 2));
    const int middle = view->config().lanes / 2;
    // The middle turret starts at level 1, so one click buys level 2 for 60. With 60 gold at the
    // start, that leaves 0.
    click(view, view->turretRect(middle).center());
    EXPECT_EQ(view->engine().turretLevels()[std::size_t(middle)], 2);
    EXPECT_EQ(view->engine().gold(), 0);
    click(view, view->turretRect(0).center());
    EXPECT_EQ(view->engine().turretLevels()[0], 0) << "no gold left";
    EXPECT_EQ(session->score(), 0) << "a purchase scores nothing";
    // The tick period is 450 ms: 28 frames are 448 ms and the 29th reaches 464.
    frames(28);
    EXPECT_EQ(view->engine().ticks(), 0) << "450 ms is 28.125 frames";
    frames(1);
    EXPECT_EQ(view->engine().ticks(), 1);
}

TEST_F(ActionFamilyViewsTest, TargetAimShootsWhereThePressLandsAndRallyPaddleFollowsTheDrag)
{
    auto session = openSession("nine_ball_pool");
    auto* aim = dynamic_cast<TargetAimView*>(open("nine_ball_pool", *session));
    ASSERT_NE(aim, nullptr);
    const double wind = aim->engine().wind();
    // The shot's x is shifted by the wind and clamped to [0, 1]. The 0.01 tolerance covers mapping
    // the press point back to field units.
    click(aim, aim->pointOf(0.3, 0.7));
    ASSERT_TRUE(aim->engine().lastShotX().has_value());
    EXPECT_NEAR(*aim->engine().lastShotX(), std::clamp(0.3 + wind, 0.0, 1.0), 0.01);
    EXPECT_NEAR(*aim->engine().lastShotY(), 0.7, 0.01);
    // The press lands 5 pixels above and left of the field rectangle.
    click(aim, aim->fieldRect().topLeft() - QPointF(5, 5));
    EXPECT_EQ(aim->engine().shotsLeft(), aim->engine().config().shots - 1) << "a press outside the field shoots nothing";

    auto rallySession = openSession("twin_paddle_breaker");
    auto* rally = dynamic_cast<BallRallyView*>(open("twin_paddle_breaker", *rallySession));
    ASSERT_NE(rally, nullptr);
    qint64 now = 0;
    // The paddle must follow the drag from x 160 to 250 along y 380, within 1.5 units.
    drag(rally, rally->pointOf(160, 380), rally->pointOf(250, 380), now);
    EXPECT_NEAR(rally->engine().playerX(), 250, 1.5);
    EXPECT_EQ(rally->hudText(), QStringLiteral("You 0 - 0 AI (Goal: 5)"));
}

TEST_F(ActionFamilyViewsTest, LaneDodgeTakesArrowsLettersButtonsAndLanes)
{
    auto session = openSession("crossy_road_dash");
    auto* view = dynamic_cast<LaneDodgeView*>(open("crossy_road_dash", *session));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasFocus());
    ASSERT_EQ(view->engine().playerLane(), 2);
    sendKey(view, Qt::Key_Left);
    EXPECT_EQ(view->engine().playerLane(), 1);
    sendKey(view, Qt::Key_Left, true);
    EXPECT_EQ(view->engine().playerLane(), 1) << "a held key counts once";
    sendKey(view, Qt::Key_D);
    sendKey(view, Qt::Key_D);
    EXPECT_EQ(view->engine().playerLane(), 3);
    sendKey(view, Qt::Key_A);
    EXPECT_EQ(view->engine().playerLane(), 2);
    // The on-screen buttons are clicked as real widgets, and settle lets their signals reach the
    // engine before the check.
    QWidget* left = view->leftButton();
    QTest::mouseClick(left, Qt::LeftButton, {}, left->rect().center());
    settle();
    EXPECT_EQ(view->engine().playerLane(), 1);
    QWidget* right = view->rightButton();
    QTest::mouseClick(right, Qt::LeftButton, {}, right->rect().center());
    settle();
    EXPECT_EQ(view->engine().playerLane(), 2);
    // A click on the road cell in column 4, row 3 moves the player straight to lane 4.
    click(view, view->road().cell(4, 3).center());
    EXPECT_EQ(view->engine().playerLane(), 4);
    EXPECT_TRUE(view->hasFocus()) << "the buttons leave the keys with the road";
    EXPECT_EQ(session->score(), 0) << "moves score nothing";
}
