// The dominoes view played through taps on the hand, the draw-or-pass pill and the keyboard.
#include "games/dominoes/ui/dominoes_module.h"
#include "games/dominoes/ui/dominoes_view.h"
#include "shared/widgets/cartoon_controls.h"
#include "view_test_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// press clicks a widget at its centre. firstFitting scans the player's hand in order and returns
// the index of the first tile the engine accepts, or -1 when none fits.
class DominoesViewTest : public FakeSessionTest {
protected:
    DominoesView* open(GameSessionController& session, QSize size = QSize(520, 620), bool dark = false)
    {
        return openView<DominoesView>(*module, session, size, dark);
    }
    void press(QWidget* button) { click(button, QRectF(button->rect()).center()); }
    int firstFitting(const DominoesView* view) const
    {
        const auto& hand = view->engine().playerHand();
        for (int i = 0; i < int(hand.size()); ++i)
            if (view->engine().canPlayTile(hand[std::size_t(i)]))
                return i;
        return -1;
    }
    GameModulePtr module = makeDominoesModule("dominoes");
};

} // namespace

TEST_F(DominoesViewTest, GamesPlayedByTapsEndAsTheEngineSaysWithTheirScores)
{
    std::set<GameSessionStatus> ends;
    // Seeds run from 1 to 12 but stop once two different end statuses have been seen. The test
    // then needs a win and a loss among them.
    for (qint64 seed = 1; seed <= 12 && ends.size() < 2; ++seed) {
        SCOPED_TRACE(seed);
        auto session = openSession("dominoes", QStringLiteral("2026-12-14"), seed);
        // Seed 1 opens wide at 1280×720 and seed 2 in the dark theme. Only these two save
        // screenshots.
        auto* view = open(*session, seed == 1 ? QSize(1280, 720) : QSize(520, 620), seed == 2);
        // An engine built straight from the same seed at normal difficulty must deal the same
        // hand.
        DominoesEngine twin(games::Difficulty::normal, std::uint64_t(seed));
        ASSERT_EQ(view->engine().playerHand(), twin.playerHand()) << "the daily seed deals the game";
        if (seed <= 2)
            saveShot(view, seed == 1 ? "dominoes_start_light_wide" : "dominoes_start_dark");
        // Each step taps the first tile that fits, or presses the action pill to draw or pass when
        // none does.
        for (int step = 0; step < 100 && session->status() == GameSessionStatus::playing; ++step) {
            const int fit = firstFitting(view);
            if (fit < 0) {
                press(view->actionButton());
                continue;
            }
            click(view, view->handTileRect(fit).center());
            // With no winner yet the score is 50 for each tile below seven in hand; a hand of 5
            // gives 100. A hand grown past seven by draws gives 0.
            if (view->engine().winner() == 0) {
                const int hand = int(view->engine().playerHand().size());
                EXPECT_EQ(session->score(), hand > 7 ? 0 : 50 * (7 - hand));
            }
            if (step == 4 && seed <= 2)
                saveShot(view, seed == 1 ? "dominoes_play_light_wide" : "dominoes_play_dark");
        }
        settle();
        const int winner = view->engine().winner();
        ASSERT_NE(winner, 0);
        // Each value of winner() maps to a status and final score, such as 1 to won with 600.
        const std::map<int, std::pair<GameSessionStatus, qint64>> expected { { 1, { GameSessionStatus::won, 600 } },
            { 2, { GameSessionStatus::lost, 100 } }, { 3, { GameSessionStatus::draw, 200 } } };
        EXPECT_EQ(session->status(), expected.at(winner).first);
        EXPECT_EQ(session->score(), expected.at(winner).second);
        ends.insert(session->status());
        if (seed <= 2)
            saveShot(view, seed == 1 ? "dominoes_end_light_wide" : "dominoes_end_dark");
        // After the end the action pill must leave the line unchanged.
        const auto before = view->engine().line();
        press(view->actionButton());
        EXPECT_EQ(view->engine().line(), before) << "nothing moves after the end";
    }
    EXPECT_TRUE(ends.contains(GameSessionStatus::won));
    EXPECT_TRUE(ends.contains(GameSessionStatus::lost));
}

TEST_F(DominoesViewTest, TilesThatDoNotFitIgnoreTapsAndTheBoneyardChipCountsDraws)
{
    auto session = openSession("dominoes", QStringLiteral("2026-12-14"), 4);
    auto* view = open(*session, QSize(420, 700));
    EXPECT_EQ(view->chipTexts(), (QStringList { "AI: 7", "Draw: 14" }));
    // Tapping tile 0 must play it: the hand drops from 7 to 6 and the line gains it.
    click(view, view->handTileRect(0).center());
    ASSERT_EQ(view->engine().playerHand().size(), 6u);
    EXPECT_GE(view->engine().line().size(), 1u);
    // The log is cleared so that only the draw's sound is checked.
    log.calls.clear();
    // Draws are allowed while a tile fits; each takes one tile from the boneyard.
    const auto boneyard = view->engine().boneyard().size();
    press(view->actionButton());
    EXPECT_EQ(view->engine().boneyard().size(), boneyard - 1);
    EXPECT_EQ(view->chipTexts()[1], QStringLiteral("Draw: %1").arg(boneyard - 1));
    EXPECT_EQ(log.calls, QStringList { "playTap" });
    int blocked = -1;
    // The loop keeps the last tile in the hand that does not fit. When every tile fits, the tap
    // check is skipped.
    for (int i = 0; i < int(view->engine().playerHand().size()); ++i)
        if (!view->engine().canPlayTile(view->engine().playerHand()[std::size_t(i)]))
            blocked = i;
    if (blocked >= 0) {
        const auto hand = view->engine().playerHand();
        click(view, view->handTileRect(blocked).center());
        EXPECT_EQ(view->engine().playerHand(), hand) << "a tile that does not fit takes no tap";
    }
    // Draw until the boneyard is empty; the pill must still be visible afterwards.
    while (!view->engine().boneyard().empty())
        press(view->actionButton());
    EXPECT_EQ(view->actionButton()->isVisible(), true);
    settle();
    saveShot(view, "dominoes_narrow_pass");

    // While paused, the pill must change nothing.
    session->pause();
    const auto hand = view->engine().playerHand();
    press(view->actionButton());
    EXPECT_EQ(view->engine().playerHand(), hand) << "no input while paused";
}

TEST_F(DominoesViewTest, TheKeyboardPicksAHandTileAndDraws)
{
    auto session = openSession("dominoes", QStringLiteral("2026-12-14"), 6);
    auto* view = open(*session);
    // The first Right puts focus on tile 0 and the second on tile 1.
    pressKey(view, Qt::Key_Right);
    EXPECT_EQ(view->focusedHandIndex(), 0);
    pressKey(view, Qt::Key_Right);
    EXPECT_EQ(view->focusedHandIndex(), 1);
    const DominoTile picked = view->engine().playerHand()[1];
    // Space plays the focused tile, so the hand shrinks to 6 and the picked tile is in the line.
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().playerHand().size(), 6u);
    const auto& line = view->engine().line();
    EXPECT_TRUE(std::find(line.begin(), line.end(), picked) != line.end());
    const auto boneyard = view->engine().boneyard().size();
    // D draws one tile from the boneyard, bringing the hand back to 7.
    pressKey(view, Qt::Key_D);
    EXPECT_EQ(view->engine().boneyard().size(), boneyard - 1);
    EXPECT_EQ(view->engine().playerHand().size(), 7u);
}

// A step of the keyboard's ring repaints the ring's box where it was and is, not the view; and the window keeps
// showing what a whole repaint shows.
TEST_F(DominoesViewTest, ARingStepRepaintsWhereTheRingWasAndIsAndLeavesThePictureOfAWholeRepaint)
{
    auto session = openSession("dominoes", QStringLiteral("2026-12-14"), 6);
    auto* view = open(*session, QSize(1256, 576));
    const QRectF tile = view->handTileRect(0);
    // The ring's pen and the antialiased edge about a tile's box, twice.
    const double ringBox = (tile.width() + 14) * (tile.height() + 14);
    // The first Right has no earlier focus, so it paints one box. The next Right and the Left each
    // repaint the old and the new box, two in all.
    for (const auto& [key, rings] : { std::pair(Qt::Key_Right, 1), std::pair(Qt::Key_Right, 2), std::pair(Qt::Key_Left, 2) }) {
        SCOPED_TRACE(rings);
        // Pending paints are flushed before recording so the region holds only what the key
        // caused.
        settlePaints();
        PaintedArea painted(view);
        pressKey(view, key);
        settlePaints();
        EXPECT_FALSE(painted.region.isEmpty());
        EXPECT_LE(areaOf(painted.region), rings * ringBox);
        // After the partial repaint, the window must match a full repaint pixel for pixel.
        EXPECT_EQ(shownPicture(view), wholePicture(view));
    }
}

TEST_F(DominoesViewTest, ALaidTileTravelsFromTheHandToTheLineAndTheComputersFromItsChip)
{
    auto session = openSession("dominoes", QStringLiteral("2026-12-14"), 6);
    auto* view = open(*session, QSize(720, 620));
    // A manual clock drives the flights, so time moves only when the test advances it.
    ManualClock clock;
    view->motion().setClock(clock);
    view->grab();
    const QRectF from = view->handTileRect(0);
    click(view, from.center());
    // Two tiles on the line: the player's and the computer's reply.
    ASSERT_EQ(view->engine().line().size(), 2u) << "the computer answered";
    view->grab(); // the first paint starts the flights
    EXPECT_TRUE(view->motion().isMoving());
    // At 120 ms the flights are caught midway for the screenshot; at 240 ms they must be done.
    clock.advance(120);
    saveShot(view, "dominoes_moving");
    clock.advance(120);
    view->grab();
    EXPECT_FALSE(view->motion().isMoving()) << "settled after 240 ms";
}
