// The sliding puzzle view played through arrow keys and taps on tiles.
#include "games/sliding_puzzle/ui/sliding_puzzle_module.h"
#include "puzzle_players.h"
#include "stage_input.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class SlidingPuzzleViewTest : public FakeSessionTest {
protected:
    SlidingPuzzleView* open(GameSessionController& session) { return openView<SlidingPuzzleView>(module, session); }
    void tap(SlidingPuzzleView* view, int row, int col) { click(view, view->grid().cell(row, col).center()); }
    SlidingPuzzleModule module;
};

} // namespace

TEST_F(SlidingPuzzleViewTest, TheScriptedPlanPlayedOnTheArrowKeysWinsTheGame)
{
    for (const auto difficulty : { GameDifficulty::easy, GameDifficulty::normal }) {
        SCOPED_TRACE(enumName(difficulty).data());
        auto session = openSession("sliding_puzzle");
        session->setDifficulty(difficulty);
        auto* view = open(*session);
        const auto plan = players::slidingPuzzlePlan(view->engine());
        ASSERT_FALSE(plan.empty());
        for (const auto direction : plan)
            pressKey(view, stagetest::arrowKey(direction));
        settle();
        EXPECT_TRUE(view->engine().isWon());
        EXPECT_EQ(session->status(), GameSessionStatus::won);
        EXPECT_EQ(view->engine().moves(), int(plan.size()));
        EXPECT_EQ(session->score(), view->engine().score());
        session->dispose();
    }
}

TEST_F(SlidingPuzzleViewTest, TapsSlideTilesInTheBlanksLineOnlyWhilePlaying)
{
    storage.saves["sliding_puzzle"] = { { "difficulty", "normal" },
        { "board", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15 } }, { "moves", 3 } };
    auto session = openSession("sliding_puzzle");
    auto* view = open(*session);
    ASSERT_EQ(view->engine().moves(), 3) << "restored";
    log.calls.clear();
    tap(view, 2, 3); // diagonal to the blank
    tap(view, 3, 2); // the blank itself
    session->pause();
    tap(view, 3, 0);
    session->resume();
    EXPECT_EQ(log.calls, QStringList {});

    tap(view, 3, 0); // three tiles slide right
    EXPECT_EQ(view->engine().tileAt(3, 0), 0);
    EXPECT_EQ(view->engine().tileAt(3, 3), 15);
    EXPECT_EQ(view->engine().moves(), 4);
    EXPECT_EQ(count("playTap"), 1);
    scheduler->advance(600);
    EXPECT_EQ(storage.saves["sliding_puzzle"]["moves"], 4);

    // Home tiles are green, others sky blue.
    const QRectF home = view->grid().cell(0, 0), away = view->grid().cell(3, 1);
    EXPECT_EQ(pixelAt(view, { home.left() + 5, home.center().y() }).green() > 150, true);
    const QColor blue = pixelAt(view, { away.left() + 5, away.center().y() });
    EXPECT_GT(blue.blue(), blue.red() + 80);
    saveShot(view, "sliding_puzzle_light");
}

TEST_F(SlidingPuzzleViewTest, ASaveOfAnotherDifficultyIsIgnored)
{
    storage.saves["sliding_puzzle"]
        = { { "difficulty", "easy" }, { "board", { 1, 2, 3, 4, 5, 6, 7, 0, 8 } }, { "moves", 3 } };
    auto session = openSession("sliding_puzzle");
    auto* view = open(*session);
    EXPECT_EQ(view->engine().size(), 4);
    EXPECT_EQ(view->engine().moves(), 0);
    EXPECT_FALSE(view->engine().isWon());
}
