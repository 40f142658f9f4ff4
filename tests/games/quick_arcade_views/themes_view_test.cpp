// Every quick arcade game in the theme its own test does not use, at 1280 × 720 and 420 wide: shown in play,
// then played to its end by the plainest input and shown again (pictures through TAVLORIN_SHOT_DIR).
#include "games/falling_blocks/ui/falling_blocks_view.h"
#include "games/fruit_slice/ui/fruit_slice_view.h"
#include "games/gold_miner/ui/gold_miner_view.h"
#include "games/penalty_kick/ui/penalty_kick_view.h"
#include "games/reaction_test/ui/reaction_test_view.h"
#include "games/snake/ui/snake_view.h"
#include "games/tower_stack/ui/tower_stack_view.h"
#include "games/whack_a_mole/ui/whack_a_mole_view.h"
#include "quick_arcade_view_support.h"

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// A fixture whose one helper plays a quick arcade game from its daily session to the end through a
// given input, taking pictures along the way.
class ThemesTest : public QuickArcadeTest {
protected:
    template <class View>
    void playOut(const char* id, bool dark, const std::function<void(View*)>& input, int stepMs = 16)
    {
        SCOPED_TRACE(id);
        auto session = daily(id);
        View* view = show<View>(
            [&](const GameBuildContext& context, FrameTiming timing) {
                // The gold miner view is built from the scheduler alone, while the others take the
                // whole FrameTiming. `if constexpr` compiles only the branch that fits each View.
                if constexpr (std::is_same_v<View, GoldMinerView>)
                    return new View(context, *session, timing.scheduler);
                else
                    return new View(context, *session, timing);
            },
            QSize(1280, 720), dark);
        const QString name = QString::fromLatin1(id) + (dark ? "_dark" : "_light");
        for (int step = 0; step < 40; ++step) {
            input(view);
            ms(stepMs);
        }
        shots(view, name + "_play");
        // The game must end within 20000 steps. If it does not, the loop stops and the EXPECT_NE
        // below fails.
        for (int step = 0; step < 20000 && session->status() == GameSessionStatus::playing; ++step) {
            input(view);
            ms(stepMs);
        }
        EXPECT_NE(session->status(), GameSessionStatus::playing);
        shots(view, name + "_end");
    }
};

} // namespace

TEST_F(ThemesTest, EveryGameIsPlayedToItsEndInTheOtherTheme)
{
    // A press while the signal is still red would count as too early, so Space is pressed in every
    // other phase.
    playOut<ReactionTestView>("reaction_test", false, [](ReactionTestView* v) {
        if (v->engine().phase() != ReactionPhase::waitingRed)
            pressKey(v, Qt::Key_Space);
    });
    // The 145 ms step is one snake step per input, and holding Up takes the snake into the top
    // wall.
    playOut<SnakeView>(
        "snake", true, [](SnakeView* v) { pressKey(v, Qt::Key_Up); }, 145);
    // 480 ms is one fall, so every fall is followed by a hard drop.
    playOut<FallingBlocksView>(
        "falling_blocks", false, [](FallingBlocksView* v) { pressKey(v, Qt::Key_Space); }, 480);
    playOut<GoldMinerView>("gold_miner_claw", true, [](GoldMinerView* v) { pressKey(v, Qt::Key_Space); });
    playOut<PenaltyKickView>(
        "penalty_kick", false, [](PenaltyKickView* v) { press(v, v->zoneRect(1).center()); }, 2000);
    playOut<WhackAMoleView>("whack_a_mole", true, [](WhackAMoleView* v) {
        for (int i = 0; i < int(v->engine().holes().size()); ++i)
            if (v->engine().holes()[std::size_t(i)] == HoleContent::mole)
                press(v, v->holeRect(i).center());
    });
    playOut<TowerStackView>("tower_stack", false, [](TowerStackView* v) {
        // The block is dropped only while it is within 30 of the top block's x, so the stack grows
        // for a while before it misses.
        if (std::abs(v->engine().movingX() - v->engine().stack().back().x) < 30)
            pressKey(v, Qt::Key_Down);
    });
    // No input is given here, so the fruit slice game has to end on its own.
    playOut<FruitSliceView>("fruit_slice", true, [](FruitSliceView*) {});
}
