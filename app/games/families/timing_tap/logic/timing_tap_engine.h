// Timing tap: a marker runs back and forth along a bar; a tap while it is inside the hit zone scores and
// moves the zone, a tap outside costs a life.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>

namespace tavlorin::families {

struct TimingTapConfig {
    int targetScore = 600;
    double baseSpeed = 0.9;
    double zoneWidth = 0.24;
    std::uint32_t accentColor = 0xFF6366F1;
    std::string icon = "south_rounded";
    std::string actionLabel; // never shown
};

// The copy the view plays: the target scaled by level with 0.06, the speed (unrounded) with 0.02.
TimingTapConfig timingTapForLevel(const TimingTapConfig& config, int level);

class TimingTapEngine {
public:
    TimingTapEngine(TimingTapConfig config, std::uint64_t seed);

    void reset();
    // The marker's move over one fixed step.
    void tick();
    // Judges a tap where the marker stands: true for a hit; a miss and a refused tap answer false.
    bool tap();
    // Whether a tap now would hit.
    bool inZone() const;

    const TimingTapConfig& config() const { return config_; }
    double markerPos() const { return markerPos_; }
    int markerDir() const { return markerDir_; }
    void setMarker(double pos, int dir) { markerPos_ = pos, markerDir_ = dir; }
    double zoneCenter() const { return zoneCenter_; }
    int score() const { return score_; }
    int streak() const { return streak_; }
    int lives() const { return lives_; }
    int taps() const { return taps_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    TimingTapConfig config_;
    SeededRandom random_;
    double markerPos_ = 0;
    int markerDir_ = 1;
    double zoneCenter_ = 0.5;
    int score_ = 0;
    int streak_ = 0;
    int lives_ = 3;
    int taps_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
