// The climbing-card model: one card, the kinds of combination, the classifier and the beats-relation that
// the climbing card games compare every play with. It holds no state and knows nothing of seats or drawing.
#pragma once

#include <string>
#include <vector>

namespace tavlorin {

// Ranks 3..10 as themselves, 11 J, 12 Q, 13 K, 14 A, 15 the two, 16 small joker, 17 big joker.
// Suits 0 spades, 1 hearts, 2 clubs, 3 diamonds, 4 joker. Ids are unique within one deal.
struct DdzCard {
    int id = 0;
    int rank = 0;
    int suit = 0;

    // "3".."10", "J", "Q", "K", "A", "2", "SJ", "BJ".
    std::string rankLabel() const;
    // "♠", "♥", "♣", "♦", or "★" for the jokers.
    std::string suitSymbol() const;
    bool isJoker() const { return rank >= 16; }
    bool isRed() const { return suit == 1 || suit == 3 || rank == 17; }
    // Natural order: negative when this card comes first (higher rank first, then the lower suit number).
    int compareTo(const DdzCard& other) const;
};

// Sorts by the natural order: the big joker first, the lowest 3 last.
void sortNatural(std::vector<DdzCard>& cards);

enum class DdzHandType { invalid, single, pair, triple, tripleOne, tripleTwo, straight, doubleStraight, bomb, rocket };

// One classified set of cards; `length` is the number of cards and `cards` are in the natural order.
struct DdzCombo {
    DdzHandType type = DdzHandType::invalid;
    int mainRank = 0;
    int length = 0;
    std::vector<DdzCard> cards;

    bool isValid() const { return type != DdzHandType::invalid; }
    // Whether this may be played on `previous`; nullptr is a free lead.
    bool canBeat(const DdzCombo* previous) const;
};

// The combination the cards form in any order, or the invalid one.
DdzCombo evaluateCombo(const std::vector<DdzCard>& cards);

} // namespace tavlorin
