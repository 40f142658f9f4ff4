// Three-seat dou dizhu against two computer players: seat 0 is the player, seat 1 the computer shown as "B",
// seat 2 the one shown as "A". The computer seats act inside the player's calls.
#pragma once

#include "games/common/logic/seeded_random.h"
#include "shared/cards/climbing_cards.h"

#include <array>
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

    const std::vector<DdzCard>& hand(int seat) const { return hands_[seat]; }
    const std::vector<DdzCard>& bottomCards() const { return bottom_; }
    DdzPhase phase() const { return phase_; }
    int landlordSeat() const { return landlordSeat_; }
    int currentSeat() const { return currentSeat_; }
    int lastPlaySeat() const { return lastPlaySeat_; }
    const std::optional<DdzCombo>& lastCombo() const { return lastCombo_; }
    int passCount() const { return passCount_; }
    int winnerSeat() const { return winnerSeat_; }
    int humanScore() const { return humanScore_; }
    // The combination the seat to act must beat; nullptr when it leads freely.
    const DdzCombo* comboToBeat() const;
    // The player may pass: a combination is on the table that the player did not make.
    bool humanMayPass() const;
    bool humanSideWon() const;

private:
    void commitPlay(int seat, const DdzCombo& combo);
    void commitPass(int seat);

    games::SeededRandom random_;
    std::array<std::vector<DdzCard>, seats> hands_;
    std::vector<DdzCard> bottom_;
    DdzPhase phase_ = DdzPhase::bidding;
    int landlordSeat_ = -1;
    int currentSeat_ = 0;
    int lastPlaySeat_ = -1;
    std::optional<DdzCombo> lastCombo_;
    int passCount_ = 0;
    int winnerSeat_ = -1;
    int humanScore_ = 0;
};

} // namespace tavlorin
