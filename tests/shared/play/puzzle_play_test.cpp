// The level puzzles solved in the frame by clicks, drags and keys through the stage: the first level won
// offers the next, whose board comes up fresh and is won in turn, and the last level is won with no next one
// offered. A solver over a copy of the engine (or the board's own solution) chooses each move.
#include "games/arrow_puzzle/ui/arrow_puzzle_view.h"
#include "games/ball_sort/ui/ball_sort_view.h"
#include "games/block_puzzle/ui/block_puzzle_view.h"
#include "games/families/card_table/ui/card_table_view.h"
#include "games/jigsaw_puzzle/ui/jigsaw_puzzle_view.h"
#include "games/number_connect/ui/number_connect_view.h"
#include "games/one_line_puzzle/ui/one_line_puzzle_view.h"
#include "games/parking_jam/ui/parking_jam_view.h"
#include "games/screw_puzzle/ui/screw_puzzle_view.h"
#include "games/sliding_puzzle/ui/sliding_puzzle_view.h"
#include "games/sokoban/ui/sokoban_view.h"
#include "games/tower_of_hanoi/ui/tower_of_hanoi_view.h"
#include "games/water_sort/ui/water_sort_view.h"
#include "shared/frame/guide_and_rules.h"

#include "game_solvers.h"
#include "paint_counter.h"
#include "play_fixture.h"
#include "winnability_support.h"

#include <climits>
#include <map>
#include <queue>

namespace tavlorin::play {
namespace {

using games::Direction;

class Puzzle : public PlayThrough {
protected:
    // Wins level 1, takes the card's next level and wins it in the narrowest window, then wins the last level
    // back at 1280 × 720: `solve` plays the board it is given to the end (by `round`: 0, 1, then 2 for the last
    // level), `score` is what the rules give the won board.
    template <class View>
    void winLevels(const char* id, const std::function<void(View*, int round)>& solve,
        const std::function<qint64(const View*)>& score)
    {
        auto* view = open<View>(id);
        ASSERT_NE(view, nullptr);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(::testing::Message() << id << " round " << round);
            if (round > 0) {
                frame().resize(round == 1 ? QSize(420, 640) : QSize(1280, 720));
                game_->rest();
            }
            if (round == 2) {
                view = atLevel(view, GameSessionController::maxLevel);
                ASSERT_NE(view, nullptr);
            }
            solve(view, round);
            if (::testing::Test::HasFatalFailure())
                return;
            expectEnd(GameSessionStatus::won, score(view));
            EXPECT_GE(card_.stars, 1);
            if (round < 2) {
                view = nextLevel(view);
                ASSERT_NE(view, nullptr);
            } else {
                EXPECT_EQ(card_.primaryLabel.toStdString(), "Restart") << "no level after the last";
            }
        }
    }

    // A tap on tube `from` and then on `to`: clicks, or by keys the cursor walked onto each and Space.
    void tapTubes(const SortTubesView* view, int from, int to, bool byKeys)
    {
        if (!byKeys) {
            input().click(view->tubeColumn(from).center());
            input().click(view->tubeColumn(to).center());
            return;
        }
        const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](int at) { return view->tubeColumn(at).center(); });
        pressAt(cursor, view->tubeColumn(from).center());
        pressAt(cursor, view->tubeColumn(to).center());
    }
};

constexpr Direction directions[] = { Direction::up, Direction::down, Direction::left, Direction::right };

// ---- sokoban ----------------------------------------------------------------------------------------------

// The first and last levels by the arrow keys, the second by swipes on the board.
TEST_F(Puzzle, SokobanLevelsAreWonByKeysAndSwipes)
{
    winLevels<SokobanView>(
        "sokoban",
        [&](SokobanView* view, int round) {
            const auto steps = solvers::sokobanSteps(view->engine());
            ASSERT_TRUE(steps.has_value());
            for (const Direction step : *steps) {
                const auto [dr, dc] = games::stepOf(step);
                const games::GridCell from = view->engine().player();
                if (round == 1) {
                    const QPointF centre = view->boardRect().center();
                    input().drag(centre, centre + QPointF(dc, dr) * 80);
                } else {
                    input().key(stagetest::arrowKey(step));
                }
                play(300);
                ASSERT_EQ(view->engine().player(), (games::GridCell { from.row + dr, from.col + dc }));
            }
            ASSERT_TRUE(view->engine().isWon());
        },
        [](const SokobanView* view) { return view->engine().score(); });
}

// ---- sliding puzzle ---------------------------------------------------------------------------------------

// The tiles to tap, in order, that put the board in order: a best-first search weighted towards the tiles'
// distance from home, which finds a short way fast, if not the shortest.
std::vector<std::pair<int, int>> slidingSolution(const SlidingPuzzleEngine& engine)
{
    const int n = engine.size();
    std::vector<int> start;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            start.push_back(engine.tileAt(row, col));
    const auto distance = [n](const std::vector<int>& board) {
        int sum = 0;
        for (int at = 0; at < n * n; ++at)
            if (const int tile = board[std::size_t(at)])
                sum += std::abs(at / n - (tile - 1) / n) + std::abs(at % n - (tile - 1) % n);
        return sum;
    };
    using Entry = std::pair<int, std::vector<int>>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::map<std::vector<int>, std::pair<std::vector<int>, int>> cameFrom { { start, { {}, 0 } } };
    std::map<std::vector<int>, int> steps { { start, 0 } };
    open.push({ 3 * distance(start), start });
    while (!open.empty()) {
        const std::vector<int> board = open.top().second;
        open.pop();
        if (distance(board) == 0) {
            std::vector<std::pair<int, int>> taps;
            for (std::vector<int> at = board; at != start; at = cameFrom[at].first) {
                const int tapped = cameFrom[at].second;
                taps.insert(taps.begin(), { tapped / n, tapped % n });
            }
            return taps;
        }
        const int blank = int(std::find(board.begin(), board.end(), 0) - board.begin());
        for (const Direction direction : directions) {
            const auto [dr, dc] = games::stepOf(direction);
            const int row = blank / n + dr, col = blank % n + dc;
            if (row < 0 || row >= n || col < 0 || col >= n)
                continue;
            std::vector<int> next = board;
            std::swap(next[std::size_t(blank)], next[std::size_t(row * n + col)]);
            if (steps.count(next))
                continue;
            steps[next] = steps[board] + 1;
            // The tile tapped stands where the blank goes.
            cameFrom[next] = std::pair { board, row * n + col };
            open.push({ steps[next] + 3 * distance(next), next });
        }
    }
    return {};
}

TEST_F(Puzzle, SlidingPuzzleLevelsAreWonByTappingTiles)
{
    winLevels<SlidingPuzzleView>(
        "sliding_puzzle",
        [&](SlidingPuzzleView* view, int) {
            const auto taps = slidingSolution(view->engine());
            ASSERT_FALSE(taps.empty());
            for (const auto& [row, col] : taps) {
                const int moves = view->engine().moves();
                input().click(view->grid().cell(row, col).center());
                ASSERT_EQ(view->engine().moves(), moves + 1) << "the tile at " << row << ", " << col << " slid";
            }
            play(500);
            ASSERT_TRUE(view->engine().isWon());
        },
        [](const SlidingPuzzleView* view) { return view->engine().score(); });
}

// ---- one line ---------------------------------------------------------------------------------------------

// The first level dot by dot, the second in one trace across the figure, the last by keys: the cursor
// walked onto each dot in turn and Space.
TEST_F(Puzzle, OneLineLevelsAreWonByTapsATraceAndKeys)
{
    winLevels<OneLinePuzzleView>(
        "one_line_puzzle",
        [&](OneLinePuzzleView* view, int round) {
            const auto stroke = solvers::oneLineStroke(view->engine());
            ASSERT_TRUE(stroke.has_value());
            const std::vector<int>& dots = *stroke;
            if (round == 1) {
                input().press(view->dotCentre(dots.front()));
                for (std::size_t i = 1; i < dots.size(); ++i) {
                    const QPointF from = view->dotCentre(dots[i - 1]), to = view->dotCentre(dots[i]);
                    for (const double t : { 0.5, 1.0 })
                        input().move(from + (to - from) * t);
                }
                input().release(view->dotCentre(dots.back()));
            } else if (round == 2) {
                // The arrows that walk the cursor from dot to dot, found by a search over where each leads.
                for (const int dot : dots) {
                    if (!view->keyCursor())
                        input().key(Qt::Key_Right);
                    ASSERT_TRUE(view->keyCursor().has_value());
                    std::map<int, std::vector<Direction>> walks { { *view->keyCursor(), {} } };
                    for (std::vector<int> frontier { *view->keyCursor() }; !frontier.empty();) {
                        std::vector<int> next;
                        for (const int at : frontier)
                            for (const Direction way : directions)
                                if (const auto to = oneLineDotTowards(view->engine(), at, way); to && !walks.count(*to)) {
                                    walks[*to] = walks[at];
                                    walks[*to].push_back(way);
                                    next.push_back(*to);
                                }
                        frontier = next;
                    }
                    ASSERT_TRUE(walks.count(dot)) << "no arrows reach dot " << dot;
                    for (const Direction way : walks[dot])
                        input().key(stagetest::arrowKey(way));
                    ASSERT_EQ(view->keyCursor(), dot);
                    input().key(Qt::Key_Space);
                    ASSERT_EQ(view->engine().currentNode(), dot);
                }
            } else {
                for (const int dot : dots)
                    input().click(view->dotCentre(dot));
            }
            play(500);
            ASSERT_EQ(view->engine().path(), dots);
            ASSERT_TRUE(view->engine().isWon());
        },
        [](const OneLinePuzzleView* view) { return view->engine().score(); });
}

// ---- number connect ---------------------------------------------------------------------------------------

// The first two levels by dragging each path, the last by keys: the cursor onto an endpoint, Space, and an
// arrow for each step of its path, which lifts the pen when the pair is joined.
TEST_F(Puzzle, NumberConnectLevelsAreWonByDraggingEachPathAndByKeys)
{
    winLevels<NumberConnectView>(
        "number_connect",
        [&](NumberConnectView* view, int round) {
            const auto pieces = view->engine().solution();
            ASSERT_FALSE(pieces.empty());
            const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->cellCentre(at.row, at.col); });
            for (const auto& piece : pieces) {
                if (round == 2) {
                    pressAt(cursor, view->cellCentre(piece.front().row, piece.front().col));
                    ASSERT_TRUE(view->keyPenDown());
                    for (std::size_t i = 1; i < piece.size(); ++i) {
                        const games::GridCell from = piece[i - 1], to = piece[i];
                        input().key(to.row < from.row ? Qt::Key_Up : to.row > from.row ? Qt::Key_Down
                                : to.col < from.col                                 ? Qt::Key_Left
                                                                                    : Qt::Key_Right);
                        ASSERT_EQ(view->keyCursor(), to);
                    }
                    ASSERT_FALSE(view->keyPenDown()) << "the joined pair lifts the pen";
                    continue;
                }
                input().press(view->cellCentre(piece.front().row, piece.front().col));
                for (std::size_t i = 1; i < piece.size(); ++i)
                    input().move(view->cellCentre(piece[i].row, piece[i].col));
                input().release(view->cellCentre(piece.back().row, piece.back().col));
            }
            play(500);
            ASSERT_TRUE(view->engine().isWon());
        },
        [](const NumberConnectView* view) { return view->engine().score(); });
}

// ---- water and ball sort ----------------------------------------------------------------------------------

// The last level by keys: Left, Right, Up and Down walk the cursor over the tubes, Space lifts and pours.
TEST_F(Puzzle, WaterSortLevelsAreWonByTappingTubesAndByKeys)
{
    winLevels<WaterSortView>(
        "water_sort",
        [&](WaterSortView* view, int round) {
            const auto pours = winnability::sortTubes(view->engine().tubes(), games::SortTubeBoard::capacity);
            ASSERT_TRUE(pours.has_value());
            for (const auto& [from, to] : *pours) {
                games::SortTubeBoard expected(view->engine().tubes(), 0, 1);
                ASSERT_GT(expected.move(from, to, games::SortTubeBoard::capacity), 0);
                tapTubes(view, from, to, round == 2);
                settle([&] { return view->isAnimating(); });
                ASSERT_EQ(view->engine().tubes(), expected.tubes()) << "poured " << from << " onto " << to;
            }
            ASSERT_TRUE(view->engine().isSolved());
        },
        [](const WaterSortView* view) { return view->engine().calculateScore(); });
}

// The last level by keys.
TEST_F(Puzzle, BallSortLevelsAreWonBallByBallByTapsAndByKeys)
{
    winLevels<BallSortView>(
        "ball_sort",
        [&](BallSortView* view, int round) {
            const auto pours = winnability::sortTubes(view->engine().tubes(), games::SortTubeBoard::capacity);
            ASSERT_TRUE(pours.has_value());
            games::SortTubeBoard expected(view->engine().tubes(), 0, 1);
            for (const auto& [from, to] : *pours)
                for (int ball = expected.move(from, to, games::SortTubeBoard::capacity); ball > 0; --ball) {
                    tapTubes(view, from, to, round == 2);
                    play(400);
                }
            ASSERT_EQ(view->engine().tubes(), expected.tubes());
            ASSERT_TRUE(view->engine().isSolved());
        },
        [](const BallSortView* view) { return view->engine().calculateScore(); });
}

// ---- arrows, cars and screws ------------------------------------------------------------------------------

// The last level by keys: the cursor onto each free arrow, Space.
TEST_F(Puzzle, ArrowPuzzleLevelsAreWonByTappingFreeArrowsAndByKeys)
{
    winLevels<ArrowPuzzleView>(
        "arrow_puzzle",
        [&](ArrowPuzzleView* view, int round) {
            const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->grid().cell(at.row, at.col).center(); });
            for (int tap = 0; tap < 200 && !view->engine().isWon(); ++tap) {
                const auto free = view->engine().findHint();
                ASSERT_TRUE(free.has_value());
                const int left = view->engine().remainingCount();
                if (round == 2)
                    pressAt(cursor, view->grid().cell(free->row, free->col).center());
                else
                    input().click(view->grid().cell(free->row, free->col).center());
                settle([&] { return view->isAnimating(); });
                ASSERT_EQ(view->engine().remainingCount(), left - 1);
            }
            ASSERT_TRUE(view->engine().isWon());
            ASSERT_EQ(view->engine().mistakes(), 0);
        },
        [](const ArrowPuzzleView* view) { return view->engine().score(); });
}

// The last level by keys: the cursor onto a bay of each car that can leave, Space.
TEST_F(Puzzle, ParkingJamLevelsAreWonByTappingCarsThatCanLeaveAndByKeys)
{
    winLevels<ParkingJamView>(
        "parking_jam",
        [&](ParkingJamView* view, int round) {
            const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->bayRect(at).center(); });
            for (int tap = 0; tap < 100 && !view->engine().isWon(); ++tap) {
                const auto id = view->engine().findHintCarId();
                ASSERT_TRUE(id.has_value());
                const std::size_t cars = view->engine().cars().size();
                const ParkedCar car = *std::find_if(view->engine().cars().begin(), view->engine().cars().end(),
                    [&](const ParkedCar& each) { return each.id == *id; });
                if (round == 2)
                    pressAt(cursor, view->bayRect(car.cells().back()).center());
                else
                    input().click(view->carRect(car).center());
                settle([&] { return view->isAnimating(); });
                ASSERT_EQ(view->engine().cars().size(), cars - 1);
            }
            ASSERT_TRUE(view->engine().isWon());
        },
        [](const ParkingJamView* view) { return view->engine().score(); });
}

// The last level by keys: the cursor onto the bolt's hole and then the free one, Space on each.
TEST_F(Puzzle, ScrewPuzzleLevelsAreWonByTappingBoltsAndHolesAndByKeys)
{
    winLevels<ScrewPuzzleView>(
        "screw_puzzle",
        [&](ScrewPuzzleView* view, int round) {
            const auto moves = solvers::screwMoves(view->engine());
            ASSERT_TRUE(moves.has_value());
            const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->holeCenter(at); });
            for (const auto& [from, to] : *moves) {
                const int made = view->engine().moves();
                if (round == 2) {
                    pressAt(cursor, view->holeCenter(from));
                    pressAt(cursor, view->holeCenter(to));
                } else {
                    input().click(view->holeCenter(from));
                    input().click(view->holeCenter(to));
                }
                settle([&] { return view->isAnimating(); });
                ASSERT_EQ(view->engine().moves(), made + 1) << "bolt " << from << " to hole " << to;
            }
            ASSERT_TRUE(view->engine().isWon());
        },
        [](const ScrewPuzzleView* view) { return view->engine().score(); });
}

// ---- played by keys alone ---------------------------------------------------------------------------------

// The pegs by keys: the cursor onto the peg to lift from and the peg to put on, Space on each, for the
// shortest plan.
TEST_F(Puzzle, TowerOfHanoiIsWonByKeys)
{
    auto* view = open<TowerOfHanoiView>("tower_of_hanoi");
    ASSERT_NE(view, nullptr);
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->pegColumn(at).center(); });
    std::vector<std::pair<int, int>> plan;
    const std::function<void(int, int, int, int)> shift = [&](int disks, int from, int to, int spare) {
        if (disks == 0)
            return;
        shift(disks - 1, from, spare, to);
        plan.emplace_back(from, to);
        shift(disks - 1, spare, to, from);
    };
    shift(view->engine().diskCount(), 0, 2, 1);
    for (const auto& [from, to] : plan) {
        const int moves = view->engine().moves();
        pressAt(cursor, view->pegColumn(from).center());
        pressAt(cursor, view->pegColumn(to).center());
        play(300);
        ASSERT_EQ(view->engine().moves(), moves + 1) << "peg " << from << " to " << to;
    }
    ASSERT_TRUE(view->engine().isWon());
    expectEnd(GameSessionStatus::won, view->engine().score());
}

// The picture put back by keys: each slot in turn gets its own piece, the cursor onto the slot and then the
// slot that holds that piece, Space on each.
TEST_F(Puzzle, JigsawPuzzleIsWonByKeys)
{
    auto* view = open<JigsawPuzzleView>("jigsaw_puzzle");
    ASSERT_NE(view, nullptr);
    const int n = view->engine().gridSize();
    const auto centre = [&](int slot) { return view->grid().cell(slot / n, slot % n).center(); };
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return centre(at.row * n + at.col); });
    for (int slot = 0; slot < n * n && !view->engine().isWon(); ++slot) {
        const auto& order = view->engine().order();
        if (order[std::size_t(slot)] == slot)
            continue;
        const int holder = int(std::find(order.begin(), order.end(), slot) - order.begin());
        const int swaps = view->engine().swaps();
        pressAt(cursor, centre(slot));
        pressAt(cursor, centre(holder));
        ASSERT_EQ(view->engine().swaps(), swaps + 1) << "slot " << slot << " with " << holder;
        ASSERT_EQ(view->engine().order()[std::size_t(slot)], slot);
    }
    ASSERT_TRUE(view->engine().isWon());
    expectEnd(GameSessionStatus::won, view->engine().score());
}

// Played to its end by keys: a digit chooses the piece, the arrows bring it over the board, Space places it,
// each time where it clears the fewest lines, until no piece fits.
TEST_F(Puzzle, BlockPuzzleIsPlayedToItsEndByKeys)
{
    auto* view = open<BlockPuzzleView>("block_puzzle");
    ASSERT_NE(view, nullptr);
    const auto cursor = cursorPlace([&] { return view->keyCursor(); }, [&](auto at) { return view->grid().cell(at.row, at.col).center(); });
    for (int turn = 0; turn < 300 && session().status() == GameSessionStatus::playing; ++turn) {
        const BlockPuzzleEngine& engine = view->engine();
        int slot = -1, row = 0, col = 0, fewest = INT_MAX;
        for (int each = 0; each < 3; ++each)
            for (int r = 0; r < engine.size() && engine.tray()[std::size_t(each)]; ++r)
                for (int c = 0; c < engine.size(); ++c) {
                    BlockPuzzleEngine ahead = engine;
                    const BlockPlacementResult result = ahead.place(each, r, c);
                    if (result.placed && result.linesCleared < fewest)
                        slot = each, row = r, col = c, fewest = result.linesCleared;
                }
        ASSERT_GE(slot, 0) << "a piece fits while the game goes on";
        BlockPuzzleEngine expected = engine;
        expected.place(slot, row, col);
        input().key(Qt::Key(Qt::Key_1 + slot));
        ASSERT_EQ(view->selectedTray(), slot);
        pressAt(cursor, view->grid().cell(row, col).center());
        ASSERT_EQ(view->engine().board(), expected.board()) << "turn " << turn;
        play(200);
    }
    EXPECT_FALSE(view->engine().hasAnyValidMove());
    expectEnd(GameSessionStatus::lost, view->engine().score());
}

// ---- card table -------------------------------------------------------------------------------------------

// Each level's tableau cleared by taking cards onto the open one and drawing, then the last level restarted
// from its card and lost by drawing the stock out.
TEST_F(Puzzle, CardTableLevelsAreWonByTakingCardsAndLostByDrawingThemAll)
{
    using families::CardTableEngine;
    using families::CardTableView;
    // A take (a tableau slot) or a draw (-1), where the table shows it.
    const auto act = [&](CardTableView* view, int action) {
        const auto target = [&] {
            const CardTableView::Layout table = view->layout();
            return action < 0 ? table.first : table.tableau[std::size_t(action)];
        };
        // In a short window the column scrolls under the wheel to bring what is out of reach into view.
        for (int notch = 0; notch < 20 && !view->layout().column.contains(target().center()); ++notch)
            input().wheel(view->layout().column.center(), target().center().y() < view->layout().column.center().y() ? 1 : -1);
        ASSERT_TRUE(view->layout().column.contains(target().center())) << "slot " << action << " is out of reach";
        CardTableEngine expected = view->engine();
        action < 0 ? expected.drawStock() : expected.tapTableau(action);
        input().click(target().center());
        play(300);
        ASSERT_EQ(view->engine().tableau(), expected.tableau()) << "slot " << action;
        ASSERT_EQ(view->engine().stock(), expected.stock());
    };
    winLevels<CardTableView>(
        "sevens_fan_tan",
        [&](CardTableView* view, int) {
            const auto actions = solvers::rankMatchActions(view->engine());
            ASSERT_TRUE(actions.has_value());
            for (const int action : *actions) {
                act(view, action);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            ASSERT_TRUE(view->engine().won());
        },
        [](const CardTableView* view) { return view->engine().score(); });
    if (::testing::Test::HasFatalFailure())
        return;

    const QWidget* won = game_->view();
    pressCard(frame::OverlayCard::Button::primary);
    auto* table = replaced<CardTableView>(won);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(session().currentLevel(), GameSessionController::maxLevel) << "the restart keeps the level";
    for (int draw = 0; draw < 60 && !table->engine().lost(); ++draw)
        act(table, -1);
    ASSERT_TRUE(table->engine().lost());
    expectEnd(GameSessionStatus::lost, table->engine().score());
    EXPECT_EQ(card_.primaryLabel.toStdString(), "Restart");
}

// ---- the cursor's repaint ---------------------------------------------------------------------------------

// A step of the cursor repaints the ring where it was and where it is, not the whole view: a still game
// waiting for keys costs no more than the ring.
TEST_F(Puzzle, ACursorStepRepaintsOnlyAroundTheRing)
{
    for (const char* id : { "water_sort", "ball_sort", "parking_jam", "arrow_puzzle", "screw_puzzle", "number_connect",
             "one_line_puzzle", "block_puzzle", "tower_of_hanoi", "jigsaw_puzzle", "tic_tac_toe", "four_in_a_row",
             "mancala_kalah", "battleship" }) {
        SCOPED_TRACE(id);
        QWidget* view = open<QWidget>(id);
        ASSERT_NE(view, nullptr);
        input().key(Qt::Key_Left);
        play(500);
        game_->rest();
        fixtures::PaintedArea painted(view);
        input().key(Qt::Key_Right);
        play(50);
        EXPECT_FALSE(painted.region.isEmpty()) << "the ring moved";
        double area = 0;
        for (const QRect& rect : painted.region)
            area += double(rect.width()) * rect.height();
        EXPECT_LT(area, 0.2 * view->width() * view->height());
    }
}

} // namespace
} // namespace tavlorin::play
