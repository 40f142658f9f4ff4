// Cells of a square grid and the four directions a grid game is steered in.
#pragma once

namespace tavlorin::games {

// In their stored order: 0 up, 1 down, 2 left, 3 right.
enum class Direction { up, down, left, right };

// Rows are numbered from the top, columns from the left.
struct GridCell {
    int row;
    int col;
    bool operator==(const GridCell&) const = default;
};

// One step in a direction as a row change and a column change.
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
