// Water sort and ball sort views on stand-in services: taps, refusals, undo, the pour animation, resuming
// and the daily challenge.
#include "games/ball_sort/ui/ball_sort_module.h"
#include "games/water_sort/ui/water_sort_module.h"
#include "view_test_support.h"

#include "shared/rendering/animation.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class TubeViewTest : public FakeSessionTest {
protected:
    template <class View> void tap(View* view, int tube) { click(view, view->tubeColumn(tube).center()); }
    template <class View> void undo(View* view)
    {
        click(view->undoButton(), QRectF(view->undoButton()->rect()).center());
    }
    WaterSortModule water;
    BallSortModule balls;
};

nlohmann::json save(nlohmann::json tubes, int moves)
{
    return { { "difficulty", "normal" }, { "tubes", std::move(tubes) }, { "moves", moves } };
}

} // namespace

TEST_F(TubeViewTest, WaterSortTapsSelectPourAndRefuseAsThePlayerExpects)
{
    storage.saves["water_sort"] = save({ { 1, 2, 2, 2 }, { 2, 2 }, { 3, 3, 3, 3 }, nlohmann::json::array(), { 1 } }, 0);
    auto session = openSession("water_sort");
    auto* view = openView<WaterSortView>(water, *session);
    ManualClock clock;
    view->setClock(clock);
    ASSERT_EQ(view->engine().tubes().size(), 5u) << "resumed";
    EXPECT_EQ(session->score(), 1500 + 540) << "a resumed game reports its score at once";
    log.calls.clear();

    tap(view, 3);
    EXPECT_FALSE(view->selectedTube()) << "an empty tube takes no selection";
    tap(view, 0);
    EXPECT_EQ(view->selectedTube(), 0);
    tap(view, 0);
    EXPECT_FALSE(view->selectedTube());
    EXPECT_EQ(log.calls, QStringList { "playTap" }) << "deselecting is silent";

    tap(view, 0);
    tap(view, 2); // onto a full tube
    EXPECT_EQ(count("playError"), 1);
    EXPECT_EQ(view->selectedTube(), 2) << "the full tube is picked up instead";
    tap(view, 4); // green onto red: refused, and the tapped tube is lifted
    EXPECT_EQ(view->selectedTube(), 4);
    tap(view, 1); // red onto blue
    EXPECT_EQ(count("playError"), 3);
    EXPECT_EQ(view->selectedTube(), 1);
    tap(view, 1);
    tap(view, 4);
    tap(view, 3); // red into the empty tube
    tap(view, 3);
    tap(view, 4); // and back
    EXPECT_EQ(count("playError"), 3);
    EXPECT_EQ(view->engine().moves(), 2);

    // The run of three blues: two fit onto the two in tube 1.
    session->pause();
    tap(view, 0);
    EXPECT_FALSE(view->selectedTube()) << "no input while paused";
    session->resume();
    tap(view, 0);
    tap(view, 1);
    EXPECT_EQ(view->engine().tubes()[0], (std::vector<int> { 1, 2 }));
    EXPECT_EQ(view->engine().tubes()[1], (std::vector<int> { 2, 2, 2, 2 }));
    EXPECT_EQ(session->score(), 1500 + 540 - 45);
    EXPECT_EQ(count("playMerge"), 3);

    // The liquid moves: half-way through, the poured slots are half drained and half filled.
    clock.advance(80);
    EXPECT_NEAR(view->slotFill(1, 3), 0.5, 0.05);
    EXPECT_NEAR(view->slotFill(0, 3), 0.5, 0.05);
    EXPECT_TRUE(view->isAnimating());
    saveShot(view, "water_sort_pouring");
    clock.advance(200);
    EXPECT_EQ(view->slotFill(1, 3), 1.0);
    EXPECT_EQ(view->slotFill(0, 2), 0.0);
    EXPECT_FALSE(view->isAnimating());

    scheduler->advance(600);
    EXPECT_EQ(storage.saves["water_sort"]["moves"], 3);

    // Undo: the board goes back and is saved, the score waits for the next pour.
    ASSERT_TRUE(view->undoButton()->isEnabled());
    undo(view);
    EXPECT_EQ(view->engine().moves(), 2);
    EXPECT_EQ(session->score(), 1500 + 540 - 45);
    scheduler->advance(600);
    EXPECT_EQ(storage.saves["water_sort"]["moves"], 2);
    EXPECT_EQ(storage.saves["water_sort"]["level"], 1);
}

TEST_F(TubeViewTest, TheSelectedTubeRisesAndTheLastPourWins)
{
    storage.saves["water_sort"] = save({ { 1, 1, 1 }, { 2, 2, 2, 2 }, { 1 }, nlohmann::json::array() }, 10);
    auto session = openSession("water_sort");
    auto* view = openView<WaterSortView>(water, *session);
    ManualClock clock;
    view->setClock(clock);
    tap(view, 2);
    clock.advance(75);
    EXPECT_GT(view->tubeLift(2), 1.0);
    clock.advance(100);
    EXPECT_EQ(view->tubeLift(2), 14.0);
    // The lifted glass's outline now stands where its mouth was, 14 px higher.
    const QRectF glass = view->glassRect(2);
    const QColor outline = pixelAt(view, { glass.center().x(), glass.top() - 14 + 1 });
    EXPECT_GT(outline.blue(), outline.red() + 60) << "indigo outline of the selected tube";

    tap(view, 0);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 1500 + 540 - 15 * 11);
    EXPECT_EQ(count("playSuccess"), 1);
    EXPECT_FALSE(storage.saves.contains("water_sort")) << "a win clears the save";
}

TEST_F(TubeViewTest, BallSortLiftsOneBallResumesSilentlyAndWins)
{
    storage.saves["ball_sort"] = save({ { 1, 1, 1 }, { 2, 2, 2, 2 }, { 3, 3, 3 }, { 3, 1 }, nlohmann::json::array(),
                                         nlohmann::json::array() },
        6);
    storage.saves["ball_sort"]["level"] = 4; // a key it does not use
    auto session = openSession("ball_sort");
    auto* view = openView<BallSortView>(balls, *session);
    ASSERT_EQ(view->engine().moves(), 6) << "resumed";
    EXPECT_EQ(session->score(), 0) << "a resumed ball sort reports its score with the next move";

    tap(view, 3);
    // The top red ball now floats above the glass, the blue one below stays in it.
    const QPointF lifted = view->ballCenter(3, 1);
    EXPECT_LT(lifted.y(), view->glassRect(3).top());
    const QColor red = pixelAt(view, lifted + QPointF(4, 4));
    EXPECT_GT(red.red(), red.blue() + 80);
    saveShot(view, "ball_sort_lifted");

    tap(view, 0); // one red ball onto the reds
    EXPECT_EQ(view->engine().tubes()[0].size(), 4u);
    EXPECT_EQ(session->score(), 1320 + 480 - 70);
    tap(view, 2);
    tap(view, 4); // one blue ball into the empty tube, though three share the colour
    EXPECT_EQ(view->engine().tubes()[4], (std::vector<int> { 3 }));
    EXPECT_EQ(session->score(), 1320 + 480 - 80);
    undo(view);
    EXPECT_EQ(view->engine().moves(), 7);
    EXPECT_EQ(session->score(), 1320 + 480 - 80) << "undo reports nothing";
    tap(view, 3);
    tap(view, 2);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 1320 + 480 - 80);
}

TEST_F(TubeViewTest, ADailyChallengeNeitherReadsNorWritesSavesAndDealsTheSameBoard)
{
    storage.saves["water_sort"] = save({ { 1 } }, 3);
    auto first = openSession("water_sort", QStringLiteral("2026-12-14"), 777);
    auto second = openSession("water_sort", QStringLiteral("2026-12-14"), 777);
    auto* a = openView<WaterSortView>(water, *first);
    auto* b = openView<WaterSortView>(water, *second);
    EXPECT_EQ(a->engine().tubes(), b->engine().tubes());
    EXPECT_EQ(a->engine().tubes().size(), 8u) << "the save was not read";
    auto* ball = openView<BallSortView>(balls, *openSession("ball_sort", QStringLiteral("2026-12-14"), 777));
    EXPECT_EQ(ball->engine().tubes(), a->engine().tubes());
    // Any first legal pour, then time for the auto-save to have run.
    for (int from = 0; from < 8 && a->engine().moves() == 0; ++from)
        for (int to = 0; to < 8 && a->engine().moves() == 0; ++to)
            if (a->engine().canPour(from, to)) {
                tap(a, from);
                tap(a, to);
            }
    ASSERT_EQ(a->engine().moves(), 1);
    scheduler->advance(1000);
    EXPECT_FALSE(log.calls.join(',').contains("loadGameState"));
    EXPECT_FALSE(log.calls.join(',').contains("saveGameState"));
}

TEST_F(TubeViewTest, ASaveOfAnotherDifficultyIsIgnoredAndARestartDealsAFreshBoard)
{
    storage.saves["water_sort"] = { { "difficulty", "hard" }, { "tubes", { { 1 } } } };
    auto session = openSession("water_sort");
    auto* view = openView<WaterSortView>(water, *session);
    EXPECT_EQ(view->engine().tubes().size(), 8u);
    EXPECT_EQ(session->score(), 0);
    session->setDifficulty(GameDifficulty::expert);
    EXPECT_EQ(view->engine().tubes().size(), 12u);
    EXPECT_EQ(view->engine().moves(), 0);
    // Twelve tubes at 420 px wide do not fit: the board scrolls.
    view->resize(420, 480);
    settle();
    EXPECT_GT(view->maxScroll(), 0);
    saveShot(view, "water_sort_expert_narrow");
}
