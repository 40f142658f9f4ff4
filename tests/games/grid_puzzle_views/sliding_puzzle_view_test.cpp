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

// A slide repaints the cells whose tiles changed and the moves pill, not the board; and the window keeps
// showing what a whole repaint shows: alone, and through the stage, which takes the view's repaints into its
// own picture of it.
TEST_F(SlidingPuzzleViewTest, ASlideRepaintsItsCellsAndThePillAndLeavesThePictureOfAWholeRepaint)
{
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        storage.saves["sliding_puzzle"] = { { "difficulty", "normal" },
            { "board", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15 } }, { "moves", 3 } };
        auto session = openSession("sliding_puzzle");
        auto* view = dynamic_cast<SlidingPuzzleView*>(module.buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        stagetest::AloneOrStaged shown(view, staged, staged ? QSize(1280, 720) : QSize(1256, 576), views);
        settle();
        ASSERT_EQ(view->engine().moves(), 3) << "restored";
        const QRectF cell = view->grid().cell(0, 0);
        const double cellBox = (cell.width() + 8) * (cell.height() + 8);
        const QRect pill(0, 0, view->width(), int(view->boardRect().top()));
        const auto expectRepaint = [&](const char* move, const std::function<void()>& play, int cells) {
            SCOPED_TRACE(move);
            shown.rest();
            settlePaints();
            PaintedArea painted(view);
            const int moves = view->engine().moves();
            play();
            shown.rest();
            settlePaints();
            ASSERT_EQ(view->engine().moves(), moves + 1);
            // The stage paints the whole view again of its own accord once it has kept its picture for a
            // while, so what a move repaints is measured on the view alone.
            if (!staged) {
                EXPECT_LE(areaOf(painted.region - pill), cells * cellBox) << "repainted its cells";
                EXPECT_TRUE(painted.region.intersects(pill)) << "the pill counts the move";
                EXPECT_LT(areaOf(painted.region & pill), 0.2 * pill.width() * pill.height()) << "and only the pill";
            }
            EXPECT_EQ(test::shownPicture(shown.window()), test::wholePicture(shown.window()));
        };
        expectRepaint("three tiles slid by a tap", [&] { shown.click(view->grid().cell(3, 0).center()); }, 4);
        expectRepaint("one tile slid by a key", [&] { shown.key(Qt::Key_Down); }, 2);
        session->dispose();
    }
}
