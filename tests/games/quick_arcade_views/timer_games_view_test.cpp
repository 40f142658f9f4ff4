// The timer-driven and tap-driven quick arcade games on a hand-driven scheduler: reaction test (with pauses
// on its stopwatch), snake, falling blocks, gold miner and penalty kick, each played to its end through
// input.
#include "games/common/ui/arcade_hud.h"
#include "games/falling_blocks/ui/falling_blocks_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/penalty_kick/ui/penalty_kick_view.h"
#include "games/reaction_test/ui/reaction_test_view.h"
#include "games/snake/ui/snake_view.h"
#include "quick_arcade_view_support.h"
#include "shared/widgets/cartoon_controls.h"
#include "stage_input.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Helpers for the games that these tests drive straight from the scheduler, without the shared
// setup.
class TimerGamesTest : public QuickArcadeTest {
protected:
    // Runs the reaction test's clock on until the signal shows; the milliseconds it took.
    int untilGreen(ReactionTestView* view)
    {
        int waited = 0;
        // The clock moves 1 ms at a time, so the count is exact to the millisecond. It stops at
        // 10000 if the signal never shows.
        while (view->engine().phase() != ReactionPhase::goGreen && waited < 10000) {
            ms(1);
            ++waited;
        }
        return waited;
    }
    // Gold miner on the hand-driven scheduler at 1280 × 720, shown.
    GoldMinerView* openGoldMiner(GameSessionController& session)
    {
        // This view takes only the scheduler, and unlike `open` there is no `beginPlay`. The tests
        // start play themselves, which is how the claw's wait for a first action is checked.
        auto* view = new GoldMinerView(englishContext(nullptr), session, scheduler);
        views.emplace_back(view);
        view->resize(1280, 720);
        view->show();
        settle();
        return view;
    }
};

} // namespace

TEST_F(TimerGamesTest, ReactionTestMeasuresOnlyPlayedTimeAndEndsWonAfterFiveReactions)
{
    // Each theme gets a fresh session. The sound counts are read first because the log keeps what
    // earlier rounds played.
    for (const bool dark : { false, true }) {
        const int taps = count("playTap"), errors = count("playError");
        auto session = openSession("reaction_test");
        auto* view = open<ReactionTestView>(*session, QSize(1280, 720), dark);
        const QString theme = dark ? "dark" : "light";
        shots(view, "reaction_test_start_" + theme);
        // The first Space starts the red wait and plays one tap.
        pressKey(view, Qt::Key_Space);
        EXPECT_EQ(view->engine().phase(), ReactionPhase::waitingRed);
        EXPECT_EQ(count("playTap"), taps + 1);
        // The event carries the auto-repeat flag, so the view must not take it as a second tap.
        repeatKey(view, Qt::Key_Space);
        EXPECT_EQ(view->engine().phase(), ReactionPhase::waitingRed) << "a key repeat is no tap";

        // A signal that falls due in a pause waits for the resume, and the pause never counts.
        session->pause();
        // 6000 ms is more than the longest wait checked below (3699 ms). Without the pause, the
        // signal would already have shown.
        ms(6000);
        EXPECT_EQ(view->engine().phase(), ReactionPhase::waitingRed) << "no signal while paused";
        pressKey(view, Qt::Key_Space);
        EXPECT_EQ(view->engine().phase(), ReactionPhase::waitingRed) << "no tap while paused";
        session->resume();
        const int waited = untilGreen(view);
        // The wait is bounded from the resume: the six paused seconds are not part of it.
        EXPECT_LE(waited, 1500 + 2199);
        shots(view, "reaction_test_green_" + theme);
        ms(250);
        press(view, view->panelRect().center());
        // The result is the 250 ms advanced since green. The score of 750 is 1000 less the average
        // of the results, which so far is 250 alone.
        EXPECT_EQ(view->engine().lastResultMs(), 250);
        EXPECT_EQ(session->score(), 750);

        // A pause while the signal shows is left out of the reaction.
        pressKey(view, Qt::Key_Space);
        untilGreen(view);
        ms(40);
        session->pause();
        // The pause spans three seconds on both the clock and the scheduler. The expected 100 ms
        // is the 40 ms before the pause plus the 60 ms after it.
        clock.extraUs += 3'000'000;
        ms(3000);
        session->resume();
        ms(60);
        pressKey(view, Qt::Key_Space);
        EXPECT_EQ(view->engine().lastResultMs(), 100);

        // Too early: the error sound, nothing recorded, and the next tap starts a new wait.
        pressKey(view, Qt::Key_Space);
        // At 500 ms into the wait the signal has not shown yet, so the click counts as too early
        // and adds no third result.
        ms(500);
        press(view, view->panelRect().center());
        EXPECT_EQ(view->engine().phase(), ReactionPhase::tooEarly);
        EXPECT_EQ(count("playError"), errors + 1);
        EXPECT_EQ(view->engine().results().size(), 2u);
        shots(view, "reaction_test_early_" + theme);
        // Five more seconds is past any wait bound, so a signal still queued from the cancelled
        // wait would have shown by now.
        ms(5000);
        EXPECT_EQ(view->engine().phase(), ReactionPhase::tooEarly) << "the cancelled signal never comes";

        // Three more rounds of 200 ms bring the results to five. Their average is (250 + 100 + 200
        // + 200 + 200) / 5 = 190, which gives a score of 810.
        for (int round = 0; round < 3; ++round) {
            pressKey(view, Qt::Key_Space);
            untilGreen(view);
            ms(200);
            pressKey(view, Qt::Key_Space);
        }
        EXPECT_EQ(view->engine().phase(), ReactionPhase::finished);
        EXPECT_EQ(session->status(), GameSessionStatus::won);
        EXPECT_EQ(session->score(), 1000 - 190) << "the average of 250, 100, 200, 200 and 200";
        // A press after the end adds no sixth result.
        pressKey(view, Qt::Key_Space);
        EXPECT_EQ(view->engine().results().size(), 5u);
        shots(view, "reaction_test_end_" + theme);
    }
}

TEST_F(TimerGamesTest, SnakeStepsPerDifficultyTurnsByKeysSwipesAndPadAndEndsLost)
{
    // The daily seed fixes where the apples fall, so the steering below always plays out the same
    // way.
    auto session = daily("snake");
    auto* view = open<SnakeView>(*session);
    qint64 swipeMs = 0;
    // Swipe times are read from `swipeMs`, which is handed to `drag`, so how fast a swipe is
    // depends on the test and not on the wall clock.
    view->setSwipeClock([&] { return swipeMs; });
    // The head starts at row 8, column 8, heading right. After 144 ms it has not moved; the 145th
    // millisecond takes it to column 9.
    ms(144);
    EXPECT_EQ(view->engine().body().front(), (games::GridCell { 8, 8 }));
    ms(1);
    EXPECT_EQ(view->engine().body().front(), (games::GridCell { 8, 9 })) << "normal steps every 145 ms";

    session->pause();
    // The turn is stored during the pause and used on the first step after the resume: row 8
    // becomes row 7.
    pressKey(view, Qt::Key_Up);
    ms(1000);
    EXPECT_EQ(view->engine().body().front(), (games::GridCell { 8, 9 }))
        << "ticks change nothing while paused";
    session->resume();
    ms(145);
    EXPECT_EQ(view->engine().body().front(), (games::GridCell { 7, 9 }))
        << "a turn made in the pause applies";

    const QRectF board = view->boardRect();
    // A drag of 120 px to the right on the board turns the snake right, so the next step moves
    // along the column.
    drag(view, board.center(), board.center() + QPointF(120, 0), swipeMs);
    ms(145);
    EXPECT_EQ(view->engine().body().front(), (games::GridCell { 7, 10 })) << "a swipe to the right";
    // Without a focus policy the click would pull keyboard focus onto the pad key, away from the
    // view that the later key presses go to.
    view->pad()->key(PadDirection::down)->setFocusPolicy(Qt::NoFocus);
    QTest::mouseClick(view->pad()->key(PadDirection::down), Qt::LeftButton);
    ms(145);
    EXPECT_EQ(view->engine().body().front(), (games::GridCell { 8, 10 })) << "the pad's down key";

    // Steer to three apples by the arrow keys, then up into the wall.
    int ticks = 0;
    // A score of 60 means three apples at 20 each. The loop is capped at 2000 steps so that
    // steering which never reaches them still ends.
    while (view->engine().score() < 60 && ticks++ < 2000) {
        const auto head = view->engine().body().front(), apple = view->engine().apple();
        const auto direction = view->engine().direction();
        Qt::Key key = Qt::Key_unknown;
        // The snake lines up the column first. When the apple is behind the way the snake is
        // heading, it first turns sideways (for example Up while heading left toward an apple on
        // the right), because a direct reversal would turn it back into itself.
        if (apple.col != head.col)
            key = apple.col > head.col ? (direction == games::Direction::left ? Qt::Key_Up : Qt::Key_Right)
                                       : (direction == games::Direction::right ? Qt::Key_Down : Qt::Key_Left);
        else
            key = apple.row > head.row ? (direction == games::Direction::up ? Qt::Key_Left : Qt::Key_Down)
                                       : (direction == games::Direction::down ? Qt::Key_Right : Qt::Key_Up);
        // On the top row, Up would hit the wall, so the snake goes Right instead.
        if (head.row == 0 && key == Qt::Key_Up)
            key = Qt::Key_Right;
        pressKey(view, key);
        ms(145);
        // Stops the test at the first collision, so a failed steer is reported with its step
        // count.
        ASSERT_EQ(session->status(), GameSessionStatus::playing) << ticks;
    }
    EXPECT_EQ(view->engine().score(), 60);
    EXPECT_EQ(session->score(), 60);
    EXPECT_EQ(view->engine().body().size(), 6u);
    shots(view, "snake_play_light");
    // While heading down, Up would be a reversal, so the snake turns Left first. Otherwise W
    // steers up, and within 20 steps it hits the top wall.
    pressKey(view, view->engine().direction() == games::Direction::down ? Qt::Key_Left : Qt::Key_W);
    ms(145);
    pressKey(view, Qt::Key_W);
    ms(145 * 20);
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 60);
    // The loss is stored exactly once.
    EXPECT_EQ(recorded("snake"), 1);
    shots(view, "snake_end_light");
}

TEST_F(TimerGamesTest, SnakesHeadAtTheWallStaysInsideTheBoardsBorder)
{
    // The same check at a wide size and a narrow size, since the cell size and the border width in
    // pixels change with the view.
    for (const QSize size : { QSize(1280, 720), QSize(420, 640) }) {
        SCOPED_TRACE(size.width());
        auto session = daily("snake");
        auto* view = open<SnakeView>(*session, size);
        ms(145 * 7); // from column 8 to the last column, 15, heading right
        ASSERT_EQ(view->engine().body().front(), (games::GridCell { 8, 15 }));
        // Between the head and the border's ink a strip of the board's light green shows.
        const QImage shown = view->grab().toImage();
        const QRectF board = view->boardRect();
        // The sample row is the middle of row 8: 8.5 of the board's 16 row heights down. The three
        // pixels just left of 2.4 px inside the board's right edge are checked.
        const int y = int(board.top() + board.height() * 8.5 / 16), inner = int(board.right() - 2.4);
        double lightest = 0;
        for (int x = inner - 3; x < inner; ++x)
            lightest = std::max(lightest, double(shown.pixelColor(x, y).lightnessF()));
        // A lightness above 0.8 is the pale board green. A darker strip would mean the head is
        // drawn into the border.
        EXPECT_GT(lightest, 0.8) << "the head runs under the border";
    }
}

// A step repaints the cells the head left and reached, the tail's and an eaten apple's, not the board; and the
// window keeps showing what a whole repaint shows: alone, and through the stage, which takes the view's
// repaints into its own picture of it.
TEST_F(TimerGamesTest, SnakeStepsRepaintTheCellsTheyChangedAndLeaveThePictureOfAWholeRepaint)
{
    // The first pass checks the bare view. The second checks it inside the stage, where only the
    // final picture is compared.
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        auto session = daily("snake");
        std::unique_ptr<stagetest::StagedView> stage;
        SnakeView* view = nullptr;
        if (staged) {
            // When staged, the view is built by hand so the stage can take it, and `beginPlay` is
            // called just as `show` would call it.
            view = new SnakeView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
            stage = std::make_unique<stagetest::StagedView>(view, QSize(1280, 720));
            session->beginPlay();
        } else {
            view = open<SnakeView>(*session);
        }
        // Pictures are compared on the widget the user actually sees: the stage when staged, the
        // view otherwise.
        QWidget* window = stage ? static_cast<QWidget*>(&stage->stage()) : view;
        // The width of one cell is the board width less 8 px, shared among the cells of a side.
        const double cell = (view->boardRect().width() - 8) / SnakeEngine::size;
        // Room for the shadow under a segment and the antialiased edges about each cell.
        const double box = (cell + 4) * (cell + 7);
        int ate = 0;
        for (int step = 0; step < 24 && session->status() == GameSessionStatus::playing; ++step) {
            SCOPED_TRACE(step);
            // Toward the apple, row first.
            const auto head = view->engine().body().front(), apple = view->engine().apple();
            const auto direction = view->engine().direction();
            // The snake steers toward the apple's row first, then its column. Each turn is
            // sideways to the current heading, so a key never reverses the snake.
            if (apple.row != head.row && (direction == games::Direction::left || direction == games::Direction::right))
                pressKey(view, apple.row > head.row ? Qt::Key_Down : Qt::Key_Up);
            else if (apple.row == head.row && (direction == games::Direction::up || direction == games::Direction::down))
                pressKey(view, apple.col > head.col ? Qt::Key_Right : Qt::Key_Left);
            // Paints still pending from earlier steps are flushed first, so that only this step's
            // repaints are measured.
            settlePaints();
            const int score = view->engine().score();
            PaintedArea painted(view);
            ms(145);
            settlePaints();
            // This adds one when the step raised the score, meaning an apple was eaten.
            ate += view->engine().score() > score;
            if (!stage) {
                EXPECT_FALSE(painted.region.isEmpty()) << "the snake moved";
                // At most four cells are repainted: the two the head left and reached, the tail's,
                // and an eaten apple's.
                EXPECT_LE(areaOf(painted.region), 4 * box) << "the head's two cells, the tail's and the apple's";
            }
            EXPECT_EQ(test::shownPicture(*window), test::wholePicture(*window));
        }
        EXPECT_GE(ate, 1) << "an apple eaten on the way";
        // The session is disposed before the next pass opens a new one on the same scheduler.
        session->dispose();
    }
}

TEST_F(TimerGamesTest, FallingBlocksFallsOnTheRearmedTimerMovesByKeysAndPadAndTopsOut)
{
    auto session = daily("falling_blocks");
    auto* view = open<FallingBlocksView>(*session, QSize(1280, 720), true);
    ASSERT_TRUE(view->engine().current());
    EXPECT_EQ(view->engine().current()->row, 0);
    ms(479);
    EXPECT_EQ(view->engine().current()->row, 0);
    ms(1);
    // The piece stays on row 0 up to 479 ms and drops on the 480th.
    EXPECT_EQ(view->engine().current()->row, 1) << "normal falls every 480 ms";
    pressKey(view, Qt::Key_Left);
    repeatKey(view, Qt::Key_A);
    // The press and the auto-repeat each move the piece one column left, two columns in all.
    EXPECT_EQ(view->engine().current()->col, 1) << "moves act on key-down and repeats";
    QTest::mouseClick(view->pad()->key(PadDirection::right), Qt::LeftButton);
    EXPECT_EQ(view->engine().current()->col, 2);
    pressKey(view, Qt::Key_Down);
    EXPECT_EQ(view->engine().current()->row, 2) << "a soft drop";

    session->pause();
    ms(5000);
    pressKey(view, Qt::Key_Left);
    pressKey(view, Qt::Key_Space);
    // Five seconds is about ten fall periods. The row is unchanged, so the timer's firing does
    // nothing during a pause.
    EXPECT_EQ(view->engine().current()->row, 2) << "the timer fires while paused without moving the piece";
    EXPECT_EQ(view->engine().current()->col, 2) << "and keys do nothing";
    session->resume();
    // The piece falls one row 480 ms after the resume, so the timer kept its period through the
    // pause.
    ms(480);
    EXPECT_EQ(view->engine().current()->row, 3) << "the timer was re-armed all along";

    shots(view, "falling_blocks_play_dark");
    int drops = 0;
    const int taps = count("playTap");
    // Each Space hard-drops a piece, with at most 200 drops. After every drop the session's score
    // must equal the engine's.
    while (session->status() == GameSessionStatus::playing && drops++ < 200) {
        pressKey(view, Qt::Key_Space);
        EXPECT_EQ(session->score(), view->engine().score());
    }
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_GT(count("playTap"), taps);
    EXPECT_GT(session->score(), 0);
    EXPECT_EQ(recorded("falling_blocks"), 1);
    const int score = int(session->score());
    // A pad click and two more seconds after the end change nothing in the score.
    QTest::mouseClick(view->pad()->key(PadDirection::down), Qt::LeftButton);
    ms(2000);
    EXPECT_EQ(session->score(), score) << "nothing counts after the end";
    shots(view, "falling_blocks_end_dark");
}

TEST_F(TimerGamesTest, GoldMinerLaunchesByTapsStepsOnItsTimerAndResetsOnceTouched)
{
    auto session = openSession("gold_miner_claw");
    auto* view = openGoldMiner(*session);
    // 400 is the target that decides the win at the end of the test.
    EXPECT_EQ(view->engine().target(), 400);
    session->beginPlay(); // the guide's start button: the claw hangs still until the player acts
    ms(160);
    // Ten 16 ms steps at 1.45 per second give an angle of 10 × 1.45 × 0.016 = 0.232.
    EXPECT_NEAR(view->engine().angle(), 10 * 1.45 * 0.016, 1e-9) << "ten fixed steps on the 16 ms timer";
    session->pause();
    // The press during the pause sets the claw going out, yet the rope stays at rest length until
    // play resumes.
    press(view, view->mineRect().center());
    EXPECT_EQ(view->engine().clawState(), GoldMinerEngine::goingOut) << "a launch counts in a pause";
    ms(1000);
    EXPECT_EQ(view->engine().ropeLength(), GoldMinerEngine::restLength) << "but moves only when playing";
    session->resume();
    // Waits in 16 ms frames until the claw is back and swinging, which uses up one of the ten
    // claws.
    while (view->engine().clawState() != GoldMinerEngine::swinging)
        ms(16);
    EXPECT_EQ(view->engine().clawsLeft(), 9);
    // The restart resets the same engine object in place. `settle` runs what the restart queued
    // before the claw count is read.
    session->restart();
    settle();
    EXPECT_EQ(view->engine().clawsLeft(), 10) << "a restart resets the touched engine in place";

    shots(view, "gold_miner_play_light");
    // Ten claws of a few seconds each: a bound of five minutes of frames is plenty.
    int frames = 0;
    // 300 × 60 = 18000 frames of 16 ms is 288 s. A Space on every frame throws each claw as soon
    // as it is back.
    while (session->status() == GameSessionStatus::playing && frames++ < 300 * 60) {
        pressKey(view, Qt::Key_Space);
        ms(16);
    }
    ASSERT_NE(session->status(), GameSessionStatus::playing) << "still playing after " << frames << " frames";
    EXPECT_TRUE(view->engine().won() || view->engine().lost());
    EXPECT_EQ(session->score(), view->engine().score());
    // The session is won exactly when the engine's score reaches the target of 400.
    EXPECT_EQ(session->status() == GameSessionStatus::won, view->engine().score() >= 400);
    shots(view, "gold_miner_end_light");
}

TEST_F(TimerGamesTest, GoldMinersFirstTapOfARoundSetsTheClawSwingingAndTheNextLaunchesIt)
{
    auto session = openSession("gold_miner_claw");
    auto* view = openGoldMiner(*session);
    // One session serves both rounds: a tap round, then a key round after a restart, which must
    // wait for a first action again.
    for (const bool byKey : { false, true }) {
        SCOPED_TRACE(byKey ? "key" : "tap");
        ms(160);
        // No play has begun yet and no action has been taken, so the claw has not moved after 160
        // ms.
        ASSERT_EQ(view->engine().angle(), 0) << "the claw hangs still until the player acts";
        const auto act = [&] { byKey ? pressKey(view, Qt::Key_Space) : press(view, view->mineRect().center()); };
        // The first action ends the session's wait for input and only starts the swing.
        act();
        EXPECT_FALSE(session->awaitsFirstInput());
        EXPECT_EQ(view->engine().clawState(), GoldMinerEngine::swinging) << "a claw thrown before it swung goes straight down";
        ms(160);
        act();
        EXPECT_EQ(view->engine().clawState(), GoldMinerEngine::goingOut);
        // After 160 ms of swing the angle is past 0.1 (about 0.232, as measured above), so the
        // claw is launched at a slant.
        EXPECT_GT(view->engine().angle(), 0.1);
        while (view->engine().clawState() != GoldMinerEngine::swinging)
            ms(16);
        session->restart(); // touched: the round resets in place and waits again
        settle();
        ASSERT_EQ(view->engine().clawsLeft(), GoldMinerEngine::claws);
    }
}

// A tap repaints what it changed: the reaction test's panel, which takes the new phase's colour whole, and the
// pill only when a result counts; the penalty kick's zones the keeper and the ball left and reached, and the
// pill. The window keeps showing what a whole repaint shows.
TEST_F(TimerGamesTest, TapsRepaintWhatTheyChangedAndLeaveThePictureOfAWholeRepaint)
{
    // The pills' row at a width of 1280. A tap either paints it or leaves it untouched.
    const QRect pillRow = arcadePillRowArea(1280);
    // `allowed` is asked after the tap, which may have moved what it covers.
    const auto expectRepaint = [&](QWidget* view, const std::string& what, const std::function<void()>& play,
                                   const std::function<QRegion()>& allowed, bool pill) {
        SCOPED_TRACE(what);
        settlePaints();
        PaintedArea painted(view);
        play();
        settlePaints();
        EXPECT_FALSE(painted.region.isEmpty());
        // Whatever was repainted outside the allowed area, and outside the pill row when a pill
        // repaint is expected, fails the check.
        EXPECT_TRUE((painted.region - allowed() - (pill ? QRegion(pillRow) : QRegion())).isEmpty()) << "repainted more";
        // The pill row is repainted only when the step is expected to repaint it.
        EXPECT_EQ(painted.region.intersects(pillRow), pill);
        EXPECT_EQ(shownPicture(view), wholePicture(view));
    };
    {
        auto session = daily("reaction_test");
        auto* view = open<ReactionTestView>(*session);
        // The panel's rectangle widened by 2 px on each side, which covers its antialiased edge.
        const auto panel = [&] { return QRegion(view->panelRect().adjusted(-2, -2, 2, 2).toAlignedRect()); };
        expectRepaint(view, "the wait", [&] { pressKey(view, Qt::Key_Space); }, panel, false);
        expectRepaint(view, "the signal", [&] { untilGreen(view); }, panel, false);
        // Only a counted result changes a pill.
        expectRepaint(view, "a result", [&] { pressKey(view, Qt::Key_Space); }, panel, true);
        ASSERT_EQ(view->engine().results().size(), 1u);
        expectRepaint(view, "the next wait", [&] { pressKey(view, Qt::Key_Space); }, panel, false);
        // This press comes during the red wait, so it is too early.
        expectRepaint(view, "too early", [&] { pressKey(view, Qt::Key_Space); }, panel, false);
    }
    {
        auto session = daily("penalty_kick");
        auto* view = open<PenaltyKickView>(*session);
        // The union of the given zones, each widened by 5 px. A zone left empty (there is no last
        // shot before the first kick) adds nothing.
        const auto zones = [&](std::initializer_list<std::optional<int>> at) {
            QRegion area;
            for (const auto zone : at)
                if (zone)
                    area += view->zoneRect(*zone).adjusted(-5, -5, 5, 5).toAlignedRect();
            return area;
        };
        for (int shot = 0; shot < 3; ++shot) {
            // Taken before the tap: where the keeper and the last ball were. Those areas must be
            // repainted once they are left.
            const QRegion before = zones({ view->engine().keeperZone(), view->engine().lastShotZone() });
            expectRepaint(view, "shot " + std::to_string(shot), [&] { press(view, view->zoneRect(shot).center()); },
                [&] { return before + zones({ view->engine().keeperZone(), shot }); }, true);
        }
    }
}

TEST_F(TimerGamesTest, PenaltyKickShootsFiveTimesByTapsAndWinsWithThreeGoals)
{
    // Five seeds give different keeper dives. Even seeds use the dark theme.
    for (const std::uint64_t seed : { 1u, 2u, 3u, 4u, 5u }) {
        auto session = daily("penalty_kick", qint64(seed));
        auto* view = open<PenaltyKickView>(*session, QSize(1280, 720), seed % 2 == 0);
        session->pause();
        press(view, view->zoneRect(0).center());
        // The press during the pause takes no shot, so all five remain.
        EXPECT_EQ(view->engine().shotsLeft(), 5) << "no shot while paused";
        session->resume();
        const int merges = count("playMerge"), errors = count("playError");
        for (int shot = 0; shot < 5; ++shot) {
            press(view, view->zoneRect(shot).center());
            EXPECT_EQ(view->engine().lastShotZone(), shot);
            if (shot == 2 && seed == 1)
                shots(view, "penalty_kick_play_light");
        }
        EXPECT_EQ(count("playMerge") - merges, view->engine().goals());
        const bool won = view->engine().goals() >= 3;
        // Each save plays an error, and a loss plays one more. For example, two goals give 3 saves
        // + 1 = 4 errors.
        EXPECT_EQ(count("playError") - errors, 5 - view->engine().goals() + (won ? 0 : 1))
            << "a save, and a loss";
        // Each goal is worth 200.
        EXPECT_EQ(session->score(), 200 * view->engine().goals());
        EXPECT_EQ(session->status(),
            view->engine().goals() >= 3 ? GameSessionStatus::won : GameSessionStatus::lost);
        // A press after the fifth shot takes nothing, and the count stays at zero.
        press(view, view->zoneRect(5).center());
        EXPECT_EQ(view->engine().shotsLeft(), 0);
        if (seed <= 2)
            shots(view, QStringLiteral("penalty_kick_end_%1").arg(seed == 1 ? "light" : "dark"));
    }
}
