// The tapping tug-of-war.
#include "games/tap_battle/logic/tap_battle_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {

TapBattleEngine::TapBattleEngine(games::Difficulty difficulty, bool vsAi)
    : difficulty(difficulty)
    , vsAi(vsAi)
{
}

double TapBattleEngine::computerRate(games::Difficulty difficulty)
{
    return games::forDifficulty(std::array { 2.5, 4.2, 6.0, 8.0 }, difficulty);
}

bool TapBattleEngine::tapPlayer1()
{
    if (winner != 0)
        return false;
    ++player1Taps;
    rope = std::clamp(rope + pull, 0.0, 1.0);
    if (rope >= 1)
        winner = 1;
    return true;
}

bool TapBattleEngine::tapPlayer2()
{
    if (winner != 0)
        return false;
    ++player2Taps;
    rope = std::clamp(rope - pull, 0.0, 1.0);
    if (rope <= 0)
        winner = 2;
    return true;
}

// The computer's taps are evenly spaced: whole taps are taken from the credit as it fills.
void TapBattleEngine::step(double seconds)
{
    if (!vsAi || winner != 0)
        return;
    aiTapCredit += seconds * computerRate(difficulty);
    while (aiTapCredit >= 1 && winner == 0) {
        aiTapCredit -= 1;
        tapPlayer2();
    }
}

} // namespace tavlorin
