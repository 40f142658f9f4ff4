// Snake on a 16 × 16 grid: one cell per tick, an apple makes it one cell longer.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace tavlorin {

// What one step did: at most one of the two flags is set.
struct SnakeStepResult {
    bool ate = false;
    bool over = false;
    bool operator==(const SnakeStepResult&) const = default;
};

class SnakeEngine {
public:
    static constexpr int size = 16;
    static constexpr int applePoints = 20;

    SnakeEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // A turn for the next step; a reversal of the direction of travel is ignored.
    void setDirection(games::Direction direction);
    SnakeStepResult step();
    // The tick of the difficulty in milliseconds.
    static int tickMs(games::Difficulty difficulty);

    const std::deque<games::GridCell>& body() const { return body_; }
    games::GridCell apple() const { return apple_; }
    games::Direction direction() const { return direction_; }
    std::optional<games::Direction> pendingDirection() const { return pending_; }
    int score() const { return score_; }
    bool over() const { return over_; }

    // Lays the snake out and places the apple (tests set up a position with it; the body's head first).
    void placeForTest(std::deque<games::GridCell> body, games::Direction direction, games::GridCell apple);

private:
    void spawnApple();

    SeededRandom random_;
    std::deque<games::GridCell> body_;
    games::Direction direction_ = games::Direction::right;
    std::optional<games::Direction> pending_;
    games::GridCell apple_ { 0, 0 };
    int score_ = 0;
    bool over_ = false;
};

} // namespace tavlorin
