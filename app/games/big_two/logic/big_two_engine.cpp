// Four-seat big two against three computer players.
#include "games/big_two/logic/big_two_engine.h"

#include <algorithm>
#include <map>

namespace tavlorin {
namespace {

    // An empty list gives −1, below the power of any card with a non-negative rank.
    int topPower(const std::vector<DdzCard>& cards)
    {
        int top = -1;
        for (const DdzCard& card : cards)
            top = std::max(top, BigTwoEngine::cardPower(card));
        return top;
    }

    // The ordering is by cardPower alone; rank × 4 plus a distinct suit offset gives each card of
    // a deck its own value.
    void sortByPower(std::vector<DdzCard>& cards, bool highestFirst)
    {
        std::sort(cards.begin(), cards.end(), [highestFirst](const DdzCard& a, const DdzCard& b) {
            return highestFirst ? BigTwoEngine::cardPower(a) > BigTwoEngine::cardPower(b)
                                : BigTwoEngine::cardPower(a) < BigTwoEngine::cardPower(b);
        });
    }

    // The table keeps sets as classified combinations; every valid set classifies.
    DdzCombo asCombo(const std::vector<DdzCard>& cards) { return evaluateCombo(cards); }

} // namespace

BigTwoEngine::BigTwoEngine(std::uint64_t seed)
    : random_(seed)
{
    reset();
}

void BigTwoEngine::reset()
{
    // The shuffled deck is split into consecutive runs of 13 cards, one per seat.
    std::vector<DdzCard> cards = buildClimbingDeck(3, 15, false);
    random_.shuffle(cards);
    std::vector<std::vector<DdzCard>> hands;
    int first = -1;
    for (int seat = 0; seat < seats; ++seat) {
        hands.emplace_back(cards.begin() + seat * 13, cards.begin() + (seat + 1) * 13);
        sortByPower(hands.back(), true);
        // The seat holding rank 3 of suit 3 leads. cardPower gives that suit 0, so this is the
        // lowest card.
        for (const DdzCard& card : hands.back())
            if (card.rank == 3 && card.suit == 3 && first < 0)
                first = seat;
    }
    round_.deal(std::move(hands), first);
    humanScore_ = 0;
    settled_ = false;
    // When the leading seat is a computer seat, its turns are played here before the player sees
    // the table.
    runAiTurns();
}

bool BigTwoEngine::isValidSet(const std::vector<DdzCard>& cards)
{
    const std::size_t n = cards.size();
    if (n == 1)
        return true;
    // Pairs and triples must all share the first card's rank.
    if (n == 2 || n == 3)
        return std::all_of(cards.begin(), cards.end(), [&](const DdzCard& card) { return card.rank == cards.front().rank; });
    if (n == 5) {
        const DdzHandType type = evaluateCombo(cards).type;
        // Of the five-card combinations, only straights and a three with a pair are allowed.
        return type == DdzHandType::straight || type == DdzHandType::tripleTwo;
    }
    return false;
}

std::vector<DdzCard> BigTwoEngine::lastPlay() const
{
    return round_.lastCombo() ? round_.lastCombo()->cards : std::vector<DdzCard> {};
}

std::vector<DdzCard> BigTwoEngine::setToBeat() const
{
    const DdzCombo* combo = round_.comboToBeat();
    return combo ? combo->cards : std::vector<DdzCard> {};
}

bool BigTwoEngine::canBeat(const std::vector<DdzCard>& selected) const
{
    if (selected.empty() || !isValidSet(selected))
        return false;
    const std::vector<DdzCard> toBeat = setToBeat();
    if (toBeat.empty())
        return true;
    // Beating needs the same number of cards and a higher top card, whatever the type of a
    // five-card set. Example: a pair of 8s topped by power 32 beats a pair of 7s topped by 31.
    return selected.size() == toBeat.size() && topPower(selected) > topPower(toBeat);
}

bool BigTwoEngine::playHuman(const std::set<int>& selectedIds)
{
    if (round_.isOver() || round_.currentSeat() != human)
        return false;
    const std::vector<DdzCard> selected = round_.pick(human, selectedIds);
    if (!canBeat(selected))
        return false;
    // Each played card earns 35 points.
    humanScore_ += 35 * int(selected.size());
    round_.play(human, asCombo(selected));
    // Settling before the computer turns lets the player's emptied hand earn the win bonus at
    // once.
    settle();
    runAiTurns();
    return true;
}

bool BigTwoEngine::passHuman()
{
    if (!humanMayPass())
        return false;
    round_.pass(human);
    runAiTurns();
    return true;
}

std::optional<std::vector<DdzCard>> BigTwoEngine::findHintForHuman() const
{
    if (round_.hand(human).empty())
        return std::nullopt;
    // When the player's own set still stands, the player leads freely, so the hint has nothing to
    // beat.
    return findPlay(round_.hand(human), round_.lastPlaySeat() == human ? std::vector<DdzCard> {} : lastPlay());
}

std::optional<std::vector<DdzCard>> BigTwoEngine::findPlay(const std::vector<DdzCard>& hand, const std::vector<DdzCard>& toBeat)
{
    std::vector<DdzCard> cards = hand;
    // With the lowest power first, a lead is the weakest single, and a single answer is the
    // cheapest card that beats it.
    sortByPower(cards, false);
    if (cards.empty())
        return std::nullopt;
    if (toBeat.empty())
        return std::vector<DdzCard> { cards.front() };
    const int top = topPower(toBeat);
    const std::size_t n = toBeat.size();
    if (n == 1) {
        for (const DdzCard& card : cards)
            if (cardPower(card) > top)
                return std::vector<DdzCard> { card };
        return std::nullopt;
    }
    if (n == 2 || n == 3) {
        std::map<int, std::vector<DdzCard>> groups;
        for (const DdzCard& card : cards)
            groups[card.rank].push_back(card);
        // The map runs by rank ascending, so the lowest rank that can beat is chosen. Example:
        // against a pair of 7s topped by 30, a pair of 7s with powers 28 and 31 wins with top 31.
        for (const auto& [rank, group] : groups) {
            if (group.size() < n)
                continue;
            // The group runs lowest power first, so its n highest cards are its last n.
            const std::vector<DdzCard> highest(group.end() - std::ptrdiff_t(n), group.end());
            if (topPower(highest) > top)
                return highest;
        }
    }
    // Never a five-card set: the computer passes on one.
    return std::nullopt;
}

void BigTwoEngine::runAiTurns()
{
    round_.runComputerSeats(human, 32, [this](int seat) -> std::optional<DdzCombo> {
        if (auto cards = findPlay(round_.hand(seat), setToBeat()))
            return asCombo(*cards);
        return std::nullopt;
    });
    settle();
}

void BigTwoEngine::settle()
{
    // settled_ limits the win bonus to once per deal; reset() clears it.
    if (settled_ || !round_.isOver())
        return;
    settled_ = true;
    if (round_.winnerSeat() == human)
        humanScore_ += 450;
}

} // namespace tavlorin
