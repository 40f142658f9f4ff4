// Heads-up Texas hold'em for chips against a computer that matches every raise and never folds: blinds of
// 50, one raise of 50 a street at most, best five of seven at the showdown, split pots with the odd chip to
// the computer.
#pragma once

#include "core/random/seeded_random.h"
#include "shared/cards/playing_cards.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

// The value of a five-card hand: the category (0 high card .. 8 straight flush), then the tie-breaking ranks.
struct PokerHandScore {
    int category = 0;
    std::vector<int> ranks;

    // Category first, then the ranks over the shorter list; negative, zero or positive.
    int compareTo(const PokerHandScore& other) const;
};

enum class HoldemStreet { preFlop, flop, turn, river, showdown };

class TexasHoldemEngine {
public:
    static constexpr int startingChips = 1000, blind = 50, raiseSize = 50;
    // The chips to reach at a level: 1400 at level 1, 100 more a level, and never more than the 2000 in play,
    // so from level 7 on the target is the computer's last chip.
    static int targetChipsFor(int level) { return std::min((level - 1) * 100 + 1400, 2 * startingChips); }

    TexasHoldemEngine(std::uint64_t seed, int targetChips);

    // Both stacks back to 1000 and a new hand; the generator carries on.
    void reset();
    // Ends the game when a side is out or the target is reached, or deals the next hand.
    void dealNextHand();
    // The three actions of the player; false (and nothing changes) once the game or the hand is over.
    bool checkOrCall();
    bool raiseBet();
    bool fold();

    static PokerHandScore evaluateBest7(const std::vector<PokerCard>& cards);
    static PokerHandScore evaluate5(const std::vector<PokerCard>& cards);

    int targetChips() const { return targetChips_; }
    const std::vector<PokerCard>& deck() const { return deck_; }
    const std::vector<PokerCard>& playerHole() const { return playerHole_; }
    const std::vector<PokerCard>& aiHole() const { return aiHole_; }
    const std::vector<PokerCard>& board() const { return board_; }
    int playerChips() const { return playerChips_; }
    int aiChips() const { return aiChips_; }
    int pot() const { return pot_; }
    HoldemStreet street() const { return street_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool isOver() const { return won_ || lost_; }
    const std::optional<PokerHandScore>& playerBest() const { return playerBest_; }
    const std::optional<PokerHandScore>& aiBest() const { return aiBest_; }

    // A hand to play on (tests): stacks, hole cards and the deck (dealt from its end), as after the blinds.
    void setHand(int playerChips, int aiChips, std::vector<PokerCard> playerHole, std::vector<PokerCard> aiHole,
        std::vector<PokerCard> deck);

private:
    bool acting() const { return !won_ && !lost_ && street_ != HoldemStreet::showdown; }
    PokerCard takeCard();
    void postBlinds();
    void advanceStreet();
    void showdown();

    SeededRandom random_;
    int targetChips_;
    std::vector<PokerCard> deck_, playerHole_, aiHole_, board_;
    int playerChips_ = startingChips, aiChips_ = startingChips, pot_ = 0;
    HoldemStreet street_ = HoldemStreet::preFlop;
    bool won_ = false, lost_ = false;
    std::optional<PokerHandScore> playerBest_, aiBest_;
};

} // namespace tavlorin
