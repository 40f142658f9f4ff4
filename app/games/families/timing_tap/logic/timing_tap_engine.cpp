// Timing tap rules.
#include "games/families/timing_tap/logic/timing_tap_engine.h"

#include <cmath>

namespace tavlorin::families {

TimingTapConfig timingTapForLevel(const TimingTapConfig& config, int level)
{
    TimingTapConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.06, level);
    // The speed rises 2% for each level above the first; for example, level 6 with the base speed
    // 0.9 gives 0.9 × 1.1 = 0.99.
    scaled.baseSpeed = config.baseSpeed * (1 + 0.02 * (level - 1));
    return scaled;
}

TimingTapEngine::TimingTapEngine(TimingTapConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void TimingTapEngine::reset()
{
    markerPos_ = 0;
    markerDir_ = 1;
    zoneCenter_ = 0.5;
    score_ = 0;
    streak_ = 0;
    lives_ = 3;
    taps_ = 0;
    won_ = false;
    lost_ = false;
}

void TimingTapEngine::tick()
{
    if (won_ || lost_)
        return;
    // Each hit in the current streak adds 0.05 to the speed, so a long streak makes the marker
    // faster until a miss.
    markerPos_ += markerDir_ * (config_.baseSpeed + 0.05 * streak_) * fixedStepSeconds;
    // The marker stops at the end it reached and turns back, so it stays within 0 to 1.
    if (markerPos_ >= 1) {
        markerPos_ = 1;
        markerDir_ = -1;
    } else if (markerPos_ <= 0) {
        markerPos_ = 0;
        markerDir_ = 1;
    }
}

bool TimingTapEngine::inZone() const { return std::abs(markerPos_ - zoneCenter_) <= config_.zoneWidth / 2; }

bool TimingTapEngine::tap()
{
    // After the round ends, taps are refused without being counted.
    if (won_ || lost_)
        return false;
    ++taps_;
    const double h = config_.zoneWidth / 2;
    const double d = std::abs(markerPos_ - zoneCenter_);
    if (d > h) {
        streak_ = 0;
        if (--lives_ <= 0)
            lost_ = true;
        return false;
    }
    ++streak_;
    // With zoneWidth 0.24, h is 0.12; a tap at d 0.03 (at most 0.042) on the second hit in a row
    // scores 120 + 30 = 150.
    score_ += (d <= 0.35 * h ? 120 : 80) + 15 * streak_;
    zoneCenter_ = 0.2 + 0.6 * random_.nextDouble();
    won_ = score_ >= config_.targetScore;
    return true;
}

} // namespace tavlorin::families
