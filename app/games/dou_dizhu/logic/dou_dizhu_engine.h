// Three-seat dou dizhu against two computer players: seat 0 is the player, seat 1 the computer shown as "B",
// seat 2 the one shown as "A". The computer seats act inside the player's calls.
#pragma once

#include "core/random/seeded_random.h"
#include "shared/cards/climbing_round.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace tavlorin {

enum class DdzPhase { bidding, playing, finished };

class DouDizhuEngine {
public:
    static constexpr int seats = 3;
    static constexpr int human = 0;

    explicit DouDizhuEngine(std::uint64_t seed);

    // Deals a new game, continuing the generator.
    void reset();
    // Ends the bidding: the player takes the landlord's seat, or the stronger computer hand does.
    void callLandlord(bool playerCalls);
    bool playHumanCards(const std::set<int>& selectedIds);
    bool passHuman();
    std::optional<std::vector<DdzCard>> findHintForHuman() const;
    void runAiTurnsUntilHuman();

    // Three for every "2" and joker, one for every ace.
    static int handStrength(const std::vector<DdzCard>& hand);
    // The computer's play for `hand` on `toBeat` (nullptr: a free lead), or none to pass.
    static std::optional<DdzCombo> findLegalPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat);

    const std::vector<DdzCard>& hand(int seat) const { return round_.hand(seat); }
    const std::vector<DdzCard>& bottomCards() const { return bottom_; }
    DdzPhase phase() const { return phase_; }
    int landlordSeat() const { return landlordSeat_; }
    int currentSeat() const { return round_.currentSeat(); }
    int lastPlaySeat() const { return round_.lastPlaySeat(); }
    const std::optional<DdzCombo>& lastCombo() const { return round_.lastCombo(); }
    int passCount() const { return round_.passCount(); }
    int winnerSeat() const { return round_.winnerSeat(); }
    int humanScore() const { return humanScore_; }
    // The combination the seat to act must beat; nullptr when it leads freely.
    const DdzCombo* comboToBeat() const { return round_.comboToBeat(); }
    // The player may pass: a combination is on the table that the player did not make.
    bool humanMayPass() const;
    bool humanSideWon() const;

private:
    // Ends the deal once a hand has emptied, with the bonus when the player's side won.
    void settle();

    SeededRandom random_;
    ClimbingRound round_ { seats };
    std::vector<DdzCard> bottom_;
    DdzPhase phase_ = DdzPhase::bidding;
    int landlordSeat_ = -1;
    int humanScore_ = 0;
};

} // namespace tavlorin
