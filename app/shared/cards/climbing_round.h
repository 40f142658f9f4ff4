// What the climbing card games share beyond the single combination: the deck, the play search of the
// shedding games, and one round at the table (hands, turn, the combination to beat, passes, the winner).
#pragma once

#include "shared/cards/climbing_cards.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace tavlorin {

// The cards of ranks `lowRank`..`highRank` in suits 0..3, rank by rank, then the two jokers when asked;
// ids count from 0 in that order.
std::vector<DdzCard> buildClimbingDeck(int lowRank, int highRank, bool withJokers);

// How a seat that leads freely opens: dou dizhu leads its lowest three (with a spare single), run fast
// never leads a three.
enum class ClimbingLead { tripleFirst, pairFirst };

// The computer's play for `hand` on `toBeat` (nullptr: a free lead), or none to pass. The hand is scanned
// rank by rank from the lowest, each rank's cards by suit; a kind it cannot match falls back to a bomb,
// then to the rocket.
std::optional<DdzCombo> findClimbingPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat, ClimbingLead lead);

// One deal at a climbing table: every play must beat the combination on the table until all other seats
// pass in a row, which clears it for the seat that made it.
class ClimbingRound {
public:
    explicit ClimbingRound(int seats) : hands_(std::size_t(seats)) { }

    // Hands in seat order; each keeps its order. The round starts at `firstSeat` with an empty table.
    void deal(std::vector<std::vector<DdzCard>> hands, int firstSeat);

    int seats() const { return int(hands_.size()); }
    const std::vector<DdzCard>& hand(int seat) const { return hands_[std::size_t(seat)]; }
    std::vector<DdzCard>& hand(int seat) { return hands_[std::size_t(seat)]; }
    int currentSeat() const { return currentSeat_; }
    void setCurrentSeat(int seat) { currentSeat_ = seat; }
    int lastPlaySeat() const { return lastPlaySeat_; }
    const std::optional<DdzCombo>& lastCombo() const { return lastCombo_; }
    int passCount() const { return passCount_; }
    int winnerSeat() const { return winnerSeat_; }
    bool isOver() const { return winnerSeat_ >= 0; }

    // The combination the seat to act must beat; nullptr when it leads freely.
    const DdzCombo* comboToBeat() const;
    // Whether `seat` is to act in a running round and faces a combination another seat made.
    bool facesPlay(int seat) const;
    // The cards of `seat` whose ids are in `ids`, in hand order.
    std::vector<DdzCard> pick(int seat, const std::set<int>& ids) const;

    // Takes the cards out of the seat's hand and onto the table; an empty hand wins the round.
    void play(int seat, const DdzCombo& combo);
    // All the other seats passing in a row clears the table.
    void pass(int seat);

    using Search = std::function<std::optional<DdzCombo>(int seat)>;
    // Lets the seats other than `human` act (play what `search` finds, else pass) until the human is to act,
    // the round ends or `maxTurns` turns have gone.
    void runComputerSeats(int human, int maxTurns, const Search& search);

private:
    std::vector<std::vector<DdzCard>> hands_;
    int currentSeat_ = 0;
    int lastPlaySeat_ = -1;
    std::optional<DdzCombo> lastCombo_;
    int passCount_ = 0;
    int winnerSeat_ = -1;
};

} // namespace tavlorin
