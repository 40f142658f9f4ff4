// The reaction test: five answers to a signal that turns green after a random wait, scored by their mean.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

enum class ReactionPhase { idle, waitingRed, goGreen, tooEarly, roundResult, finished };

class ReactionTestEngine {
public:
    static constexpr int rounds = 5;

    ReactionTestEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    void beginWaiting();
    // The wait before the next signal in milliseconds: the difficulty's base plus 0..2199 drawn.
    int nextWaitDuration();
    // Only while waiting: the signal shows from `nowMicros` on.
    void triggerGreen(std::int64_t nowMicros);
    void handleTap(std::int64_t nowMicros);

    int averageMs() const;
    int score() const;

    ReactionPhase phase() const { return phase_; }
    const std::vector<int>& results() const { return results_; }
    std::optional<int> lastResultMs() const { return lastResultMs_; }
    std::int64_t greenAtMicros() const { return greenAtMicros_; }
    static int baseWaitMs(games::Difficulty difficulty);

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    ReactionPhase phase_ = ReactionPhase::idle;
    std::vector<int> results_;
    std::optional<int> lastResultMs_;
    std::int64_t greenAtMicros_ = 0;
};

} // namespace tavlorin
