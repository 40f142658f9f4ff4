// Whack-a-mole: every pop clears the holes and fills two or three with a mole, a golden mole or a bomb;
// a game lasts 35 seconds.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

enum class HoleContent { empty, mole, goldenMole, bomb };

class WhackAMoleEngine {
public:
    static constexpr double gameSeconds = 35;
    static constexpr double minStep = 0.001;
    static constexpr double maxStep = 0.05;

    WhackAMoleEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    void step(double dt);
    // The points of the tapped hole (0 for an empty hole, a bad index or after the time is up).
    int whack(int index);

    static int pointsOf(HoleContent content);
    double popInterval() const;
    int holesPerPop() const;

    const std::vector<HoleContent>& holes() const { return holes_; }
    double timeLeft() const { return timeLeft_; }
    int score() const { return score_; }
    int gridSize() const { return gridSize_; }
    bool isOver() const { return timeLeft_ <= 0; }

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    int gridSize_;
    std::vector<HoleContent> holes_;
    double timeLeft_ = gameSeconds;
    double popTimer_ = 0.2;
    int score_ = 0;
};

} // namespace tavlorin
