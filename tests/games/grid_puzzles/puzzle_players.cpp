// Scripted players of the grid puzzles.
#include "puzzle_players.h"

#include <array>
#include <cstdlib>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavlorin::players {

nlohmann::json withField(nlohmann::json save, const char* key, nlohmann::json value)
{
    save[key] = std::move(value);
    return save;
}

nlohmann::json withoutField(nlohmann::json save, const char* key)
{
    save.erase(key);
    return save;
}

nlohmann::json game2048NearWinSave(const Game2048Config& config)
{
    // A checkerboard of 8 and 16 below the top row keeps every other cell from merging.
    const int n = config.gridSize;
    std::vector<int> board(static_cast<std::size_t>(n * n), 0);
    for (int row = 1; row < n; ++row) {
        for (int col = 0; col < n; ++col)
            board[static_cast<std::size_t>(row * n + col)] = (row + col) % 2 == 0 ? 8 : 16;
    }
    board[0] = config.targetTile / 2;
    board[1] = config.targetTile / 2;
    return Game2048Engine(config, { .initialBoard = board, .initialScore = 5000 }).toJson();
}

namespace {

// Candidates of a cell under the three sudoku rules, as a bit per digit.
int candidates(const std::vector<int>& grid, int cell)
{
    const int row = cell / 9, col = cell % 9;
    int used = 0;
    for (int i = 0; i < 9; ++i) {
        used |= 1 << grid[static_cast<std::size_t>(row * 9 + i)];
        used |= 1 << grid[static_cast<std::size_t>(i * 9 + col)];
        used |= 1 << grid[static_cast<std::size_t>((row / 3 * 3 + i / 3) * 9 + col / 3 * 3 + i % 3)];
    }
    return ~used & 0x3FE;
}

void collectSolutions(std::vector<int>& grid, int limit, std::vector<std::vector<int>>& found)
{
    // Branch on the empty cell with the fewest candidates, which keeps the search small.
    int best = -1, bestOptions = 0, bestCount = 10;
    for (int cell = 0; cell < 81; ++cell) {
        if (grid[static_cast<std::size_t>(cell)] != 0)
            continue;
        const int options = candidates(grid, cell);
        const int count = __builtin_popcount(static_cast<unsigned>(options));
        if (count < bestCount) {
            best = cell;
            bestOptions = options;
            bestCount = count;
        }
    }
    if (best < 0) {
        found.push_back(grid);
        return;
    }
    for (int digit = 1; digit <= 9 && static_cast<int>(found.size()) < limit; ++digit) {
        if ((bestOptions & (1 << digit)) == 0)
            continue;
        grid[static_cast<std::size_t>(best)] = digit;
        collectSolutions(grid, limit, found);
    }
    grid[static_cast<std::size_t>(best)] = 0;
}

} // namespace

std::vector<std::vector<int>> sudokuSolutions(std::vector<int> grid, int limit)
{
    std::vector<std::vector<int>> found;
    collectSolutions(grid, limit, found);
    return found;
}

std::vector<SudokuEntry> sudokuPlan(const SudokuEngine& engine)
{
    std::vector<int> givens(81, 0);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            if (engine.isFixed(row, col))
                givens[static_cast<std::size_t>(row * 9 + col)] = engine.valueAt(row, col);
        }
    }
    const auto solutions = sudokuSolutions(givens, 1);
    std::vector<SudokuEntry> plan;
    if (solutions.empty())
        return plan;
    for (int cell = 0; cell < 81; ++cell) {
        const int digit = solutions[0][static_cast<std::size_t>(cell)];
        if (!engine.isFixed(cell / 9, cell % 9) && engine.valueAt(cell / 9, cell % 9) != digit)
            plan.push_back({ cell / 9, cell % 9, digit });
    }
    return plan;
}

namespace {

// The tiles' distances from their home cells, plus two for each pair of tiles in their home row (or
// column) that stand in reverse order, since one of them must step aside.
int distanceToGoal(const std::string& board, int n)
{
    int sum = 0;
    for (int i = 0; i < n * n; ++i) {
        const int tile = board[static_cast<std::size_t>(i)];
        if (tile == 0)
            continue;
        const int row = i / n, col = i % n, homeRow = (tile - 1) / n, homeCol = (tile - 1) % n;
        sum += std::abs(row - homeRow) + std::abs(col - homeCol);
        for (int j = i + 1; j < n * n; ++j) {
            const int other = board[static_cast<std::size_t>(j)];
            if (other == 0)
                continue;
            const int otherHomeRow = (other - 1) / n, otherHomeCol = (other - 1) % n;
            if (j / n == row && homeRow == row && otherHomeRow == row && otherHomeCol < homeCol)
                sum += 2;
            if (j % n == col && homeCol == col && otherHomeCol == col && otherHomeRow < homeRow)
                sum += 2;
        }
    }
    return sum;
}

} // namespace

std::vector<games::Direction> slidingPuzzlePlan(const SlidingPuzzleEngine& engine)
{
    using games::Direction;
    const int n = engine.size();
    std::string start;
    for (int i = 0; i < n * n; ++i)
        start.push_back(static_cast<char>(engine.tileAt(i / n, i % n)));
    std::string goal;
    for (int i = 1; i < n * n; ++i)
        goal.push_back(static_cast<char>(i));
    goal.push_back(0);

    struct Node {
        std::string board;
        int moves;
        int parent;
        Direction direction;
    };
    std::vector<Node> nodes { { start, 0, -1, Direction::up } };
    std::unordered_map<std::string, int> seen { { start, 0 } };
    using Entry = std::pair<int, int>; // priority, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({ 0, 0 });
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        if (nodes[static_cast<std::size_t>(current)].board == goal) {
            std::vector<Direction> plan;
            for (int at = current; nodes[static_cast<std::size_t>(at)].parent >= 0;
                 at = nodes[static_cast<std::size_t>(at)].parent)
                plan.insert(plan.begin(), nodes[static_cast<std::size_t>(at)].direction);
            return plan;
        }
        const std::string board = nodes[static_cast<std::size_t>(current)].board;
        const int moves = nodes[static_cast<std::size_t>(current)].moves;
        const int blank = static_cast<int>(board.find('\0'));
        for (Direction direction : { Direction::up, Direction::down, Direction::left, Direction::right }) {
            // The tile that moves sits on the far side of the blank from where it goes.
            const auto step = games::stepOf(direction);
            const int row = blank / n - step.row, col = blank % n - step.col;
            if (row < 0 || row >= n || col < 0 || col >= n)
                continue;
            std::string next = board;
            std::swap(next[static_cast<std::size_t>(blank)], next[static_cast<std::size_t>(row * n + col)]);
            if (seen.contains(next))
                continue;
            const int id = static_cast<int>(nodes.size());
            seen.emplace(next, id);
            // The heavy weight on the distance trades longer plans for a search that stays small on 5 × 5.
            open.push({ moves + 1 + (n + 3) * distanceToGoal(next, n), id });
            nodes.push_back({ std::move(next), moves + 1, current, direction });
        }
    }
    return {};
}

namespace {

void carry(int disks, int from, int to, int spare, std::vector<HanoiMove>& plan)
{
    if (disks == 0)
        return;
    carry(disks - 1, from, spare, to, plan);
    plan.push_back({ from, to });
    carry(disks - 1, spare, to, from, plan);
}

} // namespace

std::vector<HanoiMove> hanoiPlan(int diskCount)
{
    std::vector<HanoiMove> plan;
    carry(diskCount, 0, 2, 1, plan);
    return plan;
}

} // namespace tavlorin::players
