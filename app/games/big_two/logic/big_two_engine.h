// Four-seat big two with 52 cards: every seat for itself, the three of diamonds starts, sets of one, two,
// three or five cards follow a set of as many cards with a higher top card, and the first empty hand wins.
// Seat 0 is the player; the computer seats act inside the player's calls.
#pragma once

#include "core/random/seeded_random.h"
#include "shared/cards/climbing_round.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace tavlorin {

class BigTwoEngine {
public:
    static constexpr int seats = 4;
    static constexpr int human = 0;

    explicit BigTwoEngine(std::uint64_t seed);

    // Deals a new game, continuing the generator; a computer seat that starts plays at once.
    void reset();
    // Whether the player may play these cards now.
    bool canBeat(const std::vector<DdzCard>& selected) const;
    bool playHuman(const std::set<int>& selectedIds);
    // The player faces another seat's set; passing is allowed even with an answer in hand.
    bool humanMayPass() const { return round_.facesPlay(human); }
    bool passHuman();
    std::optional<std::vector<DdzCard>> findHintForHuman() const;

    // Rank × 4 plus the suit's power: diamonds 0, clubs 1, hearts 2, spades 3.
    static int cardPower(const DdzCard& card) { return card.rank * 4 + 3 - card.suit; }
    // One card; two or three of one rank; five forming a straight or a three with a pair.
    static bool isValidSet(const std::vector<DdzCard>& cards);
    // The computer's set for `hand` on `toBeat` (empty: a free lead), or none to pass.
    static std::optional<std::vector<DdzCard>> findPlay(const std::vector<DdzCard>& hand, const std::vector<DdzCard>& toBeat);

    const std::vector<DdzCard>& hand(int seat) const { return round_.hand(seat); }
    int currentSeat() const { return round_.currentSeat(); }
    int lastPlaySeat() const { return round_.lastPlaySeat(); }
    // The set on the table, empty when the seat to act leads.
    std::vector<DdzCard> lastPlay() const;
    int passCount() const { return round_.passCount(); }
    int winnerSeat() const { return round_.winnerSeat(); }
    bool isOver() const { return round_.isOver(); }
    int humanScore() const { return humanScore_; }

private:
    // The set the seat to act must beat: empty when it leads freely.
    std::vector<DdzCard> setToBeat() const;
    void runAiTurns();
    void settle();

    SeededRandom random_;
    ClimbingRound round_ { seats };
    int humanScore_ = 0;
    bool settled_ = false;
};

} // namespace tavlorin
