// The rules of the jigsaw puzzle: the pieces of a picture shuffled over the slots of a square grid, put
// back by swapping two at a time; a piece in its home slot locks.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

class JigsawPuzzleEngine {
public:
    static constexpr int maxShuffleRounds = 20;

    static int gridSizeFor(games::Difficulty difficulty);

    explicit JigsawPuzzleEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed = std::nullopt);

    // Exchanges the pieces of two slots. Refused once won, for one slot twice, for a slot off the grid and
    // for a locked slot.
    bool swapSlots(int from, int to);

    int gridSize() const { return gridSize_; }
    int slotCount() const { return gridSize_ * gridSize_; }
    // Entry s is the piece lying in slot s; a piece's home slot carries its own number.
    const std::vector<int>& order() const { return order_; }
    bool isLocked(int slot) const;
    int lockedCount() const;
    int swaps() const { return swaps_; }
    bool isWon() const { return lockedCount() == slotCount(); }
    int score() const;

private:
    void shuffle();

    int gridSize_;
    SeededRandom random_;
    std::vector<int> order_;
    int swaps_ = 0;
};

} // namespace tavlorin
