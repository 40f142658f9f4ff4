// The strategy board and brain grid entries played through their views on a real session: every enabled
// entry takes one input and restarts in place, each mode is played to its end by input, and pictures; and the
// keyboard cursor of the grid families repaints no more and no less than it must.
#include "games/families/brain_grid/ui/brain_grid_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/strategy_board/ui/strategy_board_view.h"
#include "view_test_support.h"

#include <algorithm>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace strategy_brain_views {

// One accepted input: the first empty cell, the next number, or the odd cell.
bool playRight(QWidget* view)
{
    if (auto* v = dynamic_cast<StrategyBoardView*>(view)) {
        const auto& board = v->engine().board();
        for (int r = 0; r < int(board.size()); ++r)
            for (int c = 0; c < int(board.size()); ++c)
                if (board[std::size_t(r)][std::size_t(c)] == StrategyBoardEngine::empty) {
                    const int before = v->engine().moveCount();
                    click(v, v->cellRect(r, c).center());
                    return v->engine().moveCount() == before + 1;
                }
        return false;
    }
    if (auto* v = dynamic_cast<BrainGridView*>(view)) {
        const BrainGridEngine& engine = v->engine();
        int index = engine.oddIndex();
        if (v->config().mode == BrainGridMode::schulteOrder) {
            const auto& cells = engine.cells();
            index = int(std::find(cells.begin(), cells.end(), engine.nextNumber()) - cells.begin());
        }
        const int before = engine.score();
        click(v, v->cellRect(index).center());
        return engine.score() > before;
    }
    return false;
}

// Moves made so far: 0 on a fresh board.
int progress(QWidget* view)
{
    if (auto* v = dynamic_cast<StrategyBoardView*>(view))
        return v->engine().moveCount();
    if (auto* v = dynamic_cast<BrainGridView*>(view))
        return v->engine().score() + BrainGridEngine::startLives - v->engine().lives();
    return -1;
}

class StrategyBrainViews : public FakeSessionTest {
protected:
    QWidget* open(std::string_view id, GameSessionController& session, QSize size = QSize(520, 640), bool dark = false)
    {
        const GameModulePtr module = builtFamilyModule(id);
        EXPECT_NE(module, nullptr) << id;
        return module ? openView<QWidget>(*module, session, size, dark) : nullptr;
    }
};

} // namespace strategy_brain_views

using namespace strategy_brain_views;

TEST_F(StrategyBrainViews, EveryEnabledEntryTakesOneInputAndRestartsToAFreshBoard)
{
    int opened = 0;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries()) {
        if (!entry.enabled || (entry.family != "strategy_board" && entry.family != "brain_grid"))
            continue;
        SCOPED_TRACE(std::string(entry.id));
        auto session = openSession(QString::fromUtf8(entry.id.data(), qsizetype(entry.id.size())));
        QWidget* view = open(entry.id, *session);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(progress(view), 0);
        ASSERT_TRUE(playRight(view));
        ++opened;
        session->restart();
        settle();
        EXPECT_EQ(progress(view), 0) << "reset in place";
        EXPECT_EQ(session->score(), 0);
    }
    EXPECT_EQ(opened, 7 + 8);
}

TEST_F(StrategyBrainViews, EachModeIsPlayedToItsEndByInput)
{
    for (const char* id : { "tic_tac_toe_5x5", "ataxx_hexxagon", "schulte_grid", "odd_one_out" }) {
        for (const bool dark : { false, true }) {
            const QString name = QString::fromLatin1(id) + (dark ? "_dark" : "_light");
            SCOPED_TRACE(name.toStdString());
            log.calls.clear();
            auto session = openSession(id);
            QWidget* view = open(id, *session, QSize(1280, 720), dark);
            int inputs = 0;
            while (session->status() == GameSessionStatus::playing && inputs < 100) {
                ASSERT_TRUE(playRight(view)) << inputs;
                if (++inputs == 4) {
                    saveShot(view, name + "_play_wide");
                    view->resize(420, 760);
                    saveShot(view, name + "_play_narrow");
                    view->resize(1280, 720);
                }
            }
            settle();
            ASSERT_NE(session->status(), GameSessionStatus::playing) << inputs << " inputs";
            saveShot(view, name + "_end_wide");
            view->resize(420, 760);
            saveShot(view, name + "_end_narrow");
            EXPECT_EQ(count("playSuccess") + count("playError"), 1) << "one end per game";
            const int before = progress(view);
            playRight(view);
            EXPECT_EQ(progress(view), before) << "nothing counts after the end";
        }
    }
}

TEST_F(StrategyBrainViews, TheStrategyBoardPlaysByKeysAndReportsItsEnds)
{
    auto session = openSession("three_mens_morris");
    auto* view = dynamic_cast<StrategyBoardView*>(open("three_mens_morris", *session));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->config().size, 4);
    // The first arrow puts the cursor on the middle cell (2, 2 on four), the next moves it; Enter places.
    for (Qt::Key key : { Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Return })
        pressKey(view, key);
    EXPECT_EQ(view->engine().board()[1][1], StrategyBoardEngine::player);
    EXPECT_EQ(session->score(), 25);
    EXPECT_EQ(view->engine().currentPlayer(), StrategyBoardEngine::player) << "the computer answered";

    // Keys still reach the board under the pause card; they place nothing there.
    const int moves = view->engine().moveCount();
    session->pause();
    pressKey(view, Qt::Key_Right);
    pressKey(view, Qt::Key_Return);
    EXPECT_EQ(view->engine().moveCount(), moves);
    EXPECT_EQ(session->score(), 25);
    session->resume();

    // A crafted board where the player's tap completes a line of three: won with 25 × moves + 400.
    view->engine().setBoard({ { 1, 1, 0, 2 }, { 0, 0, 0, 0 }, { 0, 2, 0, 0 }, { 0, 0, 0, 0 } });
    click(view, view->cellRect(0, 2).center());
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 50 + 400);
}

TEST_F(StrategyBrainViews, EveryBrainTapIsReportedAndThreeWrongOnesLoseWithNothing)
{
    auto session = openSession("schulte_grid");
    auto* view = dynamic_cast<BrainGridView*>(open("schulte_grid", *session));
    ASSERT_NE(view, nullptr);
    const auto& cells = view->engine().cells();
    const int two = int(std::find(cells.begin(), cells.end(), 2) - cells.begin());
    session->restart();
    settle();
    EXPECT_EQ(view->engine().cells(), cells) << "a restart before any tap leaves the board";
    for (int i = 0; i < 3; ++i)
        click(view, view->cellRect(two).center());
    settle();
    EXPECT_EQ(view->engine().lives(), 0);
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 0);
    EXPECT_EQ(count("playError"), 1);
}

// The cursor's ring repaints where it was and is, and a move by keys what it changed: the window shows what a
// whole repaint shows after every key, so no ring is left behind or cut short.
TEST_F(StrategyBrainViews, TheGridCursorsLeaveWhatAWholeRepaintShows)
{
    const Qt::Key keys[] = { Qt::Key_Right, Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Left, Qt::Key_3,
        Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Right, Qt::Key_Up };
    for (const char* id : { "mini_sudoku_6x6", "nonogram_picross", "knights_tour", "odd_one_out" }) {
        SCOPED_TRACE(id);
        auto session = openSession(id);
        QWidget* view = open(id, *session);
        ASSERT_NE(view, nullptr);
        view->activateWindow();
        view->setFocus();
        settlePaints();
        ASSERT_TRUE(view->hasFocus());
        for (const Qt::Key key : keys) {
            pressKey(view, key);
            EXPECT_TRUE(shownIsWhole(view)) << "after " << QKeySequence(key).toString().toStdString();
        }
    }
}
