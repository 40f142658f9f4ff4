// The match-3 view played through taps, drags and the hint button, with its motion on a hand-driven clock.
#include "games/match_3/ui/match_3_module.h"
#include "games/match_3/ui/match_3_view.h"
#include "match_view_support.h"
#include "paint_counter.h"
#include "stage_input.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;
using games::GridCell;

namespace {

// Fixture whose views get a ManualClock. Their swap, clear and fall motion then advances only when
// a test calls `clock.advance`.
class Match3ViewTest : public FakeSessionTest {
protected:
    Match3View* open(GameSessionController& session, QSize size = QSize(520, 640), bool dark = false)
    {
        auto* view = openView<Match3View>(module, session, size, dark);
        view->setClock(clock);
        return view;
    }
    // Takes the pixel centre of a cell from the view's own grid geometry, so the taps follow any
    // layout.
    static QPointF centre(Match3View* view, GridCell cell) { return view->grid().cell(cell.row, cell.col).center(); }
    static void tap(Match3View* view, GridCell cell) { click(view, centre(view, cell)); }
    // Taps the two cells of the view's hint; answers false when there is none.
    bool playHint(Match3View* view)
    {
        click(view->hintButton(), QPointF(10, 10));
        if (view->hintCells().size() != 2)
            return false;
        // Copies the cells before tapping, because an accepted swap clears the view's hint.
        const auto cells = view->hintCells();
        tap(view, cells[0]);
        tap(view, cells[1]);
        // Advances 3000 ms so the move's motion can play out before the next call.
        clock.advance(3000);
        return true;
    }
    Match3Module module;
    ManualClock clock;
};

} // namespace

TEST_F(Match3ViewTest, TapsSelectDeselectAndMoveTheSelection)
{
    auto session = openSession("match_3", QStringLiteral("2026-12-14"), 41);
    auto* view = open(*session);
    log.calls.clear();
    // The first tap selects (3, 3) and the second tap on the same cell clears it. Only the
    // selecting tap plays a sound.
    tap(view, { 3, 3 });
    EXPECT_EQ(view->selected(), (GridCell { 3, 3 }));
    tap(view, { 3, 3 });
    EXPECT_EQ(view->selected(), std::nullopt);
    EXPECT_EQ(count("playTap"), 1) << "clearing the selection is silent";
    tap(view, { 3, 3 });
    // (4, 4) is diagonal to (3, 3), so it is no swap partner and just takes the selection. That
    // makes three taps with sound, and no move is spent, so 25 moves remain.
    tap(view, { 4, 4 });
    EXPECT_EQ(view->selected(), (GridCell { 4, 4 })) << "a diagonal neighbour takes the selection";
    EXPECT_EQ(count("playTap"), 3);
    EXPECT_EQ(view->engine().movesLeft(), 25);
}

TEST_F(Match3ViewTest, ARefusedSwapSwingsBackAndKeepsTheHintAnAcceptedOneClearsIt)
{
    auto session = openSession("match_3", QStringLiteral("2026-12-14"), 41);
    auto* view = open(*session);
    click(view->hintButton(), QPointF(10, 10));
    ASSERT_EQ(view->hintCells().size(), 2u);
    const auto hint = view->hintCells();

    // Find a neighbouring pair that makes no line.
    Match3Engine probe = view->engine();
    std::optional<std::pair<GridCell, GridCell>> dud;
    // Scans horizontal neighbours row by row on the 8 by 8 board and keeps the first pair the
    // engine refuses.
    for (int row = 0; row < 8 && !dud; ++row)
        for (int col = 0; col + 1 < 8 && !dud; ++col)
            if (!Match3Engine(probe).swap(row, col, row, col + 1).accepted)
                dud = std::pair { GridCell { row, col }, GridCell { row, col + 1 } };
    ASSERT_TRUE(dud);
    // Snapshots the board, so the refused swap can be shown to leave it untouched.
    const std::vector<int> board = view->engine().board();
    log.calls.clear();
    tap(view, dud->first);
    tap(view, dud->second);
    EXPECT_EQ(view->engine().board(), board);
    EXPECT_EQ(count("playError"), 1);
    EXPECT_EQ(view->selected(), std::nullopt);
    EXPECT_EQ(view->hintCells(), hint) << "a refused swap keeps the hint";
    EXPECT_TRUE(view->isAnimating()) << "the gems swing there and back";
    // The refused swap swings out and back in `2 * swapMs`. The extra 1 ms goes just past that
    // end.
    clock.advance(2 * Match3View::swapMs + 1);
    EXPECT_FALSE(view->isAnimating());

    // The hint's swap is accepted. It spends one move (25 to 24), the session mirrors the engine's
    // score, and the hint is cleared.
    tap(view, hint[0]);
    tap(view, hint[1]);
    EXPECT_EQ(view->engine().movesLeft(), 24);
    EXPECT_GE(session->score(), 90);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_TRUE(view->hintCells().empty());
    EXPECT_EQ(count("playMerge"), 2) << "the view's and the session's; the audio plays one";
    EXPECT_TRUE(view->isAnimating());
    // Stops halfway through the clear phase (swapMs + clearMs / 2) for one picture. The next
    // advance reaches halfway through the fall (swapMs + clearMs + fallMs / 2).
    clock.advance(Match3View::swapMs + Match3View::clearMs / 2);
    saveShot(view, QStringLiteral("match_3_motion_clearing"));
    clock.advance(Match3View::clearMs / 2 + Match3View::fallMs / 2);
    saveShot(view, QStringLiteral("match_3_motion_falling"));
    // A further 5000 ms lets any cascades finish, after which nothing animates.
    clock.advance(5000);
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(Match3ViewTest, FastDragsSwapWithTheNeighbourSlowOnesAndOutwardOnesDoNothing)
{
    auto session = openSession("match_3", QStringLiteral("2026-12-14"), 41);
    auto* view = open(*session);
    const auto hint = view->engine().findHint();
    ASSERT_TRUE(hint);
    // Pitch is the distance from one cell's centre to the next: the cell size plus the gap.
    const double pitch = view->grid().cellSize() + Match3View::cellGap;
    const QPointF from = centre(view, hint->first);
    // The drag vector points along the hint pair's direction, 0.6 of a pitch long, which is past
    // the halfway point between the two cells.
    const QPointF towards(
        (hint->second.col - hint->first.col) * pitch * 0.6, (hint->second.row - hint->first.row) * pitch * 0.6);
    qint64 unused = 0;
    log.calls.clear();

    // Slow: 6 steps of 10 ms over a long time.
    const auto slowDrag = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &press);
        for (int i = 1; i <= 6; ++i) {
            clock.advance(400);
            const QPointF at = from + towards * (i / 6.0);
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view, &move);
        }
        clock.advance(400);
        QMouseEvent release(QEvent::MouseButtonRelease, from + towards, view->mapToGlobal(from + towards),
            Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(view, &release);
    };
    slowDrag();
    EXPECT_EQ(view->engine().movesLeft(), 25);

    // Outward from an edge cell, fast.
    const QPointF corner = centre(view, { 0, 0 });
    // The same six moves, but 10 ms apart and with no pause before the release: a 60 ms flick.
    const auto fastDrag = [&](QPointF a, QPointF b) {
        QMouseEvent press(QEvent::MouseButtonPress, a, view->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &press);
        for (int i = 1; i <= 6; ++i) {
            clock.advance(10);
            const QPointF at = a + (b - a) * (i / 6.0);
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, b, view->mapToGlobal(b), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(view, &release);
    };
    // Flicks left from the corner cell (0, 0), where no neighbour exists. No move is made and
    // nothing is logged since the clear above.
    fastDrag(corner, corner - QPointF(pitch * 0.6, 0));
    EXPECT_EQ(view->engine().movesLeft(), 25);
    EXPECT_EQ(log.calls, QStringList {}) << "no sound";

    // The same fast flick along the hint's direction swaps, spending one move, and the session
    // takes the engine's score.
    fastDrag(from, from + towards);
    EXPECT_EQ(view->engine().movesLeft(), 24);
    EXPECT_EQ(session->score(), view->engine().score());
    (void)unused;
}

TEST_F(Match3ViewTest, PausedInputIsIgnoredButTheHintStillWorks)
{
    auto session = openSession("match_3", QStringLiteral("2026-12-14"), 41);
    auto* view = open(*session);
    const auto hint = view->engine().findHint();
    // While paused, the taps neither select nor spend a move, but the hint button still shows a
    // pair.
    session->pause();
    tap(view, hint->first);
    tap(view, hint->second);
    EXPECT_EQ(view->selected(), std::nullopt);
    EXPECT_EQ(view->engine().movesLeft(), 25);
    click(view->hintButton(), QPointF(10, 10));
    EXPECT_EQ(view->hintCells().size(), 2u);
}

TEST_F(Match3ViewTest, PlayedToItsEndByHintsAndTaps)
{
    for (const bool dark : { false, true }) {
        auto session = openSession("match_3", QStringLiteral("2026-12-14"), 7);
        auto* view = open(*session, QSize(520, 640), dark);
        const QString theme = dark ? "dark" : "light";
        shotAt(view, QSize(1280, 720), "match_3_play_wide_" + theme);
        shotAt(view, QSize(420, 720), "match_3_play_narrow_" + theme);
        int moves = 0;
        // Capped at 40 moves, more than the 25 the board allows. Every move must come from a hint,
        // or the loop fails.
        while (session->status() == GameSessionStatus::playing && moves < 40) {
            ASSERT_TRUE(playHint(view));
            ++moves;
        }
        settle();
        // Whether the game counts as won or lost follows the engine's own result.
        const bool won = view->engine().isWon();
        EXPECT_EQ(session->status(), won ? GameSessionStatus::won : GameSessionStatus::lost);
        // Every hint played spent exactly one move.
        EXPECT_EQ(moves, 25 - view->engine().movesLeft());
        EXPECT_EQ(session->score(), view->engine().score());
        // Expects the finish line exactly once, with 0 in its elapsed field. A win adds the level,
        // 3 stars, the daily date and the seed. On failure the whole log is printed.
        EXPECT_EQ(count(QStringLiteral("recordFinish(normal,0,match_3,%1,%2%3)")
                            .arg(won ? "won" : "lost")
                            .arg(view->engine().score())
                            .arg(won ? QStringLiteral(",level %1 stars 3,daily 2026-12-14 seed 7")
                                           .arg(session->currentLevel())
                                     : QString())),
            1)
            << log.calls.join(QLatin1Char('\n')).toStdString();
        // Over: taps change nothing.
        const auto board = view->engine().board();
        // The finished board may have no hint left, so the taps are tried only if one exists.
        const auto hint = view->engine().findHint();
        if (hint) {
            tap(view, hint->first);
            tap(view, hint->second);
        }
        EXPECT_EQ(view->engine().board(), board);
        shotAt(view, QSize(1280, 720), "match_3_end_wide_" + theme);
        shotAt(view, QSize(420, 720), "match_3_end_narrow_" + theme);
        session->dispose();
        log.calls.clear();
    }
}

// A pick, the keyboard's cursor, a hint and a swap with its whole motion change the board, and the swap the
// moves chip: only those repaint, not the view around them; and the window keeps showing what a whole repaint
// shows: alone, and through the stage, which takes the view's repaints into its own picture.
TEST_F(Match3ViewTest, PicksHintsAndSwapsRepaintTheBoardAndChipsAloneAndLeaveThePictureOfAWholeRepaint)
{
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        auto session = openSession("match_3", QStringLiteral("2026-12-14"), 41);
        // Builds the view straight from the module, and the cast checks it is a Match3View. This
        // test's own local clock drives its motion.
        auto* view = dynamic_cast<Match3View*>(module.buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        ManualClock clock;
        view->setClock(clock);
        // Shows the view alone at 1256 by 576, or inside the stage at 1280 by 720, handing the
        // fixture's `views` list along.
        stagetest::AloneOrStaged shown(view, staged, staged ? QSize(1280, 720) : QSize(1256, 576), views);
        settle();
        // Lets the window settle and all pending paints land, so the painted region and the
        // pictures reflect a finished state.
        const auto rest = [&] {
            shown.rest();
            settlePaints();
        };
        rest();
        // Allowed area: the board rectangle grown by 4 px on each side and rounded out to whole
        // pixels, plus the hint button.
        const QRegion allowed
            = QRegion(view->boardRect().adjusted(-4, -4, 4, 4).toAlignedRect()) + view->hintButton()->geometry();
        // Collects every region the view paints from here on.
        PaintedArea painted(view);
        const auto hint = view->engine().findHint();
        ASSERT_TRUE(hint);
        const auto centreOf = [&](GridCell cell) { return view->grid().cell(cell.row, cell.col).center(); };
        // Selects and then clears (0, 0), moves the keyboard cursor right and down, then asks for
        // a hint. When staged, the click goes through the stage's own input.
        shown.click(centreOf({ 0, 0 }));
        shown.click(centreOf({ 0, 0 }));
        shown.key(Qt::Key_Right);
        shown.key(Qt::Key_Down);
        if (shown.stage())
            shown.stage()->input().click(view->hintButton());
        else
            QTest::mouseClick(view->hintButton(), Qt::LeftButton, Qt::NoModifier, view->hintButton()->rect().center());
        ASSERT_EQ(view->hintCells().size(), 2u);
        rest();
        // The painted-region check runs only when the view is shown alone. Both setups compare
        // what the window shows with a whole repaint.
        if (!staged) {
            EXPECT_TRUE((painted.region - allowed).isEmpty()) << "a pick, the cursor and the hint repaint the board";
        }
        EXPECT_EQ(test::shownPicture(shown.window()), test::wholePicture(shown.window())) << "picked, hinted, cursor moved";
        // The whole repaint just taken is no part of the swap's.
        painted.region = QRegion();
        shown.click(centreOf(hint->first));
        shown.click(centreOf(hint->second));
        ASSERT_TRUE(view->isAnimating());
        ASSERT_EQ(view->engine().movesLeft(), 24);
        // Up to 30 steps of 40 ms on the clock (1.2 s). Each step waits 20 ms of real time so the
        // paints can run, and the loop stops once the motion ends.
        for (int frame = 0; frame < 30 && view->isAnimating(); ++frame) {
            clock.advance(40);
            QTest::qWait(20);
        }
        ASSERT_FALSE(view->isAnimating());
        rest();
        if (!staged) {
            // The chips, centred together, both move when the moves chip narrows: their old and new places.
            EXPECT_FALSE(painted.region.isEmpty());
            // The chips band is the full-width strip from the top of the view down to 4 px above
            // the board.
            const QRect chipsBand(0, 0, view->width(), int(view->boardRect().top()) - 4);
            EXPECT_TRUE((painted.region - allowed - chipsBand).isEmpty()) << "only the board and the chips repaint";
        }
        EXPECT_EQ(test::shownPicture(shown.window()), test::wholePicture(shown.window())) << "after the swap's motion";
        session->dispose();
    }
}
