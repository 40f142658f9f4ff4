// The rules of memory match.
#include "games/memory_match/logic/memory_match_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {

MemoryLayout MemoryMatchEngine::layoutFor(games::Difficulty difficulty)
{
    // Four layouts, each with an even number of cards (12, 16, 20 and 36), so every card has a
    // partner; forDifficulty picks the one for the difficulty.
    static constexpr std::array<MemoryLayout, 4> layouts { { { 3, 4 }, { 4, 4 }, { 4, 5 }, { 6, 6 } } };
    return games::forDifficulty(layouts, difficulty);
}

MemoryMatchEngine::MemoryMatchEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
    const MemoryLayout l = layoutFor(difficulty);
    std::vector<int> pairIds;
    pairIds.reserve(std::size_t(l.cards()));
    // Each pair id goes in twice, so a 3 × 4 deal holds ids 0 to 5 twice each, and the shuffle
    // then decides where they lie.
    for (int pair = 0; pair < l.pairs(); ++pair)
        pairIds.insert(pairIds.end(), { pair, pair });
    random_.shuffle(pairIds);
    for (int i = 0; i < l.cards(); ++i)
        cards_.push_back({ i, pairIds[std::size_t(i)], false, false });
}

bool MemoryMatchEngine::isWon() const
{
    return std::all_of(cards_.begin(), cards_.end(), [](const MemoryCardItem& card) { return card.matched; });
}

MemoryFlipResult MemoryMatchEngine::flip(int index)
{
    // While a mismatch is still face up, or once the game is won, flips are refused, but the won
    // flag is still reported.
    if (isWon() || showsMismatch())
        return { false, false, false, isWon() };
    if (index < 0 || index >= int(cards_.size()))
        return {};
    MemoryCardItem& card = cards_[std::size_t(index)];
    if (card.revealed || card.matched)
        return {};
    // copyWith takes matched first and revealed second, so this only turns the card face up.
    card = card.copyWith(std::nullopt, true);
    if (!firstIndex_) {
        firstIndex_ = index;
        return { true, false, false, false };
    }
    MemoryCardItem& first = cards_[std::size_t(*firstIndex_)];
    // Both indices stay set, which makes showsMismatch refuse flips until hideMismatch runs.
    if (first.pairId != card.pairId) {
        secondIndex_ = index;
        streak_ = 0;
        return { true, false, true, false };
    }
    first = first.copyWith(true, std::nullopt);
    card = card.copyWith(true, std::nullopt);
    firstIndex_.reset();
    // The bonus uses the streak from before this match: 100 for the first match in a row, 140 for
    // the second, 180 for the third.
    score_ += matchScore + streakBonus * streak_;
    ++streak_;
    return { true, true, false, isWon() };
}

void MemoryMatchEngine::hideMismatch()
{
    // Whichever of the two indices is set gets turned back, and both are then cleared.
    for (const auto& index : { firstIndex_, secondIndex_ })
        if (index)
            cards_[std::size_t(*index)] = cards_[std::size_t(*index)].copyWith(std::nullopt, false);
    firstIndex_.reset();
    secondIndex_.reset();
}

} // namespace tavlorin
