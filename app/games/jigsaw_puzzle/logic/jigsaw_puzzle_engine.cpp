// The rules of the jigsaw puzzle.
#include "games/jigsaw_puzzle/logic/jigsaw_puzzle_engine.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tavlorin {

int JigsawPuzzleEngine::gridSizeFor(games::Difficulty difficulty)
{
    static constexpr std::array<int, 4> sizes { 3, 4, 5, 6 };
    return games::forDifficulty(sizes, difficulty);
}

JigsawPuzzleEngine::JigsawPuzzleEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : gridSize_(gridSizeFor(difficulty))
    , random_(seed)
    , order_(std::size_t(slotCount()))
{
    std::iota(order_.begin(), order_.end(), 0);
    shuffle();
}

void JigsawPuzzleEngine::shuffle()
{
    // A deal with half its pieces already home would be too easy; after the last round the deal stands as
    // it is rather than looping on an unlucky generator.
    for (int round = 0; round < maxShuffleRounds; ++round) {
        random_.shuffle(order_);
        if (lockedCount() < slotCount() / 2)
            return;
    }
}

bool JigsawPuzzleEngine::isLocked(int slot) const
{
    return slot >= 0 && slot < slotCount() && order_[std::size_t(slot)] == slot;
}

int JigsawPuzzleEngine::lockedCount() const
{
    int count = 0;
    for (int slot = 0; slot < slotCount(); ++slot)
        count += isLocked(slot) ? 1 : 0;
    return count;
}

int JigsawPuzzleEngine::score() const
{
    const int locked = lockedCount();
    const int bonus = locked == slotCount() ? std::max(100, 600 - 8 * swaps_) : 0;
    return 60 * locked + bonus;
}

bool JigsawPuzzleEngine::swapSlots(int from, int to)
{
    const auto onGrid = [this](int slot) { return slot >= 0 && slot < slotCount(); };
    if (isWon() || from == to || !onGrid(from) || !onGrid(to) || isLocked(from) || isLocked(to))
        return false;
    std::swap(order_[std::size_t(from)], order_[std::size_t(to)]);
    ++swaps_;
    return true;
}

} // namespace tavlorin
