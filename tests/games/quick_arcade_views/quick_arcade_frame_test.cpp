// The eight quick arcade games in the real game frame on a real game database: each is built by its module,
// takes one accepted move by mouse or key, and the tap-driven ones are played to their end through input,
// with what the database records.
#include "frame_fixture.h"
#include "games/falling_blocks/ui/falling_blocks_view.h"
#include "games/fruit_slice/ui/fruit_slice_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/penalty_kick/ui/penalty_kick_view.h"
#include "games/reaction_test/ui/reaction_test_view.h"
#include "games/snake/ui/snake_view.h"
#include "games/tower_stack/ui/tower_stack_view.h"
#include "games/whack_a_mole/ui/whack_a_mole_view.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

using fixtures::FrameFixture;

// Runs every quick arcade game inside a real GameScaffold built over FrameFixture's container and
// scheduler. gameCases pairs each game id with its module and a move that sends real mouse or key
// events and reads the engine to tell whether the game accepted it. QuickArcadeFrame::open builds
// the scaffold, sets its clock, shows it and waits for the game view. The first test gives each
// game one move. The second repeats the move for penalty kick and tower stack until the session
// leaves playing, then polls the game storage for the recorded stats.
struct GameCase {
    const char* id;
    GameModulePtr module;
    // Makes one move through input; whether the game took it.
    std::function<bool(QWidget*)> move;
};

void pressAt(QWidget* view, QPointF at)
{
    // Sends a press only, with no release, at the point rounded to whole pixels.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

std::vector<GameCase> gameCases()
{
    std::vector<GameCase> cases;
    cases.push_back({ "falling_blocks", makeFallingBlocksModule("falling_blocks"), [](QWidget* w) {
                         auto* view = static_cast<FallingBlocksView*>(w);
                         QTest::keyClick(view, Qt::Key_Left);
                         // The move counts as taken when the current piece ends in column 2.
                         return view->engine().current()->col == 2;
                     } });
    cases.push_back({ "fruit_slice", makeFruitSliceModule("fruit_slice"), [](QWidget* w) {
                         auto* view = static_cast<FruitSliceView*>(w);
                         pressAt(view, view->fieldRect().center());
                         QTest::mouseRelease(view, Qt::LeftButton);
                         // A press and release with no move leave a trail of one point.
                         return view->trail().size() == 1;
                     } });
    cases.push_back({ "gold_miner_claw", makeGoldMinerModule("gold_miner_claw"), [](QWidget* w) {
                         auto* view = static_cast<GoldMinerView*>(w);
                         // The first press sets the waiting claw swinging, the second throws it.
                         pressAt(view, view->mineRect().center());
                         if (view->engine().clawState() != GoldMinerEngine::swinging)
                             return false;
                         pressAt(view, view->mineRect().center());
                         return view->engine().clawState() == GoldMinerEngine::goingOut;
                     } });
    cases.push_back({ "whack_a_mole", makeWhackAMoleModule("whack_a_mole"), [](QWidget* w) {
                         auto* view = static_cast<WhackAMoleView*>(w);
                         // The game waits for the player: a press on an empty hole starts it. The first moles
                         // come 0.2 s in; the loop's frames are run by hand, each at least 1 ms of game time.
                         pressAt(view, view->holeRect(0).center());
                         // Matches the holes that a tap scores on.
                         const auto up = [](HoleContent h) {
                             return h == HoleContent::mole || h == HoleContent::goldenMole;
                         };
                         // Frames are run by hand until a mole is up, bounded at 5000.
                         for (int frame = 0; frame < 5000
                              && std::none_of(view->engine().holes().begin(), view->engine().holes().end(), up);
                              ++frame)
                             view->frameLoop()->frame();
                         const auto& holes = view->engine().holes();
                         for (int i = 0; i < int(holes.size()); ++i)
                             if (holes[std::size_t(i)] == HoleContent::mole
                                 || holes[std::size_t(i)] == HoleContent::goldenMole) {
                                 pressAt(view, view->holeRect(i).center());
                                 // The first raised mole is pressed, and the move counts as taken
                                 // if the score rises above 0.
                                 return view->engine().score() > 0;
                             }
                         return false;
                     } });
    cases.push_back({ "reaction_test", makeReactionTestModule("reaction_test"), [](QWidget* w) {
                         auto* view = static_cast<ReactionTestView*>(w);
                         pressAt(view, view->panelRect().center());
                         return view->engine().phase() == ReactionPhase::waitingRed;
                     } });
    cases.push_back({ "penalty_kick", makePenaltyKickModule("penalty_kick"), [](QWidget* w) {
                         auto* view = static_cast<PenaltyKickView*>(w);
                         const int left = view->engine().shotsLeft();
                         // With no shots left, no move can be taken.
                         if (left == 0)
                             return false;
                         // The zone is chosen by shotsLeft % 6; for example, 5 shots left aims at
                         // zone 5 and then 4 aims at zone 4. The move counts as taken if a shot is
                         // used.
                         pressAt(view, view->zoneRect(left % 6).center());
                         return view->engine().shotsLeft() == left - 1;
                     } });
    cases.push_back({ "tower_stack", makeTowerStackModule("tower_stack"), [](QWidget* w) {
                         auto* view = static_cast<TowerStackView*>(w);
                         const auto slabs = view->engine().stack().size();
                         QTest::keyClick(view, Qt::Key_Space);
                         // A miss ends the game instead of adding a slab, so either outcome counts
                         // as a taken drop.
                         return view->engine().stack().size() == slabs + 1 || view->engine().over();
                     } });
    cases.push_back({ "snake", makeSnakeModule("snake"), [](QWidget* w) {
                         auto* view = static_cast<SnakeView*>(w);
                         QTest::keyClick(view, Qt::Key_Up);
                         // Up counts whether it is still buffered or was already applied by a
                         // step.
                         return view->engine().pendingDirection() == games::Direction::up
                             || view->engine().direction() == games::Direction::up;
                     } });
    return cases;
}

class QuickArcadeFrame : public QtAppFirst, public FrameFixture {
protected:
    QWidget* open(GameModulePtr module, QSize size)
    {
        // The scaffold is kept in frame_, so the tests can reach its session.
        frame_ = new GameScaffold(*container_, std::move(module), {}, {}, nullptr, scheduler_);
        // The clock is pinned to the current time before the scaffold runs.
        clock_.set(QDateTime::currentMSecsSinceEpoch());
        frame_->setClock(clock_);
        frame_->resize(size);
        frame_->show();
        // The game view exists only after the scaffold has loaded the module, so the test waits
        // for it and settles before returning it.
        waitFor([&] { return frame_->gameView() != nullptr; });
        settle();
        return frame_->gameView();
    }
    template <class T> static T await(QFuture<T> future)
    {
        // Spins waitFor until the future is finished, then returns its result.
        waitFor([&] { return future.isFinished(); });
        return future.result();
    }
};

} // namespace

TEST_F(QuickArcadeFrame, EveryGameIsBuiltByItsModuleAndTakesAMoveThroughInput)
{
    for (const GameCase& game : gameCases()) {
        SCOPED_TRACE(game.id);
        QWidget* view = open(game.module, QSize(1280, 720));
        const QString id = QString::fromLatin1(game.id);
        // The keyboard games must have focus on their view as soon as it is shown.
        if (id == "falling_blocks" || id == "snake" || id == "tower_stack" || id == "reaction_test"
            || id == "gold_miner_claw") {
            EXPECT_EQ(view->window()->focusWidget(), view) << "the keys work as soon as the game is shown";
        }
        EXPECT_TRUE(game.move(view));
        // Each case closes its scaffold before the next one opens its own.
        close();
    }
}

// Penalty kick and tower stack end by input alone: five shots, and a drop from the far edge.
TEST_F(QuickArcadeFrame, TapGamesArePlayedToTheirEndAndTheDatabaseRecordsTheMatch)
{
    for (const GameCase& game : gameCases()) {
        const QString id = QString::fromLatin1(game.id);
        if (id != "penalty_kick" && id != "tower_stack")
            continue;
        SCOPED_TRACE(game.id);
        QWidget* view = open(game.module, QSize(420, 760));
        GameSessionController& session = frame_->session();
        // Up to ten moves, enough for five shots or a tower that ends in a miss.
        for (int move = 0; move < 10 && session.status() == GameSessionStatus::playing; ++move)
            game.move(view);
        ASSERT_NE(session.status(), GameSessionStatus::playing);
        const qint64 score = session.score();
        const bool won = session.status() == GameSessionStatus::won;
        std::optional<GameStat> stats;
        // Stats are read asynchronously, so the storage is polled until one play is recorded.
        waitFor([&] {
            stats = await(container_->gameStorage().getStats(id));
            return stats && stats->playCount == 1;
        });
        // winCount is 1 only when the session ended won, and bestScore equals the final score.
        EXPECT_EQ(stats->winCount, won ? 1 : 0);
        EXPECT_EQ(stats->bestScore, score);
        close();
    }
}
