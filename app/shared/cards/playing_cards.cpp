// The patience games' playing card.
#include "shared/cards/playing_cards.h"

#include <nlohmann/json.hpp>

namespace tavlorin {

std::string suitSign(CardSuit suit)
{
    static const char* const signs[] = { "♠", "♥", "♣", "♦" };
    // The enum value indexes the table of four signs, so only the four CardSuit values may be
    // given.
    return signs[int(suit)];
}

std::string PlayingCard::rankLabel() const
{
    switch (rank) {
    case 1:
        return "A";
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    default:
        // Ranks 2 to 10 print as their number.
        return std::to_string(rank);
    }
}

std::vector<PlayingCard> standardDeck()
{
    std::vector<PlayingCard> deck;
    deck.reserve(52);
    // Spades first, each suit from ace to king, so the card at position i has index() i.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            deck.push_back({ CardSuit(suit), rank, false });
    return deck;
}

nlohmann::json cardToJson(const PlayingCard& card)
{
    // The suit is written as its enum number, 0 to 3.
    return { { "suit", int(card.suit) }, { "rank", card.rank }, { "faceUp", card.faceUp } };
}

std::optional<PlayingCard> cardFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto suit = json.find("suit"), rank = json.find("rank"), faceUp = json.find("faceUp");
    // All three keys must be present with exact types: a rank written as 5.0 is not an integer and
    // is rejected.
    if (suit == json.end() || rank == json.end() || faceUp == json.end() || !suit->is_number_integer()
        || !rank->is_number_integer() || !faceUp->is_boolean())
        return std::nullopt;
    const int s = suit->get<int>(), r = rank->get<int>();
    // Values outside the suit and rank ranges are rejected, not clamped.
    if (s < 0 || s > 3 || r < 1 || r > 13)
        return std::nullopt;
    return PlayingCard { CardSuit(s), r, faceUp->get<bool>() };
}

nlohmann::json pileToJson(const std::vector<PlayingCard>& pile)
{
    auto json = nlohmann::json::array();
    for (const PlayingCard& card : pile)
        json.push_back(cardToJson(card));
    return json;
}

std::optional<std::vector<PlayingCard>> pileFromJson(const nlohmann::json& json)
{
    if (!json.is_array())
        return std::nullopt;
    std::vector<PlayingCard> pile;
    for (const auto& entry : json) {
        const auto card = cardFromJson(entry);
        // One bad card rejects the whole pile, so a partial pile is never returned.
        if (!card)
            return std::nullopt;
        pile.push_back(*card);
    }
    return pile;
}

} // namespace tavlorin

namespace tavlorin {

std::string PokerCard::rankLabel() const
{
    // Ranks 2 to 13 reuse the patience card's labels, whose suit does not affect the label; 14 is
    // the ace there.
    return rank == 14 ? "A" : PlayingCard { CardSuit::spades, rank, true }.rankLabel();
}

std::vector<PokerCard> pokerDeck()
{
    std::vector<PokerCard> deck;
    deck.reserve(52);
    // For each suit, ranks 2 to 14, so the card at position i has index() i.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank)
            deck.push_back({ rank, suit });
    return deck;
}

} // namespace tavlorin
