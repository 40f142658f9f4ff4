// The rules of the one-line puzzle: trace every line of a fixed figure in one stroke, dot by dot.
#pragma once

#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <optional>
#include <vector>

namespace tavlorin {

// A dot of a figure; x and y are fractions of the board's width and height from its top-left corner.
struct GraphNode {
    int id;
    double x;
    double y;
};

// An undirected line between two dots; the engine names a line by its index in the figure's list.
struct GraphEdge {
    int a;
    int b;
    bool joins(int from, int to) const { return (a == from && b == to) || (a == to && b == from); }
};

class OneLinePuzzleEngine {
public:
    static constexpr int pointsPerLine = 100;
    static constexpr int completionBonus = 300;

    explicit OneLinePuzzleEngine(games::Difficulty difficulty);

    // One step of the stroke: the first tap picks any dot, the next ones follow an undrawn line from the
    // current dot, and the dot before the current one steps back. True when the state changed.
    bool tapNode(int id);
    // Takes back the last step; false only on an empty stroke.
    bool undo();

    games::Difficulty difficulty() const { return difficulty_; }
    const std::vector<GraphNode>& nodes() const { return nodes_; }
    const std::vector<GraphEdge>& edges() const { return edges_; }
    // Indices of the drawn lines, in the order they were drawn.
    const std::vector<int>& usedEdgeIndices() const { return usedEdges_; }
    bool isEdgeUsed(int index) const;
    const std::vector<int>& path() const { return path_; }
    std::optional<int> currentNode() const;
    bool canUndo() const { return !path_.empty(); }
    bool isWon() const;
    int score() const;

private:
    games::Difficulty difficulty_;
    std::vector<GraphNode> nodes_;
    std::vector<GraphEdge> edges_;
    std::vector<int> path_;
    std::vector<int> usedEdges_;
};

// Where an arrow key takes the keyboard cursor over the dots: the dot nearest `from` that lies `way` (with
// no `from`, the dot nearest the middle); none when no dot lies that way.
std::optional<int> oneLineDotTowards(const OneLinePuzzleEngine& engine, std::optional<int> from, games::Direction way);

} // namespace tavlorin
