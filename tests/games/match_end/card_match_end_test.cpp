// Every card game against the computer ends: a seeded player who plays a legal card or combination (the
// hint, or a card at random) or passes where it may meets the computer over a run of deals; every deal ends
// with a winner within a bound, the player never faces a table where it can neither play nor pass, and it
// wins some deals.
#include "core/random/seeded_random.h"
#include "games/big_two/logic/big_two_engine.h"
#include "games/dou_dizhu/logic/dou_dizhu_engine.h"
#include "games/run_fast/logic/run_fast_engine.h"
#include "games/texas_holdem/logic/texas_holdem_engine.h"
#include "games/tractor/logic/tractor_engine.h"
#include "games/uno/logic/uno_engine.h"
#include "games/war_card/logic/war_card_engine.h"
#include "match_end_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavlorin;
using namespace tavlorin::matchend;
using games::Difficulty;
using tavlorin::SeededRandom;

namespace {

std::set<int> idsOf(const std::vector<DdzCard>& cards)
{
    std::set<int> ids;
    for (const DdzCard& card : cards)
        ids.insert(card.id);
    return ids;
}

// The games whose computer seats play a level: the level comes from the seed, so a run of seeds meets all.
int levelOf(std::uint64_t seed) { return 1 + int(seed % 30); }

// Difficulty is ignored, since the computer here plays one way; the seed drives both the engine's
// deal and the player's own choices, and a match is cut off after 100 of the player's moves.
Match douDizhu(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    DouDizhuEngine engine(seed);
    Match match;
    // A coin from the player's random decides whether it calls landlord, so the seeds cover both
    // sides of the table.
    engine.callLandlord(random.nextInt(2) == 0);
    while (engine.phase() == DdzPhase::playing && match.moves < 100) {
        // Control is expected back only on the player's turn, with the computer's seats already
        // played; any other seat to move counts as stuck.
        if (engine.currentSeat() != DouDizhuEngine::human)
            return match.stuckAt();
        const auto hint = engine.findHintForHuman();
        // The player passes where passing is allowed and either no hint exists or a one-in-four
        // draw says so; with no hint and no pass allowed, `hint && ...` is false and the match is
        // stuck.
        const bool passes = engine.humanMayPass() && (!hint || random.nextInt(4) == 0);
        if (!(passes ? engine.passHuman() : hint && engine.playHumanCards(idsOf(*hint))))
            return match.stuckAt();
        ++match.moves;
    }
    // Still playing at the move bound: the outcome stays running, which the tally then fails.
    if (engine.phase() != DdzPhase::finished)
        return match;
    // Codes 1 and 2 map to won and lost; 99 is never produced, so no draw can come out.
    return match.endedBy(engine.humanSideWon() ? 1 : 2, 1, 99);
}

// Here the player never chooses at random: it plays the hint whenever one exists and passes only
// without one, so a refused pass is the case that sticks.
Match runFast(Difficulty, std::uint64_t seed)
{
    RunFastEngine engine(seed);
    Match match;
    while (!engine.isOver() && match.moves < 100) {
        if (engine.currentSeat() != RunFastEngine::human)
            return match.stuckAt();
        const auto hint = engine.findHintForHuman();
        if (!(hint ? engine.playHuman(idsOf(*hint)) : engine.passHuman()))
            return match.stuckAt();
        ++match.moves;
    }
    // Adding one keeps a winner in seat 0 from reading as the running code 0, and `human + 1` is
    // the player's code in the same shift.
    return match.endedBy(engine.winnerSeat() + 1, RunFastEngine::human + 1, 99);
}

// The same player as in dou dizhu, without the landlord call.
Match bigTwo(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    BigTwoEngine engine(seed);
    Match match;
    while (!engine.isOver() && match.moves < 100) {
        if (engine.currentSeat() != BigTwoEngine::human)
            return match.stuckAt();
        const auto hint = engine.findHintForHuman();
        const bool passes = engine.humanMayPass() && (!hint || random.nextInt(4) == 0);
        if (!(passes ? engine.passHuman() : hint && engine.playHuman(idsOf(*hint))))
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.winnerSeat() + 1, BigTwoEngine::human + 1, 99);
}

// Every trick needs a card from the player, so there is no pass: it plays a random card the engine
// allows, and an empty choice is stuck.
Match tractor(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    TractorEngine engine(levelOf(seed), seed);
    Match match;
    while (!engine.isOver() && match.moves < 100) {
        std::vector<int> playable;
        for (const DdzCard& card : engine.hand(TractorEngine::human))
            if (engine.canHumanPlay(card))
                playable.push_back(card.id);
        if (playable.empty() || !engine.playHumanCard(pick(random, playable)))
            return match.stuckAt();
        ++match.moves;
    }
    // A match cut off at the bound reports 0, read as still running.
    return match.endedBy(!engine.isOver() ? 0 : engine.humanSideWon() ? 1 : 2, 1, 99);
}

// Choosing a wild card's colour is its own move, and the player draws only when no card can be
// played; the bound is 1000 moves.
Match uno(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    UnoEngine engine(seed);
    Match match;
    while (!engine.won() && !engine.lost() && match.moves < 1000) {
        bool accepted = false;
        if (engine.awaitingColor()) {
            // A draw of 0 to 3 is cast straight to the colour enum.
            accepted = engine.chooseWildColor(UnoColor(random.nextInt(4)));
        } else {
            std::vector<int> playable;
            for (const UnoCard& card : engine.playerHand())
                if (engine.canPlay(card))
                    playable.push_back(card.id);
            accepted = playable.empty() ? engine.drawHuman()
                                        : engine.playHumanCard(pick(random, playable));
        }
        if (!accepted)
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.won() ? 1 : engine.lost() ? 2 : 0, 1, 99);
}

Match holdem(Difficulty, std::uint64_t seed)
{
    SeededRandom random(seed);
    TexasHoldemEngine engine(seed, TexasHoldemEngine::targetChipsFor(levelOf(seed)));
    Match match;
    // Dealing a new hand at showdown is not counted as a move, so the 3000 bound counts betting
    // actions only.
    while (!engine.isOver() && match.moves < 3000) {
        if (engine.street() == HoldemStreet::showdown) {
            engine.dealNextHand();
            continue;
        }
        // Mostly calls, sometimes raises, never folds.
        if (!(random.nextInt(10) < 8 ? engine.checkOrCall() : engine.raiseBet()))
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.won() ? 1 : engine.lost() ? 2 : 0, 1, 99);
}

// War has no choices: each move is a flip, so only the bound of 5000 flips or a refused flip can
// stop a match before it ends.
Match war(Difficulty, std::uint64_t seed)
{
    WarCardEngine engine(levelOf(seed), seed);
    Match match;
    while (!engine.won() && !engine.lost() && match.moves < 5000) {
        if (!engine.flip())
            return match.stuckAt();
        ++match.moves;
    }
    return match.endedBy(engine.won() ? 1 : engine.lost() ? 2 : 0, 1, 99);
}

// Every entry has no difficulty and `mayGoOn` false, so each game plays seeds 1 to 100 once, must
// end every match within its bound, and, by the default `someWon`, must win at least one.
TEST(MatchEnd, EveryCardDealAgainstTheComputerEnds)
{
    for (const MatchGame& game : std::vector<MatchGame> {
             { "dou_dizhu", douDizhu, false },
             { "run_fast_cards", runFast, false },
             { "big_two", bigTwo, false },
             { "tractor_cards", tractor, false },
             { "color_uno_cards", uno, false },
             { "texas_holdem_offline", holdem, false },
             { "war_card_battle", war, false },
         })
        expectEveryMatchEnds(game, 100);
}

} // namespace
