// Four-seat single-card tractor: the player (seat 0) and the computer partner opposite (seat 2) against
// seats 1 and 3. A trump suit drawn at every deal and the level rank make the trumps; thirteen tricks of one
// card per seat, and the side with at least as many points (fives, tens, kings) wins.
#pragma once

#include "core/random/seeded_random.h"
#include "shared/cards/climbing_cards.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlorin {

class TractorEngine {
public:
    static constexpr int seats = 4;
    static constexpr int human = 0;
    static constexpr int trumpLed = 99;

    TractorEngine(int level, std::uint64_t seed);

    // A new deal with a new trump suit and the same level rank.
    void reset();
    bool playHumanCard(int cardId);
    bool canHumanPlay(const DdzCard& card) const;

    bool isTrump(const DdzCard& card) const;
    // 99 for every trump, the card's own suit otherwise.
    int effectiveSuit(const DdzCard& card) const;
    int cardPower(const DdzCard& card, int ledSuit) const;
    static int cardPoints(const DdzCard& card);
    std::string trumpSuitSymbol() const;

    // 2 to 14; 2 stands for the "2" (card rank 15).
    int levelRank() const { return levelRank_; }
    int trumpSuit() const { return trumpSuit_; }
    const std::vector<DdzCard>& hand(int seat) const { return hands_[std::size_t(seat)]; }
    const std::array<std::optional<DdzCard>, seats>& trick() const { return trick_; }
    int leaderSeat() const { return leaderSeat_; }
    int currentSeat() const { return currentSeat_; }
    int teamPoints() const { return teamPoints_; }
    int opponentPoints() const { return opponentPoints_; }
    int trickCount() const { return trickCount_; }
    bool isOver() const { return isOver_; }
    int humanScore() const { return humanScore_; }
    bool humanSideWon() const { return teamPoints_ >= opponentPoints_; }

private:
    int levelCardRank() const { return levelRank_ == 2 ? 15 : levelRank_; }
    // The led effective suit of the current trick, or none when the seat to act leads.
    std::optional<int> ledSuit() const;
    bool mayPlay(int seat, const DdzCard& card) const;
    void play(int seat, DdzCard card);
    DdzCard pickAiCard(int seat);
    void advanceAfterPlay();
    void resolveTrick();
    // Deal order: trumps by power from high to low, then plain cards by suit and from the highest rank.
    bool dealsBefore(const DdzCard& a, const DdzCard& b) const;

    SeededRandom random_;
    int levelRank_;
    int trumpSuit_ = 0;
    std::array<std::vector<DdzCard>, seats> hands_;
    std::array<std::optional<DdzCard>, seats> trick_;
    int leaderSeat_ = 0;
    int currentSeat_ = 0;
    int teamPoints_ = 0;
    int opponentPoints_ = 0;
    int trickCount_ = 0;
    bool isOver_ = false;
    int humanScore_ = 0;
};

} // namespace tavlorin
