// The mahjong solitaire view played through taps on its tiles, its pills and the keyboard.
#include "games/mahjong_solitaire/ui/mahjong_solitaire_module.h"
#include "games/mahjong_solitaire/ui/mahjong_solitaire_view.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class MahjongViewTest : public FakeSessionTest {
protected:
    MahjongSolitaireView* open(GameSessionController& session, QSize size = QSize(520, 620), bool dark = false)
    {
        return openView<MahjongSolitaireView>(*module, session, size, dark);
    }
    // tap first checks that hit-testing finds the tile at its own centre. A failing ASSERT here
    // only leaves this helper, and the calling test goes on.
    void tap(MahjongSolitaireView* view, int id)
    {
        const QPointF centre = view->tileRect(id).center();
        ASSERT_EQ(view->tileAt(centre), id) << "the tile shows at its centre";
        click(view, centre);
    }
    void press(QWidget* button) { click(button, QRectF(button->rect()).center()); }
    // Matches hinted pairs by taps, shuffling through the pill when no pair is free, until the game ends.
    void playToTheEnd(GameSessionController& session, MahjongSolitaireView* view)
    {
        // The loop is capped at 200 steps. Each step either matches the hinted pair or shuffles
        // when no hint exists.
        for (int step = 0; step < 200 && session.status() == GameSessionStatus::playing; ++step) {
            const auto hint = view->engine().findHint();
            if (!hint) {
                press(view->shuffleButton());
                continue;
            }
            tap(view, hint->first);
            tap(view, hint->second);
        }
    }
    GameModulePtr module = makeMahjongSolitaireModule("mahjong_solitaire");
};

} // namespace

TEST_F(MahjongViewTest, TappingPairsClearsTheBoardAndWinsWithTheFullScore)
{
    auto session = openSession("mahjong_solitaire", QStringLiteral("2026-12-14"), 77);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session, QSize(1280, 720));
    // 24 tiles make 12 pairs, and at 100 points a match the full score is 1200.
    ASSERT_EQ(view->engine().tiles().size(), 24u);
    MahjongSolitaireEngine twin(games::Difficulty::easy, 77);
    EXPECT_EQ(view->engine().tiles(), twin.tiles()) << "the daily seed deals the board";
    saveShot(view, "mahjong_play_light_wide");
    playToTheEnd(*session, view);
    settle();
    ASSERT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 1200);
    EXPECT_GE(count("playMerge"), 12) << "every match";
    EXPECT_EQ(count("playSuccess"), 1);
    saveShot(view, "mahjong_end_light_wide");
    const int taps = count("playTap");
    // After the win, tapping where tile 0 was must play no tap sound.
    click(view, view->tileRect(0).center());
    EXPECT_EQ(count("playTap"), taps) << "nothing to tap once the board is clear";
}

TEST_F(MahjongViewTest, SelectionDeselectionMismatchAndBlockedTiles)
{
    auto session = openSession("mahjong_solitaire", QStringLiteral("2026-12-14"), 5);
    session->setDifficulty(GameDifficulty::normal);
    auto* view = open(*session, QSize(420, 640), true);
    const auto& engine = view->engine();
    const auto [a, b] = *engine.findHint();
    int other = -1, blocked = -1;
    // other is the first free tile whose symbol differs from a's. blocked is the first tile that
    // is not free yet still shows at its own centre, so a tap really reaches it.
    for (const MahjongTile& tile : engine.tiles()) {
        if (engine.isFree(tile.id) && tile.symbolId != engine.tiles()[std::size_t(a)].symbolId && other < 0)
            other = tile.id;
        if (!engine.isFree(tile.id) && blocked < 0 && view->tileAt(view->tileRect(tile.id).center()) == tile.id)
            blocked = tile.id;
    }
    ASSERT_GE(other, 0);
    ASSERT_GE(blocked, 0);
    // The log is cleared so that the sound list covers only the five taps below.
    log.calls.clear();
    tap(view, a);
    EXPECT_EQ(view->selectedId(), a);
    tap(view, a);
    EXPECT_FALSE(view->selectedId()) << "a second tap deselects";
    tap(view, a);
    tap(view, blocked);
    EXPECT_EQ(view->selectedId(), a) << "a blocked tile keeps the selection";
    tap(view, other);
    EXPECT_EQ(view->selectedId(), other) << "a mismatch selects the second tile";
    EXPECT_EQ(log.calls, (QStringList { "playTap", "playTap", "playError", "playTap" }));

    press(view->hintButton());
    EXPECT_EQ(view->hintedIds(), (std::set<int> { a, b }));
    saveShot(view, "mahjong_play_dark_narrow");
    tap(view, a);
    tap(view, b);
    // One match scores 100.
    EXPECT_EQ(session->score(), 100);
    EXPECT_TRUE(view->hintedIds().empty()) << "a match clears the hint";

    session->pause();
    // While paused a tap selects nothing, yet the shuffle pill still works. 36 tiles minus the
    // matched pair leaves 34.
    const auto next = *engine.findHint();
    tap(view, next.first);
    EXPECT_FALSE(view->selectedId()) << "no taps while paused";
    press(view->shuffleButton());
    EXPECT_EQ(engine.remainingCount(), 34) << "the pills still act";
    session->resume();

    // Restart brings back all 36 tiles and clears the selection.
    session->restart();
    EXPECT_EQ(view->engine().remainingCount(), 36);
    EXPECT_FALSE(view->selectedId());
}

TEST_F(MahjongViewTest, TheKeyboardMovesTheFocusOverTheTilesAndPicksThem)
{
    auto session = openSession("mahjong_solitaire", QStringLiteral("2026-12-14"), 9);
    session->setDifficulty(GameDifficulty::hard);
    auto* view = open(*session, QSize(640, 560));
    const auto pair = *view->engine().findHint();
    pressKey(view, Qt::Key_Right);
    ASSERT_EQ(view->focusedTileId(), 0);
    // Walk the cursor to each tile of the pair with arrows, then pick it with Space or Enter.
    const auto walkTo = [&](int id) {
        for (int guard = 0; guard < 40 && view->focusedTileId() != id; ++guard) {
            const QPointF from = view->tileRect(*view->focusedTileId()).center(), to = view->tileRect(id).center();
            const QPointF d = to - from;
            const MahjongTile& target = view->engine().tiles()[std::size_t(id)];
            const MahjongTile& at = view->engine().tiles()[std::size_t(*view->focusedTileId())];
            if (at.y != target.y)
                pressKey(view, at.y < target.y ? Qt::Key_Down : Qt::Key_Up);
            else if (std::abs(d.x()) > 2)
                pressKey(view, d.x() > 0 ? Qt::Key_Right : Qt::Key_Left);
            else
                pressKey(view, at.layer < target.layer ? Qt::Key_Up : Qt::Key_Down);
        }
        ASSERT_EQ(view->focusedTileId(), id);
    };
    walkTo(pair.first);
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->selectedId(), pair.first);
    walkTo(pair.second);
    // Return picks the second tile and completes the match for 100.
    pressKey(view, Qt::Key_Return);
    EXPECT_EQ(session->score(), 100);
    EXPECT_TRUE(view->engine().tiles()[std::size_t(pair.first)].removed);
    // H hints a pair of two tiles, and S, which shuffles, clears the hint.
    pressKey(view, Qt::Key_H);
    EXPECT_EQ(view->hintedIds().size(), 2u);
    pressKey(view, Qt::Key_S);
    EXPECT_TRUE(view->hintedIds().empty());
}

TEST_F(MahjongViewTest, RightToLeftPutsTheHintOnTheRight)
{
    auto session = openSession("mahjong_solitaire");
    auto* view = open(*session);
    EXPECT_LT(view->hintButton()->x(), view->shuffleButton()->x());
    view->setLayoutDirection(Qt::RightToLeft);
    // Qt drops a resize to the current size, so 521 (not 520) makes the view lay out again under
    // the new direction.
    view->resize(521, 620);
    settle();
    EXPECT_GT(view->hintButton()->x(), view->shuffleButton()->x());
    const auto before = view->tileRect(0);
    view->setLayoutDirection(Qt::LeftToRight);
    view->resize(521, 620);
    // The rect was taken in right-to-left, so an equal rect after switching back shows the board
    // keeps its place.
    EXPECT_EQ(view->tileRect(0), before) << "the board itself is not mirrored";
}
