// Plans for the logic puzzles.
#include "logic_puzzle_players.h"

#include <deque>
#include <unordered_map>
#include <string>

namespace tavlorin::players {

using games::Direction;
using games::GridCell;

namespace {
    // A state written back in the map notation: a new engine read from it has no undo stack to copy.
    std::string notation(const SokobanEngine& engine)
    {
        std::string text;
        for (int r = 0; r < engine.rows(); ++r) {
            for (int c = 0; c < engine.cols(); ++c) {
                const bool worker = engine.player() == GridCell { r, c };
                const bool goal = engine.isGoal(r, c);
                // A wall is '#'. A box is '$', or '*' on a goal. The worker is '@', or '+' on a
                // goal. An empty goal is '.', and empty floor is a space.
                text += engine.isWall(r, c) ? '#'
                    : engine.hasBox(r, c)   ? (goal ? '*' : '$')
                    : worker                ? (goal ? '+' : '@')
                    : goal                  ? '.'
                                            : ' ';
            }
            text += '\n';
        }
        return text;
    }

    // Only text that ends in a newline becomes a line. notation always ends each row with one, so
    // no row is lost.
    SokobanEngine fromNotation(const std::string& text)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return SokobanEngine(lines);
    }
} // namespace

// A breadth-first search over board states, keyed by their notation text, so the plan it returns
// uses the fewest moves. It returns nullopt when the puzzle has no solution, and also when more
// than stateLimit distinct states have been seen.
std::optional<std::vector<Direction>> sokobanPlan(const SokobanEngine& start, std::size_t stateLimit)
{
    struct Step {
        std::string from;
        Direction direction;
    };
    const std::string first = notation(start);
    // The start state's entry is never read as a step, because the walk back stops when it reaches
    // the start.
    std::unordered_map<std::string, Step> cameFrom { { first, { {}, Direction::up } } };
    std::deque<std::string> queue { first };
    while (!queue.empty()) {
        const std::string state = std::move(queue.front());
        queue.pop_front();
        const SokobanEngine engine = fromNotation(state);
        // A state is checked for a win when it is taken from the queue, not when it is first
        // reached.
        if (engine.isWon()) {
            std::vector<Direction> plan;
            // The walk goes from the winning state back to the start, collecting the moves in
            // reverse. They are turned around when the plan is returned.
            for (std::string at = state; at != first; at = cameFrom.at(at).from)
                plan.push_back(cameFrom.at(at).direction);
            return std::vector<Direction>(plan.rbegin(), plan.rend());
        }
        for (Direction d : { Direction::up, Direction::down, Direction::left, Direction::right }) {
            // Each direction is tried on its own copy of the engine, so the state that was taken
            // from the queue stays unchanged.
            SokobanEngine next = engine;
            if (!next.move(d))
                continue;
            std::string reached = notation(next);
            // The insertion fails for a state that has been reached before, so each state is
            // queued at most once and keeps its first, shortest path.
            if (!cameFrom.emplace(reached, Step { state, d }).second)
                continue;
            if (cameFrom.size() > stateLimit)
                return std::nullopt;
            queue.push_back(std::move(reached));
        }
    }
    return std::nullopt;
}

// Lists the cells that hold no mine and are still closed, in row-major order.
std::vector<GridCell> closedSafeCells(const MinesweeperEngine& engine)
{
    std::vector<GridCell> cells;
    for (int r = 0; r < engine.size(); ++r) {
        for (int c = 0; c < engine.size(); ++c) {
            const MineCell& cell = engine.cellAt(r, c);
            if (!cell.hasMine && !cell.revealed)
                cells.push_back({ r, c });
        }
    }
    return cells;
}

std::vector<GridCell> closedSafeCells(const HexMinesweeperEngine& engine)
{
    std::vector<GridCell> cells;
    for (int r = 0; r < HexMinesweeperEngine::side; ++r) {
        for (int c = 0; c < HexMinesweeperEngine::side; ++c) {
            if (!engine.hasMine(r, c) && !engine.isRevealed(r, c))
                cells.push_back({ r, c });
        }
    }
    return cells;
}

// Returns the first closed mine in row-major order, or nullopt when there is none, for example
// before the mines are laid.
std::optional<GridCell> closedMine(const MinesweeperEngine& engine)
{
    for (int r = 0; r < engine.size(); ++r) {
        for (int c = 0; c < engine.size(); ++c) {
            if (engine.cellAt(r, c).hasMine && !engine.cellAt(r, c).revealed)
                return GridCell { r, c };
        }
    }
    return std::nullopt;
}

std::optional<GridCell> closedMine(const HexMinesweeperEngine& engine)
{
    for (int r = 0; r < HexMinesweeperEngine::side; ++r) {
        for (int c = 0; c < HexMinesweeperEngine::side; ++c) {
            if (engine.hasMine(r, c) && !engine.isRevealed(r, c))
                return GridCell { r, c };
        }
    }
    return std::nullopt;
}

} // namespace tavlorin::players
