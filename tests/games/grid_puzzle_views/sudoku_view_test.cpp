// The sudoku view played through taps on the grid and pad, digit keys and its three buttons.
#include "games/sudoku/ui/sudoku_module.h"
#include "puzzle_players.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class SudokuViewTest : public FakeSessionTest {
protected:
    SudokuView* open(GameSessionController& session) { return openView<SudokuView>(module, session); }
    void select(SudokuView* view, int row, int col) { click(view, view->grid().cell(row, col).center()); }
    void pad(SudokuView* view, int digit) { click(view, view->padButton(digit).center()); }
    // The first cell that is not given.
    static SudokuEngine::Cell firstOpenCell(const SudokuEngine& engine)
    {
        // Scans in row-major order, mapping index i to row i/9 and column i%9, so i = 10 gives
        // (1,1); the result is {-1,-1} when every cell is given.
        for (int i = 0; i < SudokuEngine::cellCount; ++i)
            if (!engine.isFixed(i / 9, i % 9))
                return { i / 9, i % 9 };
        return { -1, -1 };
    }
    SudokuModule module;
};

} // namespace

TEST_F(SudokuViewTest, TheScriptedPlanEnteredByPadAndKeysWinsTheGame)
{
    auto session = openSession("sudoku");
    auto* view = open(*session);
    const auto plan = players::sudokuPlan(view->engine());
    // The plan is expected to fill exactly 42 cells for this session's puzzle.
    ASSERT_EQ(plan.size(), 42u);
    // Entries alternate between inputs, starting with the pad: the pad takes even-numbered entries
    // and the digit keys take odd ones. Qt::Key_0 + digit works because Qt's key codes for 0 to 9
    // are contiguous.
    bool byKey = false;
    for (const auto& entry : plan) {
        select(view, entry.row, entry.col);
        if (byKey)
            pressKey(view, Qt::Key(Qt::Key_0 + entry.digit));
        else
            pad(view, entry.digit);
        byKey = !byKey;
    }
    settle();
    EXPECT_TRUE(view->engine().isWon());
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // A game with no wrong digits keeps the full 1200.
    EXPECT_EQ(session->score(), 1200);
    EXPECT_EQ(count("playSuccess"), 1);
    EXPECT_EQ(count("playError"), 0);
}

TEST_F(SudokuViewTest, WrongDigitsCostSixtyEachAndGivenCellsRefuseInput)
{
    auto session = openSession("sudoku");
    auto* view = open(*session);
    const auto cell = firstOpenCell(view->engine());
    select(view, cell.row, cell.col);
    EXPECT_EQ(view->selected(), cell);
    // Solves the current grid for at most one solution and takes that solution's value at index
    // row*9+col.
    const int right = players::sudokuSolutions([&] {
        std::vector<int> grid;
        for (int i = 0; i < 81; ++i)
            grid.push_back(view->engine().valueAt(i / 9, i % 9));
        return grid;
    }(), 1)[0][std::size_t(cell.row * 9 + cell.col)];
    // This always differs from the right digit and stays within 1 to 9: 3 gives 4, and 9 gives 1.
    const int wrong = right % 9 + 1;

    log.calls.clear();
    pressKey(view, Qt::Key(Qt::Key_0 + wrong));
    // The same wrong digit entered twice is charged twice, which is why the score drops by 2 × 60.
    pressKey(view, Qt::Key(Qt::Key_0 + wrong));
    EXPECT_EQ(count("playError"), 2);
    EXPECT_EQ(session->score(), 1200 - 120);
    // A wrong digit's cell is red unless selected or lit as a peer: look at it from a cell that shares
    // neither its row, its column nor its box.
    select(view, (cell.row + 3) % 9, (cell.col + 3) % 9);
    const QRectF box = view->grid().cell(cell.row, cell.col);
    // Inside the cell, clear of thick box lines and of the digit.
    EXPECT_EQ(pixelAt(view, box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.2)), QColor::fromRgba(0xFFFEE2E2));

    select(view, cell.row, cell.col);
    pressKey(view, Qt::Key(Qt::Key_0 + right));
    EXPECT_EQ(session->score(), 1200 - 120) << "a correction gives nothing back";
    // Advancing 600 ms lets the save scheduled after the entry run, and the stored save must then
    // equal the engine's own JSON.
    scheduler->advance(600);
    EXPECT_EQ(storage.saves["sudoku"], nlohmann::json(view->engine().toJson()));

    // Given cells, the keypad's digits and input while paused are all ignored.
    log.calls.clear();
    for (int i = 0; i < 81; ++i)
        if (view->engine().isFixed(i / 9, i % 9)) {
            select(view, i / 9, i % 9);
            break;
        }
    // Backspace is pressed on a given cell, a 5 comes from the keypad, and a pad digit is sent
    // while paused; none of these may reach the log.
    pressKey(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_5, Qt::KeypadModifier);
    select(view, 8, 8);
    session->pause();
    pad(view, 1);
    EXPECT_EQ(log.calls, QStringList {});
}

// By keys alone: the arrows and WASD walk the selection, stopping at the grid's edges, and the main row's
// digits fill it; the keypad's digits fill nothing.
TEST_F(SudokuViewTest, TheArrowsWalkTheSelectionAndTheDigitsFillIt)
{
    auto session = openSession("sudoku");
    auto* view = open(*session);
    ASSERT_EQ(view->selected(), (SudokuEngine::Cell { 0, 0 }));
    // From (0,0): Up and Left are stopped by the edge, Down twice gives (2,0), Right gives (2,1),
    // D gives (2,2) and W gives (1,2).
    for (const Qt::Key key : { Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_D, Qt::Key_W })
        pressKey(view, key);
    EXPECT_EQ(view->selected(), (SudokuEngine::Cell { 1, 2 }));
    // Twelve steps right from column 2 would pass column 8, so the walk stops at the edge.
    for (int i = 0; i < 12; ++i)
        pressKey(view, Qt::Key_Right);
    EXPECT_EQ(view->selected(), (SudokuEngine::Cell { 1, 8 }));

    const auto cell = firstOpenCell(view->engine());
    // Eight Ups and Lefts bring the selection from (1,8) back to (0,0), from where the open cell
    // is reached counting rows, then columns.
    for (int i = 0; i < 8; ++i) {
        pressKey(view, Qt::Key_Up);
        pressKey(view, Qt::Key_Left);
    }
    for (int r = 0; r < cell.row; ++r)
        pressKey(view, Qt::Key_Down);
    for (int c = 0; c < cell.col; ++c)
        pressKey(view, Qt::Key_Right);
    ASSERT_EQ(view->selected(), cell);
    // The same digit from the keypad leaves the cell empty, while the main row's 7 fills it.
    QTest::keyClick(view, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(view->engine().valueAt(cell.row, cell.col), 0);
    pressKey(view, Qt::Key_7);
    EXPECT_EQ(view->engine().valueAt(cell.row, cell.col), 7);
}

TEST_F(SudokuViewTest, NotesToggleDigitsAndAnEntryOrEraseClearsThem)
{
    auto session = openSession("sudoku");
    auto* view = open(*session);
    const auto cell = firstOpenCell(view->engine());
    select(view, cell.row, cell.col);
    click(view->notesButton(), QRectF(view->notesButton()->rect()).center());
    settle();
    ASSERT_TRUE(view->notesMode());
    pad(view, 5);
    pad(view, 3);
    // Notes keep the order they were entered, and entering 5 again removes it.
    EXPECT_EQ(view->engine().notesAt(cell.row, cell.col), (std::vector<int> { 5, 3 }));
    pad(view, 5);
    EXPECT_EQ(view->engine().notesAt(cell.row, cell.col), (std::vector<int> { 3 }));
    EXPECT_EQ(session->score(), 1200) << "an accepted note reports the score";
    click(view->eraseButton(), QRectF(view->eraseButton()->rect()).center());
    EXPECT_TRUE(view->engine().notesAt(cell.row, cell.col).empty());
    EXPECT_EQ(view->engine().valueAt(cell.row, cell.col), 0);
}

TEST_F(SudokuViewTest, AHintFillsTheFirstDifferingCellEvenWhilePaused)
{
    auto session = openSession("sudoku");
    auto* view = open(*session);
    const auto first = firstOpenCell(view->engine());
    // The last cell is selected first, so the check below sees the hint move the selection to the
    // first open cell.
    select(view, 8, 8);
    session->pause();
    log.calls.clear();
    click(view->hintButton(), QRectF(view->hintButton()->rect()).center());
    EXPECT_EQ(view->selected(), first);
    EXPECT_NE(view->engine().valueAt(first.row, first.col), 0);
    // A hint costs 100, from 1200 to 1100, and works while paused.
    EXPECT_EQ(session->score(), 1100);
    scheduler->advance(1000);
    EXPECT_FALSE(log.calls.join(',').contains("saveGameState")) << "a hint is saved with the next entry";
}

TEST_F(SudokuViewTest, ASaveOfTheSessionsDifficultyResumesWithItsMistakes)
{
    // This save carries two mistakes, which the restored engine must keep.
    const SudokuEngine saved(games::Difficulty::normal, { .initialMistakes = 2, .seed = 7 });
    const struct {
        const char* name;
        nlohmann::json save;
        bool restored;
    } cases[] = {
        { "normal", saved.toJson(), true },
        { "easy", players::withField(saved.toJson(), "difficulty", "easy"), false },
        { "fixed not booleans", players::withField(saved.toJson(), "fixed", nlohmann::json::array({ 1 })), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.saves["sudoku"] = c.save;
        auto session = openSession("sudoku");
        auto* view = open(*session);
        // A restored save must read back to exactly the same JSON, while a refused one must not.
        EXPECT_EQ(nlohmann::json(view->engine().toJson()) == c.save, c.restored);
        EXPECT_EQ(session->score(), 0) << "reported with the next entry";
        session->dispose();
    }
}
