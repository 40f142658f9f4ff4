// One card of the climbing and trick card games.
#pragma once

#include <string>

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
};

} // namespace tavlorin
