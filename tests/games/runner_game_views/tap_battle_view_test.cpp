// The tap battle view: the mode buttons, taps by pointer (two buttons at once), keys and touch, the first taps
// that start a waiting tug, the computer on the frame loop, and matches played to their ends in both modes.
#include "games/common/ui/two_player_game_view.h"
#include "games/tap_battle/ui/tap_battle_view.h"
#include "runner_view_support.h"
#include "stage_input.h"

#include <QtGui/QPointingDevice>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class TapBattleViewTest : public RunnerViewTest {
protected:
    static void chooseMode(TapBattleView* view, bool vsAi)
    {
        PlayerModeSwitch* modeSwitch = view->modeSwitch();
        QTest::mouseClick(modeSwitch, Qt::LeftButton, Qt::NoModifier, modeSwitch->sideRect(vsAi).center().toPoint());
    }
};

} // namespace

TEST_F(TapBattleViewTest, TwoPlayersTapToAWinThatCountsAsWon)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("tap_battle");
        auto* view = open<TapBattleView>(*session, QSize(1280, 720), dark);
        const QString name = QStringLiteral("tap_battle_%1").arg(dark ? "dark" : "light");
        chooseMode(view, false);
        EXPECT_FALSE(view->vsAi());
        const int tapsBefore = count("playTap");
        frames(60);
        EXPECT_EQ(view->engine().player2Taps, 0) << "no computer";
        // Both mouse buttons at once: the left one on player 1's zone, the right one on player 2's.
        press(view, view->player1Zone().center());
        press(view, view->player2Zone().center(), Qt::RightButton);
        EXPECT_EQ(std::tuple(view->engine().player1Taps, view->engine().player2Taps, count("playTap") - tapsBefore), std::tuple(1, 1, 2));
        pressKey(view, Qt::Key_A);
        holdKey(view, Qt::Key_L);
        EXPECT_EQ(std::tuple(view->engine().player1Taps, view->engine().player2Taps), std::tuple(1, 2)) << "held keys do not repeat";
        for (int i = 0; i < 6; ++i)
            pressKey(view, Qt::Key_L);
        shots(view, name + "_play");
        for (int i = 0; i < 10 && session->status() == GameSessionStatus::playing; ++i)
            press(view, view->player1Zone().center());
        ASSERT_EQ(session->status(), GameSessionStatus::won);
        EXPECT_EQ(view->engine().winner, 1);
        EXPECT_EQ(view->engine().player1Taps, 14) << "twelve more than player 2";
        EXPECT_EQ(session->score(), 14 * 15);
        pressKey(view, Qt::Key_L);
        EXPECT_EQ(view->engine().player1Taps, 14) << "nothing after the end";
        shots(view, name + "_end");
    }
    auto session = openSession("tap_battle");
    auto* view = open<TapBattleView>(*session, QSize(420, 720));
    chooseMode(view, false);
    pressKey(view, Qt::Key_L);
    for (int i = 0; i < 13; ++i)
        pressKey(view, Qt::Key_A);
    EXPECT_EQ(std::tuple(session->status(), session->score()), std::tuple(GameSessionStatus::won, qint64(15))) << "player 2's win counts as won";
}

TEST_F(TapBattleViewTest, AgainstTheComputerItsZoneAndKeyDoNothingAndItCanWin)
{
    auto session = openSession("tap_battle");
    session->setDifficulty(GameDifficulty::expert);
    settle();
    auto* view = open<TapBattleView>(*session, QSize(640, 720));
    ASSERT_TRUE(view->vsAi());
    pressKey(view, Qt::Key_A);
    press(view, view->player2Zone().center());
    EXPECT_EQ(std::tuple(view->engine().player2Taps, count("playTap")), std::tuple(0, 0));
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(std::tuple(view->engine().player1Taps, session->score()), std::tuple(1, qint64(10)));
    frames(2); // the loop's two nominal frames
    clock.extraUs += 500'000 - 16'000;
    frames(1);
    EXPECT_EQ(view->engine().player2Taps, 4) << "a frame of half a second gives the computer four taps";

    session->pause();
    pressKey(view, Qt::Key_Space);
    clock.extraUs += 3'000'000;
    frames(10);
    EXPECT_EQ(std::tuple(view->engine().player1Taps, view->engine().player2Taps), std::tuple(1, 4)) << "paused";
    session->resume();
    playUntilEnd(*session, 2000, [](int) { });
    ASSERT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(std::tuple(view->engine().winner, session->score()), std::tuple(2, qint64(15)));
    shots(view, "tap_battle_lost");
}

// A switch in the middle of a tug, also to the mode in force, begins a tug that waits for its first tap, with
// the computer and the clock, and scores from nothing; the session goes on, not restarted.
TEST_F(TapBattleViewTest, SwitchingModesBeginsAFreshWaitingTugAndKeepsTheSession)
{
    auto session = openSession("tap_battle");
    auto* view = open<TapBattleView>(*session, QSize(640, 720));
    for (int i = 0; i < 5; ++i)
        pressKey(view, Qt::Key_L);
    frames(63);
    EXPECT_EQ(session->score(), 50);
    ASSERT_GT(view->engine().player2Taps, 0) << "a second of the tug against the computer";
    const double board = view->boardRect().height() - 6;
    EXPECT_NEAR(view->player1Zone().height() / board, view->engine().rope, 0.002);
    const int restarts = session->restartNonce(), elapsed = session->elapsedSeconds();
    chooseMode(view, true);
    EXPECT_EQ(
        std::tuple(view->engine().rope, view->engine().player1Taps, view->engine().player2Taps, view->vsAi()),
        std::tuple(0.5, 0, 0, true))
        << "also the mode in force";
    EXPECT_EQ(std::tuple(session->score(), session->awaitsFirstInput(), session->restartNonce()),
        std::tuple(qint64(0), true, restarts));
    frames(125);
    EXPECT_EQ(std::tuple(view->engine().player2Taps, session->elapsedSeconds()), std::tuple(0, elapsed))
        << "the computer and the clock wait for the first tap";
    pressKey(view, Qt::Key_L);
    frames(63);
    EXPECT_EQ(std::tuple(session->score(), session->elapsedSeconds()), std::tuple(qint64(10), elapsed + 1));
    chooseMode(view, false);
    EXPECT_EQ(std::tuple(view->engine().rope, view->vsAi(), session->score(), session->awaitsFirstInput()),
        std::tuple(0.5, false, qint64(0), true));
    EXPECT_EQ(std::tuple(session->status(), session->restartNonce()),
        std::tuple(GameSessionStatus::playing, restarts));

    // Two fingers at once.
    QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(view, screen).press(0, view->player1Zone().center().toPoint()).press(1, view->player2Zone().center().toPoint());
    QTest::touchEvent(view, screen).release(0, view->player1Zone().center().toPoint()).release(1, view->player2Zone().center().toPoint());
    EXPECT_EQ(std::tuple(view->engine().player1Taps, view->engine().player2Taps), std::tuple(1, 1));

    for (int i = 0; i < 12; ++i)
        pressKey(view, Qt::Key_L);
    EXPECT_EQ(view->engine().rope, 1);
    EXPECT_NEAR(view->player2Zone().height() / board, 0.001, 0.0005) << "at the end the top zone keeps one part";
}

// A tug waits, with the computer and the clock, for the first tap of a side in play, given through the stage:
// against the computer, A and the top half are the computer's and leave it waiting; between two players they
// start it as L does.
TEST_F(TapBattleViewTest, ATugWaitsForTheFirstTapOfASideInPlay)
{
    enum class Input { keyA, keyL, topHalf, bottomHalf };
    struct Case {
        const char* name;
        bool vsAi;
        Input input;
        bool starts;
        std::tuple<int, int> taps; // player 1's and player 2's, right after it
    };
    const Case cases[] = {
        { "A against the computer", true, Input::keyA, false, { 0, 0 } },
        { "the top half against the computer", true, Input::topHalf, false, { 0, 0 } },
        { "L against the computer", true, Input::keyL, true, { 1, 0 } },
        { "the bottom half against the computer", true, Input::bottomHalf, true, { 1, 0 } },
        { "A between two players", false, Input::keyA, true, { 0, 1 } },
        { "the top half between two players", false, Input::topHalf, true, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = openSession("tap_battle");
        auto* view = new TapBattleView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
        stagetest::StagedView staged(view, QSize(640, 720));
        if (!c.vsAi)
            staged.input().click(view->modeSwitch()->sideRect(false).center(), view->modeSwitch());
        ASSERT_TRUE(session->awaitsFirstInput());
        if (c.input == Input::topHalf || c.input == Input::bottomHalf)
            staged.input().click((c.input == Input::topHalf ? view->player2Zone() : view->player1Zone()).center());
        else
            staged.input().key(c.input == Input::keyA ? Qt::Key_A : Qt::Key_L);
        EXPECT_EQ(session->awaitsFirstInput(), !c.starts);
        EXPECT_EQ(std::tuple(view->engine().player1Taps, view->engine().player2Taps), c.taps);
        frames(125);
        EXPECT_EQ(session->elapsedSeconds(), c.starts ? 2 : 0) << "the clock counts from the first tap";
        EXPECT_EQ(view->engine().player2Taps > std::get<1>(c.taps), c.vsAi && c.starts)
            << "the computer taps once the tug runs";
    }
}
