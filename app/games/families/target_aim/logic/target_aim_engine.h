// Target aim: a bullseye on a field, a sideways wind on every shot, rings of 200, 120 and 60 points, and a
// fixed number of shots to reach the target score.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <optional>
#include <string>

namespace tavlorin::families {

struct TargetAimConfig {
    int shots = 8;
    int targetScore = 750;
    std::uint32_t accentColor = 0xFF15803D;
    std::uint32_t fieldColor = 0xFF14532D;
    std::string icon = "sports_baseball_rounded"; // never drawn
    std::string actionLabel; // never shown
};

// The copy the view plays: the target scaled by level with the factor 0.06, and enough shots that bullseyes
// can reach it.
TargetAimConfig targetAimForLevel(const TargetAimConfig& config, int level);

// The wind as shown: w = wind × 100 rounded (halves away from zero); "0", "← -4" or "→ +4".
std::string windText(double wind);

class TargetAimEngine {
public:
    static constexpr int bullseyePoints = 200;

    TargetAimEngine(TargetAimConfig config, std::uint64_t seed);

    void reset();
    // Answers the ring points of the shot; 0 for a miss and for a refused shot.
    int shoot(double x, double y);

    const TargetAimConfig& config() const { return config_; }
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }
    double wind() const { return wind_; }
    void setTarget(double x, double y, double wind) { targetX_ = x, targetY_ = y, wind_ = wind; }
    std::optional<double> lastShotX() const { return lastShotX_; }
    std::optional<double> lastShotY() const { return lastShotY_; }
    int shotsLeft() const { return shotsLeft_; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }

private:
    void nextTarget();

    TargetAimConfig config_;
    SeededRandom random_;
    double targetX_ = 0.5;
    double targetY_ = 0.5;
    double wind_ = 0;
    std::optional<double> lastShotX_;
    std::optional<double> lastShotY_;
    int shotsLeft_ = 0;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
