// The pop, tile, sort, merge and launch families played by keys alone through the stage: every game takes a
// move from the arrows and Space or Enter, and one game of each family is played to its end by keys.
#include "games/families/cluster_pop/ui/cluster_pop_view.h"
#include "games/families/drop_merge/ui/drop_merge_view.h"
#include "games/families/launch_brick/ui/launch_brick_view.h"
#include "games/families/triple_tile/ui/triple_tile_view.h"
#include "games/families/tube_sort/ui/tube_sort_view.h"

#include "game_solvers.h"
#include "play_fixture.h"

#include <QtCore/QDir>

namespace tavlorin::play {
namespace {

using families::ClusterPopView;
using families::DropMergeView;
using families::LaunchBrickView;
using families::TripleTileView;
using families::TubeSortView;

class FamilyKeys : public PlayThrough {
protected:
    // Arrows until the cursor (as a cell; a row of choices is row 0) stands on `target`, each a step towards
    // it; the first arrow only shows the cursor.
    void walk(const std::function<std::optional<games::GridCell>()>& cursor, games::GridCell target)
    {
        if (!cursor())
            input().key(Qt::Key_Right);
        for (int step = 0; step < 60 && cursor() && *cursor() != target; ++step) {
            const games::GridCell at = *cursor();
            input().key(target.row < at.row ? Qt::Key_Up
                    : target.row > at.row   ? Qt::Key_Down
                    : target.col < at.col   ? Qt::Key_Left
                                            : Qt::Key_Right);
        }
        ASSERT_EQ(cursor(), target);
    }

    // The game `id` in the frame, its flips and lifts on the frame's hand clock.
    QWidget* openGame(const char* id, QSize size)
    {
        QWidget* view = open<QWidget>(id, size);
        if (auto* v = dynamic_cast<ClusterPopView*>(view))
            onHandClock(v);
        if (auto* v = dynamic_cast<TubeSortView*>(view))
            onHandClock(v);
        return view;
    }

    // One accepted move by keys in whichever view is open (Space or Enter by `enter`); answers what the
    // engine counts as moves afterwards, or -1 when there was none to make.
    int moveByKeys(QWidget* view, bool enter)
    {
        const Qt::Key action = enter ? Qt::Key_Return : Qt::Key_Space;
        if (auto* v = dynamic_cast<ClusterPopView*>(view)) {
            // The best play found for the deal, whose taps reach the target.
            const auto& taps = v->engine().bestTaps();
            const std::size_t next = std::size_t(v->engine().moves());
            if (next >= taps.size())
                return -1;
            walk([v] { return v->cursor(); }, { taps[next].first, taps[next].second });
            input().key(action);
            return v->engine().moves();
        }
        if (auto* v = dynamic_cast<DropMergeView*>(view)) {
            walk([v] { return v->cursor(); }, { 0, dropColumn(v->engine()) });
            input().key(action);
            return v->engine().moves();
        }
        if (auto* v = dynamic_cast<LaunchBrickView*>(view)) {
            walk([v] { return v->cursor(); }, { 0, solvers::lowestBrickColumn(v->engine()) });
            input().key(action);
            return v->engine().shots();
        }
        if (auto* v = dynamic_cast<TripleTileView*>(view)) {
            const int index = solvers::nextTripleTile(v->engine());
            if (index < 0)
                return -1;
            const auto cell = [v]() -> std::optional<games::GridCell> {
                if (!v->cursor())
                    return std::nullopt;
                return games::GridCell { *v->cursor() / TripleTileView::boardColumns, *v->cursor() % TripleTileView::boardColumns };
            };
            walk(cell, { index / TripleTileView::boardColumns, index % TripleTileView::boardColumns });
            EXPECT_TRUE(v->boardViewport().contains(v->boardCellRect(index).center())) << "the cursor's row in sight";
            input().key(action);
            return v->engine().moves();
        }
        if (auto* v = dynamic_cast<TubeSortView*>(view)) {
            // One plan followed to its end: planning again after every pour can swing between two boards.
            if (v->engine().moves() == 0 || tubeStep_ >= tubePlan_.size()) {
                const auto pours = solvers::tubePours(v->engine().tubes(), v->config().capacity);
                if (!pours || pours->empty())
                    return -1;
                tubePlan_ = *pours;
                tubeStep_ = 0;
            }
            const auto [from, to] = tubePlan_[tubeStep_++];
            const auto tube = [v]() -> std::optional<games::GridCell> {
                return v->cursor() ? std::optional(games::GridCell { 0, *v->cursor() }) : std::nullopt;
            };
            walk(tube, { 0, from });
            input().key(action);
            EXPECT_EQ(v->engine().selected(), from) << "picked up";
            walk(tube, { 0, to });
            input().key(action);
            return v->engine().moves();
        }
        ADD_FAILURE() << "no view of these families";
        return -1;
    }

    // The column whose drop leaves the best board a move on: a win, then what it scores, then room.
    static int dropColumn(const families::DropMergeEngine& engine)
    {
        int best = -1;
        double bestValue = 0;
        for (int col = 0; col < engine.config().cols; ++col) {
            families::DropMergeEngine next = engine;
            if (!next.dropInColumn(col))
                continue;
            int empty = 0;
            for (const auto& row : next.grid())
                empty += int(std::count(row.begin(), row.end(), 0));
            const double value = (next.won() ? 1e9 : 0) - (next.lost() ? 1e6 : 0) + 10.0 * (next.score() - engine.score()) + empty;
            if (best < 0 || value > bestValue)
                best = col, bestValue = value;
        }
        return std::max(best, 0);
    }

    // The whole window, for a person to look at, when TAVLORIN_SHOT_DIR names a folder.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // The flips and lifts end on the hand clock; their last frame comes on the real one.
        play(300);
        QTest::qWait(50);
        game_->rest();
        frame().grab().save(dir + '/' + name + QStringLiteral(".png"));
    }

    std::vector<std::pair<int, int>> tubePlan_;
    std::size_t tubeStep_ = 0;

    // What `read` answers of the view as its own family's view.
    template <class Read> static qint64 readView(QWidget* view, Read read)
    {
        if (auto* v = dynamic_cast<ClusterPopView*>(view))
            return read(v);
        if (auto* v = dynamic_cast<DropMergeView*>(view))
            return read(v);
        if (auto* v = dynamic_cast<LaunchBrickView*>(view))
            return read(v);
        if (auto* v = dynamic_cast<TripleTileView*>(view))
            return read(v);
        if (auto* v = dynamic_cast<TubeSortView*>(view))
            return read(v);
        ADD_FAILURE() << "no view of these families";
        return -1;
    }
    static int movesOf(QWidget* view)
    {
        return int(readView(view, [](auto* v) -> qint64 {
            if constexpr (requires { v->engine().shots(); })
                return v->engine().shots();
            else
                return v->engine().moves();
        }));
    }
    static qint64 scoreOf(QWidget* view)
    {
        return readView(view, [](auto* v) -> qint64 { return v->engine().score(); });
    }
};

// Every game of the five families, in the widest and the narrowest window and both themes by turns: the
// first arrow shows the cursor without a move, and the keys alone then make one move.
TEST_F(FamilyKeys, EveryGameMakesAMoveByKeysAlone)
{
    const char* ids[] = { "candy_cascade", "chain_number_pop", "hexa_block_puzzle", "link_and_clear", "pet_blast",
        "popstar_classic", "samegame_pop", "animal_onet_connect", "fruit_onet_connect", "tile_triple_match",
        "bus_jam_sort", "card_stack_sort", "cargo_organizer", "coffee_pack_sort", "coin_sort", "nut_bolt_sort",
        "sand_sort", "train_jam", "cake_slice_merge", "drop_number_merge", "gem_merge", "hexa_2048", "planet_merge",
        "shoot_merge_2048", "ballz_brick_blast", "bubble_spinner", "bubble_tower" };
    int turn = 0;
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const bool narrow = turn % 2 == 1, dark = turn / 2 % 2 == 1;
        ++turn;
        home_->container().setDarkTheme(dark);
        QWidget* view = openGame(id, narrow ? QSize(420, 640) : QSize(1280, 720));
        ASSERT_NE(view, nullptr);
        input().key(Qt::Key_Down);
        EXPECT_EQ(movesOf(view), 0) << "an arrow alone moves nothing";
        EXPECT_EQ(moveByKeys(view, turn % 3 == 0), 1);
        EXPECT_EQ(session().status(), GameSessionStatus::playing);
        EXPECT_EQ(session().score(), scoreOf(view));
        shot(QStringLiteral("%1_keys_%2_%3").arg(id, narrow ? "narrow" : "wide", dark ? "dark" : "light"));
    }
    home_->container().setDarkTheme(false);
}

// One game of each family to its end by keys: the pop board, the tile board and the tubes won, the merge
// and launch boards played until they end; half of them in the narrowest window.
TEST_F(FamilyKeys, OneGameOfEachFamilyIsPlayedToItsEndByKeys)
{
    const std::pair<const char*, QSize> games[] = { { "samegame_pop", QSize(1280, 720) },
        { "tile_triple_match", QSize(420, 640) }, { "coin_sort", QSize(1280, 720) },
        { "drop_number_merge", QSize(420, 640) }, { "ballz_brick_blast", QSize(1280, 720) } };
    for (const auto& [id, size] : games) {
        SCOPED_TRACE(id);
        QWidget* view = openGame(id, size);
        ASSERT_NE(view, nullptr);
        for (int moves = 0; session().status() == GameSessionStatus::playing && moves < 300; ++moves) {
            const int before = movesOf(view);
            ASSERT_EQ(moveByKeys(view, moves % 2 == 0), before + 1);
            play(300); // the flips and lifts settle
        }
        ASSERT_NE(session().status(), GameSessionStatus::playing);
        const std::string_view name(id);
        if (name != "drop_number_merge" && name != "ballz_brick_blast") {
            EXPECT_EQ(session().status(), GameSessionStatus::won);
        }
        expectEnd(session().status(), scoreOf(view));
    }
}

// A deal taller than the board scrolls its rows under the cursor: walked down to the last row and back up,
// the cursor's tile stays in sight.
TEST_F(FamilyKeys, TheTileCursorScrollsItsRowIntoSight)
{
    auto* view = open<TripleTileView>("tile_triple_match", QSize(420, 640));
    ASSERT_NE(view, nullptr);
    std::vector<int> board(108);
    for (int i = 0; i < int(board.size()); ++i)
        board[std::size_t(i)] = i / 3 % view->config().symbolCount;
    view->engine().setBoard(board);
    view->update();
    ASSERT_EQ(view->scrollOffset(), 0.0);
    const auto inSight = [view] {
        return view->boardViewport().adjusted(-0.5, -0.5, 0.5, 0.5).contains(view->boardCellRect(*view->cursor()));
    };
    for (int step = 0; step < 20; ++step) {
        input().key(Qt::Key_Down);
        ASSERT_TRUE(inSight()) << "down " << step;
    }
    EXPECT_EQ(*view->cursor() / TripleTileView::boardColumns, 17) << "the last row";
    EXPECT_GT(view->scrollOffset(), 0.0);
    for (int step = 0; step < 20; ++step) {
        input().key(Qt::Key_W);
        ASSERT_TRUE(inSight()) << "up " << step;
    }
    EXPECT_EQ(*view->cursor() / TripleTileView::boardColumns, 0);
    EXPECT_EQ(view->scrollOffset(), 0.0);
    input().key(Qt::Key_Space);
    EXPECT_EQ(view->engine().moves(), 1);
}

} // namespace
} // namespace tavlorin::play
