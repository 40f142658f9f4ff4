// The endless three-lane race: the player's car switches lanes while rivals come down the road at the
// player's own, slowly rising speed; touching one ends the run.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct RivalCar {
    int lane; // 0 at the left to 2
    double y; // the car's centre
    int colorIndex; // red, amber, green, violet, pink
};

class MiniRacingEngine {
public:
    static constexpr int lanes = 3;
    static constexpr double roadLength = 500;
    static constexpr double aspect = 0.56;
    static constexpr double playerY = 416;
    static constexpr double carLength = 62;
    static constexpr double topSpeed = 680;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.03;

    MiniRacingEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Lane changes are instant and clamped to the road; refused once crashed.
    bool moveLane(int delta);
    bool setLane(int index);
    void step(double seconds);

    static double startSpeed(games::Difficulty difficulty);
    double speed() const { return speed_; }
    int score() const { return static_cast<int>(distance / 8); }

    games::Difficulty difficulty;
    int lane = 1;
    double distance = 0;
    double spawnTimer = 0.6;
    bool crashed = false;
    std::vector<RivalCar> rivals; // in the order they appeared

private:
    SeededRandom rng_;
    double speed_;
};

} // namespace tavlorin
