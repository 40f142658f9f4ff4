// The rules of war against the computer: both turn up their first card, the higher takes the pot, equal
// cards start a war; the first side to win the level's number of battles wins.
#pragma once

#include "core/random/seeded_random.h"
#include "shared/cards/playing_cards.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace tavlorin {

class WarCardEngine {
public:
    // Battles to win: 10 + level ÷ 4, kept between 10 and 18.
    static int targetRoundsFor(int level);

    WarCardEngine(int level, std::uint64_t seed);

    // A new deal with the same generator and target.
    void reset();
    // One battle, wars included; false once the game is over (or it ends it because a pile is empty).
    bool flip();

    int targetRounds() const { return targetRounds_; }
    const std::deque<PokerCard>& playerDeck() const { return playerDeck_; }
    const std::deque<PokerCard>& aiDeck() const { return aiDeck_; }
    const std::optional<PokerCard>& playerCard() const { return playerCard_; }
    const std::optional<PokerCard>& aiCard() const { return aiCard_; }
    int playerRounds() const { return playerRounds_; }
    int aiRounds() const { return aiRounds_; }
    int warDepth() const { return warDepth_; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

    // A position to play on (tests): the two piles, front first, with fresh counters.
    void setDecks(std::deque<PokerCard> player, std::deque<PokerCard> ai);

private:
    SeededRandom random_;
    int targetRounds_;
    std::deque<PokerCard> playerDeck_, aiDeck_;
    std::optional<PokerCard> playerCard_, aiCard_;
    int playerRounds_ = 0, aiRounds_ = 0, warDepth_ = 0, score_ = 0;
    bool won_ = false, lost_ = false;
};

} // namespace tavlorin
