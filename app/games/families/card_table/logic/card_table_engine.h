// Card table: blackjack hands against a dealer who draws to 17, or a rank-match clear of an 18-card tableau
// onto the open card, chosen by the record's mode.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace tavlorin::families {

enum class CardTableMode { blackjack21, rankMatchClear };

struct CardTableConfig {
    CardTableMode mode = CardTableMode::blackjack21;
    int targetScore = 600;
    std::uint32_t tableColor = 0xFF14532D;
    std::uint32_t accentColor = 0xFF15803D;
    // Blackjack: the hands a game lasts; a bust on the one before the last ends it too.
    int hands = 7;
    // Blackjack: a deal that no run of hits and stands can win is shuffled again.
    bool winnableDeals = false;
};

// The copy the view plays: the target scaled by level with the factor 0.05, and in blackjack two hands more
// than the target needs, or one for every four needed when that is more (seven at least), and only deals
// some play wins.
CardTableConfig cardTableForLevel(const CardTableConfig& config, int level);

struct PlayingCardItem {
    int rank = 1; // 1 ace .. 13 king
    int suit = 0; // spades, hearts, diamonds, clubs
    bool operator==(const PlayingCardItem&) const = default;
};
std::string rankLabel(int rank);

class CardTableEngine {
public:
    static constexpr int tableauSize = 18;
    static constexpr int handPoints = 150;
    static constexpr int matchPoints = 50;
    static constexpr int clearBonus = 300;

    CardTableEngine(CardTableConfig config, std::uint64_t seed);

    void reset();
    // Blackjack: each answers whether it was taken (never in the other mode or after the end).
    bool hit();
    bool stand();
    // Rank-match clear: Draw answers false on an empty stock (which loses) and after the end.
    bool drawStock();
    bool tapTableau(int index);
    bool canTake(int index) const;

    static int handTotal(const std::vector<PlayingCardItem>& cards);
    static bool ranksMatch(int a, int b);

    const CardTableConfig& config() const { return config_; }
    const std::vector<PlayingCardItem>& stock() const { return stock_; }
    const std::vector<PlayingCardItem>& playerHand() const { return playerHand_; }
    const std::vector<PlayingCardItem>& dealerHand() const { return dealerHand_; }
    const std::vector<std::optional<PlayingCardItem>>& tableau() const { return tableau_; }
    const std::optional<PlayingCardItem>& openCard() const { return openCard_; }
    int score() const { return score_; }
    int handsPlayed() const { return handsPlayed_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    // The positions the checks of the last deal looked at, over all its shuffles: the work a deal costs.
    int positionsSearched() const { return positionsSearched_; }

    // For crafted tests: the piles as given (the stock draws from its end).
    void setStock(std::vector<PlayingCardItem> stock) { stock_ = std::move(stock); }
    void setHands(std::vector<PlayingCardItem> player, std::vector<PlayingCardItem> dealer)
    {
        playerHand_ = std::move(player), dealerHand_ = std::move(dealer);
    }
    void setTableau(std::vector<std::optional<PlayingCardItem>> tableau, std::optional<PlayingCardItem> open)
    {
        tableau_ = std::move(tableau), openCard_ = open;
    }
    void setProgress(int score, int handsPlayed) { score_ = score, handsPlayed_ = handsPlayed; }

private:
    void buildDeck();
    PlayingCardItem takeCard();
    void dealBlackjackRound();
    void dealTableau();
    bool canWin();

    CardTableConfig config_;
    SeededRandom random_;
    std::vector<PlayingCardItem> stock_;
    std::vector<PlayingCardItem> playerHand_;
    std::vector<PlayingCardItem> dealerHand_;
    std::vector<std::optional<PlayingCardItem>> tableau_;
    std::optional<PlayingCardItem> openCard_;
    int score_ = 0;
    int handsPlayed_ = 0;
    // The shuffles made: with the cards left in the stock, it tells where in the run of decks a game stands.
    int decksBuilt_ = 0;
    bool won_ = false;
    bool lost_ = false;
    int positionsSearched_ = 0;
};

} // namespace tavlorin::families
