// Crafted hands for the climbing games' tests.
#pragma once

#include "shared/cards/climbing_cards.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace tavlorin::cardtest {

// Cards from ranks; equal ranks take the suits 0, 1, 2 ... in turn, jokers suit 4; ids from `firstId`.
inline std::vector<DdzCard> handOf(std::initializer_list<int> ranks, int firstId = 0)
{
    std::vector<DdzCard> cards;
    std::map<int, int> suits;
    for (int rank : ranks)
        cards.push_back({ firstId + int(cards.size()), rank, rank >= 16 ? 4 : suits[rank]++ });
    sortNatural(cards);
    return cards;
}

inline DdzCard card(int rank, int suit, int id = 0) { return { id, rank, suit }; }

inline std::vector<int> ranksOf(const std::vector<DdzCard>& cards)
{
    std::vector<int> ranks;
    for (const DdzCard& card : cards)
        ranks.push_back(card.rank);
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

inline std::vector<int> idsOf(const std::vector<DdzCard>& cards)
{
    std::vector<int> ids;
    for (const DdzCard& card : cards)
        ids.push_back(card.id);
    return ids;
}

inline std::set<int> idSet(const std::vector<DdzCard>& cards)
{
    std::set<int> ids;
    for (const DdzCard& card : cards)
        ids.insert(card.id);
    return ids;
}

// Follows the hands of a deal: every card is in one hand or on the table pile, a card once played never
// comes back, and none is counted twice.
class DeckLedger {
public:
    explicit DeckLedger(int deckSize) : deckSize_(deckSize) { }
    bool check(std::initializer_list<const std::vector<DdzCard>*> hands)
    {
        std::set<int> held;
        std::size_t count = 0;
        for (const auto* hand : hands)
            for (const DdzCard& card : *hand) {
                held.insert(card.id);
                ++count;
            }
        for (int id : previous_)
            if (!held.count(id))
                gone_.insert(id);
        for (int id : held)
            if (gone_.count(id) || id < 0 || id >= deckSize_)
                return false;
        previous_ = held;
        return count == held.size() && int(held.size() + gone_.size()) <= deckSize_;
    }

private:
    int deckSize_;
    std::set<int> previous_, gone_;
};

} // namespace tavlorin::cardtest
