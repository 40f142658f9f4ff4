// The family entries played through their views on a real session: every enabled entry of the built
// families takes one input and restarts in place, one entry of each family is played to its end, the icon
// tile's geometry, and the lists' modules in catalogue order.
#include "games/families/cluster_pop/ui/cluster_pop_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/drop_merge/ui/drop_merge_view.h"
#include "games/families/launch_brick/ui/launch_brick_view.h"
#include "games/families/lights_toggle/ui/lights_toggle_view.h"
#include "games/families/logic_grid/ui/logic_grid_view.h"
#include "games/families/maze_path/ui/maze_path_view.h"
#include "games/families/party_duel/ui/party_duel_view.h"
#include "games/families/strategy_board/ui/strategy_board_view.h"
#include "games/families/triple_tile/ui/triple_tile_view.h"
#include "games/families/tube_sort/ui/tube_sort_view.h"
#include "shared/widgets/cartoon_controls.h"
#include "game_solvers.h"
#include "pixel_difference.h"
#include "probes.h"
#include "view_test_support.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace {

const std::set<std::string_view> builtFamilies { "cluster_pop", "drop_merge", "launch_brick", "triple_tile",
    "lights_toggle", "tube_sort", "maze_path", "logic_grid" };

// One turn of the mouse wheel at `at` (positive `delta` scrolls up), delivered as the window delivers it.
void wheel(QWidget* view, QPointF at, int delta)
{
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
}

// The first move of a shortest way to the goal, slides included (breadth first over the player's cells).
std::optional<std::pair<int, int>> nextMazeMove(const MazePathEngine& engine)
{
    const int n = engine.side();
    using Cell = std::pair<int, int>;
    std::map<Cell, Cell> firstMove;
    std::vector<Cell> queue { { engine.playerRow(), engine.playerCol() } };
    firstMove[queue.front()] = { 0, 0 };
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Cell at = queue[i];
        if (at == Cell { engine.goalRow(), engine.goalCol() })
            return firstMove[at];
        for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
            int r = at.first + dr, c = at.second + dc;
            if (engine.isWall(r, c))
                continue;
            if (engine.config().iceSlide)
                while (!engine.isWall(r + dr, c + dc) && Cell { r, c } != Cell { engine.goalRow(), engine.goalCol() })
                    r += dr, c += dc;
            if (r < 0 || c < 0 || r >= n || c >= n || firstMove.contains({ r, c }))
                continue;
            firstMove[{ r, c }] = i == 0 ? Cell { dr, dc } : firstMove[at];
            queue.push_back({ r, c });
        }
    }
    return std::nullopt;
}

// The presses that switch every light off (elimination over GF(2); free presses stay off).
std::vector<std::pair<int, int>> lightsOutSolution(const std::vector<std::vector<bool>>& grid)
{
    const int n = int(grid.size()), cells = n * n;
    std::vector<std::vector<int>> rows(std::size_t(cells), std::vector<int>(std::size_t(cells + 1), 0));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            auto& eq = rows[std::size_t(r * n + c)];
            for (const auto& [dr, dc] : { std::pair { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
                if (r + dr >= 0 && r + dr < n && c + dc >= 0 && c + dc < n)
                    eq[std::size_t((r + dr) * n + c + dc)] = 1;
            eq[std::size_t(cells)] = grid[r][c] ? 1 : 0;
        }
    std::vector<int> pivotOf(std::size_t(cells), -1);
    int rank = 0;
    for (int col = 0; col < cells && rank < cells; ++col) {
        int pivot = rank;
        while (pivot < cells && !rows[std::size_t(pivot)][std::size_t(col)])
            ++pivot;
        if (pivot == cells)
            continue;
        std::swap(rows[std::size_t(pivot)], rows[std::size_t(rank)]);
        for (int other = 0; other < cells; ++other)
            if (other != rank && rows[std::size_t(other)][std::size_t(col)])
                for (int k = 0; k <= cells; ++k)
                    rows[std::size_t(other)][std::size_t(k)] ^= rows[std::size_t(rank)][std::size_t(k)];
        pivotOf[std::size_t(col)] = rank++;
    }
    std::vector<std::pair<int, int>> presses;
    for (int col = 0; col < cells; ++col)
        if (pivotOf[std::size_t(col)] >= 0 && rows[std::size_t(pivotOf[std::size_t(col)])][std::size_t(cells)])
            presses.push_back({ col / n, col % n });
    return presses;
}

// The knight's next square on a complete tour from where it stands (depth first, fewest onward jumps first).
bool knightTourFrom(std::vector<std::vector<bool>>& seen, int r, int c, int left, std::vector<std::pair<int, int>>& path)
{
    if (left == 0)
        return true;
    const int n = int(seen.size());
    std::vector<std::pair<int, std::pair<int, int>>> next;
    auto onward = [&](int row, int col) {
        int count = 0;
        for (const auto& [dr, dc] : { std::pair { 1, 2 }, { 2, 1 }, { -1, 2 }, { -2, 1 }, { 1, -2 }, { 2, -1 }, { -1, -2 }, { -2, -1 } })
            count += row + dr >= 0 && row + dr < n && col + dc >= 0 && col + dc < n && !seen[row + dr][col + dc];
        return count;
    };
    for (const auto& [dr, dc] : { std::pair { 1, 2 }, { 2, 1 }, { -1, 2 }, { -2, 1 }, { 1, -2 }, { 2, -1 }, { -1, -2 }, { -2, -1 } })
        if (r + dr >= 0 && r + dr < n && c + dc >= 0 && c + dc < n && !seen[r + dr][c + dc])
            next.push_back({ onward(r + dr, c + dc), { r + dr, c + dc } });
    std::sort(next.begin(), next.end());
    for (const auto& [ignored, square] : next) {
        seen[square.first][square.second] = true;
        path.push_back(square);
        if (knightTourFrom(seen, square.first, square.second, left - 1, path))
            return true;
        path.pop_back();
        seen[square.first][square.second] = false;
    }
    return false;
}

std::optional<std::pair<int, int>> nextToggleTap(const LightsToggleEngine& engine)
{
    const auto& grid = engine.grid();
    const int n = engine.config().size;
    switch (engine.config().mode) {
    case ToggleBoardMode::lightsOut: {
        const auto presses = lightsOutSolution(grid);
        return presses.empty() ? std::pair { 0, 0 } : presses.front();
    }
    case ToggleBoardMode::nQueens: {
        // Queens two columns apart, wrapping: a solution for the odd sizes of the catalogue.
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (grid[r][c] != (c == (2 * r) % n))
                    return std::pair { r, c };
        return std::nullopt;
    }
    case ToggleBoardMode::knightsTour: {
        auto seen = grid;
        std::vector<std::pair<int, int>> path;
        const auto [r, c] = *engine.knight();
        int left = 0;
        for (const auto& row : grid)
            left += int(std::count(row.begin(), row.end(), false));
        if (knightTourFrom(seen, r, c, left, path) && !path.empty())
            return path.front();
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// One accepted input by mouse; answers whether the engine took it.
bool playOne(QWidget* view)
{
    if (auto* v = dynamic_cast<ClusterPopView*>(view)) {
        const auto& grid = v->engine().grid();
        for (int r = 0; r < int(grid.size()); ++r)
            for (int c = 0; c < int(grid[r].size()); ++c)
                if (grid[r][c] >= 0 && int(v->engine().findCluster(r, c).size()) >= v->engine().config().minCluster) {
                    click(v, v->cellRect(r, c).center());
                    return v->engine().moves() > 0;
                }
        return false;
    }
    if (auto* v = dynamic_cast<DropMergeView*>(view)) {
        const int before = v->engine().moves();
        for (int c = 0; c < v->config().cols; ++c)
            if (!v->engine().columnFull(c)) {
                click(v, v->columnRect(c).center());
                return v->engine().moves() == before + 1;
            }
        return false;
    }
    if (auto* v = dynamic_cast<LaunchBrickView*>(view)) {
        const int before = v->engine().shots();
        click(v, v->launchButtonRect(solvers::lowestBrickColumn(v->engine())).center());
        return v->engine().shots() == before + 1;
    }
    if (auto* v = dynamic_cast<TripleTileView*>(view)) {
        const int i = solvers::nextTripleTile(v->engine());
        if (i < 0)
            return false;
        const int before = v->engine().moves();
        // Rows out of sight are scrolled into the board by the wheel first, as a player would.
        for (int turn = 0; turn < 40 && !v->boardViewport().contains(v->boardCellRect(i).center()); ++turn)
            wheel(v, v->boardViewport().center(), v->boardCellRect(i).center().y() < v->boardViewport().top() ? 120 : -120);
        click(v, v->boardCellRect(i).center());
        return v->engine().moves() == before + 1;
    }
    if (auto* v = dynamic_cast<LightsToggleView*>(view)) {
        const auto tap = nextToggleTap(v->engine());
        if (!tap)
            return false;
        const int before = v->engine().moves();
        click(v, v->cellRect(tap->first, tap->second).center());
        return v->engine().moves() == before + 1;
    }
    if (auto* v = dynamic_cast<TubeSortView*>(view)) {
        // One plan followed to its end: planning again after every pour can swing between two boards for ever.
        static const TubeSortView* plannedFor = nullptr;
        static std::vector<std::pair<int, int>> plan;
        static std::size_t step = 0;
        static int expectedMoves = -1;
        const int before = v->engine().moves();
        if (plannedFor != v || before != expectedMoves || step >= plan.size()) {
            const auto pours = solvers::tubePours(v->engine().tubes(), v->config().capacity);
            step = 0;
            if (!pours || pours->empty())
                return false;
            plan = *pours;
            plannedFor = v;
        }
        const auto [from, to] = plan[step++];
        click(v, v->tubeRect(from).center());
        click(v, v->tubeRect(to).center());
        expectedMoves = v->engine().moves();
        return expectedMoves == before + 1;
    }
    if (auto* v = dynamic_cast<MazePathView*>(view)) {
        const auto move = nextMazeMove(v->engine());
        if (!move)
            return false;
        const int before = v->engine().moves();
        const Qt::Key key = move->first < 0 ? Qt::Key_Up : move->first > 0 ? Qt::Key_Down : move->second < 0 ? Qt::Key_Left : Qt::Key_Right;
        pressKey(v, key);
        return v->engine().moves() == before + 1;
    }
    if (auto* v = dynamic_cast<LogicGridView*>(view)) {
        // The first cell that differs from the solution: a toggle, or a selection and the pad's number.
        const LogicGridEngine& engine = v->engine();
        const int n = v->config().size, before = engine.moves();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (engine.board()[r][c] != engine.solution()[r][c]) {
                    click(v, v->cellRect(r, c).center());
                    if (v->config().mode == LogicGridMode::latinNumbers)
                        click(v, v->padRect(engine.solution()[r][c]).center());
                    return engine.moves() == before + 1;
                }
        return false;
    }
    return false;
}

int engineMoves(QWidget* view)
{
    if (auto* v = dynamic_cast<ClusterPopView*>(view))
        return v->engine().moves();
    if (auto* v = dynamic_cast<DropMergeView*>(view))
        return v->engine().moves();
    if (auto* v = dynamic_cast<LaunchBrickView*>(view))
        return v->engine().shots();
    if (auto* v = dynamic_cast<TripleTileView*>(view))
        return v->engine().moves();
    if (auto* v = dynamic_cast<LightsToggleView*>(view))
        return v->engine().moves();
    if (auto* v = dynamic_cast<TubeSortView*>(view))
        return v->engine().moves();
    if (auto* v = dynamic_cast<MazePathView*>(view))
        return v->engine().moves();
    if (auto* v = dynamic_cast<LogicGridView*>(view))
        return v->engine().moves();
    return -1;
}

class FamilyViewsTest : public FakeSessionTest {
protected:
    QWidget* open(std::string_view id, GameSessionController& session, QSize size = QSize(520, 640), bool dark = false)
    {
        const GameModulePtr module = builtFamilyModule(id);
        EXPECT_NE(module, nullptr) << id;
        return openView<QWidget>(*module, session, size, dark);
    }
};

} // namespace

TEST_F(FamilyViewsTest, EveryEnabledEntryTakesOneInputAndRestartsToAFreshBoard)
{
    int opened = 0;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries()) {
        if (!entry.enabled || !builtFamilies.contains(entry.family))
            continue;
        SCOPED_TRACE(std::string(entry.id));
        auto session = openSession(QString::fromUtf8(entry.id.data(), qsizetype(entry.id.size())));
        QWidget* view = open(entry.id, *session);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(engineMoves(view), 0);
        ASSERT_TRUE(playOne(view));
        ++opened;
        session->restart();
        settle();
        EXPECT_EQ(engineMoves(view), 0) << "reset in place";
        EXPECT_EQ(session->score(), 0);
    }
    EXPECT_EQ(opened, 7 + 6 + 3 + 3 + 3 + 8 + 5 + 19);
}

TEST_F(FamilyViewsTest, ARestartBeforeAnyMoveLeavesTheDealAndALaterOneResets)
{
    auto session = openSession("samegame_pop");
    auto* view = dynamic_cast<ClusterPopView*>(open("samegame_pop", *session));
    ASSERT_NE(view, nullptr);
    const auto dealt = view->engine().grid();
    session->restart();
    settle();
    EXPECT_EQ(view->engine().grid(), dealt) << "no progress: the deal stays";
    ASSERT_TRUE(playOne(view));
    session->restart(); // the counter moved twice; the first notice with progress resets
    settle();
    EXPECT_EQ(view->engine().moves(), 0);
    EXPECT_NE(view->engine().grid(), dealt) << "the generator runs on";
}

TEST_F(FamilyViewsTest, TheSeedAndLevelComeFromTheSession)
{
    auto first = openSession("popstar_classic");
    auto* a = dynamic_cast<ClusterPopView*>(open("popstar_classic", *first));
    auto second = openSession("popstar_classic");
    second->setDifficulty(GameDifficulty::expert);
    second->setLevel(2);
    settle();
    auto* b = dynamic_cast<ClusterPopView*>(open("popstar_classic", *second));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->engine().config().targetScore, 1600);
    EXPECT_EQ(a->engine().config().colorCount, 5);
    EXPECT_EQ(b->engine().config().targetScore, 1728);
    EXPECT_EQ(b->engine().config().colorCount, 6);
    EXPECT_EQ(a->config().targetScore, 1600) << "the entry's own record stays unscaled";

    auto daily = openSession("popstar_classic", QStringLiteral("2026-12-14"), 777);
    auto* c = dynamic_cast<ClusterPopView*>(open("popstar_classic", *daily));
    const ClusterPopEngine expected(clusterPopForSession(c->config(), 1, false), 777);
    EXPECT_EQ(c->engine().grid(), expected.grid());
}

TEST_F(FamilyViewsTest, OneEntryOfEachFamilyIsPlayedToItsEnd)
{
    for (const char* id : { "hexa_block_puzzle", "shoot_merge_2048", "bubble_tower", "tile_triple_match", "lights_out",
             "n_queens_puzzle", "knights_tour", "card_stack_sort", "classic_maze", "ice_slide_maze",
             "fog_of_war_maze", "x_sudoku", "nonogram_picross" }) {
        for (const bool dark : { false, true }) {
            const QString name = QString::fromLatin1(id) + (dark ? "_dark" : "_light");
            SCOPED_TRACE(name.toStdString());
            auto session = openSession(id);
            QWidget* view = open(id, *session, QSize(1280, 720), dark);
            int inputs = 0;
            while (session->status() == GameSessionStatus::playing && inputs < 400) {
                if (!playOne(view))
                    break;
                if (++inputs == 6) {
                    QTest::qWait(260); // the flips finish
                    saveShot(view, name + "_play_wide");
                    view->resize(420, 760);
                    saveShot(view, name + "_play_narrow");
                    view->resize(1280, 720);
                }
            }
            // The end may come once the last move's flips have run on the real clock: it is waited for, not
            // timed. Only a hang is bounded.
            ASSERT_TRUE(QTest::qWaitFor([&] { return session->status() != GameSessionStatus::playing; }, 10000))
                << inputs << " inputs";
            if (!qEnvironmentVariableIsEmpty("TAVLORIN_SHOT_DIR"))
                QTest::qWait(260); // the flips finish before the pictures
            saveShot(view, name + "_end_wide");
            view->resize(420, 760);
            saveShot(view, name + "_end_narrow");
            const qint64 score = session->score();
            EXPECT_GT(score, 0);
            // Nothing counts after the end.
            const int moves = engineMoves(view);
            playOne(view);
            EXPECT_EQ(engineMoves(view), moves);
            EXPECT_EQ(session->score(), score);
        }
    }
}

// The deal that fits the frame's game size shows every row at once, its cells shrunk below the width's size;
// the largest deal a remote entry may ask for (108 tiles) scrolls, with a cue, once its cells reach the
// smallest size a pointer hits with ease, and rows out of sight take no taps.
TEST_F(FamilyViewsTest, ATripleBoardShrinksToShowEveryRowAndScrollsOnlyBelowTappableTiles)
{
    auto fitting = openSession("tile_triple_match");
    auto* whole = dynamic_cast<TripleTileView*>(open("tile_triple_match", *fitting, QSize(1230, 560)));
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->engine().board().size(), 48u);
    EXPECT_EQ(whole->scrollOffset(), 0.0);
    EXPECT_TRUE(whole->boardViewport().adjusted(-0.5, -0.5, 0.5, 0.5).contains(whole->boardCellRect(47))) << "the last row in sight";
    EXPECT_GE(whole->boardCellRect(0).width(), TripleTileView::minimumCell);
    EXPECT_LE(whole->boardViewport().bottom(), whole->traySlotRect(0).top()) << "the board stays above the tray";

    auto session = openSession("tile_triple_match");
    TripleTileConfig largest = whole->config();
    largest.symbolCount = 9;
    largest.matchGroupSize = 3;
    largest.setsPerSymbol = 4;
    auto* view = new TripleTileView(englishContext(nullptr), *session, largest);
    views.emplace_back(view);
    view->resize(1230, 560);
    view->show();
    settle();
    ASSERT_EQ(view->engine().board().size(), 108u);
    EXPECT_EQ(view->boardCellRect(0).width(), TripleTileView::minimumCell) << "no smaller than a pointer hits with ease";
    const QRectF viewport = view->boardViewport();
    EXPECT_LE(viewport.bottom(), view->traySlotRect(0).top()) << "the board stays above the tray";
    const QRectF last = view->boardCellRect(107);
    ASSERT_GT(last.center().y(), viewport.bottom()) << "the last row lies below the board's view";
    // A tap just below the board's view, where the next row lies hidden under the frame, takes nothing.
    click(view, QPointF(last.center().x(), viewport.bottom() + 4));
    EXPECT_EQ(view->engine().moves(), 0);
    // The cue: the track's thumb in the board's right padding differs from the board beside it.
    const QImage before = view->grab().toImage();
    wheel(view, viewport.center(), -120 * 40);
    EXPECT_GT(view->scrollOffset(), 0.0);
    EXPECT_LE(view->boardCellRect(107).bottom(), viewport.bottom() + 0.5) << "scrolled to the end and no further";
    EXPECT_NE(view->grab().toImage(), before);
    click(view, view->boardCellRect(107).center());
    EXPECT_EQ(view->engine().moves(), 1);
    wheel(view, viewport.center(), 120 * 80);
    EXPECT_EQ(view->scrollOffset(), 0.0);
}

TEST_F(FamilyViewsTest, AClearedTripleBoardReportsTheBonusWithTheWin)
{
    auto session = openSession("fruit_onet_connect");
    auto* view = dynamic_cast<TripleTileView*>(open("fruit_onet_connect", *session));
    ASSERT_NE(view, nullptr);
    while (session->status() == GameSessionStatus::playing)
        ASSERT_TRUE(playOne(view));
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // 9 symbols × 2 sets of pairs: 18 pairs of 200, and the clear bonus.
    EXPECT_EQ(session->score(), 18 * 200 + 400);
}

// A move repaints only what it changed (no paint larger than a quarter of the view), and the window then
// shows what a whole repaint of the view shows, in both themes; every logic grid by each of its entries.
TEST_F(FamilyViewsTest, AMoveRepaintsItsPartAndLeavesTheWholePicture)
{
    struct PaintLog : QObject {
        std::vector<QRegion> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    };
    const auto area = [](const QRegion& region) {
        qint64 sum = 0;
        for (const QRect& rect : region)
            sum += qint64(rect.width()) * rect.height();
        return sum;
    };
    // The cursor moved by a key, then a tap on the first free cell of a strategy board: the player's stone and
    // the computer's answer.
    const auto placeStone = [](QWidget* view) {
        auto* v = dynamic_cast<StrategyBoardView*>(view);
        const int n = v ? v->config().size : 0;
        if (v)
            pressKey(v, Qt::Key_Right);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (v->engine().board()[std::size_t(r)][std::size_t(c)] == StrategyBoardEngine::empty) {
                    click(v, v->cellRect(r, c).center());
                    return true;
                }
        return false;
    };
    // The tubes' lifts run on a clock that stands still, so the picture shown after a pour is the whole one.
    static ManualClock clock;
    const auto pourOnAStoppedClock = [](QWidget* view) {
        if (auto* tubes = dynamic_cast<TubeSortView*>(view))
            tubes->setClock(clock);
        return playOne(view);
    };
    const auto popOnAStoppedClock = [](QWidget* view) {
        if (auto* tiles = dynamic_cast<ClusterPopView*>(view))
            tiles->setClock(clock);
        return playOne(view);
    };
    // Some way into its flips a pop shows tiles turning and grown past their faces, which the flips' own
    // repaints must cover.
    static ManualClock midFlip;
    const auto popAndTurnPartWay = [](QWidget* view) {
        auto* tiles = dynamic_cast<ClusterPopView*>(view);
        if (tiles)
            tiles->setClock(midFlip);
        const bool popped = playOne(view);
        midFlip.advance(130);
        return popped && tiles;
    };
    const auto tapFirstPad = [](QWidget* view) {
        auto* duel = dynamic_cast<PartyDuelView*>(view);
        if (duel)
            click(duel, duel->padRect(1).center());
        return duel != nullptr;
    };
    // The cursor walked by keys: each step repaints its ring where it was and where it is.
    const auto walkCursor = [](QWidget* view) {
        for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Down, Qt::Key_Left })
            pressKey(view, key);
        return true;
    };
    // A logic grid's entries in turn, on the first cell the player may change: on a Latin square the pad,
    // Backspace, a digit key and the erase button, on a binary grid a tap, Space, a tap and Enter. The cell
    // is selected (or the cursor put on it) and that repaint has reached the window before the entry, which
    // must then repaint the cell itself.
    const auto enterInTurn = [](QWidget* view) {
        auto* grid = dynamic_cast<LogicGridView*>(view);
        if (!grid)
            return false;
        const LogicGridEngine& engine = grid->engine();
        const int n = grid->config().size, before = engine.moves();
        if (grid->config().mode == LogicGridMode::binaryClues) {
            if (before % 2 == 0)
                return playOne(view);
            pressKey(view, Qt::Key_Right);
            settlePaints();
            pressKey(view, before % 4 == 1 ? Qt::Key_Space : Qt::Key_Return);
            return engine.moves() == before + 1;
        }
        int cell = 0;
        while (cell < n * n && engine.isFixed(cell / n, cell % n))
            ++cell;
        const int row = cell / n, col = cell % n, right = engine.solution()[row][col];
        click(view, grid->cellRect(row, col).center());
        settlePaints();
        switch (before % 4) {
        case 0:
            click(view, grid->padRect(right % n + 1).center());
            break;
        case 1:
            pressKey(view, Qt::Key_Backspace);
            break;
        case 2:
            pressKey(view, Qt::Key(Qt::Key_0 + right));
            break;
        default:
            // The button sinks and lifts on a stopped clock: its ease would part the two pictures.
            grid->eraseButton()->setClock(clock);
            click(grid->eraseButton(), grid->eraseButton()->rect().center());
            break;
        }
        return engine.moves() == before + 1;
    };
    struct Case {
        std::string_view id;
        QSize size;
        std::function<bool(QWidget*)> play = playOne;
        double share = 0.25; // of the view that one paint may cover at most
        int moves = 3;
    };
    // The triple boards are tall enough to show every row: a scroll repaints the whole board.
    std::vector<Case> cases { Case { "tile_triple_match", { 520, 920 } }, Case { "fruit_onet_connect", { 520, 920 } },
        Case { "tic_tac_toe_5x5", { 520, 640 }, placeStone }, Case { "ataxx_hexxagon", { 520, 640 }, placeStone },
        Case { "classic_maze", { 520, 640 } }, Case { "fog_of_war_maze", { 520, 640 } },
        Case { "lights_out", { 520, 640 } }, Case { "knights_tour", { 520, 640 } },
        Case { "coin_sort", { 520, 640 }, pourOnAStoppedClock }, Case { "popstar_classic", { 520, 640 }, popOnAStoppedClock },
        Case { "candy_cascade", { 520, 640 }, popAndTurnPartWay },
        Case { "p2_tug_of_war", { 520, 640 }, tapFirstPad, 0.45 }, Case { "samegame_pop", { 520, 640 }, walkCursor },
        Case { "card_stack_sort", { 520, 640 }, walkCursor }, Case { "animal_onet_connect", { 520, 920 }, walkCursor },
        Case { "gem_merge", { 520, 640 }, walkCursor }, Case { "bubble_tower", { 520, 640 }, walkCursor } };
    // Every logic grid: its sizes, its highlighted diagonals and its colours give each its own cell pictures.
    int logicGrids = 0;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries())
        if (entry.enabled && entry.family == "logic_grid")
            cases.push_back({ entry.id, { 520, 640 }, enterInTurn, 0.25, 4 }), ++logicGrids;
    EXPECT_GE(logicGrids, 2);
    for (const auto& [id, size, play, share, moves] : cases)
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(::testing::Message() << id << (dark ? " dark" : " light"));
            auto session = openSession(QString::fromLatin1(id.data(), qsizetype(id.size())));
            QWidget* view = open(id, *session, size, dark);
            ASSERT_NE(view, nullptr);
            PaintLog log;
            view->installEventFilter(&log);
            for (int move = 0; move < moves; ++move) {
                ASSERT_TRUE(play(view));
                settle();
                ASSERT_FALSE(log.painted.empty());
                for (const QRegion& region : log.painted)
                    EXPECT_LT(double(area(region)), share * view->width() * view->height()) << "move " << move;
                // The window's picture is taken first: the grab paints the view.
                const QImage shown = test::shownPicture(*view);
                const QImage whole = test::wholePicture(*view);
                if (shown != whole) {
                    const test::PixelDifference stale = test::largestDifference(shown, whole);
                    ADD_FAILURE() << "move " << move << ": a stale part, off by " << stale.worst << " at "
                                  << stale.at.x() << ", " << stale.at.y() << " (device pixels)";
                }
                log.painted.clear();
            }
            view->removeEventFilter(&log);
        }
}

namespace {

QImage renderIcon(QWidget* icon)
{
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    icon->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < tolerance;
}

} // namespace

TEST(FamilyIconTile, GradientIconAndBadgeSitWhereTheFractionsPutThem)
{
    fixtures::ensureQtApp();
    const QColor from = QColor::fromRgba(0xFF6366F1), to = QColor::fromRgba(0xFF8B5CF6);
    FamilyIconTile plain({ from, to }, QStringLiteral("hexagon_rounded"), std::nullopt);
    FamilyIconTile badged({ from, to }, QStringLiteral("hexagon_rounded"), QStringLiteral("NEW"));
    const QImage a = renderIcon(&plain);
    const QImage b = renderIcon(&badged);
    // Outside the rounded corner the tile leaves the widget almost clear (its shadow falls on the card around it).
    EXPECT_LT(a.pixelColor(0, 0).alpha(), 40) << "corner radius 10.56";
    EXPECT_LT(a.pixelColor(2, 2).alpha(), 40);
    EXPECT_GT(a.pixelColor(5, 5).alpha(), 200);
    EXPECT_TRUE(near(a.pixelColor(4, 8), from)) << a.pixelColor(4, 8).name().toStdString();
    EXPECT_TRUE(near(a.pixelColor(40, 36), to)) << a.pixelColor(40, 36).name().toStdString();
    EXPECT_FALSE(plain.badgeRect().has_value());

    const QRectF pill = *badged.badgeRect();
    EXPECT_NEAR(pill.right(), 44 - 3.52, 0.01);
    EXPECT_NEAR(pill.bottom(), 44 - 2.64, 0.01);
    EXPECT_NEAR(pill.height(), 8.36 + 2 * 0.88, 0.01);
    // Inside the pill's left padding the tile is darkened by black at 45 %; outside it, untouched.
    const QPoint inPill(int(pill.left() + 1.5), int(pill.center().y()));
    const QColor under = a.pixelColor(inPill), over = b.pixelColor(inPill);
    EXPECT_NEAR(over.red(), under.red() * 0.55, 12);
    EXPECT_NEAR(over.blue(), under.blue() * 0.55, 12);
    const QPoint abovePill(inPill.x(), int(pill.top()) - 2);
    EXPECT_EQ(a.pixelColor(abovePill), b.pixelColor(abovePill));
    // The icon is white in the middle of both.
    EXPECT_TRUE(near(a.pixelColor(22, 22), Qt::white, 60)) << a.pixelColor(22, 22).name().toStdString();

    const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
    if (!dir.isEmpty()) {
        a.scaled(176, 176).save(dir + "/family_icon.png");
        b.scaled(176, 176).save(dir + "/family_icon_badge.png");
    }
}

// The screens give the tile a widget of exactly 44 × 44; its shadow must still show on what lies around it.
TEST(FamilyIconTile, ItsShadowFallsOnTheCardAroundIt)
{
    fixtures::ensureQtApp();
    QWidget card;
    card.setAutoFillBackground(true);
    QPalette palette = card.palette();
    palette.setColor(QPalette::Window, Qt::white);
    card.setPalette(palette);
    card.resize(84, 84);
    auto* tile = new FamilyIconTile({ QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(0xFF7C3AED) }, QStringLiteral("star_rounded"),
        std::nullopt, &card);
    tile->setGeometry(20, 16, 44, 44); // as the game card places it
    const QImage image = card.grab().toImage();
    // 3 below the tile's lower edge the indigo shadow darkens the white card; far from it, nothing does.
    const QColor below = image.pixelColor(42, 16 + 44 + 3);
    EXPECT_LT(below.red(), 245) << below.name().toStdString();
    EXPECT_GT(below.blue(), below.red()) << "tinted with the tile's first colour";
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(82, 82), QColor(Qt::white));
}

TEST(FamilyIconTile, ThreeColoursDrawAThreeStopGradient)
{
    fixtures::ensureQtApp();
    FamilyIconTile tile({ Qt::red, Qt::green, Qt::blue }, QStringLiteral("star_rounded"), std::nullopt);
    const QImage image = renderIcon(&tile);
    EXPECT_GT(image.pixelColor(5, 9).red(), 150);
    EXPECT_GT(image.pixelColor(38, 36).blue(), 150);
    EXPECT_GT(image.pixelColor(36, 8).green(), 100) << "the middle stop on the other diagonal";
}

TEST_F(FamilyViewsTest, BuiltEntriesRegisterInListOrderWithTheirKeys)
{
    std::vector<std::string> registered;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries())
        if (entry.enabled && builtFamilyModule(entry.id))
            registered.emplace_back(entry.id);
    const std::vector<std::string> firstFive { "hexa_block_puzzle", "tile_triple_match", "coin_sort", "nut_bolt_sort",
        "card_stack_sort" };
    // Every family is built: every enabled entry registers.
    ASSERT_EQ(registered.size(), 181u);
    EXPECT_TRUE(std::equal(firstFive.begin(), firstFive.end(), registered.begin()));
    EXPECT_EQ(registered[53], "gravity_flip_maze") << "the last of list B";
    EXPECT_EQ(builtFamilyListModules("phaseBGameModules").size(), 8u + 6 + 9 + 8 + 8 + 10 + 10 + 22) << "left-out entries exist too";
    // Families not built are absent: a list holds exactly its entries that have a builder.
    std::set<std::string_view> withBuilder;
    for (const auto& [id, builder] : builtFamilyBuilders())
        withBuilder.insert(id);
    for (const char* list : { "phaseCGameModules", "phaseDGameModules", "phaseEGameModules", "phaseFGameModules" }) {
        const auto entries = familyCatalogEntries();
        const auto count = std::count_if(entries.begin(), entries.end(),
            [&](const FamilyCatalogEntry& e) { return e.list == list && withBuilder.contains(e.id); });
        EXPECT_EQ(builtFamilyListModules(list).size(), std::size_t(count)) << list;
    }
    EXPECT_EQ(builtFamilyModule("gem_merge"), builtFamilyModule("gem_merge")) << "made once";

    const GameModulePtr module = builtFamilyModule("hexa_block_puzzle");
    const GameMetadata m = module->metadata();
    EXPECT_EQ(m.titleKey, "pb_hexa_block_puzzle_t");
    EXPECT_EQ(m.descriptionKey, "pb_hexa_block_puzzle_d");
    EXPECT_EQ(m.category, GameCategory::casual);
    EXPECT_TRUE(m.isDailyEligible && m.supportsSaveState && !m.isFeatured);
    EXPECT_EQ(module->ruleKeys(), (QStringList { "pb_cluster_r1", "pb_cluster_r2", "pb_cluster_r3" }));

    // Two openings give two views with records of their own.
    auto session = openSession("gem_merge");
    std::unique_ptr<QWidget> one(builtFamilyModule("gem_merge")->buildGame(englishContext(nullptr), *session));
    std::unique_ptr<QWidget> two(builtFamilyModule("gem_merge")->buildGame(englishContext(nullptr), *session));
    auto* a = dynamic_cast<DropMergeView*>(one.get());
    auto* b = dynamic_cast<DropMergeView*>(two.get());
    ASSERT_TRUE(a && b);
    EXPECT_NE(&a->config(), &b->config());
    EXPECT_EQ(a->config().rows, 6);
    EXPECT_EQ(a->config().targetTier, 7);
}

namespace {

// A timer family's view reduced to its ticks.
class TickingView : public FamilyView {
public:
    TickingView(const GameBuildContext& context, GameSessionController& session)
        : FamilyView(context, session)
    {
        startTicker(5, [this] { ++steps; });
        start();
    }
    int steps = 0;

protected:
    bool engineShowsProgress() const override { return steps > 0; }
    void resetEngine() override { steps = 0; }
};

} // namespace

TEST_F(FamilyViewsTest, TicksCountOnlyWhilePlaying)
{
    auto session = openSession("tick_game");
    TickingView view(englishContext(nullptr), *session);
    view.show();
    // Waits until the ticks show rather than for a fixed time, so a slow machine (or a sanitizer build) passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.steps > 0; }, 5000));
    session->pause();
    const int paused = view.steps;
    QTest::qWait(40);
    EXPECT_EQ(view.steps, paused);
    session->resume();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.steps > paused; }, 5000));
    session->finish(0, GameSessionStatus::lost);
    settle();
    const int ended = view.steps;
    QTest::qWait(40);
    EXPECT_EQ(view.steps, ended);
}

TEST_F(FamilyViewsTest, TheMazeWalksByArrowsLettersAndPadOnceAKeyPress)
{
    auto session = openSession("classic_maze");
    auto* view = dynamic_cast<MazePathView*>(open("classic_maze", *session));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->hasFocus()) << "the maze takes the keys when shown";
    MazePathEngine& engine = view->engine();
    // Open cells around (1, 1): exactly one of right and down leads on from the first room's corner.
    const bool right = !engine.isWall(1, 2);
    const Qt::Key there = right ? Qt::Key_D : Qt::Key_S, back = right ? Qt::Key_A : Qt::Key_W;
    pressKey(view, there);
    EXPECT_EQ(engine.moves(), 1);
    EXPECT_EQ(std::pair(engine.playerRow(), engine.playerCol()), right ? std::pair(1, 2) : std::pair(2, 1));
    pressKey(view, back);
    EXPECT_EQ(std::pair(engine.playerRow(), engine.playerCol()), std::pair(1, 1));
    // A held key repeats; only the first press moves.
    QKeyEvent repeat(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(view, &repeat);
    EXPECT_EQ(engine.moves(), 2);
    pressKey(view, Qt::Key_Up); // the outer wall
    EXPECT_EQ(engine.moves(), 2);
    EXPECT_EQ(session->score(), 20);
    // The pad's keys go through the same handler.
    QWidget* key = view->pad()->key(right ? PadDirection::right : PadDirection::down);
    QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
    settle();
    EXPECT_EQ(engine.moves(), 3);
    EXPECT_EQ(session->score(), 30);
    // Keys still reach the maze under the pause card; they move nothing there.
    session->pause();
    pressKey(view, Qt::Key_Left);
    pressKey(view, Qt::Key_Up);
    EXPECT_EQ(engine.moves(), 3);
}

TEST_F(FamilyViewsTest, TheLatinPadWaitsForASelectionAndTheHintFillsOneCell)
{
    auto session = openSession("mini_sudoku_6x6");
    auto* view = dynamic_cast<LogicGridView*>(open("mini_sudoku_6x6", *session));
    ASSERT_NE(view, nullptr);
    LogicGridEngine& engine = view->engine();
    click(view, view->padRect(1).center());
    EXPECT_EQ(engine.moves(), 0) << "no cell selected: the pad takes no taps";
    // A given cell can be selected, but the pad's number does not change it.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (engine.isFixed(r, c)) {
                click(view, view->cellRect(r, c).center());
                EXPECT_EQ(engine.selected(), (LogicGridEngine::Cell { r, c }));
                click(view, view->padRect(engine.solution()[r][c] % 6 + 1).center());
                EXPECT_EQ(engine.board()[r][c], engine.solution()[r][c]);
                r = c = 6;
            }
    EXPECT_EQ(engine.moves(), 0);
    click(view, view->cellRect(0, 0).center());
    click(view, view->padRect(engine.solution()[0][0]).center());
    EXPECT_EQ(session->score(), 20);
    EXPECT_EQ(engine.selected(), (LogicGridEngine::Cell { 0, 0 })) << "the selection stays after an entry";
    QTest::mouseClick(view->hintButton(), Qt::LeftButton, {}, view->hintButton()->rect().center());
    settle();
    EXPECT_EQ(engine.moves(), 2);
    EXPECT_EQ(session->score(), 20) << "a hint scores nothing";
}
