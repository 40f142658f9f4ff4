// Screw puzzle and parking jam views on stand-in services: taps, sounds, undo, hints and the motion of
// falling plates and leaving cars.
#include "games/parking_jam/ui/parking_jam_module.h"
#include "games/screw_puzzle/ui/screw_puzzle_module.h"
#include "sort_puzzle_players.h"
#include "view_test_support.h"

#include "shared/rendering/animation.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Clicks land at a hole's centre, a car's rectangle centre or a button's centre; the fixture owns
// both game modules the views are opened from.
class ScrewParkingViewTest : public FakeSessionTest {
protected:
    void tapHole(ScrewPuzzleView* view, int id) { click(view, view->holeCenter(id)); }
    void tapCar(ParkingJamView* view, const ParkedCar& car) { click(view, view->carRect(car).center()); }
    void press(QWidget* button) { click(button, QRectF(button->rect()).center()); }
    ScrewPuzzleModule screws;
    ParkingJamModule parking;
};

// Answers the id of the first hole whose bolt state matches, or -1 when none does.
int firstHole(const ScrewPuzzleEngine& engine, bool bolt)
{
    for (const ScrewHole& hole : engine.holes())
        if (hole.hasBolt == bolt)
            return hole.id;
    return -1;
}

} // namespace

TEST_F(ScrewParkingViewTest, ScrewTapsPickBoltsMoveThemAndStaySilentOnRefusals)
{
    auto session = openSession("screw_puzzle", QStringLiteral("2026-12-14"), 5);
    auto* view = openView<ScrewPuzzleView>(screws, *session);
    ASSERT_EQ(view->engine().holes().size(), 12u);
    // Clearing the log makes the sound check below count only the taps that follow.
    log.calls.clear();
    const int empty = firstHole(view->engine(), false);
    tapHole(view, empty);
    EXPECT_FALSE(view->selectedHole()) << "an empty hole takes no selection";
    const int bolt = firstHole(view->engine(), true);
    tapHole(view, bolt);
    EXPECT_EQ(view->selectedHole(), bolt);
    const QPointF c = view->holeCenter(bolt);
    // A pixel 9 up and left of the centre is sampled; gold means red well above blue.
    const QColor gold = pixelAt(view, c + QPointF(-9, -9));
    EXPECT_GT(gold.red(), gold.blue() + 60) << "the selected bolt turns gold";
    tapHole(view, bolt);
    EXPECT_FALSE(view->selectedHole());
    // Of the three taps (empty hole, pick, second tap on the pick) only one makes a sound.
    EXPECT_EQ(log.calls, QStringList { "playTap" });
    EXPECT_FALSE(view->undoButton()->isEnabled());

    // The manual clock is set before the move so the hole's growth advances only with advance.
    ManualClock clock;
    view->setClock(clock);
    tapHole(view, bolt);
    tapHole(view, empty);
    EXPECT_EQ(view->engine().moves(), 1);
    EXPECT_FALSE(view->selectedHole());
    EXPECT_TRUE(view->undoButton()->isEnabled());
    // After 70 ms the hole that took the bolt is between 24 and 34 across; by 170 ms it is 34 and
    // the emptied one is back at 24.
    clock.advance(70);
    EXPECT_GT(view->holeDiameter(empty), 24);
    EXPECT_LT(view->holeDiameter(empty), 34);
    clock.advance(100);
    EXPECT_EQ(view->holeDiameter(empty), 34);
    EXPECT_EQ(view->holeDiameter(bolt), 24);
}

TEST_F(ScrewParkingViewTest, AScrewPuzzleIsClearedThroughTapsAndUndoAfterTheWinReportsTheLowerScore)
{
    // A daily seed, so the deal is one the simple player below is known to clear.
    auto session = openSession("screw_puzzle", QStringLiteral("2026-12-14"), 7);
    session->setDifficulty(GameDifficulty::expert);
    auto* view = openView<ScrewPuzzleView>(screws, *session);
    ManualClock clock;
    view->setClock(clock);
    int drops = 0;
    // The helper answers a source and a target hole until no move is left; each pair is played as
    // two taps.
    while (const auto move = players::nextScrewMove(view->engine())) {
        const int before = view->engine().remainingPlates();
        tapHole(view, move->first);
        tapHole(view, move->second);
        // A move counts as a drop when it lowers the plates left.
        drops += before > view->engine().remainingPlates();
        // Only a drop that leaves plates in play is checked halfway through its fall; the last
        // drop is left to settle.
        if (before > view->engine().remainingPlates() && view->engine().remainingPlates() > 0) {
            clock.advance(ScrewPuzzleView::fallMs / 2);
            EXPECT_TRUE(view->isAnimating()) << "the plate is still falling";
            saveShot(view, "screw_puzzle_falling");
            clock.advance(ScrewPuzzleView::fallMs);
        }
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), view->engine().score());
    // The view's merge sound and the session's for the rising score, once per move that drops plates.
    EXPECT_EQ(count("playMerge"), 2 * drops);
    EXPECT_EQ(count("playSuccess"), 1);
    const qint64 won = session->score();

    // Undo after the win reopens the engine and lowers the session's score, yet the status stays
    // won and, a second later, no state save has been asked for.
    press(view->undoButton());
    EXPECT_FALSE(view->engine().isWon());
    EXPECT_LT(session->score(), won);
    EXPECT_EQ(session->status(), GameSessionStatus::won) << "the session keeps its end";
    scheduler->advance(1000);
    EXPECT_FALSE(log.calls.join(',').contains("saveGameState"));
}

// A pick repaints its hole, a move's frames the two holes and the plates falling from where they stood, and
// the window keeps showing what a whole repaint shows.
TEST_F(ScrewParkingViewTest, ScrewTapsAndMovesRepaintOnlyTheHolesAndPlatesTheyChange)
{
    auto session = openSession("screw_puzzle", QStringLiteral("2026-12-14"), 7);
    session->setDifficulty(GameDifficulty::expert);
    auto* view = openView<ScrewPuzzleView>(screws, *session);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ManualClock clock;
    view->setClock(clock);
    // Painting from opening the window is flushed first so it is not counted against the first
    // move.
    settlePaints();
    // The view's area in pixels, against which each painted region is measured.
    const double whole = double(view->width()) * view->height();
    double widestFrame = 0;
    int drops = 0;
    while (const auto move = players::nextScrewMove(view->engine())) {
        const int before = view->engine().remainingPlates();
        PaintedArea paints(view);
        tapHole(view, move->first);
        settlePaints();
        EXPECT_LT(areaOf(paints.region), whole / 50) << "a pick repaints its hole";
        tapHole(view, move->second);
        // Each animated frame flushes paints, keeps the largest region, resets it, then steps the
        // clock 32 ms and advances; 60 frames bound the loop.
        for (int frame = 0; frame < 60 && view->isAnimating(); ++frame) {
            settlePaints();
            widestFrame = std::max(widestFrame, areaOf(paints.region));
            paints.region = {};
            clock.advance(32);
            view->advanceFrame();
        }
        // One more frame after the animation ends paints the final state before the comparison.
        view->advanceFrame();
        settlePaints();
        ASSERT_FALSE(view->isAnimating());
        drops += view->engine().remainingPlates() < before;
        if (session->status() == GameSessionStatus::playing) {
            ASSERT_EQ(shownPicture(view), wholePicture(view)) << "after move " << view->engine().moves();
        }
    }
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_GT(drops, 2);
    EXPECT_LT(widestFrame, whole / 4) << "a frame repaints the holes and the falling plates, not the view";
}

TEST_F(ScrewParkingViewTest, ParkingTapsRemoveFreeCarsMarkBlockedOnesAndTheHintNamesACar)
{
    // A lot with a car that cannot leave yet.
    GameSessionPtr session;
    ParkingJamView* view = nullptr;
    std::optional<ParkedCar> blocked;
    // Seeds are tried until a deal has a car that cannot leave; the session and view of the last
    // try stay open.
    for (qint64 seed = 1; seed < 200 && !blocked; ++seed) {
        session = openSession("parking_jam", QStringLiteral("2026-12-14"), seed);
        view = openView<ParkingJamView>(parking, *session);
        for (const ParkedCar& car : view->engine().cars())
            if (!view->engine().canExit(car.id)) {
                blocked = car;
                break;
            }
    }
    ASSERT_TRUE(blocked);
    log.calls.clear();
    tapCar(view, *blocked);
    EXPECT_EQ(log.calls, QStringList { "playError" });
    EXPECT_EQ(view->blockedCarId(), blocked->id);
    const QRectF rect = view->carRect(*blocked);
    const QColor red = pixelAt(view, { rect.left() + 8, rect.center().y() });
    EXPECT_GT(red.red(), 200);
    EXPECT_GT(red.red() - red.green(), 90) << "a blocked car shows red";
    EXPECT_EQ(session->score(), 0);

    // Pausing first shows the hint button works while paused; pressing it clears the blocked mark
    // and plays the one tap the log then holds.
    session->pause();
    press(view->hintButton());
    EXPECT_EQ(view->hintCarId(), view->engine().findHintCarId()) << "the hint works in any state";
    EXPECT_FALSE(view->blockedCarId());
    EXPECT_EQ(count("playTap"), 1);
    session->resume();
    saveShot(view, "parking_jam_hint");

    ManualClock clock;
    view->setClock(clock);
    // The last car in the list can leave in this deal: tapping it scores 100 and clears the hint.
    const ParkedCar leaving = view->engine().cars().back();
    tapCar(view, leaving);
    EXPECT_EQ(session->score(), 100);
    EXPECT_FALSE(view->hintCarId());
    EXPECT_TRUE(view->isAnimating()) << "the car drives out";
    // 10 ms past slideMs the drive-out has finished.
    clock.advance(ParkingJamView::slideMs + 10);
    EXPECT_FALSE(view->isAnimating());

    // The plan's ids are looked up in the current car list on each pass, since cars leave as they
    // are tapped; breaking right after the tap stops the search from stepping through a list the
    // tap has changed.
    for (const int id : players::parkingPlan(view->engine()))
        for (const ParkedCar& car : view->engine().cars())
            if (car.id == id) {
                tapCar(view, car);
                break;
            }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), view->engine().score());
    press(view->hintButton());
    EXPECT_FALSE(view->hintCarId()) << "nothing to hint on an empty lot";
}

TEST_F(ScrewParkingViewTest, ALeavingCarRepaintsOnlyItsLaneAndLeavesNothingBehind)
{
    auto session = openSession("parking_jam", QStringLiteral("2026-12-14"), 3);
    auto* view = openView<ParkingJamView>(parking, *session, QSize(720, 620));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ManualClock clock;
    view->setClock(clock);
    // Any car that can leave now will do.
    const auto free = std::find_if(view->engine().cars().begin(), view->engine().cars().end(),
        [&](const ParkedCar& car) { return view->engine().canExit(car.id); });
    ASSERT_NE(free, view->engine().cars().end());
    const ParkedCar car = *free;
    tapCar(view, car);
    settle();
    ASSERT_TRUE(view->isAnimating());
    // Painting is recorded only after the tap has settled, so the region covers the slide's
    // frames.
    PaintedArea paints(view);
    for (int frame = 0; frame < 30 && view->isAnimating(); ++frame) {
        // Each frame advances a twelfth of the slide, so about twelve frames finish it; 30 bounds
        // the loop.
        clock.advance(ParkingJamView::slideMs / 12);
        view->advanceFrame();
        settlePaints();
    }
    ASSERT_FALSE(view->isAnimating());
    // One more frame after the slide ends paints the state it leaves.
    view->advanceFrame();
    settlePaints();
    const QRect painted = paints.region.boundingRect();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_LT(painted.width() * painted.height(), view->width() * view->height() / 2)
        << "the frames repaint the car's lane, not the view";
    EXPECT_EQ(shownPicture(view), wholePicture(view)) << "the car leaves no trace";
}
