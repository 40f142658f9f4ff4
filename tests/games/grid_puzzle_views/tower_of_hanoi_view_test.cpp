// The tower of Hanoi view played through taps on its pegs and its undo pill.
#include "games/tower_of_hanoi/ui/tower_of_hanoi_module.h"
#include "puzzle_players.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class TowerOfHanoiViewTest : public FakeSessionTest {
protected:
    TowerOfHanoiView* open(GameSessionController& session) { return openView<TowerOfHanoiView>(module, session); }
    // Taps the center of a peg's column; selecting and moving both go through this one tap.
    void tapPeg(TowerOfHanoiView* view, int peg) { click(view, view->pegColumn(peg).center()); }
    void undo(TowerOfHanoiView* view) { click(view->undoButton(), QRectF(view->undoButton()->rect()).center()); }
    TowerOfHanoiModule module;
};

} // namespace

TEST_F(TowerOfHanoiViewTest, TheOptimalPlanTappedOnThePegsWinsWithTheFullScore)
{
    auto session = openSession("tower_of_hanoi");
    auto* view = open(*session);
    // Four disks is the default, and the optimal plan for four disks has 2^4 − 1 = 15 moves.
    ASSERT_EQ(view->engine().diskCount(), 4);
    for (const HanoiMove& move : players::hanoiPlan(4)) {
        tapPeg(view, move.from);
        tapPeg(view, move.to);
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 1200);
    EXPECT_GE(count("playMerge"), 15) << "every move";
    EXPECT_EQ(count("playSuccess"), 1);
    // Any tap after a win must take no selection.
    tapPeg(view, 2);
    EXPECT_FALSE(view->selectedPeg()) << "no selection once the game is over";
}

TEST_F(TowerOfHanoiViewTest, SelectionRefusalAndUndo)
{
    auto session = openSession("tower_of_hanoi");
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    // With a manual clock, the lift animations advance only when the test moves the clock forward.
    ManualClock clock;
    view->setClock(clock);
    // Easy starts with three disks, listed bottom first, so disk 1 is on top.
    ASSERT_EQ(view->engine().pegs()[0], (std::vector<int> { 3, 2, 1 }));
    EXPECT_FALSE(view->undoButton()->isEnabled());

    log.calls.clear();
    tapPeg(view, 1);
    EXPECT_FALSE(view->selectedPeg()) << "an empty peg takes no selection";
    tapPeg(view, 0);
    EXPECT_EQ(view->selectedPeg(), 0);
    // 140 ms is the full lift time, so the disk is drawn fully raised when the pixel is sampled.
    clock.advance(140);
    const QRectF lifted = view->diskRect(0, 2, 1, true);
    EXPECT_EQ(pixelAt(view, { lifted.left() + 4, lifted.center().y() - 2 }).red() > 200, true) << "the top disk rises";
    tapPeg(view, 0);
    EXPECT_FALSE(view->selectedPeg());
    // Of the three taps, only the selecting one makes a sound: the empty peg and the deselect are
    // both silent.
    EXPECT_EQ(log.calls, QStringList { "playTap" });

    tapPeg(view, 0);
    tapPeg(view, 2); // disk 1 to the third peg
    EXPECT_EQ(session->score(), 100);
    tapPeg(view, 0);
    // A larger disk on a smaller one is refused with an error, adds no move and drops the
    // selection.
    tapPeg(view, 2); // disk 2 onto disk 1: refused
    EXPECT_EQ(count("playError"), 1);
    EXPECT_EQ(view->engine().moves(), 1);
    EXPECT_FALSE(view->selectedPeg());

    // Undo is still enabled and still works while the session is paused.
    session->pause();
    ASSERT_TRUE(view->undoButton()->isEnabled());
    undo(view);
    EXPECT_EQ(view->engine().moves(), 0);
    EXPECT_EQ(session->score(), 100) << "undo reports nothing";
    EXPECT_FALSE(view->undoButton()->isEnabled());
    saveShot(view, "tower_of_hanoi_light");
}

TEST_F(TowerOfHanoiViewTest, ALiftAndAMoveRepaintOnlyTheirPegsAndLeaveNothingBehind)
{
    auto session = openSession("tower_of_hanoi");
    auto* view = open(*session);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ManualClock clock;
    view->setClock(clock);
    // Twelve 16 ms frames cover 192 ms, past the 140 ms animation, so each play-out ends at rest.
    const auto playOut = [&] {
        for (int frame = 0; frame < 12; ++frame) {
            clock.advance(16);
            view->advanceFrame();
            settlePaints();
        }
    };
    tapPeg(view, 0);
    settlePaints();
    PaintedArea lift(view);
    playOut();
    // The lift must repaint only within peg 0's column, widened by 4 px on each side and 20 px
    // above.
    EXPECT_TRUE(QRegion(view->pegColumn(0).adjusted(-4, -20, 4, 4).toAlignedRect()).contains(lift.region.boundingRect()))
        << "a lift repaints its own peg";
    EXPECT_EQ(shownPicture(view), wholePicture(view));

    tapPeg(view, 2);
    settlePaints();
    PaintedArea move(view);
    playOut();
    // The middle peg, narrowed by 4 px on each side, must be untouched by a move from peg 0 to peg
    // 2.
    EXPECT_FALSE(move.region.intersects(view->pegColumn(1).adjusted(4, 0, -4, 0).toAlignedRect()))
        << "the peg between stays as it is";
    EXPECT_EQ(shownPicture(view), wholePicture(view)) << "the lifted look and the disk leave no trace";
}

TEST_F(TowerOfHanoiViewTest, ARestartOrANewDifficultyBringsAFreshStack)
{
    auto session = openSession("tower_of_hanoi");
    auto* view = open(*session);
    // The first two taps move the top disk to peg 1, and the third selects peg 0 again; the
    // restart must clear both the move and that selection.
    tapPeg(view, 0);
    tapPeg(view, 1);
    tapPeg(view, 0);
    session->restart();
    EXPECT_EQ(view->engine().moves(), 0);
    EXPECT_FALSE(view->selectedPeg());
    session->setDifficulty(GameDifficulty::expert);
    // Expert stacks six disks on the first peg.
    EXPECT_EQ(view->engine().pegs()[0].size(), 6u);
    scheduler->advance(1000);
    EXPECT_FALSE(log.calls.join(',').contains("saveGameState")) << "never saved";
    EXPECT_FALSE(log.calls.join(',').contains("loadGameState")) << "nor loaded";
}

TEST_F(TowerOfHanoiViewTest, LiftAndPlaceTake140Milliseconds)
{
    auto session = openSession("tower_of_hanoi");
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    ManualClock clock;
    view->setClock(clock);
    tapPeg(view, 0);
    // Halfway through, at 70 ms of 140, the lift and selection have left 0 but not reached 1; at
    // 140 ms both are exactly 1.
    EXPECT_EQ(view->liftOf(0), 0.0) << "the lift starts from rest";
    clock.advance(70);
    EXPECT_GT(view->liftOf(0), 0.3);
    EXPECT_LT(view->liftOf(0), 1.0);
    EXPECT_GT(view->selectionOf(0), 0.3);
    clock.advance(70);
    EXPECT_EQ(view->liftOf(0), 1.0);
    EXPECT_EQ(view->selectionOf(0), 1.0);

    // Placing reverses the animation: the disk starts fully lifted on peg 2 and falls to 0 over
    // 140 ms as peg 0's selection fades.
    tapPeg(view, 2); // disk 1 arrives lifted on the third peg and comes down
    EXPECT_EQ(view->liftOf(2), 1.0);
    EXPECT_EQ(view->liftOf(0), 0.0) << "the disk left below stays down";
    clock.advance(70);
    EXPECT_GT(view->liftOf(2), 0.0);
    EXPECT_LT(view->liftOf(2), 0.7);
    EXPECT_LT(view->selectionOf(0), 0.7);
    clock.advance(70);
    EXPECT_EQ(view->liftOf(2), 0.0);
    EXPECT_EQ(view->selectionOf(0), 0.0);
}
