// The rules of memory match: a shuffled deal of face-down pairs, two cards per turn, a mismatch held face up
// until the view turns it back, and a bonus that grows with every match in a row.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct MemoryCardItem {
    int id = 0;
    int pairId = 0;
    bool revealed = false;
    bool matched = false;

    MemoryCardItem copyWith(std::optional<bool> newMatched, std::optional<bool> newRevealed) const
    {
        return { id, pairId, newRevealed.value_or(revealed), newMatched.value_or(matched) };
    }
    bool operator==(const MemoryCardItem&) const = default;
};

struct MemoryFlipResult {
    bool accepted = false;
    bool matched = false;
    bool mismatch = false;
    bool won = false;
    bool operator==(const MemoryFlipResult&) const = default;
};

struct MemoryLayout {
    int rows;
    int columns;
    int cards() const { return rows * columns; }
    int pairs() const { return cards() / 2; }
};

class MemoryMatchEngine {
public:
    static constexpr int matchScore = 100;
    static constexpr int streakBonus = 40;
    static MemoryLayout layoutFor(games::Difficulty difficulty);

    // Without a seed every deal is different.
    MemoryMatchEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    MemoryFlipResult flip(int index);
    // Turns a shown mismatch face down again.
    void hideMismatch();

    games::Difficulty difficulty() const { return difficulty_; }
    MemoryLayout layout() const { return layoutFor(difficulty_); }
    const std::vector<MemoryCardItem>& cards() const { return cards_; }
    bool isWon() const;
    // A mismatched pair is still face up, so every flip is refused.
    bool showsMismatch() const { return firstIndex_ && secondIndex_; }
    int streak() const { return streak_; }
    int score() const { return score_; }

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    std::vector<MemoryCardItem> cards_;
    std::optional<int> firstIndex_;
    std::optional<int> secondIndex_;
    int streak_ = 0;
    int score_ = 0;
};

} // namespace tavlorin
