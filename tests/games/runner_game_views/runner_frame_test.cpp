// The six games inside the real game frame on a real game database: each module's view takes one move by key
// or mouse, and a tap battle between two players is played to its end through the keys.
#include "frame_fixture.h"
#include "games/brick_breaker/ui/brick_breaker_view.h"
#include "games/common/ui/two_player_game_view.h"
#include "games/dino_run/ui/dino_run_view.h"
#include "games/flying_bird/ui/flying_bird_view.h"
#include "games/mini_racing/ui/mini_racing_view.h"
#include "games/platform_jump/ui/platform_jump_view.h"
#include "games/tap_battle/ui/tap_battle_view.h"

using namespace tavlorin;

namespace {

using RunnerGamesInTheFrame = fixtures::FrameFixture;

} // namespace

// Each case opens its module in the real frame, checks that the view is an ArcadeGameView with the
// session playing, runs the case's one move, and then closes it.
TEST_F(RunnerGamesInTheFrame, EachGameTakesAMoveByKeyOrMouse)
{
    struct Case {
        GameModulePtr module;
        std::function<bool(QWidget*)> move; // answers whether the view took it
    };
    const Case cases[] = {
        { makeDinoRunModule("dino_run"),
            [](QWidget* w) {
                QTest::keyClick(w, Qt::Key_Space);
                // A negative vy after Space means the dino has started a jump upward.
                return static_cast<DinoRunView*>(w)->engine().vy < 0;
            } },
        { makeFlyingBirdModule("flying_bird"),
            [](QWidget* w) {
                QTest::keyClick(w, Qt::Key_Up);
                // A single Up tap is enough to start the bird.
                return static_cast<FlyingBirdView*>(w)->engine().started;
            } },
        { makeMiniRacingModule("mini_racing"),
            [](QWidget* w) {
                // Left must put the car in lane 0, which needs the game to open with the car right
                // of lane 0.
                QTest::keyClick(w, Qt::Key_Left);
                return static_cast<MiniRacingView*>(w)->engine().lane == 0;
            } },
        { makePlatformJumpModule("platform_jump"),
            [](QWidget* w) {
                auto* view = static_cast<PlatformJumpView*>(w);
                // A click at field column 60 must move the player there, to within 1.
                QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, view->field().toScreen(60, 300).toPoint());
                return std::abs(view->engine().playerX - 60) < 1;
            } },
        { makeBrickBreakerModule("brick_breaker"),
            [](QWidget* w) {
                auto* view = static_cast<BrickBreakerView*>(w);
                QTest::keyClick(w, Qt::Key_Right);
                // The paddle opens at 180, so one Right key must add exactly keyStep.
                return view->engine().paddleX == 180 + BrickBreakerView::keyStep;
            } },
        { makeTapBattleModule("tap_battle"),
            [](QWidget* w) {
                auto* view = static_cast<TapBattleView*>(w);
                QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, view->player1Zone().center().toPoint());
                // A click in the centre of player 1's zone counts exactly one tap.
                return view->engine().player1Taps == 1;
            } },
    };
    // Each game is closed before the next one opens, so every case starts from a fresh session.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module->metadata().id.toStdString());
        QWidget* view = openGame(c.module);
        ASSERT_NE(dynamic_cast<ArcadeGameView*>(view), nullptr);
        EXPECT_EQ(frame_->session().status(), GameSessionStatus::playing);
        EXPECT_TRUE(c.move(view));
        close();
    }
}

// Switched to two players in the middle of a tug against the computer, the frame's score starts again.
TEST_F(RunnerGamesInTheFrame, ATapBattleBetweenTwoPlayersEndsWonWithPlayerOnesTaps)
{
    // Three L taps against the computer show 30 on the frame's score, which is 10 per tap.
    auto* view = static_cast<TapBattleView*>(openGame(makeTapBattleModule("tap_battle")));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_L);
    EXPECT_EQ(frame_->metric(GameScaffold::Metric::score)->value(), QStringLiteral("30"));
    PlayerModeSwitch* modeSwitch = view->modeSwitch();
    // Clicking the false side of the switch picks two players, which resets the score shown to 0
    // and makes the session wait for a first input again.
    QTest::mouseClick(modeSwitch, Qt::LeftButton, Qt::NoModifier, modeSwitch->sideRect(false).center().toPoint());
    ASSERT_FALSE(view->vsAi());
    EXPECT_EQ(frame_->metric(GameScaffold::Metric::score)->value(), QStringLiteral("0"));
    EXPECT_TRUE(frame_->session().awaitsFirstInput());
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(view, Qt::Key_L);
    flush();
    EXPECT_EQ(frame_->session().status(), GameSessionStatus::won);
    // Twelve L taps give 180, which is 12 × 15, so a won tug scores 15 for each of player 1's
    // taps.
    EXPECT_EQ(frame_->session().score(), 180);
}
