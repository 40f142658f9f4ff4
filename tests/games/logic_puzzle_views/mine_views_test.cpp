// The two mine views played through taps, presses and keys; the hex view also shows the level-driven life
// cycle: one engine per level, reset in place only when a restart finds it touched.
#include "games/hex_minesweeper/ui/hex_minesweeper_module.h"
#include "games/minesweeper/ui/minesweeper_module.h"
#include "logic_puzzle_players.h"
#include "stage_input.h"
#include "view_test_support.h"

#include <limits>
#include <memory>

using namespace tavlorin;
using namespace tavlorin::viewtest;
using games::GridCell;

namespace {

class MinesweeperViewTest : public FakeSessionTest {
protected:
    MinesweeperView* open(GameSessionController& session) { return openView<MinesweeperView>(module, session); }
    // Taps aim at the centre of the cell's square from grid(), so a click lands inside that cell
    // and never on a border between two cells.
    static QPointF centre(MinesweeperView* view, GridCell cell) { return view->grid().cell(cell.row, cell.col).center(); }
    static void tap(MinesweeperView* view, GridCell cell) { click(view, centre(view, cell)); }
    MinesweeperModule module;
};

// Unlike the square fixture, there is no separate centre helper: a tap goes straight to the centre
// of the view's cellRect for the cell.
class HexMinesweeperViewTest : public FakeSessionTest {
protected:
    HexMinesweeperView* open(GameSessionController& session) { return openView<HexMinesweeperView>(module, session); }
    static void tap(HexMinesweeperView* view, GridCell cell) { click(view, view->cellRect(cell.row, cell.col).center()); }
    HexMinesweeperModule module;
};

} // namespace

// With a fixed seed and the easy board, the path through the game and the final score are the same
// on every run.
TEST_F(MinesweeperViewTest, TappingEverySafeCellWinsEasyWithTheFullScore)
{
    auto session = openSession("minesweeper", QStringLiteral("2026-12-14"), 99);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    EXPECT_EQ(view->engine().size(), 8);
    // Mines are laid on the first opening, so minesPlaced turns true only after this tap.
    tap(view, { 0, 0 });
    EXPECT_TRUE(view->engine().minesPlaced());
    // While play goes on, the session's score is ten points for each open cell.
    EXPECT_EQ(session->score(), 10 * view->engine().revealedCount());
    // The list is taken once, after the first flood. Later floods can open cells that are still in
    // it, so the check below skips those before tapping.
    for (const GridCell cell : players::closedSafeCells(view->engine())) {
        if (!view->engine().cellAt(cell.row, cell.col).revealed)
            tap(view, cell);
    }
    // Lets queued work run before the status, the score and the sound are checked.
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // An 8 by 8 board gives at most 640 at ten a cell, so the 790 shows that a win adds points
    // beyond the open cells.
    EXPECT_EQ(session->score(), 790);
    EXPECT_EQ(count("playSuccess"), 1);
    saveShot(view, "minesweeper_won");
}

TEST_F(MinesweeperViewTest, OpeningAMineLosesWithTheCellsOpenedSoFar)
{
    auto session = openSession("minesweeper");
    auto* view = open(*session);
    // The first tap is always safe and lays the mines, so there is a closed mine to find
    // afterwards; opened holds the count before the loss.
    tap(view, { 5, 5 });
    const int opened = view->engine().revealedCount();
    const auto mine = players::closedMine(view->engine());
    ASSERT_TRUE(mine);
    tap(view, *mine);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    // The mine adds nothing: the score stays at ten per cell opened before it.
    EXPECT_EQ(session->score(), 10 * opened);
    EXPECT_EQ(count("playError"), 1);
    // The sample is taken three pixels in from the tile's corner, so it reads the tile's fill and
    // not whatever is drawn at its centre.
    const QColor mineTile = pixelAt(view, view->grid().cell(mine->row, mine->col).topLeft() + QPointF(3, 3));
    EXPECT_GT(mineTile.red(), 240) << "a light red tile";
    EXPECT_LT(mineTile.green(), 235);
    saveShot(view, "minesweeper_lost");
}

TEST_F(MinesweeperViewTest, RightClicksHoldsAndFlagModeFlag)
{
    auto session = openSession("minesweeper");
    auto* view = open(*session);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre(view, { 0, 0 }).toPoint());
    EXPECT_TRUE(view->engine().cellAt(0, 0).flagged);
    EXPECT_EQ(count("playTap"), 1);

    // A hold delay of zero lets the press turn into a hold as soon as settle runs. The delay is
    // set back afterwards so the rest of the test uses the normal timing.
    view->setHoldDelay(0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre(view, { 9, 9 }).toPoint());
    settle();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre(view, { 9, 9 }).toPoint());
    EXPECT_TRUE(view->engine().cellAt(9, 9).flagged) << "a held press flags";
    EXPECT_FALSE(view->engine().minesPlaced()) << "and opens nothing";
    view->setHoldDelay(MinesweeperView::holdMs);

    click(view, view->flagChip().center());
    EXPECT_TRUE(view->flagMode());
    tap(view, { 4, 4 });
    EXPECT_TRUE(view->engine().cellAt(4, 4).flagged);
    // There are three flags now, at (0,0), (9,9) and (4,4), so the count falls from the default
    // board's 16 mines to 13.
    EXPECT_EQ(view->engine().minesRemaining(), 16 - 3);
    // This turns flag mode off again. A plain tap on the flagged cell then leaves it closed, and
    // the mines are still not laid.
    click(view, view->flagChip().center());
    tap(view, { 4, 4 });
    EXPECT_FALSE(view->engine().minesPlaced()) << "a flagged cell does not open";

    // While paused, both a tap and a right click are ignored.
    session->pause();
    tap(view, { 2, 2 });
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre(view, { 2, 2 }).toPoint());
    EXPECT_FALSE(view->engine().minesPlaced());
    EXPECT_FALSE(view->engine().cellAt(2, 2).flagged) << "no input while paused";
}

TEST_F(MinesweeperViewTest, ArrowsMoveACursorThatSpaceOpensAndFFlags)
{
    auto session = openSession("minesweeper");
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    pressKey(view, Qt::Key_Right); // the cursor appears in the middle: (4, 4)
    // The cursor moves up from (4,4) to (3,4). The first F flags that cell and the second F takes
    // the flag off, so Space can open it.
    pressKey(view, Qt::Key_Up);
    pressKey(view, Qt::Key_F);
    EXPECT_TRUE(view->engine().cellAt(3, 4).flagged);
    pressKey(view, Qt::Key_F);
    pressKey(view, Qt::Key_Space);
    EXPECT_TRUE(view->engine().cellAt(3, 4).revealed);
    EXPECT_GT(session->score(), 0);
    // Twelve presses would take row 3 well past the last row of an 8 by 8 board. The cursor has to
    // stop at row 7.
    for (int i = 0; i < 12; ++i)
        pressKey(view, Qt::Key_Down);
    // Return opens the cell like Space. The cell may already be open from the first flood, or it
    // may hold a mine, so any of the three outcomes is accepted.
    pressKey(view, Qt::Key_Return);
    EXPECT_TRUE(view->engine().cellAt(7, 4).revealed || view->engine().cellAt(7, 4).flagged
        || session->status() == GameSessionStatus::lost) << "the cursor stops at the edge";
    saveShot(view, "minesweeper_keys");
}

// A move repaints the cells it changed (a flood, a flag, the mines a loss shows), the chips when they change and
// the cursor where it was and is, and the window keeps showing what a whole repaint shows. The cells stand on
// whole pixels, so each face is one kept picture.
TEST_F(MinesweeperViewTest, MovesRepaintTheCellsTheyChangedAndLeaveThePictureOfAWholeRepaint)
{
    auto session = openSession("minesweeper", QStringLiteral("2026-12-14"), 99);
    auto* view = open(*session);
    // The cursor is drawn only while the view has focus, so the window is made active and focused
    // first.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->setFocus();
    ASSERT_TRUE(view->hasFocus()) << "the cursor is drawn";
    const SquareGrid grid = view->grid();
    // Each of the sampled cell rectangles must equal its own integer rectangle.
    for (const QRectF cell : { grid.cell(0, 0), grid.cell(4, 7), grid.cell(9, 9) }) {
        EXPECT_EQ(cell, QRectF(cell.toRect())) << "on whole pixels";
    }
    // The repaint bounds below are given in cells, and this area turns them into pixels.
    const double cellArea = grid.cellSize() * grid.cellSize();
    const QRect board = grid.area.toAlignedRect();
    // Pending paints are flushed, then only the paints caused by the move are recorded. The checks
    // are: something was painted; the painted part of the board stays under mostCells cells; the
    // flag chip was repainted exactly when chips is true; and what the window shows matches a full
    // repaint.
    const auto expectRepaint = [&](const char* move, const std::function<void()>& play, double mostCells, bool chips) {
        settlePaints();
        PaintedArea painted(view);
        play();
        settlePaints();
        EXPECT_FALSE(painted.region.isEmpty()) << move;
        EXPECT_LT(areaOf(painted.region & board), mostCells * cellArea) << move << " repainted its cells";
        EXPECT_EQ(painted.region.intersects(view->flagChip().toAlignedRect()), chips) << move;
        EXPECT_EQ(shownPicture(view), wholePicture(view)) << move;
    };
    // The flood opens most of this board; what it leaves alone is the chips.
    expectRepaint("a flood", [&] { tap(view, { 5, 5 }); }, std::numeric_limits<double>::infinity(), false);
    const auto mine = players::closedMine(view->engine());
    ASSERT_TRUE(mine);
    // Flagging one cell may repaint up to three cells' worth of the board, and it must also
    // repaint the chips.
    expectRepaint("a flag", [&] { QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre(view, *mine).toPoint()); }, 3,
        true);
    // Switching flag mode changes no cell, so almost none of the board may be repainted, but the
    // chip must be.
    expectRepaint("flag mode", [&] { click(view, view->flagChip().center()); }, 0.01, true);
    expectRepaint("flag mode off", [&] { click(view, view->flagChip().center()); }, 0.01, true);
    // The first arrow key only shows the cursor. The next key repaints both the cell the cursor
    // left and the one it reached, which is why that bound is larger.
    expectRepaint("a cursor", [&] { pressKey(view, Qt::Key_Right); }, 3, false);
    expectRepaint("a cursor move", [&] { pressKey(view, Qt::Key_Left); }, 5, false);
    expectRepaint("a flag taken off", [&] { QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre(view, *mine).toPoint()); },
        3, true);
    const int mines = view->engine().mineCount();
    // A loss shows every mine, so the bound grows with the number of mines.
    expectRepaint("a loss", [&] { tap(view, *mine); }, 3 * mines, false);
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
}

TEST_F(HexMinesweeperViewTest, TheLevelSetsTheMinesAndEveryTapPlays)
{
    auto session = openSession("hex_minesweeper");
    // Level 24 gives 16 mines. The easy difficulty set after it does not change that.
    session->setLevel(24);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    EXPECT_EQ(view->engine().mineCount(), 16) << "the level, not the difficulty";
    tap(view, { 3, 3 });
    EXPECT_FALSE(view->engine().hasMine(3, 3));
    for (const GridCell cell : players::closedSafeCells(view->engine())) {
        if (!view->engine().isRevealed(cell.row, cell.col))
            tap(view, cell);
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // A 7 by 7 board has 49 cells. With 16 mines that is 33 safe cells at 20 each, which is 660,
    // plus the 350 bonus for a win: 1010.
    EXPECT_EQ(session->score(), 20 * (49 - 16) + 350);
    EXPECT_EQ(count("playSuccess"), 1);
    saveShot(view, "hex_minesweeper_won");
}

TEST_F(HexMinesweeperViewTest, FlagModeAndAMineThatEndsTheGame)
{
    auto session = openSession("hex_minesweeper");
    auto* view = open(*session);
    click(view, view->flagChip().center());
    ASSERT_TRUE(view->flagMode());
    // In flag mode the tap flags the cell, and because nothing was opened, no mines are laid.
    tap(view, { 0, 0 });
    EXPECT_TRUE(view->engine().isFlagged(0, 0));
    EXPECT_FALSE(view->engine().minesPlaced());
    click(view, view->flagChip().center());
    tap(view, { 6, 6 });
    const int score = int(session->score());
    // The session reports the engine's score as it is.
    EXPECT_EQ(score, view->engine().score());
    const auto mine = players::closedMine(view->engine());
    ASSERT_TRUE(mine);
    // The log is cleared so that only the sounds of the losing tap are counted.
    log.calls.clear();
    tap(view, *mine);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), score);
    EXPECT_EQ(log.calls.count("playError"), 1);
    EXPECT_EQ(log.calls.count("playTap"), 0) << "the view plays no sound of its own";
    saveShot(view, "hex_minesweeper_lost");
}

TEST_F(HexMinesweeperViewTest, ARestartResetsATouchedEngineInPlaceOnlyOnceTheSessionHasBeenSeen)
{
    auto session = openSession("hex_minesweeper");
    session->setLevel(6);
    auto* view = open(*session);
    // The engine's address is kept so the test can later check that a restart reset this same
    // engine instead of making a new one.
    const HexMinesweeperEngine* engine = &view->engine();
    EXPECT_FALSE(view->seenRestartNonce()) << "not read at creation";
    // Moving the scheduler forward delivers the first notification, and that is when the view
    // takes the nonce.
    scheduler->advance(1000);
    EXPECT_EQ(view->seenRestartNonce(), session->restartNonce()) << "taken at the first notification";

    session->restart();
    // Nothing has been played, so the view neither resets the engine nor takes the new nonce.
    EXPECT_EQ(view->seenRestartNonce(), session->restartNonce() - 1) << "an untouched engine needs no reset";

    // This tap lays mines and scores points, which makes the engine touched.
    tap(view, { 2, 2 });
    ASSERT_TRUE(view->engine().minesPlaced());
    ASSERT_GT(session->score(), 0);
    const int touched = session->restartNonce();
    session->restart(); // the score falls to 0 and the status is playing: the same engine is reset
    EXPECT_EQ(&view->engine(), engine);
    EXPECT_FALSE(view->engine().minesPlaced());
    // Level 6 gives 10 mines, and a reset keeps that count.
    EXPECT_EQ(view->engine().mineCount(), 10);
    EXPECT_EQ(view->seenRestartNonce(), touched + 1);

    tap(view, { 2, 2 });
    // The engine is touched again first, so that the restart caused by the difficulty change has
    // something to reset.
    session->setDifficulty(GameDifficulty::hard);
    EXPECT_FALSE(view->engine().minesPlaced()) << "a change of difficulty restarts too";
    EXPECT_EQ(view->seenRestartNonce(), session->restartNonce());
}

// A move repaints the cells it changed (a flood, a flag, the mines a loss shows), the flag mode the chips and a
// cursor step the cells it left and reached, and the window keeps showing what a whole repaint shows: alone at
// a narrow size, where the board is scaled down and the cells fall between pixels, and through the stage, which
// takes the view's repaints into its own picture of it.
TEST_F(HexMinesweeperViewTest, MovesRepaintTheCellsTheyChangedAndLeaveThePictureOfAWholeRepaint)
{
    // Each pass builds a new session and view, first shown alone and then inside a stage.
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone, narrow");
        auto session = openSession("hex_minesweeper");
        // The view is built directly from the module so that it can either be handed to a
        // StagedView or shown alone.
        auto* view = dynamic_cast<HexMinesweeperView*>(module.buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        std::unique_ptr<stagetest::StagedView> stage;
        if (staged) {
            stage = std::make_unique<stagetest::StagedView>(view, QSize(1280, 620));
        } else {
            views.emplace_back(view);
            view->resize(390, 560);
            view->show();
            view->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        }
        settle();
        // In a stage, the stage's clock is moved forward and one frame is drawn, so that the
        // view's repaints reach the stage's picture before the paints are flushed.
        const auto rest = [&] {
            if (stage) {
                stage->clock().advance(3000);
                stage->stage().advanceFrame();
            }
            settlePaints();
        };
        const auto tapAt = [&](QPointF at) {
            if (stage)
                stage->input().click(at);
            else
                click(view, at);
        };
        const auto key = [&](Qt::Key key) {
            if (stage)
                stage->input().key(key);
            else
                pressKey(view, key);
        };
        // A view in a stage's proxy is a window of its own, which the stage's window shows.
        QWidget* window = stage ? static_cast<QWidget*>(&stage->stage()) : view;
        // The cell rectangles can fall between pixels here, so the area comes from the
        // floating-point rectangle of cell (0,0).
        const double cellArea = view->cellRect(0, 0).width() * view->cellRect(0, 0).height();
        // The board's bounds run from the first cell to the last one, rounded outward to whole
        // pixels.
        const QRect board = (view->cellRect(0, 0) | view->cellRect(HexMinesweeperEngine::side - 1, HexMinesweeperEngine::side - 1))
                                .toAlignedRect();
        const auto expectRepaint = [&](const char* move, const std::function<void()>& play, double mostCells, bool chips) {
            rest();
            PaintedArea painted(view);
            play();
            rest();
            // The stage paints the whole view again of its own accord once its picture of the view has been
            // kept for a while, so what a move repaints is measured on the view alone.
            if (!stage) {
                EXPECT_FALSE(painted.region.isEmpty()) << move;
                EXPECT_LT(areaOf(painted.region & board), mostCells * cellArea) << move << " repainted its cells";
                EXPECT_EQ(painted.region.intersects(view->flagChip().toAlignedRect()), chips) << move;
            }
            EXPECT_EQ(test::shownPicture(*window), test::wholePicture(*window)) << move;
        };
        // The first opening may open the whole board of 49 cells, but the chips must not be
        // repainted.
        expectRepaint("the first opening", [&] { tapAt(view->cellRect(3, 3).center()); }, 49, false);
        ASSERT_TRUE(view->engine().minesPlaced());
        expectRepaint("flag mode", [&] { tapAt(view->flagChip().center()); }, 0.01, true);
        const auto mine = players::closedMine(view->engine());
        ASSERT_TRUE(mine);
        // Flag mode is on, so tapping the mine flags it. In this view the chips are not expected
        // to repaint for a flag.
        expectRepaint("a flag", [&] { tapAt(view->cellRect(mine->row, mine->col).center()); }, 3, false);
        EXPECT_TRUE(view->engine().isFlagged(mine->row, mine->col));
        expectRepaint("flag mode off", [&] { tapAt(view->flagChip().center()); }, 0.01, true);
        expectRepaint("a cursor", [&] { key(Qt::Key_Right); }, 3, false);
        expectRepaint("a cursor move", [&] { key(Qt::Key_Down); }, 5, false);
        // The two keys above left the cursor at (4,3). These loops walk it, one key at a time, to
        // the row and then the column of the mine.
        for (int row = 4; row != mine->row; row += mine->row > row ? 1 : -1)
            key(mine->row > row ? Qt::Key_Down : Qt::Key_Up);
        for (int col = 3; col != mine->col; col += mine->col > col ? 1 : -1)
            key(mine->col > col ? Qt::Key_Right : Qt::Key_Left);
        // F on a flagged cell takes the flag off, so the loss below opens the mine.
        expectRepaint("a flag taken off by key", [&] { key(Qt::Key_F); }, 3, false);
        EXPECT_FALSE(view->engine().isFlagged(mine->row, mine->col));
        expectRepaint("a loss", [&] { tapAt(view->cellRect(mine->row, mine->col).center()); }, 3 * view->engine().mineCount(), false);
        EXPECT_EQ(session->status(), GameSessionStatus::lost);
    }
}
