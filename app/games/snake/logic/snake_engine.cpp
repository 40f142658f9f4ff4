// Snake.
#include "games/snake/logic/snake_engine.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavlorin {
namespace {

// Right is the only case that leaves the switch, so it gets left.
games::Direction opposite(games::Direction direction)
{
    switch (direction) {
    case games::Direction::up:
        return games::Direction::down;
    case games::Direction::down:
        return games::Direction::up;
    case games::Direction::left:
        return games::Direction::right;
    case games::Direction::right:
        break;
    }
    return games::Direction::left;
}

} // namespace

SnakeEngine::SnakeEngine(games::Difficulty, std::optional<std::uint64_t> seed)
    : random_(seed)
    , body_ { { 8, 8 }, { 8, 7 }, { 8, 6 } }
{
    // The apple is placed only after the body exists, so it never lands on the snake.
    spawnApple();
}

int SnakeEngine::tickMs(games::Difficulty difficulty)
{
    static constexpr std::array<int, 4> tick { 185, 145, 110, 85 };
    // One tick length per difficulty, picked by games::forDifficulty.
    return games::forDifficulty(tick, difficulty);
}

void SnakeEngine::placeForTest(
    std::deque<games::GridCell> body, games::Direction direction, games::GridCell apple)
{
    body_ = std::move(body);
    direction_ = direction;
    pending_.reset();
    apple_ = apple;
}

void SnakeEngine::spawnApple()
{
    std::vector<games::GridCell> free;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            if (std::find(body_.begin(), body_.end(), games::GridCell { row, col }) == body_.end())
                free.push_back({ row, col });
    // With no free cell the board is full and the game ends.
    if (free.empty()) {
        over_ = true;
        return;
    }
    apple_ = free[std::size_t(random_.nextInt(int(free.size())))];
}

void SnakeEngine::setDirection(games::Direction direction)
{
    // Checked against the direction now moving, not the pending one: moving right, Up then Left
    // within one tick leaves Up pending, because Left reverses the current Right and is dropped.
    if (direction != opposite(direction_))
        pending_ = direction;
}

SnakeStepResult SnakeEngine::step()
{
    if (over_)
        return { false, true };
    if (pending_ && *pending_ != opposite(direction_))
        direction_ = *pending_;
    // At most one turn is applied per step.
    pending_.reset();
    const games::GridStep move = games::stepOf(direction_);
    const games::GridCell head { body_.front().row + move.row, body_.front().col + move.col };
    // Leaving the board ends the game.
    if (head.row < 0 || head.row >= size || head.col < 0 || head.col >= size) {
        over_ = true;
        return { false, true };
    }
    const bool eats = head == apple_;
    // The tail moves away in the same step unless the snake grows.
    const auto blockedEnd = eats ? body_.end() : body_.end() - 1;
    if (std::find(body_.begin(), blockedEnd, head) != blockedEnd) {
        over_ = true;
        return { false, true };
    }
    body_.push_front(head);
    if (eats) {
        score_ += applePoints;
        spawnApple();
        // Eating grows the snake by keeping the tail and places a new apple, which can itself end
        // the game when the board fills.
        return { true, false };
    }
    // Without an apple the tail drops, so the length stays the same.
    body_.pop_back();
    return {};
}

} // namespace tavlorin
