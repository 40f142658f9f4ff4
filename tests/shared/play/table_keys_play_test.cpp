// The card tables, dice boards and strategy boards played by keys alone in the frame, every key sent to the
// focus widget as the window sends it: each game of the three families takes one move by keys, and one game
// of each kind is played by keys to its end, the result card saying what the session stored.
#include "games/families/card_table/ui/card_table_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/dice_board/ui/dice_board_view.h"
#include "games/families/strategy_board/ui/strategy_board_view.h"

#include "play_fixture.h"

#include <cmath>

namespace tavlorin::play {
namespace {

using families::CardTableEngine;
using families::CardTableMode;
using families::CardTableView;
using families::DiceBoardView;
using families::StrategyBoardEngine;
using families::StrategyBoardView;

class TableKeys : public PlayThrough {
protected:
    void key(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            input().key(key);
    }

    // Walks the table's cursor onto `target` (a slot or a button) by arrows and WASD: to its row, then along
    // it, as a player following the ring would.
    void walkTo(CardTableView* view, int target)
    {
        if (!view->cursor())
            key(Qt::Key_Right);
        for (int step = 0; step < 40 && view->cursor() != target; ++step) {
            const QPointF from = view->cursorBox().center(), to = boxOf(view, target).center();
            if (std::abs(to.y() - from.y()) > 24)
                key(to.y() > from.y() ? (step % 2 ? Qt::Key_Down : Qt::Key_S) : (step % 2 ? Qt::Key_Up : Qt::Key_W));
            else
                key(to.x() > from.x() ? (step % 2 ? Qt::Key_Right : Qt::Key_D) : (step % 2 ? Qt::Key_Left : Qt::Key_A));
        }
        ASSERT_EQ(view->cursor(), target);
    }
    static QRectF boxOf(CardTableView* view, int target)
    {
        const CardTableView::Layout l = view->layout();
        return target == CardTableView::firstButton ? l.first
            : target == CardTableView::secondButton ? l.second
                                                    : l.tableau[std::size_t(target)];
    }

    // The player's next move at the card table: hit below 17, else stand; a matching card, else Draw.
    void playCardStep(CardTableView* view, Qt::Key press)
    {
        const CardTableEngine& e = view->engine();
        int target = CardTableView::firstButton;
        if (view->config().mode == CardTableMode::blackjack21) {
            if (CardTableEngine::handTotal(e.playerHand()) >= 17)
                target = CardTableView::secondButton;
        } else {
            for (int i = 0; i < int(e.tableau().size()) && target < 0; ++i)
                if (e.canTake(i))
                    target = i;
        }
        walkTo(view, target);
        key(press);
    }

    // The game ended as its engine says, and the result card says so with the engine's score.
    template <class Engine> void expectEndAsEngine(const Engine& engine)
    {
        ASSERT_NE(session().status(), GameSessionStatus::playing);
        EXPECT_EQ(session().status(), engine.won() ? GameSessionStatus::won : GameSessionStatus::lost);
        expectEnd(session().status(), engine.score());
    }

    // Brings the board's cursor onto (row, col) from where `cursor` says it is; the first arrow puts it on
    // the middle cell.
    void walkTo(std::optional<games::GridCell>& cursor, int size, int row, int col)
    {
        if (!cursor) {
            key(Qt::Key_Down);
            cursor = games::GridCell { size / 2, size / 2 };
        }
        for (; cursor->row < row; ++cursor->row)
            key(Qt::Key_Down);
        for (; cursor->row > row; --cursor->row)
            key(Qt::Key_W);
        for (; cursor->col < col; ++cursor->col)
            key(Qt::Key_D);
        for (; cursor->col > col; --cursor->col)
            key(Qt::Key_Left);
    }
};

TEST_F(TableKeys, EveryCardTableTakesAMoveByKeysAndShowsItsCursorOnlyAfterAKey)
{
    const std::vector<const char*> ids = enabledFamilyIds("card_table");
    ASSERT_EQ(ids.size(), 12u);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto* view = open<CardTableView>(id);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->hasFocus());
        EXPECT_FALSE(view->cursor()) << "no ring before the first key";
        const CardTableEngine& e = view->engine();
        if (view->config().mode == CardTableMode::blackjack21) {
            key(Qt::Key_Space);
            EXPECT_EQ(view->cursor(), CardTableView::firstButton) << "the first key brings the ring onto Hit";
            EXPECT_EQ(e.playerHand().size(), 2u) << "and plays nothing";
            key(Qt::Key_Return);
            EXPECT_TRUE(e.playerHand().size() == 3 || e.handsPlayed() == 1) << "Enter hits";
            key(Qt::Key_Right);
            EXPECT_EQ(view->cursor(), CardTableView::secondButton);
            const int played = e.handsPlayed();
            key(Qt::Key_Space);
            EXPECT_EQ(e.handsPlayed(), played + 1) << "Space stands";
            continue;
        }
        // A card that does not match stays where it is; Draw turns the next card up; a match is taken, and
        // the ring stays where it stood, on the card closing up into its place.
        int refused = -1;
        for (int i = 0; i < int(e.tableau().size()) && refused < 0; ++i)
            if (!e.canTake(i))
                refused = i;
        ASSERT_GE(refused, 0);
        walkTo(view, refused);
        key(Qt::Key_Space);
        EXPECT_TRUE(e.tableau()[std::size_t(refused)].has_value());
        EXPECT_EQ(session().score(), 0);
        const std::size_t stock = e.stock().size();
        walkTo(view, CardTableView::firstButton);
        key(Qt::Key_Return);
        EXPECT_EQ(e.stock().size(), stock - 1) << "Enter on Draw draws";
        for (int draws = 0; draws < 40 && e.openCard(); ++draws) {
            int match = -1;
            for (int i = 0; i < int(e.tableau().size()) && match < 0; ++i)
                if (e.canTake(i))
                    match = i;
            if (match < 0) {
                key(Qt::Key_Space);
                continue;
            }
            walkTo(view, match);
            const QPointF where = view->cursorBox().center();
            key(Qt::Key_Space);
            EXPECT_FALSE(e.tableau()[std::size_t(match)].has_value());
            EXPECT_EQ(session().score(), CardTableEngine::matchPoints);
            EXPECT_EQ(view->cursorBox().center(), where);
            break;
        }
        EXPECT_EQ(session().score(), CardTableEngine::matchPoints) << "a card was taken by keys";
    }
}

TEST_F(TableKeys, EveryDiceBoardRollsAndBanksByKeys)
{
    const std::vector<const char*> ids = enabledFamilyIds("dice_board");
    ASSERT_EQ(ids.size(), 5u);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto* view = open<DiceBoardView>(id);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->hasFocus());
        EXPECT_FALSE(view->cursor());
        key(Qt::Key_Space);
        EXPECT_EQ(view->engine().rolls(), 1) << "Space rolls before any arrow";
        EXPECT_EQ(view->cursor(), DiceBoardView::Button::roll);
        while (view->engine().turnPoints() == 0)
            key(Qt::Key_Return);
        const int stake = view->engine().turnPoints(), banked = view->engine().bankedPoints();
        key(Qt::Key_Right);
        EXPECT_EQ(view->cursor(), DiceBoardView::Button::bank);
        key(Qt::Key_Space);
        EXPECT_EQ(view->engine().bankedPoints(), banked + stake);
        EXPECT_EQ(session().score(), view->engine().score());
        EXPECT_EQ(view->cursor(), DiceBoardView::Button::roll) << "nothing is at stake after a bank";
        key(Qt::Key_D);
        key(Qt::Key_Return);
        EXPECT_EQ(view->engine().bankedPoints(), banked + stake) << "Bank is deaf with nothing at stake";
        key(Qt::Key_A);
        EXPECT_EQ(view->cursor(), DiceBoardView::Button::roll);
    }
}

TEST_F(TableKeys, EveryStrategyBoardPlacesAStoneByKeys)
{
    const std::vector<const char*> ids = enabledFamilyIds("strategy_board");
    ASSERT_EQ(ids.size(), 7u);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto* view = open<StrategyBoardView>(id);
        ASSERT_NE(view, nullptr);
        const int n = view->config().size;
        key(Qt::Key_Space);
        EXPECT_EQ(view->engine().moveCount(), 0) << "Space places nothing before the cursor shows";
        std::optional<games::GridCell> cursor;
        walkTo(cursor, n, n / 2, n / 2 - 1);
        key(Qt::Key_Return);
        // The computer's answer may turn the stone on a territory board, but not empty its cell.
        EXPECT_EQ(view->engine().moveCount(), 1);
        EXPECT_NE(view->engine().board()[std::size_t(n / 2)][std::size_t(n / 2 - 1)], StrategyBoardEngine::empty);
        EXPECT_EQ(session().score(), view->engine().score());
        EXPECT_GT(session().score(), 0);
    }
}

// Blackjack and a rank-match clear to their ends, in both ways a keyboard player presses.
TEST_F(TableKeys, CardTablesArePlayedToTheirEndsByKeys)
{
    for (const char* id : { "blackjack_21", "tripeaks_solitaire" }) {
        SCOPED_TRACE(id);
        auto* view = open<CardTableView>(id, QSize(420, 640));
        ASSERT_NE(view, nullptr);
        for (int step = 0; step < 400 && session().status() == GameSessionStatus::playing; ++step)
            playCardStep(view, step % 2 ? Qt::Key_Space : Qt::Key_Return);
        expectEndAsEngine(view->engine());
    }
}

TEST_F(TableKeys, PigIsPlayedToItsEndByKeys)
{
    auto* view = open<DiceBoardView>("pig_dice");
    ASSERT_NE(view, nullptr);
    for (int step = 0; step < 400 && session().status() == GameSessionStatus::playing; ++step) {
        if (view->engine().turnPoints() >= 15) {
            key(Qt::Key_Right);
            key(Qt::Key_Return);
        } else {
            key(Qt::Key_Space);
        }
    }
    expectEndAsEngine(view->engine());
}

// Territory capture on an odd board ends in a win or a loss; the player takes, each turn, the cell that
// leaves the most stones theirs after the computer's answer.
TEST_F(TableKeys, ATerritoryBoardIsWonByKeys)
{
    auto* view = open<StrategyBoardView>("dots_and_boxes");
    ASSERT_NE(view, nullptr);
    const int n = view->config().size;
    std::optional<games::GridCell> cursor;
    for (int turn = 0; turn < n * n && session().status() == GameSessionStatus::playing; ++turn) {
        std::optional<games::GridCell> best;
        int bestCount = -1;
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                StrategyBoardEngine ahead = view->engine();
                if (!ahead.play(row, col))
                    continue;
                int mine = 0;
                for (const auto& cells : ahead.board())
                    mine += int(std::count(cells.begin(), cells.end(), StrategyBoardEngine::player));
                if (mine > bestCount)
                    best = games::GridCell { row, col }, bestCount = mine;
            }
        ASSERT_TRUE(best);
        walkTo(cursor, n, best->row, best->col);
        key(turn % 2 ? Qt::Key_Space : Qt::Key_Return);
    }
    EXPECT_EQ(view->engine().winner(), StrategyBoardEngine::player);
    expectEnd(GameSessionStatus::won, view->engine().score());
}

} // namespace
} // namespace tavlorin::play
