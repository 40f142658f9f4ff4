// The rules of the one-line puzzle.
#include "games/one_line_puzzle/logic/one_line_puzzle_engine.h"

#include <algorithm>
#include <string_view>

namespace tavlorin {
namespace {

    using games::Difficulty;

    struct FigureDot {
        Difficulty difficulty;
        int id;
        double x, y;
    };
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

bool OneLinePuzzleEngine::isWon() const { return !edges_.empty() && usedEdges_.size() == edges_.size(); }

int OneLinePuzzleEngine::score() const
{
    return pointsPerLine * int(usedEdges_.size()) + (isWon() ? completionBonus : 0);
}

bool OneLinePuzzleEngine::tapNode(int id)
{
    if (isWon() || id < 0 || id >= int(nodes_.size()))
        return false;
    if (path_.empty()) {
        path_.push_back(id);
        return true;
    }
    const int current = path_.back();
    if (id == current)
        return false;
    if (path_.size() >= 2 && id == path_[path_.size() - 2])
        return undo();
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
            usedEdges_.erase(std::find(usedEdges_.begin(), usedEdges_.end(), index));
            break;
        }
    }
    return true;
}

} // namespace tavlorin
