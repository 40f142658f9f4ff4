// The rules of spider solitaire: 104 cards of one, two or four suits in ten columns and a stock dealt ten at a
// time; a tapped run moves to the best column, and a complete king-to-ace run of one suit is taken off.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "shared/cards/playing_cards.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

// A card of the double deck; `id` (0..103, its place in the unshuffled deck) tells the two copies apart.
struct SpiderCard {
    PlayingCard card;
    int id = 0;
    bool operator==(const SpiderCard&) const = default;
};

class SpiderSolitaireEngine {
public:
    static constexpr int columnCount = 10;
    static constexpr int deckSize = 104;
    static constexpr int runsToWin = 8;
    static constexpr int turnScore = 10;
    static constexpr int runScore = 200;
    using Column = std::vector<SpiderCard>;

    // The suits of the deck by difficulty: spades; spades and hearts; all four.
    static std::vector<CardSuit> suitsFor(games::Difficulty difficulty);

    // Without a seed every deal is different.
    SpiderSolitaireEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);
    // A game from given columns and stock (for tests of situations a deal rarely gives).
    SpiderSolitaireEngine(games::Difficulty difficulty, std::array<Column, columnCount> tableau, Column stock);

    // A face-up card from which every card up to the top descends by one in the same suit.
    bool isMovableRun(int column, int start) const;
    // Moves the run starting at `start` to the first column whose top is one higher in the run's suit, else one
    // higher in any suit, else empty. Refused when the run is not movable or no column takes it.
    bool tryAutoMove(int column, int start);
    // One card face up onto each column; refused with fewer than ten cards in the stock.
    bool dealRowFromStock();

    games::Difficulty difficulty() const { return difficulty_; }
    const std::array<Column, columnCount>& tableau() const { return tableau_; }
    const Column& stock() const { return stock_; }
    int completedRuns() const { return completedRuns_; }
    int score() const { return score_; }
    int dealsLeft() const { return int(stock_.size()) / columnCount; }
    bool isWon() const { return completedRuns_ >= runsToWin; }

private:
    void checkCompletedRun(int column);
    // Turns a face-down top card face up; true when it did.
    bool turnTop(int column);

    games::Difficulty difficulty_;
    std::array<Column, columnCount> tableau_;
    Column stock_;
    int completedRuns_ = 0;
    int score_ = 0;
};

} // namespace tavlorin
