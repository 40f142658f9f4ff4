// The go and ludo views: moves by mouse and keys, the computer's answers, the guarded reset, whole games
// played through input to their ends, and pictures in play and at the end.
#include "games/common/ui/move_animation.h"
#include "games/go_baduk/ui/go_baduk_view.h"
#include "games/ludo/ui/ludo_view.h"
#include "shared/widgets/cartoon_controls.h"
#include "view_test_support.h"

#include <QtGui/QWheelEvent>

#include <functional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class GoLudoViews : public FakeSessionTest {
protected:
    // Clicks the centre of the rectangle the view reports for the cell, so a tap checks the view's
    // hit-testing as well as the engine's move.
    static void tapPoint(GoBadukView* view, int row, int col) { click(view, view->cellRect(row, col).center()); }
    static int stones(const GoBadukView* view)
    {
        int count = 0;
        // Walks all 81 points of the 9 by 9 board as row point / 9 and column point % 9; for
        // example, point 40 is (4, 4).
        for (int point = 0; point < 81; ++point)
            count += view->engine().cell(point / 9, point % 9) != GoBadukEngine::empty;
        return count;
    }
    // The first point in a spreading order that the engine takes, by taps once the last turn has been shown,
    // until the game ends.
    void playGoToItsEnd(GoBadukView* view)
    {
        // Stops when a winner is set or after 81 * 7 steps; playOut must let the shown turn finish
        // before each tap, because taps during the animation are refused.
        for (int step = 0; step < 81 * 7 && playOut(view) && view->engine().winner() == 0; ++step) {
            // Because 7 and 81 share no factor, stepping by 7 modulo 81 reaches every point once
            // in each run of 81 steps. Step 1 gives 7, and step 12 gives 84 % 81 = 3. Each point
            // is offered up to seven times, and occupied ones are skipped.
            const int point = (step * 7) % 81;
            if (view->engine().cell(point / 9, point % 9) == GoBadukEngine::empty)
                tapPoint(view, point / 9, point % 9);
        }
        // Lets the last reply finish growing in, so the end of the game reaches the session.
        playOut(view);
    }
    // Clicks in the button's own coordinates, at the centre of its rect.
    static void rollByButton(LudoView* view) { click(view->rollButton(), QPointF(view->rollButton()->rect().center())); }
    // Rolls and moves the first lit token by mouse until the game ends; every state in between offers the
    // player an enabled control.
    static void playLudoToItsEnd(LudoView* view, bool byKeys = false)
    {
        // Ends as soon as winner() holds a value; 20000 steps is only a bound.
        for (int step = 0; step < 20000 && !view->engine().winner(); ++step) {
            // A failed ASSERT here returns from this helper only, so callers check winner() again
            // themselves.
            ASSERT_EQ(view->engine().turn(), LudoEngine::player) << "the computer's turns all ran";
            // No waiting die means the player must roll; any other state must leave a token row
            // lit.
            if (!view->engine().dice()) {
                ASSERT_TRUE(view->rollButton()->isEnabled()) << "no roll and no button";
                if (byKeys)
                    pressKey(view, Qt::Key_Space);
                else
                    rollByButton(view);
                continue;
            }
            // With a roll waiting, the button must be off, so the only way on is a token move.
            ASSERT_FALSE(view->rollButton()->isEnabled());
            int token = 0;
            // Takes the lowest-numbered lit row.
            while (token < 4 && !view->rowEnabled(token))
                ++token;
            ASSERT_LT(token, 4) << "a waiting roll and no lit row";
            // Keys 1 to 4 pick tokens 0 to 3 through Qt::Key_1 + token; for example, token 2
            // becomes Key_3, since Qt's digit key codes are consecutive.
            if (byKeys)
                pressKey(view, Qt::Key(Qt::Key_1 + token));
            else
                click(view, view->rowRect(LudoEngine::player, token).center());
        }
    }
};

} // namespace

TEST_F(GoLudoViews, GoPlacesByTapAndByKeysAndTheComputerAnswersAtOnce)
{
    auto session = openSession(QStringLiteral("go_baduk"));
    const GameModulePtr module = makeGoBadukModule("go_baduk");
    auto* view = openView<GoBadukView>(*module, *session);
    tapPoint(view, 2, 2);
    EXPECT_EQ(view->engine().cell(2, 2), GoBadukEngine::human);
    // The engine places the computer's reply together with the player's stone, even though the
    // reply is still being shown.
    EXPECT_EQ(stones(view), 2) << "the reply is on the board with the stone";
    ASSERT_TRUE(view->isAnimating());
    tapPoint(view, 6, 6);
    EXPECT_EQ(view->engine().humanMoves(), 1) << "refused while the turn is shown";
    EXPECT_EQ(session->score(), 0) << "the move counts once its answer has grown in";
    // One stone's grow time plus a frame finishes the player's stone; the reply's animation then
    // starts.
    scheduler->advance(GoBadukView::stoneMs + MoveAnimation::frameMs);
    EXPECT_TRUE(view->isAnimating()) << "the answer grows in after the player's stone";
    ASSERT_TRUE(playOut(view));
    EXPECT_EQ(session->score(), 20);
    tapPoint(view, 2, 2);
    EXPECT_EQ(view->engine().humanMoves(), 1) << "an occupied point";

    // The first arrow puts the cursor on the middle point, the next ones move it; Enter places there.
    ASSERT_EQ(view->engine().cell(5, 3), GoBadukEngine::empty);
    // The first Down puts the cursor on the middle point (4, 4). The second Down moves it to (5,
    // 4), Left moves it to (5, 3), and Return places there, which is the point checked above and
    // below.
    for (Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Return })
        pressKey(view, key);
    EXPECT_EQ(view->engine().humanMoves(), 2);
    session->pause();
    // The scheduler runs 5000 ms while paused, and the animation must still be pending.
    scheduler->advance(5000);
    EXPECT_TRUE(view->isAnimating()) << "a pause freezes the turn";
    session->resume();
    EXPECT_TRUE(playOut(view));
    EXPECT_EQ(view->engine().cell(5, 3), GoBadukEngine::human);
    EXPECT_EQ(count("playTap"), 0) << "go plays no sound of its own";
}

TEST_F(GoLudoViews, GoResetsInPlaceOnlyWhenTouchedAndPlaysToItsEnd)
{
    auto session = openSession(QStringLiteral("go_baduk"));
    const GameModulePtr module = makeGoBadukModule("go_baduk");
    auto* view = openView<GoBadukView>(*module, *session);
    // Lets time pass on an untouched game first, so the restart below finds nothing to reset.
    scheduler->advance(1000);
    session->restart();
    EXPECT_EQ(stones(view), 0);
    // The restart of the untouched game stays unseen; a restart while the first stone grows in, before its
    // score counts, resets at once.
    tapPoint(view, 0, 0);
    // The player's stone and the computer's reply.
    ASSERT_EQ(stones(view), 2);
    ASSERT_TRUE(view->isAnimating());
    // The restart comes while the first stone is still animating, before its score counts.
    session->restart();
    EXPECT_EQ(stones(view), 0) << "touched, playing, score 0: reset in place";
    EXPECT_EQ(view->engine().humanMoves(), 0);
    EXPECT_FALSE(view->isAnimating());
    scheduler->advance(2000);
    EXPECT_EQ(session->score(), 0) << "the dropped turn never counts";

    playGoToItsEnd(view);
    settle();
    const int winner = view->engine().winner();
    ASSERT_NE(winner, 0);
    // The session's result follows the engine's winner: won for the human, lost otherwise.
    EXPECT_EQ(session->status(), winner == GoBadukEngine::human ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_EQ(count("playSuccess") + count("playError"), 1) << "one end, reported once";
    // A snapshot of the finished game, to prove that a later tap changes nothing.
    const auto after = view->engine().toJson();
    tapPoint(view, 8, 8);
    EXPECT_EQ(view->engine().toJson(), after) << "the engine refuses moves after the end";
}

TEST_F(GoLudoViews, LudoRollsByButtonAndShowsTheRollWhileTheComputerMovesAtOnce)
{
    // A fixed seed makes the rolls repeatable; the branch below still covers either kind of first
    // roll.
    auto session = openSession(QStringLiteral("ludo"), QStringLiteral("2026-12-14"), 4242);
    const GameModulePtr module = makeLudoModule("ludo");
    auto* view = openView<LudoView>(*module, *session);
    EXPECT_FALSE(view->lastRoll()) << "a face shown before any roll";
    ASSERT_TRUE(view->rollButton()->isEnabled());
    rollByButton(view);
    // One tap sound for each roll.
    EXPECT_EQ(count("playTap"), 1);
    ASSERT_TRUE(view->lastRoll());
    const int roll = *view->lastRoll();
    EXPECT_GE(roll, 1);
    // The computer's turns run before the click returns, so control is back with the player.
    EXPECT_EQ(view->engine().turn(), LudoEngine::player) << "the computer's turns ran before the view gave control back";
    // Only a six brings a token out. After a six the button is off until row 0 is clicked; after
    // any other roll all four tokens stay at -1.
    if (roll == 6) {
        EXPECT_FALSE(view->rollButton()->isEnabled()) << "a token to bring out first";
        EXPECT_TRUE(view->rowEnabled(0));
        click(view, view->rowRect(LudoEngine::player, 0).center());
        EXPECT_EQ(view->engine().positions()[0][0], 0);
        EXPECT_EQ(count("playMerge"), 1);
    } else {
        EXPECT_TRUE(view->rollButton()->isEnabled());
        EXPECT_EQ(view->engine().positions()[0], (std::array<int, 4> { -1, -1, -1, -1 }));
    }
    // Rows of the computer's panel and unlit rows take no taps.
    const auto before = view->engine().toJson();
    // A row of the computer's panel must leave the engine's JSON unchanged.
    click(view, view->rowRect(LudoEngine::computer, 0).center());
    EXPECT_EQ(view->engine().toJson(), before);

    session->pause();
    // Space rolls when playing; while paused, the state must stay as before.
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().toJson(), before) << "paused";
}

// A first roll of one moves nothing, nor does the computer's turn after it without a six, yet the player sees
// the roll answered: the die chip showed no face before it.
TEST_F(GoLudoViews, LudoShowsAFirstRollThatMovesNothing)
{
    // Seed 19 is asserted below to roll a 1 first, which moves nothing.
    auto session = openSession(QStringLiteral("ludo"), QStringLiteral("2026-12-14"), 19);
    const GameModulePtr module = makeLudoModule("ludo");
    auto* view = openView<LudoView>(*module, *session);
    const auto state = view->engine().toJson();
    // The picture is captured before the roll, so the die chip's change is the only difference
    // that can show.
    const QImage before = wholePicture(view);
    rollByButton(view);
    ASSERT_EQ(view->engine().toJson(), state) << "this seed's first roll moves a token";
    ASSERT_EQ(view->lastRoll(), 1);
    EXPECT_NE(wholePicture(view), before) << "the roll changed nothing on the screen";
}

TEST_F(GoLudoViews, LudoPlaysToItsEndByMouseAndByKeysWithAControlAlwaysOffered)
{
    for (const bool byKeys : { false, true }) {
        SCOPED_TRACE(byKeys ? "keys" : "mouse");
        // Clears the log so the end-sound count below covers this round only.
        log.calls.clear();
        // Different seeds for mouse and keys give two distinct games.
        auto session = openSession(QStringLiteral("ludo"), QStringLiteral("2026-12-14"), byKeys ? 7 : 8);
        const GameModulePtr module = makeLudoModule("ludo");
        auto* view = openView<LudoView>(*module, *session);
        // Key presses reach the view only once it has focus.
        view->setFocus();
        playLudoToItsEnd(view, byKeys);
        settle();
        ASSERT_TRUE(view->engine().winner());
        const bool won = *view->engine().winner() == LudoEngine::player;
        EXPECT_EQ(session->status(), won ? GameSessionStatus::won : GameSessionStatus::lost);
        // A win scores 1000 and a loss 100.
        EXPECT_EQ(session->score(), won ? 1000 : 100);
        EXPECT_EQ(count("playSuccess") + count("playError"), 1);
        EXPECT_FALSE(view->rollButton()->isEnabled());
    }
}

TEST_F(GoLudoViews, LudoScoresTokensHomeAndRestartsFresh)
{
    auto session = openSession(QStringLiteral("ludo"));
    const GameModulePtr module = makeLudoModule("ludo");
    auto* view = openView<LudoView>(*module, *session);
    // Many seeded rolls until a token of the player comes home; the score follows each move.
    for (int step = 0; step < 20000 && !view->engine().winner() && view->engine().tokensHome(LudoEngine::player) == 0; ++step) {
        if (!view->engine().dice()) {
            rollByButton(view);
            continue;
        }
        // Picks the highest lit row, unlike playLudoToItsEnd, so another path through the game is
        // exercised.
        int token = 3;
        while (token >= 0 && !view->rowEnabled(token))
            --token;
        ASSERT_GE(token, 0);
        click(view, view->rowRect(LudoEngine::player, token).center());
    }
    // A win changes the score, so 250 is checked only for a game still running with one token
    // home.
    if (!view->engine().winner()) {
        EXPECT_EQ(session->score(), 250);
    }
    session->restart();
    EXPECT_EQ(view->engine().positions()[0], (std::array<int, 4> { -1, -1, -1, -1 }));
    EXPECT_FALSE(view->lastRoll());
    EXPECT_TRUE(view->rollButton()->isEnabled());
}

// The clock's ticks leave the view alone; a pause dims the roll button and a resume lights it again.
TEST_F(GoLudoViews, LudoRepaintsNothingWhileOnlyTheClockRuns)
{
    auto session = openSession(QStringLiteral("ludo"), QStringLiteral("2026-12-14"), 4242);
    const GameModulePtr module = makeLudoModule("ludo");
    auto* view = openView<LudoView>(*module, *session);
    // Flushes pending paints, so the area recorded next holds only paints caused by the clock.
    settlePaints();
    {
        // Collects the area the view repaints while this scope lasts.
        PaintedArea idle(view);
        scheduler->advance(3000);
        settlePaints();
        // 3000 ms of scheduler time shows on the session clock as 3 seconds.
        ASSERT_EQ(session->elapsedSeconds(), 3);
        EXPECT_TRUE(idle.region.isEmpty()) << "repainted " << areaOf(idle.region) << " px";
    }
    session->pause();
    settle();
    EXPECT_FALSE(view->rollButton()->isEnabled());
    session->resume();
    settle();
    EXPECT_TRUE(view->rollButton()->isEnabled());
}

TEST_F(GoLudoViews, LudoPanelsScrollWhenTheViewIsLow)
{
    auto session = openSession(QStringLiteral("ludo"), QStringLiteral("2026-12-14"), 4242);
    const GameModulePtr module = makeLudoModule("ludo");
    // A view 360 px high is too short for both panels, which forces scrolling.
    auto* view = openView<LudoView>(*module, *session, QSize(420, 360));
    const QRectF last = view->rowRect(LudoEngine::computer, 3);
    ASSERT_GT(last.bottom(), view->height()) << "the computer's last row starts below the view";
    // A delta of -2400 scrolls downward, far more than the panel needs, so the check below
    // confirms the scroll stops at the end.
    QWheelEvent wheel(QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)), {}, QPoint(0, -2400), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    const QRectF scrolled = view->rowRect(LudoEngine::computer, 3);
    EXPECT_LT(scrolled.top(), last.top());
    EXPECT_LE(scrolled.bottom(), view->height()) << "scrolled to the end, no further";
    saveShot(view, QStringLiteral("ludo_light_420_scrolled"));
}

TEST_F(GoLudoViews, PicturesInPlayAndAtTheEnd)
{
    struct Game {
        const char* id;
        std::function<GameModulePtr()> module;
        std::function<void(QWidget*)> play;
        std::function<void(QWidget*)> finish;
    };
    const Game games[] = {
        { "go_baduk", [] { return makeGoBadukModule("go_baduk"); },
            [this](QWidget* widget) {
                auto* view = static_cast<GoBadukView*>(widget);
                // Each tap waits for the previous turn to finish showing, or the view would refuse
                // it.
                for (const auto& [r, c] : { std::pair(4, 4), std::pair(2, 6), std::pair(6, 2), std::pair(3, 3) }) {
                    playOut(view);
                    tapPoint(view, r, c);
                }
                // Finishes the player's stone, so the picture catches the reply as it grows in.
                scheduler->advance(GoBadukView::stoneMs + MoveAnimation::frameMs);
                saveShot(view, QStringLiteral("go_baduk_%1_%2_answering").arg(view->isDark() ? "dark" : "light").arg(view->width()));
                playOut(view);
            },
            [this](QWidget* widget) { playGoToItsEnd(static_cast<GoBadukView*>(widget)); } },
        { "ludo", [] { return makeLudoModule("ludo"); },
            [](QWidget* widget) {
                auto* view = static_cast<LudoView*>(widget);
                // 40 steps of rolling, or of moving the first token the engine lists as movable
                // for the waiting die.
                for (int step = 0; step < 40; ++step) {
                    if (!view->engine().dice())
                        rollByButton(view);
                    else
                        click(view, view->rowRect(LudoEngine::player, view->engine().movableTokens(0, *view->engine().dice()).front()).center());
                }
                if (!view->engine().dice())
                    rollByButton(view);
                // The bars ease on real time, so this waits on the real clock rather than the
                // scheduler.
                QTest::qWait(LudoView::barMs + 60);
            },
            [](QWidget* widget) { playLudoToItsEnd(static_cast<LudoView*>(widget)); } },
    };
    for (const Game& game : games) {
        const GameModulePtr module = game.module();
        for (const bool dark : { false, true })
            for (const QSize size : { QSize(1280, 720), QSize(420, 720) }) {
                // The same seed for every theme and size keeps the pictures comparable.
                auto session = openSession(QString::fromLatin1(game.id), QStringLiteral("2026-12-14"), 99);
                auto* view = openView<QWidget>(*module, *session, size, dark);
                const QString name = QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(game.id), dark ? "dark" : "light").arg(size.width());
                game.play(view);
                saveShot(view, name + "_play");
                game.finish(view);
                settle();
                EXPECT_NE(session->status(), GameSessionStatus::playing) << name.toStdString();
                // The bars and stones ease on the real clock: they come to rest before a picture.
                if (!qEnvironmentVariableIsEmpty("TAVLORIN_SHOT_DIR"))
                    QTest::qWait(300);
                saveShot(view, name + "_end");
                session->dispose();
            }
    }
}
