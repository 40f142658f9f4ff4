// The sports matches against the computer end and can be won: pong's rallies reach seven points, the tug
// of war reaches an end, and a penalty shoot-out is won by shots the keeper does not read.
#include "core/random/seeded_random.h"
#include "games/penalty_kick/logic/penalty_kick_engine.h"
#include "games/pong/logic/pong_engine.h"
#include "games/tap_battle/logic/tap_battle_engine.h"
#include "match_end_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tavlorin;
using namespace tavlorin::matchend;
using games::Difficulty;
using tavlorin::SeededRandom;

namespace {

constexpr double frame = 1.0 / 60;

// A player who goes for the ball once it heads its way, at a hand's speed and with a seeded aim off its
// centre, and so misses now and then.
Match pong(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    PongEngine engine(difficulty);
    Match match;
    double aim = 0;
    for (int step = 0; !engine.isOver() && step < 40 * 60 * 60; ++step) {
        if (step % 20 == 0)
            aim = (random.nextDouble() - 0.5) * 2.4 * PongEngine::paddleHalfHeight;
        const double target = (engine.vx() < 0 && engine.ballX() < PongEngine::width * 0.6 ? engine.ballY() : PongEngine::height / 2) + aim;
        engine.moveLeft(std::clamp(target - engine.leftY(), -240 * frame, 240 * frame));
        match.moves += engine.step(frame);
    }
    return match.endedBy(!engine.isOver() ? 0 : engine.playerScore() > engine.aiScore() ? 1 : 2, 1, 99);
}

// A player tapping at a seeded pace of five to nine taps a second.
Match tapBattle(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    TapBattleEngine engine(difficulty, true);
    Match match;
    const double pace = 5 + 4 * random.nextDouble();
    double credit = 0;
    for (int step = 0; engine.winner == 0 && step < 10 * 60 * 60; ++step) {
        for (credit += pace * frame; credit >= 1 && engine.winner == 0; credit -= 1, ++match.moves)
            engine.tapPlayer1();
        engine.step(frame);
    }
    return match.endedBy(engine.winner, 1, 99);
}

Match penaltyKick(Difficulty difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    PenaltyKickEngine engine(difficulty, seed);
    Match match;
    while (!engine.isOver() && match.moves < 10) {
        const int before = engine.shotsLeft();
        engine.shootZone(random.nextInt(PenaltyKickEngine::zones));
        if (engine.shotsLeft() != before - 1)
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(!engine.isOver() ? 0 : engine.isWon() ? 1 : 2, 1, 99);
}

TEST(MatchEnd, EverySportsMatchAgainstTheComputerEnds)
{
    for (const MatchGame& game : std::vector<MatchGame> {
             { "pong", pong, true },
             { "tap_battle", tapBattle, true },
             { "penalty_kick", penaltyKick, true },
         })
        expectEveryMatchEnds(game, 40);
}

} // namespace
