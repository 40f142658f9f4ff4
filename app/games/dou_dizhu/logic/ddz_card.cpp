// One card of the climbing and trick card games.
#include "games/dou_dizhu/logic/ddz_card.h"

namespace tavlorin {

// Ranks 3 to 10 fall through to the default and print as their own number; the higher ranks get
// fixed labels, so rank 15 prints "2" rather than "15".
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
        return std::to_string(rank);
    }
}

// Any suit outside 0..3, which means 4 for the jokers, draws the star.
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
        return "★";
    }
}

} // namespace tavlorin
