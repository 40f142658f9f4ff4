// Scripted players of the casual grid puzzles.
#include "casual_players.h"

#include <functional>

namespace tavlorin::players {

std::optional<std::vector<int>> oneLineStroke(const OneLinePuzzleEngine& engine, int start)
{
    // used[i] marks line i as drawn; stroke lists the dots passed so far, starting at `start`.
    const auto& edges = engine.edges();
    std::vector<bool> used(edges.size(), false);
    std::vector<int> stroke { start };
    // Plain backtracking: the figures have at most 15 lines.
    std::function<bool()> extend = [&]() {
        // Drawing every line once gives one more dot than lines, e.g. 8 lines give a stroke of 9
        // dots.
        if (stroke.size() == edges.size() + 1)
            return true;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            // Only undrawn lines that touch the stroke's last dot can extend it.
            if (used[i] || (edges[i].a != stroke.back() && edges[i].b != stroke.back()))
                continue;
            used[i] = true;
            // Steps to the line's other end.
            stroke.push_back(edges[i].a == stroke.back() ? edges[i].b : edges[i].a);
            if (extend())
                return true;
            // Undoes both marks so that later branches see the line free again.
            stroke.pop_back();
            used[i] = false;
        }
        return false;
    };
    if (!extend())
        return std::nullopt;
    return stroke;
}

// Expects `order` to be a permutation of 0..n−1, with order[slot] the home of the piece now in
// `slot`. Each swap sends that piece home; e.g. {2, 0, 1} gives (0, 2) → {1, 0, 2}, then (0, 1) →
// {0, 1, 2}.
std::vector<std::pair<int, int>> jigsawSwaps(std::vector<int> order)
{
    std::vector<std::pair<int, int>> swaps;
    for (int slot = 0; slot < int(order.size()); ++slot) {
        while (order[std::size_t(slot)] != slot) {
            const int home = order[std::size_t(slot)];
            swaps.emplace_back(slot, home);
            std::swap(order[std::size_t(slot)], order[std::size_t(home)]);
        }
    }
    return swaps;
}

std::optional<std::vector<games::GridCell>> arrowClearingOrder(std::vector<ArrowPuzzleEngine::Cell> grid, int size)
{
    const auto free = [&](int row, int col) {
        // Expects an arrow at (row, col) and dereferences the cell. It walks from the next cell in
        // the arrow's direction to the board edge, and any arrow met blocks it.
        const games::GridStep step = games::stepOf(*grid[std::size_t(row * size + col)]);
        for (int r = row + step.row, c = col + step.col; r >= 0 && r < size && c >= 0 && c < size;
             r += step.row, c += step.col)
            if (grid[std::size_t(r * size + c)])
                return false;
        return true;
    };
    // Taking an arrow away never blocks another, so clearing any free arrow first loses nothing.
    std::vector<games::GridCell> order;
    // Sweeps from bottom-right to top-left, clearing free arrows as it finds them, until a full
    // sweep clears none.
    for (bool progress = true; progress;) {
        progress = false;
        for (int row = size - 1; row >= 0; --row)
            for (int col = size - 1; col >= 0; --col)
                if (grid[std::size_t(row * size + col)] && free(row, col)) {
                    grid[std::size_t(row * size + col)].reset();
                    order.push_back({ row, col });
                    progress = true;
                }
    }
    // Any arrow still standing means a deadlock, so the board cannot be cleared.
    for (const auto& cell : grid)
        if (cell)
            return std::nullopt;
    return order;
}

nlohmann::json withField(nlohmann::json save, const char* key, nlohmann::json value)
{
    // A discarded value means the key is deleted; any other value is set or overwritten.
    if (value.is_discarded())
        save.erase(key);
    else
        save[key] = std::move(value);
    return save;
}

} // namespace tavlorin::players
