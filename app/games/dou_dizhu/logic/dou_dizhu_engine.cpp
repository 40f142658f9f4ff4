// Three-seat dou dizhu against two computer players.
#include "games/dou_dizhu/logic/dou_dizhu_engine.h"

#include <algorithm>
#include <map>

namespace tavlorin {
namespace {

    // The hand's cards grouped by rank, ranks ascending, each group in hand order.
    std::map<int, std::vector<DdzCard>> groupByRank(const std::vector<DdzCard>& hand)
    {
        std::map<int, std::vector<DdzCard>> groups;
        for (const DdzCard& card : hand)
            groups[card.rank].push_back(card);
        for (auto& [rank, cards] : groups)
            std::sort(cards.begin(), cards.end(), [](const DdzCard& a, const DdzCard& b) { return a.suit < b.suit; });
        return groups;
    }

    std::vector<DdzCard> firstOf(const std::vector<DdzCard>& group, int count)
    {
        return { group.begin(), group.begin() + count };
    }

    std::optional<DdzCombo> comboOfCards(const std::vector<DdzCard>& cards)
    {
        DdzCombo combo = evaluateCombo(cards);
        if (!combo.isValid())
            return std::nullopt;
        return combo;
    }

    // The lowest rank above `above` held at least `count` times (exactly when `exact`), or 0.
    int lowestRankWith(const std::map<int, std::vector<DdzCard>>& groups, int above, int count, bool exact = false)
    {
        for (const auto& [rank, cards] : groups) {
            const int held = static_cast<int>(cards.size());
            if (rank > above && (exact ? held == count : held >= count))
                return rank;
        }
        return 0;
    }

    // The first `count` cards of the lowest rank other than `except` held at least `count` times, or none.
    std::optional<std::vector<DdzCard>> kicker(const std::map<int, std::vector<DdzCard>>& groups, int except, int count)
    {
        for (const auto& [rank, cards] : groups)
            if (rank != except && static_cast<int>(cards.size()) >= count)
                return firstOf(cards, count);
        return std::nullopt;
    }

    void removeIds(std::vector<DdzCard>& hand, const std::vector<DdzCard>& cards)
    {
        std::erase_if(hand, [&](const DdzCard& card) {
            return std::any_of(cards.begin(), cards.end(), [&](const DdzCard& played) { return played.id == card.id; });
        });
    }

} // namespace

DouDizhuEngine::DouDizhuEngine(std::uint64_t seed)
    : random_(seed)
{
    reset();
}

void DouDizhuEngine::reset()
{
    std::vector<DdzCard> deck;
    for (int rank = 3; rank <= 15; ++rank)
        for (int suit = 0; suit < 4; ++suit)
            deck.push_back({ static_cast<int>(deck.size()), rank, suit });
    deck.push_back({ 52, 16, 4 });
    deck.push_back({ 53, 17, 4 });
    random_.shuffle(deck);
    for (int seat = 0; seat < seats; ++seat) {
        hands_[seat].assign(deck.begin() + seat * 17, deck.begin() + (seat + 1) * 17);
        sortNatural(hands_[seat]);
    }
    bottom_.assign(deck.begin() + 51, deck.end());
    sortNatural(bottom_);
    phase_ = DdzPhase::bidding;
    landlordSeat_ = -1;
    currentSeat_ = 0;
    lastPlaySeat_ = -1;
    lastCombo_.reset();
    passCount_ = 0;
    winnerSeat_ = -1;
    humanScore_ = 0;
}

int DouDizhuEngine::handStrength(const std::vector<DdzCard>& hand)
{
    int strength = 0;
    for (const DdzCard& card : hand)
        strength += card.rank >= 15 ? 3 : card.rank == 14 ? 1 : 0;
    return strength;
}

void DouDizhuEngine::callLandlord(bool playerCalls)
{
    if (phase_ != DdzPhase::bidding)
        return;
    landlordSeat_ = playerCalls ? human : handStrength(hands_[2]) > handStrength(hands_[1]) ? 2 : 1;
    std::vector<DdzCard>& hand = hands_[landlordSeat_];
    hand.insert(hand.end(), bottom_.begin(), bottom_.end());
    sortNatural(hand);
    currentSeat_ = landlordSeat_;
    phase_ = DdzPhase::playing;
    if (landlordSeat_ != human)
        runAiTurnsUntilHuman();
}

const DdzCombo* DouDizhuEngine::comboToBeat() const
{
    if (!lastCombo_ || lastPlaySeat_ == currentSeat_)
        return nullptr;
    return &*lastCombo_;
}

bool DouDizhuEngine::humanMayPass() const
{
    return phase_ == DdzPhase::playing && currentSeat_ == human && lastCombo_ && lastPlaySeat_ != human;
}

bool DouDizhuEngine::humanSideWon() const
{
    if (winnerSeat_ < 0)
        return false;
    return landlordSeat_ == human ? winnerSeat_ == human : winnerSeat_ != landlordSeat_;
}

bool DouDizhuEngine::playHumanCards(const std::set<int>& selectedIds)
{
    if (phase_ != DdzPhase::playing || currentSeat_ != human)
        return false;
    std::vector<DdzCard> selected;
    for (const DdzCard& card : hands_[human])
        if (selectedIds.count(card.id))
            selected.push_back(card);
    const DdzCombo combo = evaluateCombo(selected);
    if (!combo.canBeat(comboToBeat()))
        return false;
    commitPlay(human, combo);
    if (phase_ == DdzPhase::playing)
        runAiTurnsUntilHuman();
    return true;
}

bool DouDizhuEngine::passHuman()
{
    if (!humanMayPass())
        return false;
    commitPass(human);
    runAiTurnsUntilHuman();
    return true;
}

std::optional<std::vector<DdzCard>> DouDizhuEngine::findHintForHuman() const
{
    if (phase_ != DdzPhase::playing || currentSeat_ != human)
        return std::nullopt;
    if (auto play = findLegalPlay(hands_[human], comboToBeat()))
        return play->cards;
    return std::nullopt;
}

void DouDizhuEngine::runAiTurnsUntilHuman()
{
    for (int turn = 0; turn < 20 && phase_ == DdzPhase::playing && currentSeat_ != human; ++turn) {
        if (auto play = findLegalPlay(hands_[currentSeat_], comboToBeat()))
            commitPlay(currentSeat_, *play);
        else
            commitPass(currentSeat_);
    }
}

void DouDizhuEngine::commitPlay(int seat, const DdzCombo& combo)
{
    removeIds(hands_[seat], combo.cards);
    lastCombo_ = combo;
    lastPlaySeat_ = seat;
    passCount_ = 0;
    if (seat == human)
        humanScore_ += 25 * combo.length + (combo.type == DdzHandType::bomb || combo.type == DdzHandType::rocket ? 150 : 0);
    if (hands_[seat].empty()) {
        winnerSeat_ = seat;
        phase_ = DdzPhase::finished;
        if (humanSideWon())
            humanScore_ += 500;
        return;
    }
    currentSeat_ = (seat + 1) % seats;
}

void DouDizhuEngine::commitPass(int seat)
{
    if (++passCount_ == 2) {
        lastCombo_.reset();
        passCount_ = 0;
    }
    currentSeat_ = (seat + 1) % seats;
}

std::optional<DdzCombo> DouDizhuEngine::findLegalPlay(const std::vector<DdzCard>& hand, const DdzCombo* toBeat)
{
    const auto groups = groupByRank(hand);
    if (groups.empty())
        return std::nullopt;
    if (!toBeat) {
        if (const int three = lowestRankWith(groups, 0, 3, true)) {
            std::vector<DdzCard> cards = groups.at(three);
            for (const auto& [rank, group] : groups)
                if (group.size() == 1) {
                    cards.push_back(group.front());
                    break;
                }
            return comboOfCards(cards);
        }
        if (const int two = lowestRankWith(groups, 0, 2, true))
            return comboOfCards(groups.at(two));
        return comboOfCards(firstOf(groups.begin()->second, 1));
    }

    const int main = toBeat->mainRank;
    std::optional<DdzCombo> found;
    auto ofRank = [&](int count) -> std::optional<std::vector<DdzCard>> {
        if (const int rank = lowestRankWith(groups, main, count))
            return firstOf(groups.at(rank), count);
        return std::nullopt;
    };
    auto tripleWith = [&](int kickerCount) -> std::optional<DdzCombo> {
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
        const int lowest = main - count + 1;
        for (int start = lowest + 1; start <= 15 - count; ++start) {
            std::vector<DdzCard> cards;
            for (int rank = start; rank < start + count; ++rank) {
                const auto group = groups.find(rank);
                if (group == groups.end() || static_cast<int>(group->second.size()) < each)
                    break;
                const auto first = firstOf(group->second, each);
                cards.insert(cards.end(), first.begin(), first.end());
            }
            if (static_cast<int>(cards.size()) == count * each)
                return comboOfCards(cards);
        }
        return std::nullopt;
    };
    switch (toBeat->type) {
    case DdzHandType::single:
        if (auto cards = ofRank(1))
            found = comboOfCards(*cards);
        break;
    case DdzHandType::pair:
        if (auto cards = ofRank(2))
            found = comboOfCards(*cards);
        break;
    case DdzHandType::triple:
        if (auto cards = ofRank(3))
            found = comboOfCards(*cards);
        break;
    case DdzHandType::tripleOne:
        found = tripleWith(1);
        break;
    case DdzHandType::tripleTwo:
        found = tripleWith(2);
        break;
    case DdzHandType::straight:
        found = run(toBeat->length, 1);
        break;
    case DdzHandType::doubleStraight:
        found = run(toBeat->length / 2, 2);
        break;
    case DdzHandType::bomb:
        if (const int rank = lowestRankWith(groups, main, 4))
            found = comboOfCards(groups.at(rank));
        break;
    case DdzHandType::rocket:
    case DdzHandType::invalid:
        return std::nullopt;
    }
    if (found)
        return found;
    if (toBeat->type != DdzHandType::bomb)
        if (const int rank = lowestRankWith(groups, 0, 4, true))
            return comboOfCards(groups.at(rank));
    if (groups.count(16) && groups.count(17))
        return comboOfCards({ groups.at(16).front(), groups.at(17).front() });
    return std::nullopt;
}

} // namespace tavlorin
