// The logic grid, lights, brain grid and Simon games played in the frame by keys alone, each key sent to the
// focus widget as the window sends it: every game takes a move by keys, and one game of each kind is played
// to its end, the result card giving the score the rules give.
#include "games/families/brain_grid/ui/brain_grid_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/lights_toggle/ui/lights_toggle_view.h"
#include "games/families/logic_grid/ui/logic_grid_view.h"
#include "games/simon_sequence/ui/simon_sequence_view.h"
#include "shared/widgets/cartoon_controls.h"

#include "play_fixture.h"

#include <QtCore/QDir>

#include <algorithm>
#include <set>

namespace tavlorin::play {
namespace {

using families::BrainGridMode;
using families::BrainGridView;
using families::LightsToggleView;
using families::LogicGridEngine;
using families::LogicGridMode;
using families::LogicGridView;
using families::ToggleBoardMode;
using games::GridCell;

// A fixture that plays games through the frame by keys alone. cursor_ records where the keyboard
// cursor should stand, so that successive steer calls send only the keys needed from the last cell
// reached.
class GridKeys : public PlayThrough {
protected:
    // The cursor record is cleared before each open because a freshly opened view shows no cursor
    // yet; steer depends on an empty cursor_ to send the first, revealing key.
    template <class View> View* openGame(const std::string& id, QSize size = QSize(1280, 720))
    {
        cursor_.reset();
        return open<View>(id.c_str(), size);
    }

    // Steers the keyboard cursor of a `size` × `size` board to `to`, by arrows or by WASD: the first key
    // shows it on the middle cell.
    void steer(GridCell to, int size, bool letters = false)
    {
        // letters chooses WASD over the arrows for every key of this call, so one board can be
        // checked against both key sets.
        const auto press = [&](Qt::Key arrow, Qt::Key letter) { input().key(letters ? letter : arrow); };
        // Per the comment above, the first key only shows the cursor on the middle cell rather
        // than moving it. For a size of 6 that cell is {3, 3}; for 5 it is {2, 2}.
        if (!cursor_) {
            press(Qt::Key_Right, Qt::Key_D);
            cursor_ = GridCell { size / 2, size / 2 };
        }
        // Rows are walked before columns, one key per cell. From {3, 3} to {0, 1} this sends three
        // Up keys and then two Left keys, and cursor_ ends on {0, 1}. Nothing here models
        // wrapping, so every target must lie on the board.
        for (; cursor_->row < to.row; ++cursor_->row)
            press(Qt::Key_Down, Qt::Key_S);
        for (; cursor_->row > to.row; --cursor_->row)
            press(Qt::Key_Up, Qt::Key_W);
        for (; cursor_->col < to.col; ++cursor_->col)
            press(Qt::Key_Right, Qt::Key_D);
        for (; cursor_->col > to.col; --cursor_->col)
            press(Qt::Key_Left, Qt::Key_A);
    }

    // Qt numbers Key_0 to Key_9 consecutively, so digit 7 gives Key_7. This only holds for digits
    // 0 to 9.
    static Qt::Key digitKey(int digit) { return Qt::Key(Qt::Key_0 + digit); }
    // Returns the flat index of the cell to press. In oddOneOut mode that is the odd cell;
    // otherwise it is the position of the next number in cells. Callers split the index as row =
    // index / n and col = index % n, so on a board of 5, index 13 becomes {2, 3}.
    static int brainTarget(const families::BrainGridEngine& engine)
    {
        if (engine.config().mode == BrainGridMode::oddOneOut)
            return engine.oddIndex();
        const auto& cells = engine.cells();
        return int(std::find(cells.begin(), cells.end(), engine.nextNumber()) - cells.begin());
    }

    // Empty until the first steer after an open; afterwards it follows each key that steer sends.
    std::optional<GridCell> cursor_;
};

TEST_F(GridKeys, EveryGameOfTheGridFamiliesTakesAMoveByKeys)
{
    // Only enabled catalogue entries of these three families are opened. Each view is told apart
    // by dynamic_cast below, and any other view type fails the test.
    static const std::set<std::string_view> families { "logic_grid", "lights_toggle", "brain_grid" };
    int opened = 0;
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries()) {
        if (!entry.enabled || !families.contains(entry.family))
            continue;
        const std::string id(entry.id);
        SCOPED_TRACE(id);
        QWidget* view = openGame<QWidget>(id);
        ASSERT_NE(view, nullptr);
        ++opened;
        if (auto* v = dynamic_cast<LogicGridView*>(view)) {
            const auto& engine = v->engine();
            // The top left cell is never given.
            steer({ 0, 0 }, engine.config().size);
            // A Latin square takes the solution digit for the cell and scores 20 per right entry.
            // The other logic grids mark the cell as 1 with Space and score 10.
            if (engine.config().mode == LogicGridMode::latinNumbers) {
                const int digit = engine.solution()[0][0];
                input().key(digitKey(digit));
                EXPECT_EQ(engine.board()[0][0], digit);
                EXPECT_EQ(session().score(), 20);
            } else {
                input().key(Qt::Key_Space);
                EXPECT_EQ(engine.board()[0][0], 1);
                EXPECT_EQ(session().score(), 10);
            }
            EXPECT_EQ(engine.moves(), 1);
        } else if (auto* v = dynamic_cast<LightsToggleView*>(view)) {
            const auto& engine = v->engine();
            // A knight's tour board moves the knight by Return on a cell a knight's jump away.
            // Every other toggle board flips cells by Space, checked against a copy of the grid
            // taken before the key.
            if (engine.config().mode == ToggleBoardMode::knightsTour) {
                // A knight's jump from the corner it starts on.
                steer({ 1, 2 }, engine.config().size);
                input().key(Qt::Key_Return);
                EXPECT_EQ(engine.knight(), (std::pair { 1, 2 }));
            } else {
                const auto before = engine.grid();
                steer({ 0, 1 }, engine.config().size);
                input().key(Qt::Key_Space);
                EXPECT_NE(engine.grid()[0][1], before[0][1]);
            }
            EXPECT_EQ(engine.moves(), 1);
            // The session's score must follow the engine's after a single key move.
            EXPECT_EQ(session().score(), engine.score());
        } else if (auto* v = dynamic_cast<BrainGridView*>(view)) {
            const auto& engine = v->engine();
            const int n = engine.config().size;
            const int target = brainTarget(engine);
            // Uses WASD rather than arrows, so both key sets are exercised across the test.
            steer({ target / n, target % n }, n, true);
            input().key(Qt::Key_Enter);
            // A right pick scores 100 in oddOneOut mode and 30 otherwise. Unchanged lives show
            // that Enter chose the target and not a wrong cell.
            EXPECT_EQ(engine.score(), engine.config().mode == BrainGridMode::oddOneOut ? 100 : 30);
            EXPECT_EQ(engine.lives(), families::BrainGridEngine::startLives);
            EXPECT_EQ(session().score(), engine.score());
        } else {
            ADD_FAILURE() << "not a view of the grid families";
        }
    }
    // This total must equal the number of enabled entries across the three families, so enabling
    // or disabling a catalogue entry changes it.
    EXPECT_EQ(opened, 19 + 3 + 8);
}

// The mouse selects a Latin cell; the keys go on from there and write into it.
TEST_F(GridKeys, TheLatinCursorStartsAtTheCellTheMouseSelected)
{
    auto* view = openGame<LogicGridView>("kenken");
    ASSERT_NE(view, nullptr);
    const auto& engine = view->engine();
    // The click selects (1, 1). Up then Left must then land on (0, 0), which shows the keys start
    // from the selected cell rather than from the middle.
    input().click(view->cellRect(1, 1).center());
    ASSERT_EQ(engine.selected(), (std::pair { 1, 1 }));
    input().key(Qt::Key_Up);
    input().key(Qt::Key_Left);
    EXPECT_EQ(engine.selected(), (std::pair { 0, 0 }));
    input().key(digitKey(engine.solution()[0][0]));
    EXPECT_EQ(engine.board()[0][0], engine.solution()[0][0]);
    // A digit beyond the square's size writes nothing.
    input().key(digitKey(engine.config().size + 1));
    EXPECT_EQ(engine.board()[0][0], engine.solution()[0][0]);
    // Only the one digit that was written counts as a move; the out-of-range digit does not.
    EXPECT_EQ(engine.moves(), 1);
}

// A written Latin number empties again by Backspace, by Delete and by the Erase button, as on the sudoku
// board; an empty or given cell has nothing to erase, and the square is won after the erasing all the same.
TEST_F(GridKeys, AWrittenLatinNumberIsErasedByKeysAndByTheMouse)
{
    auto* view = openGame<LogicGridView>("futoshiki");
    ASSERT_NE(view, nullptr);
    const auto& engine = view->engine();
    const int n = engine.config().size;
    // right % n + 1 stays within 1..n and differs from right whenever n is at least 2. With n = 5,
    // a right answer of 5 gives 1 and a right answer of 2 gives 3.
    const int right = engine.solution()[0][0], wrong = right % n + 1;
    input().click(view->cellRect(0, 0).center());
    // For each erase key, a pad click writes the wrong digit and the key must empty the cell
    // again.
    for (const Qt::Key erase : { Qt::Key_Backspace, Qt::Key_Delete }) {
        input().click(view->padRect(wrong).center());
        ASSERT_EQ(engine.board()[0][0], wrong);
        input().key(erase);
        EXPECT_EQ(engine.board()[0][0], 0) << "erased by key " << erase;
    }
    input().key(digitKey(right));
    ASSERT_EQ(engine.board()[0][0], right);
    input().click(view->eraseButton());
    EXPECT_EQ(engine.board()[0][0], 0) << "erased by the button";
    // The six moves are two pad writes and two key erases from the loop, then the right digit and
    // the button erase.
    EXPECT_EQ(engine.moves(), 6) << "each erase is a move";
    // The total of 20 is the single right entry. The two wrong writes add nothing, and the erase
    // after the right entry does not take its 20 back.
    EXPECT_EQ(session().score(), 20) << "erasing takes nothing away";

    // Nothing to erase: the empty cell, then a given one.
    input().key(Qt::Key_Backspace);
    // Finds the first given cell in row-major order; the test cannot go on without one.
    const auto given = [&]() -> std::optional<LogicGridEngine::Cell> {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (engine.isFixed(r, c))
                    return LogicGridEngine::Cell { r, c };
        return std::nullopt;
    }();
    ASSERT_TRUE(given.has_value());
    input().click(view->cellRect(given->first, given->second).center());
    input().key(Qt::Key_Delete);
    EXPECT_FALSE(view->eraseButton()->isEnabled());
    input().click(view->eraseButton());
    EXPECT_EQ(engine.board()[given->first][given->second], engine.solution()[given->first][given->second]);
    // Neither the Backspace on the empty cell nor the Delete and button click on the given cell
    // counts as a move.
    EXPECT_EQ(engine.moves(), 6);

    // Every non-given cell is written again, including (0, 0), which was left empty above.
    int entries = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (!engine.isFixed(r, c)) {
                input().click(view->cellRect(r, c).center());
                input().key(digitKey(engine.solution()[r][c]));
                ++entries;
            }
    ASSERT_TRUE(engine.won());
    EXPECT_FALSE(view->eraseButton()->isEnabled()) << "a solved square erases nothing";
    // The expected score is 20 from the earlier right entry, plus 20 per entry here, plus 400 for
    // the win. For example, 15 entries give 20 + 300 + 400 = 720.
    expectEnd(GameSessionStatus::won, 20 + 20 * entries + 400);
}

TEST_F(GridKeys, ALatinSquareAndAClueGridAreFilledToAWinByKeys)
{
    for (const char* id : { "mini_sudoku_6x6", "nonogram_picross" }) {
        SCOPED_TRACE(id);
        auto* view = openGame<LogicGridView>(id);
        ASSERT_NE(view, nullptr);
        const auto& engine = view->engine();
        const int n = engine.config().size;
        const bool latin = engine.config().mode == LogicGridMode::latinNumbers;
        int entries = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const int want = engine.solution()[r][c];
                // Cells already holding their answer, such as givens, get no key and no score.
                if (engine.board()[r][c] == want)
                    continue;
                // Visiting cells in row-major order keeps each steer to a few keys.
                steer({ r, c }, n);
                input().key(latin ? digitKey(want) : Qt::Key_Space);
                ++entries;
            }
        ASSERT_TRUE(engine.won());
        // The score is 20 per digit in a Latin square or 10 per marked cell in a clue grid, plus a
        // win bonus of 400.
        expectEnd(GameSessionStatus::won, (latin ? 20 : 10) * entries + 400);
    }
}

TEST_F(GridKeys, QueensAndNumbersAreWonByKeysAndThreeWrongCellsLose)
{
    auto* queens = openGame<LightsToggleView>("n_queens_puzzle");
    ASSERT_NE(queens, nullptr);
    const int n = queens->config().size;
    // Queens two columns apart, wrapping, stand apart on a board of odd size.
    for (int r = 0; r < n; ++r) {
        // On a board of 5 the queens stand in columns 0, 2, 4, 1 and 3, one per row.
        steer({ r, 2 * r % n }, n);
        input().key(Qt::Key_Space);
    }
    // Each queen scores 15 and the win adds 500.
    expectEnd(GameSessionStatus::won, 15 * n + 500);

    auto* schulte = openGame<BrainGridView>("schulte_grid");
    ASSERT_NE(schulte, nullptr);
    const int side = schulte->config().size;
    for (int number = 1; number <= side * side; ++number) {
        // The target is found again for every number because nextNumber advances after each right
        // press.
        const int target = brainTarget(schulte->engine());
        steer({ target / side, target % side }, side, true);
        input().key(Qt::Key_Space);
    }
    // Each number scores 30 and the win adds 300. A side of 5 gives 750 + 300 = 1050.
    expectEnd(GameSessionStatus::won, 30 * side * side + 300);

    auto* odd = openGame<BrainGridView>("odd_one_out");
    ASSERT_NE(odd, nullptr);
    // Picks cell 1 when the odd cell is 0 and cell 0 otherwise, so the chosen cell is never the
    // odd one.
    const int wrong = odd->engine().oddIndex() == 0 ? 1 : 0;
    steer({ wrong / odd->config().size, wrong % odd->config().size }, odd->config().size);
    // The cursor stays on the wrong cell. Each Return there costs one life, so startLives presses
    // end the game lost with a score of 0.
    for (int tap = 0; tap < families::BrainGridEngine::startLives; ++tap)
        input().key(Qt::Key_Return);
    expectEnd(GameSessionStatus::lost, 0);
}

TEST_F(GridKeys, SimonIsAnsweredByTheCursorAndSpaceToAWin)
{
    auto* view = openGame<SimonSequenceView>("simon_sequence");
    ASSERT_NE(view, nullptr);
    const auto& engine = view->engine();
    int taps = 0;
    // The 200-tap cap stops a game that never ends from looping forever; the isWon assertion then
    // fails.
    while (session().status() == GameSessionStatus::playing && taps < 200) {
        // Given playingBack, the wait keeps answers from being sent while the sequence is still
        // being shown.
        settle([&] { return view->playingBack(); });
        // Pads lie on a 2 × 2 board in row-major order, so pad 3 is cell {1, 1}.
        const int pad = engine.sequence()[std::size_t(engine.inputIndex())];
        steer({ pad / 2, pad % 2 }, 2);
        // Return and Space alternate, so both answer keys are tried.
        input().key(taps % 2 ? Qt::Key_Space : Qt::Key_Return);
        ++taps;
    }
    ASSERT_TRUE(engine.isWon()) << taps << " taps";
    // The score is tapScore per tap plus winBonus, since every tap in the loop was a right answer.
    expectEnd(GameSessionStatus::won, SimonSequenceEngine::tapScore * taps + SimonSequenceEngine::winBonus);
}

// Pictures of the cursor on each kind of board, wide and narrow, light and dark, written only when
// TAVLORIN_SHOT_DIR names a folder.
TEST_F(GridKeys, CursorPictures)
{
    const QString folder = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAVLORIN_SHOT_DIR to a folder to write the pictures";
    QDir().mkpath(folder);
    // Covers both themes, a wide and a narrow frame, and six boards: twenty-four pictures in all.
    for (const bool dark : { false, true }) {
        home_->container().setDarkTheme(dark);
        for (const QSize size : { QSize(1280, 720), QSize(420, 640) })
            for (const char* id : { "mini_sudoku_6x6", "nonogram_picross", "knights_tour", "schulte_grid", "odd_one_out", "simon_sequence" }) {
                QWidget* view = openGame<QWidget>(id, size);
                ASSERT_NE(view, nullptr);
                // Only the Simon view waits on its playback; for the other boards the condition is
                // false at once.
                settle([&] {
                    auto* simon = dynamic_cast<SimonSequenceView*>(view);
                    return simon && simon->playingBack();
                });
                // The first key reveals the cursor and the next two move it, so each picture shows
                // the cursor away from its starting cell.
                for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Up, Qt::Key_Left })
                    input().key(key);
                // Each file is named after the game id, frame size and theme, for example
                // mini_sudoku_6x6_420x640_dark.png.
                frame().grab().save(QStringLiteral("%1/%2_%3x%4_%5.png").arg(folder, id).arg(size.width()).arg(size.height())
                        .arg(dark ? "dark" : "light"));
            }
    }
    // Returns to the light theme so later tests start from it.
    home_->container().setDarkTheme(false);
}

} // namespace
} // namespace tavlorin::play
