// The six ball and aiming games on a hand-driven frame loop: one accepted move through the input each game
// reads, the refusals a player can run into, and games played to their ends through input with what the
// session records.
#include "physics_view_support.h"
#include "stage_input.h"

#include "games/common/ui/arcade_hud.h"

#include <functional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// One game for the table test: its session id, how to open its view, and a single input move.
struct MoveCase {
    const char* id;
    // Takes the fixture because open<View> is a protected member template of PhysicsViewTest.
    std::function<QWidget*(PhysicsViewTest&, GameSessionController&, QSize, bool)> open;
    // Makes one move through input; answers whether the engine took it.
    std::function<bool(QWidget*)> move;
};

class PhysicsViews : public PhysicsViewTest {
public:
    template <class View> static auto opener()
    {
        // Protected access from a PhysicsViews member needs a PhysicsViews object, hence the cast;
        // the tests that call it run as PhysicsViews fixtures, so it holds.
        return [](PhysicsViewTest& test, GameSessionController& session, QSize size, bool dark) -> QWidget* {
            return static_cast<PhysicsViews&>(test).open<View>(session, size, dark);
        };
    }
};

std::vector<MoveCase> moveCases()
{
    return {
        { "eight_ball", PhysicsViews::opener<EightBallView>(),
            [](QWidget* w) {
                auto* view = static_cast<EightBallView*>(w);
                const ArcadeField f = view->field();
                const QPointF cue = f.toScreen(view->engine().cueBall().x, view->engine().cueBall().y);
                swipe(view, cue, cue + QPointF(0, 90)); // pulled down: the cue ball goes up into the rack
                return view->engine().cueBall().vy < 0;
            } },
        { "mini_golf", PhysicsViews::opener<MiniGolfView>(),
            [](QWidget* w) {
                auto* view = static_cast<MiniGolfView*>(w);
                const QPointF ball = view->field().toScreen(view->engine().ballX(), view->engine().ballY());
                // Pulled right and down from the ball, the ball must go left and up, against the
                // pull, as one stroke.
                swipe(view, ball, ball + QPointF(30, 60));
                return view->engine().strokes() == 1 && view->engine().vx() < 0 && view->engine().vy() < 0;
            } },
        { "bowling", PhysicsViews::opener<BowlingView>(),
            [](QWidget* w) {
                auto* view = static_cast<BowlingView*>(w);
                const ArcadeField f = view->field();
                // A drag to the left across the lane: the waiting ball follows it and the release bowls it
                // curving left at 0.15 of the release speed.
                swipe(view, f.toScreen(150, 452), f.toScreen(100, 452), 1000, 100, 10);
                // The ball must end within 2 units of x 100, where the drag stopped, and roll with
                // a leftward speed.
                return std::abs(view->engine().ballX() - 100) < 2 && view->engine().rolling() && view->engine().ballVx() < 0;
            } },
        { "basketball_shot", PhysicsViews::opener<BasketballShotView>(),
            [](QWidget* w) {
                auto* view = static_cast<BasketballShotView*>(w);
                const ArcadeField f = view->field();
                // An upward swipe of 180 pixels in 150 ms must throw at an upward speed of at
                // least 320 units and use one of ten shots.
                swipe(view, f.toScreen(180, 430), f.toScreen(180, 250), 1000, 150, 6);
                return view->engine().inFlight() && view->engine().ballVy() < -320 + 1e-9 && view->engine().shotsLeft() == 9;
            } },
        { "bubble_shooter", PhysicsViews::opener<BubbleShooterView>(),
            [](QWidget* w) {
                auto* view = static_cast<BubbleShooterView*>(w);
                const ArcadeField f = view->field();
                // Swiped from the launcher toward the upper left, so the fired bubble must fly
                // with a negative x speed.
                swipe(view, f.toScreen(178, 400), f.toScreen(100, 300));
                return view->engine().flying().has_value() && view->engine().flying()->vx < 0;
            } },
        { "space_shooter", PhysicsViews::opener<SpaceShooterView>(),
            [](QWidget* w) {
                auto* view = static_cast<SpaceShooterView*>(w);
                pressKey(view, Qt::Key_Left);
                pressKey(view, Qt::Key_A);
                // Left and A both steer left; together they take the ship from 180 to 136, and a
                // drag then brings it to x 300.
                const bool keys = view->engine().shipX() == 180 - 44;
                swipe(view, view->field().toScreen(100, 440), view->field().toScreen(300, 440));
                return keys && std::abs(view->engine().shipX() - 300) < 1;
            } },
    };
}

} // namespace

TEST_F(PhysicsViews, EveryGameTakesAMoveThroughInputAndSteps)
{
    // Every game is run in the light and then the dark theme.
    for (const bool dark : { false, true }) {
        for (const MoveCase& game : moveCases()) {
            SCOPED_TRACE(std::string(game.id) + (dark ? " dark" : " light"));
            auto session = openSession(QString::fromLatin1(game.id));
            QWidget* view = game.open(*this, *session, QSize(1280, 720), dark);
            // The tap-sound count before the move, so an accepted move must add exactly one.
            const int taps = count("playTap");
            EXPECT_TRUE(game.move(view));
            // The space shooter is left out of the sound check.
            if (std::string(game.id) != "space_shooter") {
                EXPECT_EQ(count("playTap"), taps + 1) << "an accepted move is heard";
            }
            const QImage before = view->grab().toImage();
            // Twelve frames advance the hand-driven scheduler by 192 ms, 16 ms each.
            frames(12);
            EXPECT_NE(view->grab().toImage(), before) << "the frame loop moved something";
            const QString name = QStringLiteral("%1_play_%2").arg(game.id, dark ? "dark" : "light");
            // Screens at a wide and a narrow size are saved under the game, the word play and the
            // theme.
            shotAt(view, QSize(1280, 720), name + "_wide");
            shotAt(view, QSize(420, 720), name + "_narrow");
        }
    }
}

TEST_F(PhysicsViews, PullsStartOnlyAtRestAndShortPullsShootNothing)
{
    auto session = openSession("eight_ball");
    auto* view = open<EightBallView>(*session);
    const ArcadeField f = view->field();
    const QPointF cue = f.toScreen(160, 380);
    swipe(view, cue, cue + QPointF(0, 1));
    EXPECT_FALSE(view->engine().isMoving()) << "a pull of under 3 units is below a speed of 15";
    EXPECT_EQ(count("playTap"), 0);

    // A 120-pixel pull shoots: the cue ball's upward speed is the pull in field units times the
    // pull strength, capped at 720.
    swipe(view, cue, cue + QPointF(0, 120));
    ASSERT_TRUE(view->engine().isMoving());
    EXPECT_NEAR(view->engine().cueBall().vy, -std::min(720.0, 120 / f.sy() * EightBallView::pullStrength), 1e-6);
    // A pull begun while the balls roll is ignored, even when they stop before its release.
    pointer(view, QEvent::MouseButtonPress, cue, 3000);
    // Frames run until the balls stop, at most 2000, so that the release comes at rest.
    for (int i = 0; i < 2000 && view->engine().isMoving(); ++i)
        frames(1);
    ASSERT_FALSE(view->engine().isMoving());
    pointer(view, QEvent::MouseMove, cue + QPointF(0, 80), 3100);
    pointer(view, QEvent::MouseButtonRelease, cue + QPointF(0, 80), 3150);
    EXPECT_FALSE(view->engine().isMoving());
    // Only the first shot was heard.
    EXPECT_EQ(count("playTap"), 1);

    auto golf = openSession("mini_golf");
    auto* course = open<MiniGolfView>(*golf);
    // A fresh golf game shows hole 1 of 5 with no moves and a score of 0.
    EXPECT_EQ(course->hudText(), QStringLiteral("⛳ Hole 1/5  •  Moves: 0"));
    EXPECT_EQ(golf->score(), 0);
}

TEST_F(PhysicsViews, TapsAndKeysThrowAndBowlButNotWhileABallIsOnItsWay)
{
    auto session = openSession("bowling");
    auto* lane = open<BowlingView>(*session);
    EXPECT_EQ(lane->hudText(), QStringLiteral("Frame 1 / 10  •  Roll 1"));
    pressKey(lane, Qt::Key_Right);
    // The ball waits at x 150; one Right press moves it by one key step.
    EXPECT_EQ(lane->engine().ballX(), 150 + BowlingView::keyStep);
    click(lane, lane->field().toScreen(60, 300));
    EXPECT_EQ(std::tuple(lane->engine().ballVx(), lane->engine().rolling()), std::tuple(0.0, true)) << "a tap bowls straight";
    EXPECT_NEAR(lane->engine().ballX(), 60, 1) << "from where it landed";
    const double aimed = lane->engine().ballX();
    click(lane, lane->field().toScreen(200, 300));
    pressKey(lane, Qt::Key_Space);
    EXPECT_EQ(lane->engine().ballX(), aimed) << "taps and keys while the ball rolls change nothing";
    // The one sound is the first bowl.
    EXPECT_EQ(count("playTap"), 1);

    auto court = openSession("basketball_shot");
    auto* hoop = open<BasketballShotView>(*court);
    EXPECT_EQ(hoop->hudText(), QStringLiteral("Shots: 10"));
    swipe(hoop, hoop->field().toScreen(180, 300), hoop->field().toScreen(180, 340));
    EXPECT_FALSE(hoop->engine().inFlight()) << "a swipe downwards throws nothing";
    swipe(hoop, hoop->field().toScreen(180, 300), hoop->field().toScreen(180, 260), 1000, 2000, 10);
    EXPECT_FALSE(hoop->engine().inFlight()) << "nor does one too slow";
    pressKey(hoop, Qt::Key_Space);
    EXPECT_TRUE(hoop->engine().inFlight());
    // A second Space while the ball flies throws nothing, so only one of the ten shots is used.
    pressKey(hoop, Qt::Key_Space);
    EXPECT_EQ(hoop->engine().shotsLeft(), 9);
    // The tap count spans both games here: one bowl and one throw.
    EXPECT_EQ(count("playTap"), 2);
}

TEST_F(PhysicsViews, TheBubbleLauncherAimsFiresAndSwapsByItsInput)
{
    auto session = openSession("bubble_shooter");
    auto* view = open<BubbleShooterView>(*session);
    // The launcher holds a current and a next colour, which a swap exchanges.
    const int current = view->engine().currentColor(), next = view->engine().nextColor();
    pressKey(view, Qt::Key_S);
    EXPECT_EQ(std::pair(view->engine().currentColor(), view->engine().nextColor()), std::pair(next, current));
    EXPECT_EQ(count("playTap"), 0) << "the S key swaps without a sound";
    // The Swap button swaps back and, unlike the S key, is heard.
    click(view->swapButton(), view->swapButton()->rect().center());
    EXPECT_EQ(view->engine().currentColor(), current);
    EXPECT_EQ(count("playTap"), 1) << "the Swap button taps";

    pressKey(view, Qt::Key_Left);
    // The aim starts straight up at −π/2, and one Left press turns it by 0.07 rad.
    EXPECT_NEAR(view->engine().aimAngle(), -M_PI / 2 - 0.07, 1e-12);
    // While paused, firing is refused but the aim still turns.
    session->pause();
    pressKey(view, Qt::Key_Space);
    EXPECT_FALSE(view->engine().flying()) << "no shot while paused";
    pressKey(view, Qt::Key_Right);
    EXPECT_NEAR(view->engine().aimAngle(), -M_PI / 2, 1e-12) << "aiming still works";
    session->resume();
    pressKey(view, Qt::Key_Space);
    ASSERT_TRUE(view->engine().flying());
    EXPECT_FALSE(view->swapButton()->isEnabled()) << "dimmed while the bubble flies";
    click(view, view->field().toScreen(300, 300));
    EXPECT_NE(view->engine().aimAngle(), -M_PI / 2) << "a tap still turns the aim";
    // The two sounds are the Swap button and the Space shot.
    EXPECT_EQ(count("playTap"), 2) << "but fires nothing";
    // Frames run until the bubble lands, at most 200, after which the Swap button is enabled
    // again.
    for (int i = 0; i < 200 && view->engine().flying(); ++i)
        frames(1);
    EXPECT_TRUE(view->swapButton()->isEnabled());
}

// Bowling played to its end by taps: every roll straight at the pocket, the session's score following the
// pins and the game won after the tenth frame.
TEST_F(PhysicsViews, BowlingIsPlayedToItsEndByTaps)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("bowling");
        auto* view = open<BowlingView>(*session, QSize(1280, 720), dark);
        const QString theme = dark ? "dark" : "light";
        int rolls = 0;
        // At most 40 rolls, ending sooner once the session leaves playing.
        while (session->status() == GameSessionStatus::playing && rolls < 40) {
            // Alternate a strike line with a line that leaves pins, so spares and open frames come too.
            const double aim = rolls % 3 == 1 ? 226 : 133;
            // Because rolls is counted before the tap, the second, fifth, eighth and later every
            // third roll go to 226, the others to 133.
            click(view, view->field().toScreen(aim, 400));
            ++rolls;
            for (int i = 0; i < 200 && view->engine().rolling(); ++i)
                frames(1);
            // Mid-game screens are taken after the third roll.
            if (rolls == 3) {
                shotAt(view, QSize(1280, 720), "bowling_mid_wide_" + theme);
                shotAt(view, QSize(420, 720), "bowling_mid_narrow_" + theme);
            }
        }
        EXPECT_EQ(session->status(), GameSessionStatus::won);
        EXPECT_TRUE(view->engine().finished());
        // The session's score must match the engine's score.
        EXPECT_EQ(session->score(), view->engine().score());
        EXPECT_GT(session->score(), 0);
        // Space after the end must bowl nothing.
        pressKey(view, Qt::Key_Space);
        EXPECT_FALSE(view->engine().rolling()) << "nothing after the tenth frame";
        shotAt(view, QSize(1280, 720), "bowling_end_wide_" + theme);
        shotAt(view, QSize(420, 720), "bowling_end_narrow_" + theme);
    }
}

// The ends of the others through input: the space shooter lost with the ship parked in a corner, basketball
// won by ten Space throws, eight ball lost by knocking the 8 in early is not forced; mini golf and the
// bubble shooter end in the engine tests. Screens at their ends go to the shot folder.
TEST_F(PhysicsViews, TheShooterIsLostAndBasketballWonThroughInput)
{
    for (const bool dark : { false, true }) {
        const QString theme = dark ? "dark" : "light";
        auto space = openSession("space_shooter");
        auto* ship = open<SpaceShooterView>(*space, QSize(1280, 720), dark);
        // Thirty Right presses leave the ship at x 338, where the test expects it to stop.
        for (int i = 0; i < 30; ++i)
            pressKey(ship, Qt::Key_Right);
        EXPECT_EQ(ship->engine().shipX(), 338);
        std::vector<qint64> scores;
        // Frames run until the session leaves playing, at most 20000.
        for (int i = 0; i < 20000 && space->status() == GameSessionStatus::playing; ++i)
            frames(1);
        EXPECT_EQ(space->status(), GameSessionStatus::lost);
        EXPECT_EQ(ship->engine().lives(), 0);
        EXPECT_EQ(space->score(), ship->engine().score());
        // With no lives left the HUD shows the label alone.
        EXPECT_EQ(ship->hudText(), QStringLiteral("Lives: "));
        shotAt(ship, QSize(1280, 720), "space_shooter_end_wide_" + theme);
        shotAt(ship, QSize(420, 720), "space_shooter_end_narrow_" + theme);
        {
            // Under the result card the wreck stays where it was hit, whatever the arrows say.
            const double wreck = ship->engine().shipX();
            // The view is released from the fixture's list before StagedView takes it, and the
            // emptied entry is erased.
            const auto owned = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == ship; });
            stagetest::StagedView staged(owned->release(), QSize(1280, 720));
            views.erase(owned);
            staged.input().key(Qt::Key_Left);
            staged.input().key(Qt::Key_Right);
            EXPECT_EQ(ship->engine().shipX(), wreck);
        }

        auto court = openSession("basketball_shot");
        auto* hoop = open<BasketballShotView>(*court, QSize(1280, 720), dark);
        // Ten Space throws, each followed by frames until the ball lands or the game finishes, at
        // most 300 a throw.
        for (int ball = 0; ball < 10; ++ball) {
            pressKey(hoop, Qt::Key_Space);
            for (int i = 0; i < 300 && hoop->engine().inFlight() && !hoop->engine().finished(); ++i)
                frames(1);
        }
        EXPECT_EQ(court->status(), GameSessionStatus::won) << "won whatever the score";
        EXPECT_EQ(court->score(), hoop->engine().score());
        shotAt(hoop, QSize(1280, 720), "basketball_shot_end_wide_" + theme);
        shotAt(hoop, QSize(420, 720), "basketball_shot_end_narrow_" + theme);
    }
}

// Mini golf's and the shooter's heads-up pills are pale yellow in both themes, and basketball's court is its
// own frame: nothing is drawn around it.
TEST_F(PhysicsViews, HudPillsAreYellowAndTheCourtHasNoBoardAroundIt)
{
    // The pale yellow the pills are expected to show.
    const QColor yellow = QColor::fromRgba(paleYellowPill);
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        auto golf = openSession("mini_golf");
        auto shooter = openSession("space_shooter");
        for (QWidget* view : std::initializer_list<QWidget*> { open<MiniGolfView>(*golf, QSize(1280, 720), dark),
                 open<SpaceShooterView>(*shooter, QSize(1280, 720), dark) }) {
            const QImage image = view->grab().toImage();
            int yellowPixels = 0;
            // Scans the row at y 26 across the full width, counting pixels whose summed channel
            // difference from the yellow is under 8; more than 20 must match.
            for (int x = 0; x < view->width(); ++x) {
                const QColor c = test::pixel(image, x, 12 + 14);
                yellowPixels += std::abs(c.red() - yellow.red()) + std::abs(c.green() - yellow.green()) + std::abs(c.blue() - yellow.blue()) < 8;
            }
            EXPECT_GT(yellowPixels, 20) << view->metaObject()->className();
        }
        auto court = openSession("basketball_shot");
        auto* hoop = open<BasketballShotView>(*court, QSize(1280, 720), dark);
        const QImage image = hoop->grab().toImage();
        // The court's board rectangle in view coordinates.
        const QRectF board = hoop->field().board;
        // Where a panel's frame would lie beside the court, the view's background shows as it does farther out.
        const int y = int(board.center().y());
        // At the board's middle height, pixels 5 and 40 beyond each side must match, so nothing is
        // drawn just outside the court.
        EXPECT_EQ(test::pixel(image, int(board.left()) - 5, y), test::pixel(image, int(board.left()) - 40, y));
        EXPECT_EQ(test::pixel(image, int(board.right()) + 5, y), test::pixel(image, int(board.right()) + 40, y));
    }
}
