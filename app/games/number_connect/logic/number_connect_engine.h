// The rules of number connect: pairs of numbered endpoints joined by paths through orthogonal neighbours,
// paths never sharing a cell. Boards are cut from one snake path through every cell, so a solution that
// fills the board always exists.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

class NumberConnectEngine {
public:
    using Path = std::vector<games::GridCell>;

    static int sizeFor(games::Difficulty difficulty);

    // Without a seed each game deals a different board.
    NumberConnectEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    int size() const { return size_; }
    int pairCount() const { return static_cast<int>(pieces_.size()); }
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < size_ && col < size_; }
    // The pair number of an endpoint cell, 0 for every other cell.
    int endpointAt(int row, int col) const { return contains(row, col) ? endpoints_[at(row, col)] : 0; }
    // The paths by pair number, in the order they were first started.
    const std::vector<std::pair<int, Path>>& paths() const { return paths_; }
    // The piece of the snake each pair was cut from (pair k at k - 1): one solution that fills the board.
    const std::vector<Path>& solution() const { return pieces_; }

    bool isPairConnected(int number) const;
    int connectedCount() const;
    bool isWon() const { return pairCount() > 0 && connectedCount() == pairCount(); }
    // 150 per connected pair, and 50 per board side once won.
    int score() const;

    // On an endpoint: that pair's path restarts there. Inside a path: the path is cut after the cell. Answers
    // the pair now being drawn, or none.
    std::optional<int> startPathAt(int row, int col);
    // Steps the pair's path to an orthogonal neighbour of its end: back onto itself shortens it; into another
    // path cuts that one short. Refused into another pair's endpoint and beyond a finished pair.
    bool extendPath(int number, int row, int col);

private:
    std::size_t at(int row, int col) const { return static_cast<std::size_t>(row * size_ + col); }
    void generateSolvablePuzzle();
    Path* pathOf(int number);
    const Path* pathOf(int number) const;

    int size_;
    SeededRandom random_;
    std::vector<int> endpoints_;
    std::vector<Path> pieces_;
    std::vector<std::pair<int, Path>> paths_;
};

} // namespace tavlorin
