// Tap battle: taps move the rope, twelve net taps win, the computer's rate per difficulty and its taps in a
// long frame, and nothing after a winner.
#include "games/tap_battle/logic/tap_battle_engine.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

TEST(TapBattleEngine, TwelveNetTapsWinForEitherSide)
{
    TapBattleEngine engine(Difficulty::normal, false);
    for (int i = 0; i < 11; ++i)
        engine.tapPlayer1();
    EXPECT_NEAR(engine.rope, 0.995, 1e-9);
    EXPECT_EQ(engine.winner, 0);
    engine.tapPlayer1();
    EXPECT_EQ(std::tuple(engine.rope, engine.winner, engine.player1Taps), std::tuple(1.0, 1, 12));
    EXPECT_FALSE(engine.tapPlayer1());
    EXPECT_FALSE(engine.tapPlayer2());
    EXPECT_EQ(std::tuple(engine.rope, engine.player1Taps, engine.player2Taps), std::tuple(1.0, 12, 0));

    TapBattleEngine back(Difficulty::normal, false);
    for (int i = 0; i < 3; ++i)
        back.tapPlayer1();
    for (int i = 0; i < 14; ++i)
        back.tapPlayer2();
    EXPECT_EQ(back.winner, 0);
    back.tapPlayer2();
    EXPECT_EQ(std::tuple(back.rope, back.winner, back.player2Taps), std::tuple(0.0, 2, 15));
}

TEST(TapBattleEngine, TheComputerTapsAtItsRateAndCatchesUpAfterALongFrame)
{
    struct Case {
        Difficulty difficulty;
        double rate;
    };
    // Over 50 s a rate 0.2 taps a second off is ten taps off, far outside the one tap a frame's edge allows.
    constexpr int frames = 3125;
    constexpr double frame = 0.016;
    for (const Case c : { Case { Difficulty::easy, 2.5 }, Case { Difficulty::normal, 4.2 }, Case { Difficulty::hard, 6 }, Case { Difficulty::expert, 8 } }) {
        TapBattleEngine engine(c.difficulty, true);
        for (int i = 0; i < frames; ++i) {
            engine.rope = 0.5; // nobody wins
            engine.step(frame);
        }
        EXPECT_NEAR(engine.player2Taps, c.rate * frames * frame, 1) << c.rate;
        EXPECT_EQ(engine.winner, 0);
    }
    TapBattleEngine expert(Difficulty::expert, true);
    expert.step(0.5);
    EXPECT_EQ(expert.player2Taps, 4) << "a frame of half a second gives four taps at once";
    EXPECT_NEAR(expert.rope, 0.5 - 4 * 0.045, 1e-9);
    TapBattleEngine stall(Difficulty::expert, true);
    stall.step(30);
    EXPECT_EQ(std::tuple(stall.winner, stall.player2Taps), std::tuple(2, 12)) << "stops at the win";
}

TEST(TapBattleEngine, NoComputerInTheTwoPlayerMode)
{
    TapBattleEngine engine(Difficulty::expert, false);
    engine.step(5);
    EXPECT_EQ(std::tuple(engine.player2Taps, engine.rope, engine.aiTapCredit), std::tuple(0, 0.5, 0.0));
}
