// The four-suit playing cards: the patience card (ace low) and the casino card (ace high), and their decks.
// Plain values: the engines own the piles and turn the cards.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tavlorin {

enum class CardSuit { spades, hearts, clubs, diamonds };

inline constexpr bool isRedSuit(CardSuit suit) { return suit == CardSuit::hearts || suit == CardSuit::diamonds; }
// "♠", "♥", "♣", "♦".
std::string suitSign(CardSuit suit);

struct PlayingCard {
    CardSuit suit = CardSuit::spades;
    int rank = 1; // 1 ace .. 13 king
    bool faceUp = false;

    bool isRed() const { return isRedSuit(suit); }
    // "A", "2".."10", "J", "Q", "K".
    std::string rankLabel() const;
    // 0..51, one per suit and rank, for telling cards apart (a view's motion keys, a conservation check).
    int index() const { return int(suit) * 13 + rank - 1; }
    bool operator==(const PlayingCard&) const = default;
};

// The 52 cards face down: spades, hearts, clubs, diamonds, each from ace to king.
std::vector<PlayingCard> standardDeck();

// {"suit": 0..3, "rank": 1..13, "faceUp": bool}; a malformed card reads as none.
nlohmann::json cardToJson(const PlayingCard& card);
std::optional<PlayingCard> cardFromJson(const nlohmann::json& json);
nlohmann::json pileToJson(const std::vector<PlayingCard>& pile);
std::optional<std::vector<PlayingCard>> pileFromJson(const nlohmann::json& json);

} // namespace tavlorin

namespace tavlorin {

// The ace-high card of the casino games: ranks 2..14 (11 jack .. 14 ace), suits 0..3 as CardSuit.
struct PokerCard {
    int rank = 2;
    int suit = 0;

    // "2".."10", "J", "Q", "K", "A".
    std::string rankLabel() const;
    bool isRed() const { return isRedSuit(CardSuit(suit)); }
    int index() const { return suit * 13 + rank - 2; }
    bool operator==(const PokerCard&) const = default;
};

// For each suit 0..3 the ranks 2..14.
std::vector<PokerCard> pokerDeck();

} // namespace tavlorin
