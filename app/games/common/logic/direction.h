// The four directions a grid game is steered in, in their stored order (0 up, 1 down, 2 left, 3 right).
#pragma once

namespace tavlorin::games {

enum class Direction { up, down, left, right };

// One step in a direction as a row change and a column change; rows grow downwards.
struct GridStep {
    int row;
    int col;
};

constexpr GridStep stepOf(Direction direction)
{
    switch (direction) {
    case Direction::up:
        return { -1, 0 };
    case Direction::down:
        return { 1, 0 };
    case Direction::left:
        return { 0, -1 };
    case Direction::right:
        break;
    }
    return { 0, 1 };
}

} // namespace tavlorin::games
