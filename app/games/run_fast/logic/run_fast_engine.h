// Three-seat run fast with the 48-card deck: every seat for itself, the three of spades starts, a seat
// must beat the table when it can, and the first empty hand wins. Seat 0 is the player, seat 1 the computer
// shown as "B", seat 2 the one shown as "A"; the computer seats act inside the player's calls.
#pragma once

#include "core/random/seeded_random.h"
#include "shared/cards/climbing_round.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace tavlorin {

class RunFastEngine {
public:
    static constexpr int seats = 3;
    static constexpr int human = 0;

    explicit RunFastEngine(std::uint64_t seed);

    // Deals a new game, continuing the generator; a computer seat that starts plays at once.
    void reset();
    bool playHuman(const std::set<int>& selectedIds);
    // Only when the player faces another seat's play and the search finds no answer in the hand.
    bool humanCanPass() const;
    bool passHuman();
    std::optional<std::vector<DdzCard>> findHintForHuman() const;

    // Ranks 3 to K in every suit, the aces of spades, hearts and clubs, and the two of spades.
    static std::vector<DdzCard> deck();
    // The computer's play for `hand` on `toBeat` (nullptr: a free lead), or none to pass.
    static std::optional<DdzCombo> findPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat);

    const std::vector<DdzCard>& hand(int seat) const { return round_.hand(seat); }
    int currentSeat() const { return round_.currentSeat(); }
    int lastPlaySeat() const { return round_.lastPlaySeat(); }
    const std::optional<DdzCombo>& lastCombo() const { return round_.lastCombo(); }
    const DdzCombo* comboToBeat() const { return round_.comboToBeat(); }
    int passCount() const { return round_.passCount(); }
    int winnerSeat() const { return round_.winnerSeat(); }
    bool isOver() const { return round_.isOver(); }
    int humanScore() const { return humanScore_; }

private:
    void runAiTurns();
    void settle();

    SeededRandom random_;
    ClimbingRound round_ { seats };
    int humanScore_ = 0;
    bool settled_ = false;
};

} // namespace tavlorin
