// The shared deck, play search and round of the climbing card games.
#include "shared/cards/climbing_round.h"

#include <algorithm>
#include <map>

namespace tavlorin {
namespace {

    using Groups = std::map<int, std::vector<DdzCard>>;

    // The hand's cards grouped by rank, ranks ascending, each group by suit so its first cards are the lowest suits.
    Groups groupByRank(const std::vector<DdzCard>& hand)
    {
        // The std::map keeps the ranks ascending, so every scan below meets the lowest rank first.
        Groups groups;
        for (const DdzCard& card : hand)
            groups[card.rank].push_back(card);
        for (auto& [rank, cards] : groups)
            std::stable_sort(cards.begin(), cards.end(), [](const DdzCard& a, const DdzCard& b) { return a.suit < b.suit; });
        return groups;
    }

    // `count` must not exceed the group's size.
    std::vector<DdzCard> firstOf(const std::vector<DdzCard>& group, int count) { return { group.begin(), group.begin() + count }; }

    std::optional<DdzCombo> comboOfCards(const std::vector<DdzCard>& cards)
    {
        DdzCombo combo = evaluateCombo(cards);
        if (!combo.isValid())
            return std::nullopt;
        return combo;
    }

    // The lowest rank above `above` held at least `count` times (exactly when `exact`), or 0.
    int lowestRankWith(const Groups& groups, int above, int count, bool exact = false)
    {
        // With `exact` false, a larger group also qualifies, so a single can be taken from a rank
        // held four times.
        for (const auto& [rank, cards] : groups) {
            const int held = int(cards.size());
            if (rank > above && (exact ? held == count : held >= count))
                return rank;
        }
        return 0;
    }

    // The first `count` cards of the lowest rank other than `except` held at least `count` times, or none.
    std::optional<std::vector<DdzCard>> kicker(const Groups& groups, int except, int count)
    {
        // Only the triple's own rank is left out, so the kicker may come from a pair or a four.
        for (const auto& [rank, cards] : groups)
            if (rank != except && int(cards.size()) >= count)
                return firstOf(cards, count);
        return std::nullopt;
    }

    std::optional<DdzCombo> lead(const Groups& groups, ClimbingLead style)
    {
        // Dou dizhu style leads the lowest rank held exactly three times, adding the lowest single
        // card; with no single held it leads the bare triple.
        if (style == ClimbingLead::tripleFirst)
            if (const int three = lowestRankWith(groups, 0, 3, true)) {
                std::vector<DdzCard> cards = groups.at(three);
                for (const auto& [rank, group] : groups)
                    if (group.size() == 1) {
                        cards.push_back(group.front());
                        break;
                    }
                return comboOfCards(cards);
            }
        // Next it tries the lowest rank held exactly twice; with pairFirst this is the first
        // choice, and a triple is never led.
        if (const int two = lowestRankWith(groups, 0, 2, true))
            return comboOfCards(groups.at(two));
        // Otherwise the lowest card: the lowest suit of the lowest rank.
        return comboOfCards(firstOf(groups.begin()->second, 1));
    }

    std::optional<DdzCombo> sameKind(const Groups& groups, const DdzCombo& toBeat)
    {
        const int main = toBeat.mainRank;
        auto ofRank = [&](int count) -> std::optional<DdzCombo> {
            // The lowest rank above the table's main rank with enough cards, played with its
            // lowest suits.
            if (const int rank = lowestRankWith(groups, main, count))
                return comboOfCards(firstOf(groups.at(rank), count));
            return std::nullopt;
        };
        auto tripleWith = [&](int kickerCount) -> std::optional<DdzCombo> {
            // The triple must rank above the table's; its kicker is then the lowest other rank
            // that can supply the count.
            const int rank = lowestRankWith(groups, main, 3);
            if (!rank)
                return std::nullopt;
            auto extra = kicker(groups, rank, kickerCount);
            if (!extra)
                return std::nullopt;
            std::vector<DdzCard> cards = firstOf(groups.at(rank), 3);
            cards.insert(cards.end(), extra->begin(), extra->end());
            return comboOfCards(cards);
        };
        // A run of `count` ranks from a start above the table's lowest rank, `each` cards of every rank.
        auto run = [&](int count, int each) -> std::optional<DdzCombo> {
            // The table's run starts at `lowest`; starts are tried from one above it, and the end
            // bound keeps the run's top at the ace at most: for count 5, start 10 gives 10..A.
            const int lowest = main - count + 1;
            for (int start = lowest + 1; start <= 15 - count; ++start) {
                std::vector<DdzCard> cards;
                for (int rank = start; rank < start + count; ++rank) {
                    const auto group = groups.find(rank);
                    // A gap ends this start, and the length check below then rejects it.
                    if (group == groups.end() || int(group->second.size()) < each)
                        break;
                    const auto first = firstOf(group->second, each);
                    cards.insert(cards.end(), first.begin(), first.end());
                }
                // Only a full run is returned; a short one goes on to the next start.
                if (int(cards.size()) == count * each)
                    return comboOfCards(cards);
            }
            return std::nullopt;
        };
        switch (toBeat.type) {
        case DdzHandType::single:
            return ofRank(1);
        case DdzHandType::pair:
            return ofRank(2);
        case DdzHandType::triple:
            return ofRank(3);
        case DdzHandType::tripleOne:
            return tripleWith(1);
        case DdzHandType::tripleTwo:
            return tripleWith(2);
        case DdzHandType::straight:
            return run(toBeat.length, 1);
        case DdzHandType::doubleStraight:
            // A pairs straight's length counts cards, so it spans half as many ranks.
            return run(toBeat.length / 2, 2);
        case DdzHandType::bomb:
            return ofRank(4);
        case DdzHandType::rocket:
        // The rocket is settled by the caller, and an invalid combo has no kind to match.
        case DdzHandType::invalid:
            break;
        }
        return std::nullopt;
    }

} // namespace

std::vector<DdzCard> buildClimbingDeck(int lowRank, int highRank, bool withJokers)
{
    std::vector<DdzCard> deck;
    for (int rank = lowRank; rank <= highRank; ++rank)
        for (int suit = 0; suit < 4; ++suit)
            deck.push_back({ int(deck.size()), rank, suit });
    if (withJokers) {
        // Both jokers carry suit 4, which suitSymbol shows as the star.
        deck.push_back({ int(deck.size()), 16, 4 });
        deck.push_back({ int(deck.size()), 17, 4 });
    }
    return deck;
}

std::optional<DdzCombo> findClimbingPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat, ClimbingLead style)
{
    const Groups groups = groupByRank(hand);
    // An empty hand finds nothing, not even a lead.
    if (groups.empty())
        return std::nullopt;
    if (!toBeat)
        return lead(groups, style);
    // Nothing beats the rocket, so the seat passes.
    if (toBeat->type == DdzHandType::rocket)
        return std::nullopt;
    if (auto found = sameKind(groups, *toBeat))
        return found;
    // A kind it cannot match is answered with the lowest rank held exactly four times; when the
    // table holds a bomb this is skipped, since sameKind has already looked for a higher one.
    if (toBeat->type != DdzHandType::bomb)
        if (const int rank = lowestRankWith(groups, 0, 4, true))
            return comboOfCards(groups.at(rank));
    // The rocket is the last resort.
    if (groups.count(16) && groups.count(17))
        return comboOfCards({ groups.at(16).front(), groups.at(17).front() });
    return std::nullopt;
}

void ClimbingRound::deal(std::vector<std::vector<DdzCard>> hands, int firstSeat)
{
    // seats() follows the new hands' count, not the count the round was built with.
    hands_ = std::move(hands);
    currentSeat_ = firstSeat;
    lastPlaySeat_ = -1;
    lastCombo_.reset();
    passCount_ = 0;
    winnerSeat_ = -1;
}

const DdzCombo* ClimbingRound::comboToBeat() const
{
    // A seat never has to beat its own play, so it leads freely then too.
    if (!lastCombo_ || lastPlaySeat_ == currentSeat_)
        return nullptr;
    return &*lastCombo_;
}

bool ClimbingRound::facesPlay(int seat) const { return !isOver() && currentSeat_ == seat && lastCombo_ && lastPlaySeat_ != seat; }

// Ids not in the hand are ignored; the result keeps hand order, not the order of `ids`.
std::vector<DdzCard> ClimbingRound::pick(int seat, const std::set<int>& ids) const
{
    std::vector<DdzCard> picked;
    for (const DdzCard& card : hand(seat))
        if (ids.count(card.id))
            picked.push_back(card);
    return picked;
}

void ClimbingRound::play(int seat, const DdzCombo& combo)
{
    // Cards are matched by id, so cards in the combo that are not in the hand are ignored.
    std::erase_if(hand(seat), [&](const DdzCard& card) {
        return std::any_of(combo.cards.begin(), combo.cards.end(), [&](const DdzCard& played) { return played.id == card.id; });
    });
    lastCombo_ = combo;
    lastPlaySeat_ = seat;
    // The count starts again after each play, so only passes in a row clear the table.
    passCount_ = 0;
    // When the hand runs out the turn stays with the winner, and isOver() ends further play.
    if (hand(seat).empty())
        winnerSeat_ = seat;
    else
        currentSeat_ = (seat + 1) % seats();
}

void ClimbingRound::pass(int seat)
{
    // With three seats, seat 0 plays and seats 1 and 2 pass: the second pass clears the table, and
    // the turn goes to (2 + 1) % 3 = 0, the seat that played.
    if (++passCount_ == seats() - 1) {
        lastCombo_.reset();
        passCount_ = 0;
    }
    currentSeat_ = (seat + 1) % seats();
}

void ClimbingRound::runComputerSeats(int human, int maxTurns, const Search& search)
{
    // `maxTurns` limits the turns one call can take, even when the human's seat is never reached.
    for (int turn = 0; turn < maxTurns && !isOver() && currentSeat_ != human; ++turn) {
        // A found play goes to play() as it is; a seat with no play passes.
        if (auto found = search(currentSeat_))
            play(currentSeat_, *found);
        else
            pass(currentSeat_);
    }
}

} // namespace tavlorin
