// The frame-loop quick arcade games on a hand-driven frame loop: whack-a-mole, tower stack and fruit slice,
// each played to its end through the pointer or keys. Their frame times are game_frames_benchmark's.
#include "games/fruit_slice/ui/fruit_slice_view.h"
#include "games/tower_stack/ui/tower_stack_view.h"
#include "games/whack_a_mole/ui/whack_a_mole_view.h"
#include "quick_arcade_view_support.h"
#include "stage_input.h"


#include <cmath>
#include <optional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Plays whack-a-mole, tower stack and fruit slice through QuickArcadeTest's helpers. daily or
// openSession gives a session, and open or a StagedView shows the view. frames(n) runs n
// hand-driven frames of 0.016 s, and press, pressKey or staged input deliver events. Each loop
// reads the view's engine every frame to choose its next input and checks that the session score
// mirrors the engine score. Each test ends on a won or lost status with one recorded match, and
// shots saves named screenshots on the way.
class FrameLoopGamesTest : public QuickArcadeTest { };

} // namespace

TEST_F(FrameLoopGamesTest, WhackAMoleIsWonAfterThirtyFiveSecondsWithTheScoreOfItsTaps)
{
    auto session = daily("whack_a_mole");
    auto* view = open<WhackAMoleView>(*session, QSize(420, 760));
    EXPECT_EQ(view->timePill(), QStringLiteral("⏱️ Time: 35s"));
    // Twelve frames at 0.016 s come to 0.192 s, still inside the empty first 0.2 s.
    frames(12);
    EXPECT_EQ(std::count(view->engine().holes().begin(), view->engine().holes().end(), HoleContent::empty), 9)
        << "empty for the first 0.2 s";
    // With no mole under the pointer, neither the merge sound nor the error sound is counted.
    press(view, view->holeRect(4).center());
    EXPECT_EQ(count("playMerge") + count("playError"), 0) << "an empty hole plays nothing";

    int frame = 0, bombs = 0;
    // The 5000-pass bound stops a game that never ends from hanging the test.
    while (session->status() == GameSessionStatus::playing && frame++ < 5000) {
        frames(1);
        for (int i = 0; i < 9; ++i) {
            const HoleContent content = view->engine().holes()[std::size_t(i)];
            // Empty holes are skipped, and at most one bomb is tapped, only once the score is at
            // least 30.
            if (content == HoleContent::empty
                || (content == HoleContent::bomb && (bombs > 0 || view->engine().score() < 30)))
                continue;
            const int errors = count("playError");
            press(view, view->holeRect(i).center());
            if (content == HoleContent::bomb) {
                ++bombs;
                // Tapping a bomb plays exactly one error sound.
                EXPECT_EQ(count("playError"), errors + 1);
            }
            EXPECT_EQ(session->score(), view->engine().score());
        }
        if (frame == 400)
            shots(view, "whack_a_mole_play_light");
    }
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // frame counts loop passes, including the one that ended the game; with the 12 earlier frames
    // at 0.016 s each, it must land within 0.02 s of the 35 s clock.
    EXPECT_NEAR((frame + 12) * 0.016, 35.0, 0.02);
    EXPECT_GT(session->score(), 0);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_EQ(recorded("whack_a_mole"), 1);
    shots(view, "whack_a_mole_end_light");
}

// By keys alone, as the window sends them: the arrows and W/A/S/D walk the cursor to a mole and Space or Enter
// whacks it; the first key starts the clock and the game is won when it runs out.
TEST_F(FrameLoopGamesTest, WhackAMoleIsPlayedToItsEndByKeys)
{
    auto session = daily("whack_a_mole");
    // The view is built here with a FrameTiming on the fixture's scheduler and clock, then staged
    // at 1280x720 so that keys go through StagedView's input.
    auto* view = new WhackAMoleView(englishContext(nullptr, true), *session, FrameTiming { scheduler, &clock });
    stagetest::StagedView staged(view, QSize(1280, 720));
    frames(30);
    // Thirty frames with no key leave the clock unstarted.
    EXPECT_EQ(view->timePill(), QStringLiteral("⏱️ Time: 35s")) << "waits for the first key";
    staged.input().key(Qt::Key_Up);
    // Holes are indexed row-major in a 3x3 grid: the column is cursor % 3 and the row is cursor /
    // 3. The middle hole 4 moved up gives 1.
    int cursor = 1; // the first key shows the cursor on the middle hole, the second moved it up
    staged.input().key(Qt::Key_Up);
    int whacks = 0, frame = 0;
    while (session->status() == GameSessionStatus::playing && frame++ < 5000) {
        frames(1);
        const auto& holes = view->engine().holes();
        // The target is the first hole holding a mole or a golden mole.
        const auto mole = std::find_if(holes.begin(), holes.end(),
            [](HoleContent h) { return h == HoleContent::mole || h == HoleContent::goldenMole; });
        if (mole == holes.end())
            continue;
        const int target = int(mole - holes.begin());
        // The column is walked first, then the row. For example, from cursor 1 to target 5, one
        // Right gives 2 and then one S gives 5.
        for (; cursor % 3 != target % 3; cursor += cursor % 3 < target % 3 ? 1 : -1)
            staged.input().key(cursor % 3 < target % 3 ? Qt::Key_Right : Qt::Key_A);
        for (; cursor / 3 != target / 3; cursor += cursor / 3 < target / 3 ? 3 : -3)
            staged.input().key(cursor / 3 < target / 3 ? Qt::Key_S : Qt::Key_Up);
        const int score = view->engine().score();
        // Odd whacks use Space and even whacks use Return, so both keys are checked.
        staged.input().key(++whacks % 2 ? Qt::Key_Space : Qt::Key_Return);
        // ASSERT stops the test if the walk left the cursor off the mole, since later passes would
        // assume its position.
        ASSERT_GT(view->engine().score(), score) << "the mole under the cursor is whacked";
        EXPECT_EQ(session->score(), view->engine().score());
    }
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_GT(whacks, 20);
    EXPECT_EQ(recorded("whack_a_mole"), 1);
}

TEST_F(FrameLoopGamesTest, TowerStackDropsByPressAndKeysAndEndsLostOnAMiss)
{
    auto session = openSession("tower_stack");
    auto* view = open<TowerStackView>(*session, QSize(1280, 720), true);
    frames(1);
    // The tolerance of 1e-9 pins the slab's position to exactly one frame of movement.
    EXPECT_NEAR(view->engine().movingX(), (185 + 6) * 0.016, 1e-9) << "one frame of 0.016 s";
    session->pause();
    // Space while paused must not drop, so the stack keeps only its first slab.
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().stack().size(), 1u) << "no drop while paused";
    session->resume();

    // Drop when the sliding slab is within a unit of the one below, by Space, the down arrow and the pointer.
    int frame = 0;
    // The tower is built to 16 slabs, with 20000 frames as a guard.
    while (view->engine().stack().size() < 16 && frame++ < 20000) {
        frames(1);
        // offset is the moving slab's distance from the top slab. Dropping within 4 keeps the drop
        // near-aligned, so the tower keeps growing.
        const double offset = view->engine().movingX() - view->engine().stack().back().x;
        if (std::abs(offset) < 4) {
            const int n = int(view->engine().stack().size());
            // Stack size mod 3 picks the input: sizes 3, 6, … use Space; 1, 4, … use Down; 2, 5, …
            // use a pointer press.
            if (n % 3 == 0)
                pressKey(view, Qt::Key_Space);
            else if (n % 3 == 1)
                pressKey(view, Qt::Key_Down);
            else
                press(view, view->boardRect().center());
        }
    }
    ASSERT_EQ(view->engine().stack().size(), 16u);
    EXPECT_EQ(session->score(), view->engine().score());
    // Fifteen drops on top of the first slab must score at least 25 each.
    EXPECT_GE(view->engine().score(), 15 * 25);
    shots(view, "tower_stack_play_dark");
    // Drops at the edges trim the tower down until one misses.
    for (int drops = 0; drops < 20 && session->status() == GameSessionStatus::playing; ++drops) {
        // The frames run until the slab touches an edge (x at 0, or its right end at 360), and
        // then the slab is dropped there. Each such drop trims the tower, and 20 drops at most
        // allow for the miss.
        while (view->engine().movingX() > 0 && view->engine().movingX() + view->engine().movingWidth() < 360)
            frames(1);
        pressKey(view, Qt::Key_Down);
    }
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_EQ(recorded("tower_stack"), 1);
    shots(view, "tower_stack_end_dark");
}

TEST_F(FrameLoopGamesTest, FruitSliceSlicesAtThePointerAndIsLostWhenFruitsFallUnsliced)
{
    auto session = daily("fruit_slice");
    auto* view = open<FruitSliceView>(*session, QSize(1280, 720));
    EXPECT_EQ(view->livesText(), QStringLiteral("Lives: ❤️❤️❤️"));
    // Maps engine coordinates on a 380 by 500 field into fieldRect, scaling each axis separately.
    // For example, (190, 250) in a 760x1000 field at (100, 0) becomes (480, 500).
    const auto screenOf = [&](const TossItem& item) {
        const QRectF field = view->fieldRect();
        return field.topLeft() + QPointF(item.x * field.width() / 380, item.y * field.height() / 500);
    };
    int sliced = 0, frame = 0;
    while (sliced < 4 && frame++ < 5000) {
        frames(1);
        for (const TossItem& item : view->engine().items()) {
            // Only falling fruit above y 420 are sliced; bombs and rising items (vy < 0) are
            // skipped.
            if (item.isBomb || item.y > 420 || item.vy < 0)
                continue;
            const int merges = count("playMerge");
            const QPointF at = screenOf(item);
            // Press, a move 12 by 4 pixels away, and release at the press point make one short
            // stroke through the fruit, which must play one merge sound.
            QMouseEvent down(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &down);
            QMouseEvent move(QEvent::MouseMove, at + QPointF(12, 4), view->mapToGlobal(at), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &move);
            QMouseEvent up(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &up);
            EXPECT_EQ(count("playMerge"), merges + 1);
            ++sliced;
            // At most one slice per frame; the next fruit is looked for after another frame.
            break;
        }
    }
    ASSERT_EQ(sliced, 4);
    // Four fruits at 20 each give 80.
    EXPECT_EQ(session->score(), 80);
    // The stroke leaves two trail points.
    EXPECT_EQ(view->trail().size(), 2u);
    shots(view, "fruit_slice_play_light");
    frames(1);
    EXPECT_EQ(view->trail().size(), 1u) << "the trail shrinks by a point per frame";
    session->pause();
    frames(10);
    EXPECT_EQ(view->trail().size(), 1u) << "and keeps its points while paused";
    session->resume();

    frame = 0;
    // With no more input, the fruits that fall unsliced use up the lives until the game is lost.
    while (session->status() == GameSessionStatus::playing && frame++ < 20000)
        frames(1);
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    // The unsliced fruits cost lives but no points.
    EXPECT_EQ(session->score(), 80);
    EXPECT_EQ(view->livesText(), QStringLiteral("Lives: ")) << "no heart left";
    EXPECT_EQ(recorded("fruit_slice"), 1);
    shots(view, "fruit_slice_end_light");
}

// A drag slices where the window shows the pointer: its moves reach the stage's viewport with the button held.
TEST_F(FrameLoopGamesTest, FruitSliceSlicesADragDeliveredThroughTheStage)
{
    auto session = daily("fruit_slice");
    auto* view = new FruitSliceView(englishContext(nullptr), *session, FrameTiming { scheduler, &clock });
    stagetest::StagedView staged(view, QSize(1280, 720));
    // The session is started by hand here, because this view is built without open.
    session->beginPlay();
    const auto screenOf = [&](const TossItem& item) {
        const QRectF field = view->fieldRect();
        return field.topLeft() + QPointF(item.x * field.width() / 380, item.y * field.height() / 500);
    };
    std::optional<QPointF> target;
    // Frames run until a falling fruit (vy > 0) is found above y 420, within 2000 frames.
    for (int frame = 0; !target && frame < 2000; ++frame) {
        frames(1);
        for (const TossItem& item : view->engine().items())
            if (!item.isBomb && item.vy > 0 && item.y < 420)
                target = screenOf(item);
    }
    ASSERT_TRUE(target.has_value());
    // The drag starts 10 pixels inside the field's corner and moves in ten equal steps, so the
    // tenth move lands on the target. No frames run during the drag, so the fruit is still there.
    const QPointF from = view->fieldRect().topLeft() + QPointF(10, 10);
    staged.input().press(from, view);
    for (int step = 1; step <= 10; ++step)
        staged.input().move(from + (*target - from) * (step / 10.0), view);
    staged.input().release(*target, view);
    // One fruit gives 20 points, in the engine and in the session.
    EXPECT_EQ(view->engine().score(), 20) << "the fruit under the end of the drag is sliced";
    EXPECT_EQ(session->score(), 20);
}
