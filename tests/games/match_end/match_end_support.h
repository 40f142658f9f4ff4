// What the match-end checks share: how a seeded match came out, and the check that every match of a game
// against the computer ends and that the player wins some of them at the easiest difficulty.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavlorin::matchend {

struct Match {
    enum Outcome { running, won, lost, draw };
    Outcome outcome = running;
    int moves = 0; // the player's moves (or turns, shots, hands) played
    bool stuck = false; // the side to move had nothing to play, or its move was refused, in a running match

    // The outcome from an engine's winner code: 0 while it runs, `player` for the player, `drawn` for a draw,
    // anything else for the computer.
    Match& endedBy(int winner, int player, int drawn)
    {
        outcome = winner == 0 ? running : winner == player ? won : winner == drawn ? draw : lost;
        return *this;
    }
    Match& stuckAt()
    {
        stuck = true;
        return *this;
    }
};

// One game against the computer: a seeded match at a difficulty, played until it ends or its bound.
struct MatchGame {
    std::string id;
    std::function<Match(games::Difficulty, std::uint64_t seed)> play;
    bool hasDifficulty; // false: the computer plays one way and only the seed varies
    // The rules hold no draw by repetition or move count, so a match may go on until the player stops: only
    // a stuck match fails, and the bound merely ends the count.
    bool mayGoOn = false;
};

// One of `items` (not empty), chosen by the seeded player.
template <typename T> const T& pick(SeededRandom& random, const std::vector<T>& items)
{
    return items[std::size_t(random.nextInt(int(items.size())))];
}

// Plays `seeds` seeded matches at each difficulty (or once over the seeds for a game without one): no match
// is stuck, every match ends (unless the game may go on), and, when `someWon`, some are won at the easiest.
void expectEveryMatchEnds(const MatchGame& game, int seeds, bool someWon = true);

} // namespace tavlorin::matchend
