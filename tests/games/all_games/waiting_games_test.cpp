// The games whose world moves on their own, in the real frame over a real database: each stands frozen, with
// its clock held, until the player's first input, and that input starts it. Nothing waits on real time: the
// session's clock and the games' frames run on the hand-driven scheduler.
#include "frame_fixture.h"
#include "games/common/ui/arcade_game_view.h"
#include "games/families/common/ui/family_view.h"
#include "games/simon_sequence/ui/simon_sequence_view.h"
#include "shared/frame/guide_and_rules.h"
#include "shell/game_catalog.h"

#include <QtWidgets/QApplication>

namespace tavlorin {
namespace {

class WaitingGames : public fixtures::FrameFixture {
protected:
    static GameModulePtr moduleOf(const QString& id)
    {
        static const std::vector<GameModulePtr> catalogue = assembleCatalog(defaultCatalogSources(), RemoteCatalogSnapshot {});
        for (const GameModulePtr& module : catalogue)
            if (module->metadata().id == id)
                return module;
        return nullptr;
    }
    static FrameLoop* loopOf(QWidget* view)
    {
        if (auto* arcade = dynamic_cast<ArcadeGameView*>(view))
            return arcade->frameLoop();
        if (auto* family = dynamic_cast<families::FamilyView*>(view))
            return family->frameLoop();
        return nullptr;
    }
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 16)
            scheduler_->advance(16);
        flush();
    }
    // Where the game view's centre shows in the stage's viewport, which takes the window's presses.
    QPoint viewCentreOnStage() const
    {
        QWidget* view = frame_->gameView();
        return frame_->stage()->childTransform().map(QPointF(view->rect().center())).toPoint();
    }
};

TEST_F(WaitingGames, StandStillWithTheClockHeldUntilTheFirstPressOrKeyThenRun)
{
    struct Case {
        const char* id;
        Qt::Key key; // Qt::Key_unknown: a press at the middle of the view
        // The frames' steps are measured on the real clock, which hardly moves while the hand-driven timers
        // run 2 s of frames: at the least step of 1 ms (none for tap battle) the first moles and fruits are
        // not due yet, so these show their start by the running loop alone.
        bool firstSightAfterSecond = false;
    };
    // The middle of tap battle's view lies in the computer's half, which is no tap of the player's.
    const Case cases[] = {
        { "pong", Qt::Key_unknown }, { "air_hockey", Qt::Key_unknown }, { "tap_battle", Qt::Key_L, true },
        { "mini_racing", Qt::Key_Left }, { "dino_run", Qt::Key_Space }, { "flying_bird", Qt::Key_Up },
        { "platform_jump", Qt::Key_unknown }, { "brick_breaker", Qt::Key_Right },
        { "space_shooter", Qt::Key_unknown }, { "fruit_slice", Qt::Key_unknown, true },
        { "whack_a_mole", Qt::Key_unknown, true }, { "tower_stack", Qt::Key_unknown }, { "snake", Qt::Key_Up },
        { "falling_blocks", Qt::Key_Left }, { "space_invaders", Qt::Key_unknown },
        { "lane_tower_defense", Qt::Key_unknown }, { "maze_muncher", Qt::Key_unknown },
        { "gravity_blocks", Qt::Key_unknown }, { "twin_paddle_breaker", Qt::Key_unknown },
        { "basketball_shot", Qt::Key_unknown }, { "gold_miner_claw", Qt::Key_Space },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GameModulePtr module = moduleOf(QString::fromLatin1(c.id));
        ASSERT_NE(module, nullptr);
        QWidget* view = openGame(module);
        GameSessionController& session = frame_->session();
        FrameLoop* loop = loopOf(view);
        // The first visit's guide comes in above the stage and takes its room from the view.
        for (int i = 0; i < 3; ++i)
            flush();

        const QImage opened = view->grab().toImage();
        run(3000);
        EXPECT_TRUE(session.awaitsFirstInput());
        EXPECT_EQ(session.status(), GameSessionStatus::playing);
        EXPECT_EQ(session.elapsedSeconds(), 0) << "no time counts before the player acts";
        if (loop) {
            EXPECT_FALSE(loop->isTicking()) << "no frame runs while the game waits";
        }
        EXPECT_EQ(view->grab().toImage(), opened) << "nothing moves before the player acts";
        ASSERT_NE(frame_->guideBanner(), nullptr) << "a first visit shows the guide";

        if (c.key == Qt::Key_unknown) {
            QTest::mouseClick(frame_->stage()->viewport(), Qt::LeftButton, Qt::NoModifier, viewCentreOnStage());
        } else {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && frame_->isAncestorOf(focus));
            QTest::keyClick(focus, c.key);
        }
        flush();
        EXPECT_FALSE(session.awaitsFirstInput());
        EXPECT_EQ(frame_->guideBanner(), nullptr) << "the input that started play took the guide away";
        EXPECT_EQ(store_->getBool(frame::guideSeenKey(module->metadata().id)), true);
        if (loop) {
            EXPECT_TRUE(loop->isTicking() || session.status() != GameSessionStatus::playing);
        }
        run(1000);
        EXPECT_EQ(session.elapsedSeconds(), session.status() == GameSessionStatus::playing ? 1 : 0)
            << "the clock counts from the first input";
        run(1000);
        if (!c.firstSightAfterSecond) {
            EXPECT_NE(view->grab().toImage(), opened) << "the game runs";
        }
        close();
    }
}

// The guide's "Start Playing" starts the game under it as a first input would.
TEST_F(WaitingGames, TheGuidesStartButtonStartsTheGame)
{
    QWidget* view = openGame(moduleOf(QStringLiteral("snake")));
    GameSessionController& session = frame_->session();
    for (int i = 0; i < 3; ++i)
        flush();
    const QImage opened = view->grab().toImage();
    ASSERT_TRUE(session.awaitsFirstInput());
    ASSERT_NE(frame_->guideBanner(), nullptr) << "a first visit shows the guide";
    click(frame_->guideBanner()->dismissButton());
    EXPECT_FALSE(session.awaitsFirstInput());
    run(1000); // the snake meets a wall soon after
    EXPECT_EQ(session.elapsedSeconds(), 1);
    EXPECT_NE(view->grab().toImage(), opened);
    // A restart waits for the player again, with the clock from zero.
    session.restart();
    flush();
    EXPECT_TRUE(session.awaitsFirstInput());
    run(2000);
    EXPECT_EQ(session.elapsedSeconds(), 0);
}

// Simon's sequence plays on its own: on a first visit it waits, with the clock, while the guide covers the
// board, and starts from its first pad once the guide's button or the first pad pressed takes the guide away.
// A returning player, who sees no guide, is shown it at once.
TEST_F(WaitingGames, SimonHoldsItsSequenceWhileTheGuideCoversTheBoard)
{
    const GameModulePtr module = moduleOf(QStringLiteral("simon_sequence"));
    const auto litWithin = [&](SimonSequenceView* view, int ms) -> std::optional<int> {
        for (int t = 0; t < ms; t += 16) {
            scheduler_->advance(16);
            if (view->litPad())
                return view->litPad();
        }
        return std::nullopt;
    };
    for (const bool byButton : { true, false }) {
        SCOPED_TRACE(byButton ? "started by the guide's button" : "started by a pad's key");
        store_->remove(frame::guideSeenKey(module->metadata().id));
        auto* view = dynamic_cast<SimonSequenceView*>(openGame(module));
        ASSERT_NE(view, nullptr);
        GameSessionController& session = frame_->session();
        for (int i = 0; i < 3; ++i)
            flush();
        ASSERT_NE(frame_->guideBanner(), nullptr) << "a first visit shows the guide";
        EXPECT_EQ(litWithin(view, 3000), std::nullopt) << "no pad lights under the guide";
        EXPECT_EQ(session.elapsedSeconds(), 0) << "no time counts under the guide";

        if (byButton) {
            click(frame_->guideBanner()->dismissButton());
        } else {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && frame_->isAncestorOf(focus));
            QTest::keyClick(focus, Qt::Key_1);
            flush();
        }
        EXPECT_EQ(frame_->guideBanner(), nullptr);
        EXPECT_EQ(view->engine().score(), 0) << "the pad that started play is no answer";
        EXPECT_EQ(litWithin(view, 1000), view->engine().sequence().front()) << "the sequence plays from its start";
        run(2000);
        EXPECT_FALSE(view->playingBack());
        EXPECT_GE(session.elapsedSeconds(), 2);
        close();
    }
    auto* view = dynamic_cast<SimonSequenceView*>(openGame(module));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame_->guideBanner(), nullptr) << "the guide was dismissed";
    EXPECT_EQ(litWithin(view, 1000), view->engine().sequence().front()) << "a returning player is shown it at once";
}

} // namespace
} // namespace tavlorin
