// Heads-up Texas hold'em.
#include "games/texas_holdem/logic/texas_holdem_engine.h"

#include <algorithm>
#include <map>

namespace tavlorin {

int PokerHandScore::compareTo(const PokerHandScore& other) const
{
    if (category != other.category)
        return category < other.category ? -1 : 1;
    const std::size_t n = std::min(ranks.size(), other.ranks.size());
    for (std::size_t i = 0; i < n; ++i)
        if (ranks[i] != other.ranks[i])
            return ranks[i] < other.ranks[i] ? -1 : 1;
    return 0;
}

// Construction deals the first hand at once, so an engine comes with hole cards dealt and blinds
// posted.
TexasHoldemEngine::TexasHoldemEngine(std::uint64_t seed, int targetChips)
    : random_(seed)
    , targetChips_(targetChips)
{
    reset();
}

void TexasHoldemEngine::reset()
{
    // Only the stacks and the result flags go back to the start. The target and the random
    // generator keep their state, so a reset deals a different hand from the first one.
    playerChips_ = aiChips_ = startingChips;
    won_ = lost_ = false;
    dealNextHand();
}

PokerCard TexasHoldemEngine::takeCard()
{
    // Cards come off the end of the deck, which must not be empty. A hand draws at most nine
    // cards: four hole cards and five on the board.
    const PokerCard card = deck_.back();
    deck_.pop_back();
    return card;
}

void TexasHoldemEngine::dealNextHand()
{
    // The game-end checks come before any dealing, and winning is tested first. For example, with
    // a target of 1400 and the player at 1400, the game is won and no hand is dealt.
    if (playerChips_ >= targetChips_ || aiChips_ <= 0) {
        won_ = true;
        return;
    }
    if (playerChips_ <= 0) {
        lost_ = true;
        return;
    }
    // Each hand starts from a full, freshly shuffled deck, so the same seed gives the same
    // sequence of deals.
    deck_ = pokerDeck();
    random_.shuffle(deck_);
    playerHole_.clear();
    for (int i = 0; i < 2; ++i)
        playerHole_.push_back(takeCard());
    aiHole_.clear();
    for (int i = 0; i < 2; ++i)
        aiHole_.push_back(takeCard());
    board_.clear();
    postBlinds();
}

void TexasHoldemEngine::postBlinds()
{
    // Each blind is capped at the poster's stack. For example, a player with 30 chips posts 30
    // against the computer's 50, making a pot of 80.
    const int player = std::min(playerChips_, blind), ai = std::min(aiChips_, blind);
    playerChips_ -= player;
    aiChips_ -= ai;
    pot_ = player + ai;
    street_ = HoldemStreet::preFlop;
    // The previous showdown's best hands are cleared here, so a fold before a showdown leaves both
    // empty.
    playerBest_.reset();
    aiBest_.reset();
}

// The deck is used as given, without shuffling. The blinds still come out of the given stacks:
// 1000 and 1000 leave 950 each and a pot of 100.
void TexasHoldemEngine::setHand(int playerChips, int aiChips, std::vector<PokerCard> playerHole, std::vector<PokerCard> aiHole,
    std::vector<PokerCard> deck)
{
    playerChips_ = playerChips;
    aiChips_ = aiChips;
    playerHole_ = std::move(playerHole);
    aiHole_ = std::move(aiHole);
    deck_ = std::move(deck);
    board_.clear();
    won_ = lost_ = false;
    postBlinds();
}

// The computer only ever matches, so a check or call moves straight on to the next street.
bool TexasHoldemEngine::checkOrCall()
{
    if (!acting())
        return false;
    advanceStreet();
    return true;
}

bool TexasHoldemEngine::raiseBet()
{
    if (!acting())
        return false;
    // The raise is capped by both stacks. For example, with the player at 950 and the computer at
    // 20, each puts in 20 and the pot grows by 40. With nothing left to bet, the street still
    // advances.
    const int chips = std::min({ playerChips_, aiChips_, raiseSize });
    if (chips > 0) {
        playerChips_ -= chips;
        aiChips_ -= chips;
        pot_ += 2 * chips;
    }
    advanceStreet();
    return true;
}

bool TexasHoldemEngine::fold()
{
    if (!acting())
        return false;
    // On a fold the computer takes the pot and the hand ends without a showdown. The computer only
    // gains chips here, so only a loss is checked.
    aiChips_ += pot_;
    pot_ = 0;
    street_ = HoldemStreet::showdown;
    if (playerChips_ < 1)
        lost_ = true;
    return true;
}

// The preflop step deals three cards for the flop, and the turn and river deal one card each.
// After the river the hand goes to the showdown, and from the showdown nothing happens.
void TexasHoldemEngine::advanceStreet()
{
    switch (street_) {
    case HoldemStreet::preFlop:
        for (int i = 0; i < 3; ++i)
            board_.push_back(takeCard());
        street_ = HoldemStreet::flop;
        return;
    case HoldemStreet::flop:
        board_.push_back(takeCard());
        street_ = HoldemStreet::turn;
        return;
    case HoldemStreet::turn:
        board_.push_back(takeCard());
        street_ = HoldemStreet::river;
        return;
    case HoldemStreet::river:
        showdown();
        return;
    case HoldemStreet::showdown:
        return;
    }
}

void TexasHoldemEngine::showdown()
{
    street_ = HoldemStreet::showdown;
    // Each side's seven cards are its two hole cards plus the five on the board.
    std::vector<PokerCard> player = playerHole_, ai = aiHole_;
    player.insert(player.end(), board_.begin(), board_.end());
    ai.insert(ai.end(), board_.begin(), board_.end());
    playerBest_ = evaluateBest7(player);
    aiBest_ = evaluateBest7(ai);
    const int order = playerBest_->compareTo(*aiBest_);
    if (order > 0)
        playerChips_ += pot_;
    else if (order < 0)
        aiChips_ += pot_;
    else {
        // On a tie the odd chip goes to the computer. For example, a pot of 101 gives the player
        // 50 and the computer 51.
        playerChips_ += pot_ / 2;
        aiChips_ += pot_ - pot_ / 2;
    }
    pot_ = 0;
    if (playerChips_ >= targetChips_ || aiChips_ < 1)
        won_ = true;
    else if (playerChips_ < 1)
        lost_ = true;
}

// Expects five cards. The ranks are sorted from high to low, with aces counted as 14, as the wheel
// check shows.
PokerHandScore TexasHoldemEngine::evaluate5(const std::vector<PokerCard>& cards)
{
    std::vector<int> ranks;
    for (const PokerCard& card : cards)
        ranks.push_back(card.rank);
    std::sort(ranks.rbegin(), ranks.rend());
    const bool flush = std::all_of(cards.begin(), cards.end(), [&](const PokerCard& c) { return c.suit == cards.front().suit; });
    int straightHigh = 0;
    // A straight needs five distinct ranks spanning exactly 4, or ace-5-4-3-2. The latter counts
    // as a straight with a high card of 5.
    if (std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end()) {
        if (ranks.front() - ranks.back() == 4)
            straightHigh = ranks.front();
        else if (ranks == std::vector { 14, 5, 4, 3, 2 })
            straightHigh = 5;
    }
    if (flush && straightHigh)
        return { 8, { straightHigh } };
    std::map<int, int> counts;
    for (int rank : ranks)
        ++counts[rank];
    // The groups are sorted by count, then by rank, both from high to low. For example, 9 9 4 4 K
    // gives (2,9), (2,4), (1,13), so two pair scores {9, 4, 13}.
    std::vector<std::pair<int, int>> groups; // count, rank
    for (const auto& [rank, count] : counts)
        groups.emplace_back(count, rank);
    std::sort(groups.rbegin(), groups.rend());
    const auto rest = [&](std::size_t from) {
        std::vector<int> out;
        for (std::size_t i = from; i < groups.size(); ++i)
            out.push_back(groups[i].second);
        return out;
    };
    const auto join = [](std::vector<int> head, const std::vector<int>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    if (groups[0].first == 4)
        return { 7, join({ groups[0].second }, rest(1)) };
    // A full house is ranked by its triple first and then its pair.
    if (groups[0].first == 3 && groups.size() > 1 && groups[1].first == 2)
        return { 6, { groups[0].second, groups[1].second } };
    if (flush)
        return { 5, ranks };
    if (straightHigh)
        return { 4, { straightHigh } };
    if (groups[0].first == 3)
        return { 3, join({ groups[0].second }, rest(1)) };
    if (groups[0].first == 2 && groups.size() > 1 && groups[1].first == 2)
        return { 2, join({ groups[0].second, groups[1].second }, rest(2)) };
    if (groups[0].first == 2)
        return { 1, join({ groups[0].second }, rest(1)) };
    return { 0, ranks };
}

// All five-card subsets are tried, which is 21 for seven cards. With fewer than five cards, a
// fixed high-card score is returned.
PokerHandScore TexasHoldemEngine::evaluateBest7(const std::vector<PokerCard>& cards)
{
    const int n = int(cards.size());
    if (n < 5)
        return { 0, { 2 } };
    std::optional<PokerHandScore> best;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                for (int l = k + 1; l < n; ++l)
                    for (int m = l + 1; m < n; ++m) {
                        PokerHandScore score = evaluate5({ cards[std::size_t(i)], cards[std::size_t(j)], cards[std::size_t(k)],
                            cards[std::size_t(l)], cards[std::size_t(m)] });
                        // The strict comparison keeps the first of two equal scores.
                        if (!best || score.compareTo(*best) > 0)
                            best = std::move(score);
                    }
    return *best;
}

} // namespace tavlorin
