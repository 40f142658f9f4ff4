// The rules of number connect.
#include "games/number_connect/logic/number_connect_engine.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tavlorin {

using games::GridCell;

namespace {
    // The grid's side for each difficulty, from 5 to 8 cells.
    constexpr std::array<int, 4> sides { 5, 6, 7, 8 };

    // The Manhattan distance must be exactly 1, so diagonal steps and the same cell are not
    // adjacent.
    bool adjacent(GridCell a, GridCell b) { return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1; }
} // namespace

int NumberConnectEngine::sizeFor(games::Difficulty difficulty) { return games::forDifficulty(sides, difficulty); }

NumberConnectEngine::NumberConnectEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : size_(sizeFor(difficulty))
    , random_(seed)
    , endpoints_(static_cast<std::size_t>(size_ * size_), 0)
{
    // endpoints_ starts as all zeros, a size by size grid. Only the generated pieces' ends get
    // numbers.
    generateSolvablePuzzle();
}

void NumberConnectEngine::generateSolvablePuzzle()
{
    const int n = size_;
    // A boustrophedon through every cell, then turned and mirrored: still one path through every cell.
    const bool transpose = random_.nextInt(2) == 1;
    const bool mirrorCols = random_.nextInt(2) == 1;
    const bool mirrorRows = random_.nextInt(2) == 1;
    Path snake;
    for (int r = 0; r < n; ++r) {
        for (int i = 0; i < n; ++i) {
            // Even rows run left to right and odd rows run right to left, so each cell borders the
            // next. For n = 5, (0,4) is followed by (1,4).
            GridCell cell { r, r % 2 == 0 ? i : n - 1 - i };
            if (transpose)
                std::swap(cell.row, cell.col);
            if (mirrorCols)
                cell.col = n - 1 - cell.col;
            if (mirrorRows)
                cell.row = n - 1 - cell.row;
            snake.push_back(cell);
        }
    }
    std::size_t start = 0;
    while (snake.size() - start >= 3) {
        const auto length = static_cast<std::size_t>(4 + random_.nextInt(4));
        // A piece never leaves fewer than three cells behind it: the last one takes them all.
        const std::size_t remaining = snake.size() - start;
        // Say 8 cells remain and the length drawn is 6. Since 8 < 6 + 3, this piece takes all 8
        // cells.
        const std::size_t end = remaining >= length + 3 ? start + length : snake.size();
        pieces_.emplace_back(snake.begin() + static_cast<std::ptrdiff_t>(start), snake.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    // Pieces are numbered from 1 in snake order, and each piece's two ends are marked. The pieces
    // together fill every cell, so a full solution always exists.
    for (std::size_t k = 0; k < pieces_.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        endpoints_[at(pieces_[k].front().row, pieces_[k].front().col)] = number;
        endpoints_[at(pieces_[k].back().row, pieces_[k].back().col)] = number;
    }
}

NumberConnectEngine::Path* NumberConnectEngine::pathOf(int number)
{
    // Paths are searched in storage order, which is also their drawing order.
    for (auto& [key, path] : paths_) {
        if (key == number)
            return &path;
    }
    return nullptr;
}

const NumberConnectEngine::Path* NumberConnectEngine::pathOf(int number) const
{
    // This only reads; the cast lets the const version reuse the search.
    return const_cast<NumberConnectEngine*>(this)->pathOf(number);
}

bool NumberConnectEngine::isPairConnected(int number) const
{
    const Path* path = pathOf(number);
    if (!path || path->size() < 2)
        return false;
    const GridCell first = path->front(), last = path->back();
    // A path is connected when it has two or more cells and its two different ends sit on this
    // number's endpoints.
    return endpointAt(first.row, first.col) == number && endpointAt(last.row, last.col) == number && !(first == last);
}

int NumberConnectEngine::connectedCount() const
{
    int count = 0;
    for (int number = 1; number <= pairCount(); ++number)
        count += isPairConnected(number);
    return count;
}

// Take a won 5 by 5 board with 4 pairs: the score is 150 × 4 + 50 × 5 = 850.
int NumberConnectEngine::score() const { return 150 * connectedCount() + (isWon() ? 50 * size_ : 0); }

std::optional<int> NumberConnectEngine::startPathAt(int row, int col)
{
    if (!contains(row, col))
        return std::nullopt;
    // Pressing an endpoint restarts that number's path from that cell.
    if (const int number = endpointAt(row, col)) {
        // A pair that already has a path keeps its place in the drawing order.
        if (Path* path = pathOf(number))
            *path = { { row, col } };
        else
            paths_.emplace_back(number, Path { { row, col } });
        return number;
    }
    // Pressing a cell inside a path cuts the path back to that cell, so drawing goes on from
    // there.
    for (auto& [number, path] : paths_) {
        const auto found = std::find(path.begin(), path.end(), GridCell { row, col });
        if (found != path.end()) {
            path.erase(found + 1, path.end());
            return number;
        }
    }
    return std::nullopt;
}

bool NumberConnectEngine::extendPath(int number, int row, int col)
{
    Path* path = pathOf(number);
    const GridCell cell { row, col };
    // The new cell must be on the grid and a true neighbour of the path's current end.
    if (!contains(row, col) || !path || path->empty() || path->back() == cell || !adjacent(path->back(), cell))
        return false;
    const auto own = std::find(path->begin(), path->end(), cell);
    // Stepping back onto the path's own cell undoes the steps after it. This works even when the
    // pair is already connected.
    if (own != path->end()) {
        path->erase(own + 1, path->end());
        return true;
    }
    if (isPairConnected(number))
        return false;
    const int endpoint = endpointAt(row, col);
    // Another number's endpoint blocks the path.
    if (endpoint != 0 && endpoint != number)
        return false;
    for (auto& [other, otherPath] : paths_) {
        if (other != number)
            otherPath.erase(std::find(otherPath.begin(), otherPath.end(), cell), otherPath.end());
    }
    path->push_back(cell);
    return true;
}

} // namespace tavlorin
