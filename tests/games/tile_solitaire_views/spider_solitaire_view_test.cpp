// The spider solitaire view played through taps on its cards and draw pill, and the keyboard.
#include "games/spider_solitaire/ui/spider_solitaire_view.h"
#include "spider_player.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class SpiderViewTest : public FakeSessionTest {
protected:
    // Opens the view at 520 by 620 in light mode unless told otherwise. It hands the motion the
    // fixture's clock, so card flights move only when a test advances that clock.
    SpiderSolitaireView* open(GameSessionController& session, QSize size = QSize(520, 620), bool dark = false)
    {
        auto* view = openView<SpiderSolitaireView>(*module, session, size, dark);
        view->motion().setClock(clock);
        return view;
    }
    // Taps aim at the centre of the rect the view itself reports, so they keep hitting the right
    // card at any size or layout direction.
    void tapCard(SpiderSolitaireView* view, int column, int index) { click(view, view->cardRect(column, index).center()); }
    void tapDraw(SpiderSolitaireView* view) { click(view, view->drawPillRect().center()); }
    // Counts only the cards still in tableau columns; cards in completed runs are not counted,
    // which is why a later check adds 13 for each run to reach 104.
    int tableCards(const SpiderSolitaireView* view) const
    {
        int total = 0;
        for (const auto& column : view->engine().tableau())
            total += int(column.size());
        return total;
    }
    ManualClock clock;
    GameModulePtr module = makeSpiderSolitaireModule("spider_solitaire");
};

} // namespace

TEST_F(SpiderViewTest, AOneSuitDealIsPlayedToItsWinByTaps)
{
    // Seed 4 on easy is a deal the plain player wins.
    auto session = openSession("spider_solitaire", QStringLiteral("2026-12-14"), 4);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session, QSize(1280, 720));
    EXPECT_EQ(view->engine().tableau(), SpiderSolitaireEngine(games::Difficulty::easy, 4).tableau())
        << "the daily seed deals the game";
    // The deal starts with 54 cards on the table and five deals left; each deal adds one card per
    // column, so 54 plus five deals of 10 makes the 104 checked later.
    EXPECT_EQ(tableCards(view), 54);
    EXPECT_EQ(view->drawText(), QStringLiteral("Draw (5)"));
    EXPECT_EQ(view->runsText(), QStringLiteral("🕷️ 0 / 8"));
    saveShot(view, "spider_start_light_wide");
    players::SpiderPlayer player(view->engine());
    // The 2000-step cap ends a deal the player cannot finish, and the loop stops as soon as the
    // session leaves the playing state.
    for (int step = 0; step < 2000 && session->status() == GameSessionStatus::playing; ++step) {
        if (const auto move = player.nextMove(view->engine())) {
            const int before = view->engine().score(), runs = view->engine().completedRuns();
            tapCard(view, move->first, move->second);
            // The tap counts as a move when the score rose, a run was completed, or the source
            // column was cut back to the tapped index. For example, tapping column 3 at index 5
            // leaves column 3 holding 5 cards.
            ASSERT_TRUE(view->engine().score() > before || view->engine().completedRuns() > runs
                || view->engine().tableau()[std::size_t(move->first)].size() == std::size_t(move->second))
                << "the tap made the move";
        } else {
            // With no move left, a deal is the only way on, so the pill must still be able to
            // draw.
            ASSERT_TRUE(view->canDraw()) << "the plain player wins this deal";
            tapDraw(view);
        }
        // At step 40 it takes two shots of the same move, 100 ms into its flight and 200 ms later.
        if (step == 40) {
            view->grab(); // the first paint after a move starts its flights
            clock.advance(100);
            saveShot(view, "spider_moving_light_wide");
            clock.advance(200);
            saveShot(view, "spider_play_light_wide");
        }
        // Advancing 300 ms after every step lets each move's flight run on before the next tap.
        clock.advance(300);
    }
    // Settling, painting and advancing a second lets the last flights and the win finish before
    // the status is read.
    settle();
    view->grab();
    clock.advance(1000);
    ASSERT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_GE(session->score(), 1600);
    EXPECT_EQ(view->runsText(), QStringLiteral("🕷️ 8 / 8"));
    saveShot(view, "spider_end_light_wide");
}

// A move, a deal or an arrow repaints the cards and pills it changed and the focus ring, not the table, and
// the window shows what a whole repaint shows, while the cards set off and once they have landed.
TEST_F(SpiderViewTest, AMoveOrADealRepaintsOnlyWhatItChangedAndTheScreenStaysAsAWholeRepaint)
{
    auto session = openSession("spider_solitaire", QStringLiteral("2026-12-14"), 4);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    // Each check compares what the window shows with what a whole repaint of the view would show.
    const auto shown = [view] { return shownIsWhole(view); };
    players::SpiderPlayer player(view->engine());
    for (int step = 0; step < 10; ++step) {
        // Settling first keeps paints left over from the previous step out of this step's log.
        settlePaints();
        const auto move = player.nextMove(view->engine());
        const QRegion painted = [&] {
            PaintedArea log(view);
            // Steps 4 and 9 press Left, step 2 deals, and the other steps tap the player's move;
            // any step where the player has no move deals instead.
            if (step % 5 == 4)
                pressKey(view, Qt::Key_Left);
            else if (move && step != 2)
                tapCard(view, move->first, move->second);
            else
                tapDraw(view);
            settlePaints();
            return log.region;
        }();
        EXPECT_FALSE(painted.isEmpty()) << step;
        // A deal lands a card on every column, so it may repaint most of the table.
        EXPECT_LT(areaOf(painted), (step == 2 ? 0.9 : 0.5) * view->width() * view->height()) << step;
        EXPECT_TRUE(shown()) << "as the move starts " << step;
        // Advancing by the motion's full duration lands the cards, then the check polls for up to
        // 5 seconds until the screen matches.
        clock.advance(CardMotion::durationMs);
        EXPECT_TRUE(QTest::qWaitFor(shown, 5000)) << "once the cards have landed " << step;
    }
}

TEST_F(SpiderViewTest, RefusedTapsAreSilentAndTheDrawPillRunsOutAfterFiveDeals)
{
    auto session = openSession("spider_solitaire", QStringLiteral("2026-12-14"), 8);
    session->setDifficulty(GameDifficulty::expert);
    auto* view = open(*session, QSize(420, 720), true);
    saveShot(view, "spider_start_dark_narrow");
    // Clearing the log means any call recorded after this point comes from the refused tap.
    log.calls.clear();
    const auto before = view->engine().tableau();
    // Column 0 at index 0 is a face-down card in this deal, so the tap must be refused.
    tapCard(view, 0, 0);
    EXPECT_EQ(view->engine().tableau(), before) << "a face-down card does nothing";
    EXPECT_TRUE(log.calls.isEmpty());

    // The pill counts down from five deals, and each accepted deal plays exactly one tap sound.
    for (int deal = 5; deal > 0; --deal) {
        ASSERT_TRUE(view->canDraw());
        tapDraw(view);
        EXPECT_EQ(view->engine().dealsLeft(), deal - 1);
    }
    EXPECT_EQ(count("playTap"), 5);
    EXPECT_EQ(view->drawText(), QStringLiteral("Draw (0)"));
    EXPECT_FALSE(view->canDraw());
    tapDraw(view);
    EXPECT_EQ(count("playTap"), 5) << "the pill is disabled";
    // Every one of the 104 cards is accounted for, either on the table or in a completed run of
    // 13.
    EXPECT_EQ(tableCards(view) + 13 * view->engine().completedRuns(), 104);
    view->grab();
    clock.advance(1000);
    saveShot(view, "spider_dealt_dark_narrow");
    // With no deals left, the D key plays nothing, just as the disabled pill does.
    pressKey(view, Qt::Key_D);
    EXPECT_EQ(count("playTap"), 5);

    session->restart();
    EXPECT_EQ(view->engine().dealsLeft(), 5);
}

TEST_F(SpiderViewTest, TheKeyboardDealsAndMovesARun)
{
    auto session = openSession("spider_solitaire", QStringLiteral("2026-12-14"), 4);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = open(*session);
    // D deals one row: the table grows from 54 to 64 cards and four deals remain.
    pressKey(view, Qt::Key_D);
    EXPECT_EQ(view->engine().dealsLeft(), 4);
    EXPECT_EQ(tableCards(view), 64);
    // Arrows walk the focus over the pill and the face-up cards; Enter taps the focused one.
    players::SpiderPlayer player(view->engine());
    const auto move = player.nextMove(view->engine());
    ASSERT_TRUE(move);
    const QRectF goal = view->cardRect(move->first, move->second);
    // Down gives the view a focus before the loop reads it, and the loop requires that focus to be
    // non-negative.
    pressKey(view, Qt::Key_Down);
    for (int step = 0; step < 60; ++step) {
        const auto& targets = view->targets();
        ASSERT_GE(targets.focus(), 0);
        const QPointF at = targets.rect(targets.focus()).topLeft();
        // The walk stops once the focused target's top-left corner is within half a pixel of the
        // goal card's corner.
        if (QLineF(at, goal.topLeft()).length() < 0.5)
            break;
        // The walk steers horizontally until within 4 px of the goal's left edge, then vertically;
        // 60 presses is the most it tries.
        if (std::abs(goal.left() - at.x()) > 4)
            pressKey(view, goal.left() > at.x() ? Qt::Key_Right : Qt::Key_Left);
        else
            pressKey(view, goal.top() > at.y() ? Qt::Key_Down : Qt::Key_Up);
    }
    const auto before = view->engine().tableau();
    pressKey(view, Qt::Key_Return);
    EXPECT_NE(view->engine().tableau(), before);
    EXPECT_EQ(view->engine().tableau()[std::size_t(move->first)].size(), std::size_t(move->second)) << "the run left";
    // Two tap sounds are heard: one for the D deal and one for the move made with Enter.
    EXPECT_EQ(count("playTap"), 2);
}

TEST_F(SpiderViewTest, TheTableMirrorsRightToLeft)
{
    auto session = openSession("spider_solitaire");
    auto* view = open(*session);
    // Left to right, the runs pill sits to the left of the draw pill.
    const QRectF runs = view->runsPillRect(), first = view->columnRect(0);
    EXPECT_LT(runs.left(), view->drawPillRect().left());
    view->setLayoutDirection(Qt::RightToLeft);
    EXPECT_GT(view->runsPillRect().left(), view->drawPillRect().left());
    // Mirroring places column 0's right edge at the same distance from the right side as its left
    // edge had from the left side. For example, at width 520 a left edge of 10 becomes a right
    // edge of 510.
    EXPECT_NEAR(view->columnRect(0).right(), view->width() - first.left(), 0.01) << "column 0 on the right";
    EXPECT_NEAR(view->cardRect(0, 0).right(), view->width() - first.left(), 0.01);
}
