// The rules of Sokoban: the worker walks one cell at a time and pushes single crates, never pulls; the
// game is won when every target pad holds a crate. The last 80 moves can be taken back.
#pragma once

#include "games/common/logic/difficulty.h"
#include "games/common/logic/grid.h"

#include <string>
#include <vector>

namespace tavlorin {

class SokobanEngine {
public:
    static constexpr std::size_t undoLimit = 80;

    // The map of a difficulty, one text line per row: "#" wall, "." pad, "$" crate, "@" worker, "*" crate on a
    // pad, "+" worker on a pad, anything else floor.
    static const std::vector<std::string>& levelFor(games::Difficulty difficulty);

    explicit SokobanEngine(games::Difficulty difficulty);
    // A map of the notation above; without a worker it starts at (1, 1). Every map is closed by walls.
    explicit SokobanEngine(const std::vector<std::string>& lines);

    // Refused into a wall, against a crate with a wall or crate behind it, and once won.
    bool move(games::Direction direction);
    bool undo();
    bool canUndo() const { return !undoStack_.empty(); }
    std::size_t undoDepth() const { return undoStack_.size(); }

    bool isWon() const;
    // 200 per crate on a pad; once won, 500 less 5 per move, at least 50.
    int score() const;
    int moves() const { return moves_; }
    int cratesOnPads() const;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool isWall(int row, int col) const { return inside(row, col) && walls_[at(row, col)]; }
    bool isGoal(int row, int col) const { return inside(row, col) && goals_[at(row, col)]; }
    bool hasBox(int row, int col) const { return inside(row, col) && boxes_[at(row, col)]; }
    games::GridCell player() const { return player_; }

private:
    struct Snapshot {
        games::GridCell player;
        std::vector<bool> boxes;
        int moves;
    };
    bool inside(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }
    std::size_t at(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }
    void loadMap(const std::vector<std::string>& lines);
    void saveUndo();

    int rows_ = 0;
    int cols_ = 0;
    std::vector<bool> walls_;
    std::vector<bool> goals_;
    std::vector<bool> boxes_;
    games::GridCell player_ { 1, 1 };
    int moves_ = 0;
    std::vector<Snapshot> undoStack_;
};

} // namespace tavlorin
