// The reaction test.
#include "games/reaction_test/logic/reaction_test_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tavlorin {

ReactionTestEngine::ReactionTestEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
}

int ReactionTestEngine::baseWaitMs(games::Difficulty difficulty)
{
    // Base waits in milliseconds, picked by difficulty through forDifficulty; with the 0..2199
    // drawn on top, the first entry puts the signal 1200 to 3399 ms after the tap.
    static constexpr std::array<int, 4> base { 1200, 1500, 1800, 2000 };
    return games::forDifficulty(base, difficulty);
}

void ReactionTestEngine::beginWaiting()
{
    phase_ = ReactionPhase::waitingRed;
    // Clears the last time so a new wait shows no old result.
    lastResultMs_.reset();
}

int ReactionTestEngine::nextWaitDuration()
{
    return baseWaitMs(difficulty_) + random_.nextInt(2200);
}

void ReactionTestEngine::triggerGreen(std::int64_t nowMicros)
{
    if (phase_ != ReactionPhase::waitingRed)
        return;
    phase_ = ReactionPhase::goGreen;
    greenAtMicros_ = nowMicros;
}

void ReactionTestEngine::handleTap(std::int64_t nowMicros)
{
    switch (phase_) {
    // A tap in any resting phase starts the next wait; after tooEarly the same round is played
    // again, since nothing was recorded.
    case ReactionPhase::idle:
    case ReactionPhase::tooEarly:
    case ReactionPhase::roundResult:
        beginWaiting();
        break;
    case ReactionPhase::waitingRed:
        // A tap before the signal ends the wait and records no time.
        phase_ = ReactionPhase::tooEarly;
        break;
    case ReactionPhase::goGreen: {
        // Rounds the elapsed microseconds to milliseconds, never below 1: 234,567 µs gives 235 ms
        // and 400 µs gives 1, not 0.
        const int ms = std::max(1, int(std::llround(double(nowMicros - greenAtMicros_) / 1000.0)));
        lastResultMs_ = ms;
        results_.push_back(ms);
        // The fifth recorded time finishes the test; earlier ones show their round result.
        phase_ = int(results_.size()) < rounds ? ReactionPhase::roundResult : ReactionPhase::finished;
        break;
    }
    case ReactionPhase::finished:
        break;
    }
}

int ReactionTestEngine::averageMs() const
{
    if (results_.empty())
        return 0;
    return int(
        std::llround(std::accumulate(results_.begin(), results_.end(), 0.0) / double(results_.size())));
}

int ReactionTestEngine::score() const
{
    // The mean subtracted from 1000, floored at 50: a 280 ms mean scores 720, a 980 ms mean scores
    // 50.
    return results_.empty() ? 0 : std::max(50, 1000 - averageMs());
}

} // namespace tavlorin
