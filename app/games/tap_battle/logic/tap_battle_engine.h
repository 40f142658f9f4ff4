// The tapping tug-of-war: each tap of a player pulls the rope marker one step towards the other's end; player 2
// is the computer, tapping at a steady rate, or a second person at the same screen.
#pragma once

#include "games/common/logic/difficulty.h"

namespace tavlorin {

class TapBattleEngine {
public:
    static constexpr double pull = 0.045;

    TapBattleEngine(games::Difficulty difficulty, bool vsAi);

    // One tap of a side; false once there is a winner.
    bool tapPlayer1();
    bool tapPlayer2();
    // The computer's taps over `seconds` (as measured, not clamped: a long frame gives several at once).
    void step(double seconds);

    // The computer's taps per second.
    static double computerRate(games::Difficulty difficulty);

    games::Difficulty difficulty;
    bool vsAi;
    double rope = 0.5; // 1 wins for player 1, 0 for player 2
    int player1Taps = 0;
    int player2Taps = 0;
    double aiTapCredit = 0;
    int winner = 0; // 0 nobody yet, else 1 or 2
};

} // namespace tavlorin
