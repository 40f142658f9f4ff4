// The climbing-card model.
#include "shared/cards/climbing_cards.h"

#include <algorithm>
#include <map>

namespace tavlorin {

std::string DdzCard::rankLabel() const
{
    switch (rank) {
    case 11:
        return "J";
    case 12:
        return "Q";
    case 13:
        return "K";
    case 14:
        return "A";
    case 15:
        return "2";
    case 16:
        return "SJ";
    case 17:
        return "BJ";
    default:
        // Ranks 3 to 10, and any rank not listed above, print as their number.
        return std::to_string(rank);
    }
}

std::string DdzCard::suitSymbol() const
{
    switch (suit) {
    case 0:
        return "♠";
    case 1:
        return "♥";
    case 2:
        return "♣";
    case 3:
        return "♦";
    default:
        // Suit 4, which the jokers carry, and any other value give the star.
        return "★";
    }
}

int DdzCard::compareTo(const DdzCard& other) const
{
    // The higher rank comes first: this 14 against another 3 gives 3 - 14 = -11, so the ace sorts
    // before the three; equal ranks put the lower suit number first.
    if (rank != other.rank)
        return other.rank - rank;
    return suit - other.suit;
}

void sortNatural(std::vector<DdzCard>& cards)
{
    // The sort is stable, so cards equal in rank and suit keep the order they were given in.
    std::stable_sort(cards.begin(), cards.end(), [](const DdzCard& a, const DdzCard& b) { return a.compareTo(b) < 0; });
}

DdzCombo evaluateCombo(const std::vector<DdzCard>& given)
{
    const int n = static_cast<int>(given.size());
    if (n == 0)
        return {};
    // The sort works on a copy, so the caller's order is kept, and the combo's cards come out in
    // the natural order.
    std::vector<DdzCard> cards = given;
    sortNatural(cards);
    std::map<int, int> counts; // rank -> cards of that rank, ascending ranks
    for (const DdzCard& card : cards)
        ++counts[card.rank];
    const int lowest = counts.begin()->first;
    const int highest = counts.rbegin()->first;
    const int ranks = static_cast<int>(counts.size());
    // Returns the rank held exactly `count` times when one rank alone is held that often, else 0,
    // which is no card rank: counts {5: 3, 9: 1} give 5 for a count of 3.
    auto rankWith = [&](int count) {
        int found = 0;
        int rank = 0;
        for (const auto& [r, c] : counts)
            if (c == count) {
                ++found;
                rank = r;
            }
        return found == 1 ? rank : 0;
    };
    // The sorted copy is moved into the combo; each use returns at once, so it is moved at most
    // once.
    auto make = [&](DdzHandType type, int mainRank) { return DdzCombo { type, mainRank, n, std::move(cards) }; };

    if (n == 1)
        return make(DdzHandType::single, cards.front().rank);
    if (n == 2) {
        if (counts.count(16) && counts.count(17))
            return make(DdzHandType::rocket, 17);
        if (ranks == 1)
            return make(DdzHandType::pair, lowest);
        return {};
    }
    if (n == 3)
        return ranks == 1 ? make(DdzHandType::triple, lowest) : DdzCombo {};
    if (n == 4) {
        if (ranks == 1)
            return make(DdzHandType::bomb, lowest);
        // Four cards that are not one rank count only as three plus one; a two-two split is
        // invalid.
        if (const int three = rankWith(3))
            return make(DdzHandType::tripleOne, three);
        return {};
    }
    // Five cards of two ranks are either 3+2 or 4+1; for 4+1 rankWith(3) is 0, and the straight
    // tests below fail too, so the cards are invalid.
    if (n == 5 && ranks == 2) {
        const int three = rankWith(3);
        if (three && rankWith(2))
            return make(DdzHandType::tripleTwo, three);
    }
    // Reached only with five or more cards, so straights are at least five long and stop at the
    // ace: 3-4-5-6-7 has 5 ranks and 7 - 3 + 1 = 5.
    if (ranks == n && highest <= 14 && highest - lowest + 1 == n)
        return make(DdzHandType::straight, highest);
    // At least three consecutive pairs below the two: 33 44 55 gives n 6, 3 ranks and 5 - 3 + 1 =
    // 3.
    if (n >= 6 && n % 2 == 0 && ranks * 2 == n && highest <= 14 && highest - lowest + 1 == ranks
        && std::all_of(counts.begin(), counts.end(), [](const auto& entry) { return entry.second == 2; }))
        return make(DdzHandType::doubleStraight, highest);
    return {};
}

bool DdzCombo::canBeat(const DdzCombo* previous) const
{
    if (!isValid())
        return false;
    // With no valid play on the table, any valid combination is a free lead.
    if (!previous || !previous->isValid())
        return true;
    if (type == DdzHandType::rocket)
        return true;
    if (previous->type == DdzHandType::rocket)
        return false;
    // A bomb beats every kind but the rocket; bomb against bomb falls through to the rank
    // comparison below.
    if (type == DdzHandType::bomb && previous->type != DdzHandType::bomb)
        return true;
    // The type and the card count must both match, so a six-card straight cannot beat a five-card
    // one.
    return type == previous->type && length == previous->length && mainRank > previous->mainRank;
}

} // namespace tavlorin
