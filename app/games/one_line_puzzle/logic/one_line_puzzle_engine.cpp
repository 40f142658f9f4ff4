// The rules of the one-line puzzle.
#include "games/one_line_puzzle/logic/one_line_puzzle_engine.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tavlorin {
namespace {

    using games::Difficulty;

    // A row of the dot table, tagged with the difficulty whose figure it belongs to.
    struct FigureDot {
        Difficulty difficulty;
        int id;
        double x, y;
    };
    // A row of the line table; a line's index in the engine is its place among its difficulty's
    // rows.
    struct FigureLine {
        Difficulty difficulty;
        int index, a, b;
    };

    // Both tables list each figure's entries in order: a dot's id is its place in its figure's list.
    constexpr FigureDot figureDots[] = {
#include "one_line_nodes.inc"
    };
    constexpr FigureLine figureLines[] = {
#include "one_line_lines.inc"
    };

} // namespace

OneLinePuzzleEngine::OneLinePuzzleEngine(Difficulty difficulty)
    : difficulty_(difficulty)
{
    // All rows of the chosen difficulty make the figure, kept in table order, so dot ids stay
    // their places in nodes_.
    for (const FigureDot& dot : figureDots)
        if (dot.difficulty == difficulty)
            nodes_.push_back({ dot.id, dot.x, dot.y });
    for (const FigureLine& line : figureLines)
        if (line.difficulty == difficulty)
            edges_.push_back({ line.a, line.b });
}

bool OneLinePuzzleEngine::isEdgeUsed(int index) const
{
    return std::find(usedEdges_.begin(), usedEdges_.end(), index) != usedEdges_.end();
}

std::optional<int> OneLinePuzzleEngine::currentNode() const
{
    if (path_.empty())
        return std::nullopt;
    return path_.back();
}

// A figure with no lines is never won.
bool OneLinePuzzleEngine::isWon() const { return !edges_.empty() && usedEdges_.size() == edges_.size(); }

int OneLinePuzzleEngine::score() const
{
    // Five of five lines drawn scores 5 × 100 + 300 = 800.
    return pointsPerLine * int(usedEdges_.size()) + (isWon() ? completionBonus : 0);
}

bool OneLinePuzzleEngine::tapNode(int id)
{
    // Once won, taps are ignored; out-of-range ids are refused.
    if (isWon() || id < 0 || id >= int(nodes_.size()))
        return false;
    if (path_.empty()) {
        path_.push_back(id);
        return true;
    }
    const int current = path_.back();
    if (id == current)
        return false;
    // Tapping the dot before the current one takes back the last step, since the line between them
    // is already drawn.
    if (path_.size() >= 2 && id == path_[path_.size() - 2])
        return undo();
    // The first undrawn line joining the two dots, in index order, is the one used.
    for (int index = 0; index < int(edges_.size()); ++index) {
        if (!isEdgeUsed(index) && edges_[std::size_t(index)].joins(current, id)) {
            usedEdges_.push_back(index);
            path_.push_back(id);
            return true;
        }
    }
    return false;
}

bool OneLinePuzzleEngine::undo()
{
    if (path_.empty())
        return false;
    // A stroke of one dot drew no line yet, so only the start is dropped.
    if (path_.size() == 1) {
        path_.clear();
        return true;
    }
    const int removed = path_.back();
    path_.pop_back();
    const int last = path_.back();
    // The step just taken back drew the line between the two dots; with no parallel lines it is unique.
    for (int index = 0; index < int(edges_.size()); ++index) {
        if (isEdgeUsed(index) && edges_[std::size_t(index)].joins(removed, last)) {
            // isEdgeUsed has just found this index in the drawn list, so find cannot come back
            // empty here.
            usedEdges_.erase(std::find(usedEdges_.begin(), usedEdges_.end(), index));
            break;
        }
    }
    return true;
}

namespace {

    // How far `to` lies from `from` along `way` and across it, in fractions of the board.
    std::pair<double, double> alongAndAcross(const GraphNode& from, const GraphNode& to, games::Direction way)
    {
        const games::GridStep step = games::stepOf(way);
        const double dx = to.x - from.x, dy = to.y - from.y;
        // along is the offset projected onto the step, across the offset on the other axis: with a
        // step of row 0 and col 1, dx 0.2 and dy -0.1 give along 0.2 and across 0.1.
        const double along = dx * step.col + dy * step.row;
        return { along, std::abs(dx * step.row) + std::abs(dy * step.col) };
    }

} // namespace

std::optional<int> oneLineDotTowards(const OneLinePuzzleEngine& engine, std::optional<int> from, games::Direction way)
{
    const auto& nodes = engine.nodes();
    if (nodes.empty())
        return std::nullopt;
    // Without a starting dot the cursor lands on the dot closest to the middle of the board, (0.5,
    // 0.5).
    if (!from)
        return std::min_element(nodes.begin(), nodes.end(), [](const GraphNode& a, const GraphNode& b) {
            return std::hypot(a.x - 0.5, a.y - 0.5) < std::hypot(b.x - 0.5, b.y - 0.5);
        })->id;
    std::optional<int> best;
    double bestCost = 0;
    for (const GraphNode& node : nodes) {
        const auto [along, across] = alongAndAcross(nodes[std::size_t(*from)], node, way);
        // Dots level with or behind `from` are skipped; the tiny tolerance keeps a dot on the same
        // line from counting as ahead.
        if (node.id == *from || along <= 1e-9)
            continue;
        // A dot straight ahead beats a nearer one far off to the side.
        const double cost = along + 2 * across;
        // With along 0.3 and across 0 the cost is 0.3, beating along 0.1 and across 0.15 at 0.4;
        // on a tie the earlier dot in the list stays.
        if (!best || cost < bestCost) {
            best = node.id;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace tavlorin
