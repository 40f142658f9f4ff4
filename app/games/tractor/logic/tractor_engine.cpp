// Single-card tractor against three computer seats.
#include "games/tractor/logic/tractor_engine.h"

#include "shared/cards/climbing_round.h"

#include <algorithm>

namespace tavlorin {

// Plays one deal of single-card tractor. reset draws the trump suit, deals 13 cards to each of the
// four seats and sorts each hand. After each human card, advanceAfterPlay lets the computer seats
// play until it is the human's turn again or the deal ends. resolveTrick scores every full trick
// for the winner's side and gives the lead to the winner. The level maps onto a level rank from 2
// to 14 that repeats every 13 levels: level 1 gives 2, level 13 gives 14 and level 14 gives 2
// again; levels below 1 count as 1.
TractorEngine::TractorEngine(int level, std::uint64_t seed)
    : random_(seed)
    , levelRank_(((std::max(level, 1) - 1) % 13) + 2)
{
    reset();
}

void TractorEngine::reset()
{
    trumpSuit_ = random_.nextInt(4);
    std::vector<DdzCard> deck = buildClimbingDeck(3, 15, true);
    random_.shuffle(deck);
    for (int seat = 0; seat < seats; ++seat) {
        auto& hand = hands_[std::size_t(seat)];
        // Seat s takes shuffled positions 13·s to 13·s+12; for example, seat 2 gets positions 26
        // to 38.
        hand.assign(deck.begin() + seat * 13, deck.begin() + (seat + 1) * 13);
        std::stable_sort(hand.begin(), hand.end(), [this](const DdzCard& a, const DdzCard& b) { return dealsBefore(a, b); });
    }
    trick_.fill(std::nullopt);
    leaderSeat_ = currentSeat_ = 0;
    teamPoints_ = opponentPoints_ = trickCount_ = 0;
    isOver_ = false;
    humanScore_ = 0;
}

bool TractorEngine::isTrump(const DdzCard& card) const
{
    // Cards of the level rank are trumps in every suit, not only in the trump suit.
    return card.isJoker() || card.rank == levelCardRank() || card.suit == trumpSuit_;
}

int TractorEngine::effectiveSuit(const DdzCard& card) const { return isTrump(card) ? trumpLed : card.suit; }

// The order is: rank 17, then 16, then the level card of the trump suit, then other level cards
// (all at 700), then trump-suit cards at rank+500, then led-suit cards at rank+200. Other plain
// cards get only their rank, so they never beat a led card; for example, a king of the led suit
// scores 213 and beats an off-suit ace at 14.
int TractorEngine::cardPower(const DdzCard& card, int ledSuit) const
{
    if (card.rank == 17)
        return 1000;
    if (card.rank == 16)
        return 900;
    if (card.rank == levelCardRank())
        return card.suit == trumpSuit_ ? 800 : 700;
    if (card.suit == trumpSuit_)
        return card.rank + 500;
    if (card.suit == ledSuit)
        return card.rank + 200;
    return card.rank;
}

int TractorEngine::cardPoints(const DdzCard& card)
{
    if (card.rank == 5)
        return 5;
    return card.rank == 10 || card.rank == 13 ? 10 : 0;
}

std::string TractorEngine::trumpSuitSymbol() const { return DdzCard { 0, 3, trumpSuit_ }.suitSymbol(); }

// This is the sort order for dealt hands, so a fresh hand's front card is its strongest trump.
bool TractorEngine::dealsBefore(const DdzCard& a, const DdzCard& b) const
{
    const bool ta = isTrump(a), tb = isTrump(b);
    if (ta != tb)
        return ta;
    if (ta)
        return cardPower(a, trumpLed) > cardPower(b, trumpLed);
    if (a.suit != b.suit)
        return a.suit < b.suit;
    return a.rank > b.rank;
}

std::optional<int> TractorEngine::ledSuit() const
{
    if (!trick_[std::size_t(leaderSeat_)])
        return std::nullopt;
    return effectiveSuit(*trick_[std::size_t(leaderSeat_)]);
}

bool TractorEngine::mayPlay(int seat, const DdzCard& card) const
{
    const auto led = ledSuit();
    if (!led)
        return true;
    const auto& hand = hands_[std::size_t(seat)];
    const bool canFollow = std::any_of(hand.begin(), hand.end(), [&](const DdzCard& c) { return effectiveSuit(c) == *led; });
    // The leader may play anything. Any other seat must play a card of the led effective suit
    // whenever its hand holds one.
    return !canFollow || effectiveSuit(card) == *led;
}

bool TractorEngine::canHumanPlay(const DdzCard& card) const
{
    return !isOver_ && currentSeat_ == human && mayPlay(human, card);
}

bool TractorEngine::playHumanCard(int cardId)
{
    if (isOver_ || currentSeat_ != human)
        return false;
    const auto& hand = hands_[human];
    const auto found = std::find_if(hand.begin(), hand.end(), [&](const DdzCard& c) { return c.id == cardId; });
    if (found == hand.end() || !mayPlay(human, *found))
        return false;
    play(human, *found);
    advanceAfterPlay();
    return true;
}

void TractorEngine::play(int seat, DdzCard card)
{
    // Taken by value: the card may be an element of the hand it leaves.
    auto& hand = hands_[std::size_t(seat)];
    std::erase_if(hand, [&](const DdzCard& c) { return c.id == card.id; });
    trick_[std::size_t(seat)] = card;
}

DdzCard TractorEngine::pickAiCard(int seat)
{
    auto& hand = hands_[std::size_t(seat)];
    const auto led = ledSuit();
    // When leading, it plays the hand's front card: the strongest trump from the deal sort, or the
    // weakest card once the hand has been re-sorted by power.
    if (!led)
        return hand.front();
    const auto byPower = [this, &led](const DdzCard& a, const DdzCard& b) { return cardPower(a, *led) < cardPower(b, *led); };
    std::vector<DdzCard> candidates;
    for (const DdzCard& card : hand)
        if (effectiveSuit(card) == *led)
            candidates.push_back(card);
    if (candidates.empty()) {
        // A seat that cannot follow keeps its hand in this order from now on, so its later leads start low.
        std::stable_sort(hand.begin(), hand.end(), byPower);
        candidates = hand;
    } else {
        std::stable_sort(candidates.begin(), candidates.end(), byPower);
    }
    int points = 0;
    for (const auto& card : trick_)
        if (card)
            points += cardPoints(*card);
    // With 5 or more points already in the trick it plays its strongest candidate, otherwise its
    // weakest, without checking which seat is winning.
    return points >= 5 ? candidates.back() : candidates.front();
}

void TractorEngine::advanceAfterPlay()
{
    while (!isOver_) {
        const bool full = std::all_of(trick_.begin(), trick_.end(), [](const auto& card) { return card.has_value(); });
        if (full)
            resolveTrick();
        else
            currentSeat_ = (currentSeat_ + 1) % seats;
        // resolveTrick sets currentSeat_ to the winner, so if a computer seat wins the trick the
        // loop goes on with that seat's lead.
        if (isOver_ || currentSeat_ == human)
            return;
        play(currentSeat_, pickAiCard(currentSeat_));
    }
}

void TractorEngine::resolveTrick()
{
    // The trick is full here, so the leader's card is present.
    const int led = *ledSuit();
    int points = 0, winner = leaderSeat_, best = -1;
    for (int step = 0; step < seats; ++step) {
        const int seat = (leaderSeat_ + step) % seats;
        const DdzCard& card = *trick_[std::size_t(seat)];
        points += cardPoints(card);
        // Because the test is strict, on equal power the card played earlier in the trick keeps
        // the lead; for example, two 700-power level cards go to the first one played.
        if (const int power = cardPower(card, led); power > best) {
            best = power;
            winner = seat;
        }
    }
    // Seats 1 and 3 are the opponents. When seat 0 or 2 wins, the human scores 10 per point plus
    // 30; for example, a trick holding a ten and a five adds 180.
    if (winner % 2 == 1) {
        opponentPoints_ += points;
    } else {
        teamPoints_ += points;
        humanScore_ += points * 10 + 30;
    }
    ++trickCount_;
    trick_.fill(std::nullopt);
    leaderSeat_ = currentSeat_ = winner;
    // The deal ends after 13 tricks. A tie in points counts for the human's side and adds the 300
    // bonus.
    if (trickCount_ == 13 || hands_[human].empty()) {
        isOver_ = true;
        if (teamPoints_ >= opponentPoints_)
            humanScore_ += 300;
    }
}

} // namespace tavlorin
