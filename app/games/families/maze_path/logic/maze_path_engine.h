// Maze path: a perfect maze carved depth first into a grid of walls; the player walks (or slides on ice)
// from the top-left room to the bottom-right one.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <string>
#include <utility>
#include <vector>

namespace tavlorin::families {

struct MazePathConfig {
    int size = 11;
    std::uint32_t accentColor = 0xFF3B82F6;
    std::string icon = "route_rounded";
    std::string goalIcon = "flag_rounded";
    bool iceSlide = false;
    int fogRadius = 0;
};

class MazePathEngine {
public:
    MazePathEngine(MazePathConfig config, std::uint64_t seed);

    void reset();
    // One step (or slide) by (-1, 0) up, (1, 0) down, (0, -1) left or (0, 1) right.
    bool move(int dRow, int dCol);

    const MazePathConfig& config() const { return config_; }
    // The side of the grid: the configured size made odd.
    int side() const { return int(walls_.size()); }
    // True is a wall; row 0 at the top.
    const std::vector<std::vector<bool>>& walls() const { return walls_; }
    // For crafted mazes in tests; the player goes back to (1, 1) and the goal stays at (n - 2, n - 2).
    void setWalls(std::vector<std::vector<bool>> walls);
    bool isWall(int row, int col) const;
    int playerRow() const { return playerR_; }
    int playerCol() const { return playerC_; }
    int goalRow() const { return goalR_; }
    int goalCol() const { return goalC_; }
    // Whether (row, col) is hidden by the fog around the player.
    bool fogged(int row, int col) const;
    // Whether some run of moves (slides on ice) takes the player to the goal.
    bool goalReachable() const;
    int moves() const { return moves_; }
    int score() const { return score_; }
    bool won() const { return won_; }

private:
    // More than any seed needs: about one ice maze in a hundred is carved a second time.
    static constexpr int maxCarvings = 64;

    void carve(int row, int col);
    // Where a move from (row, col) ends; (row, col) itself when a wall stands in the way.
    std::pair<int, int> landingOf(int row, int col, int dRow, int dCol) const;

    MazePathConfig config_;
    SeededRandom random_;
    std::vector<std::vector<bool>> walls_;
    int playerR_ = 1, playerC_ = 1, goalR_ = 1, goalC_ = 1;
    int moves_ = 0;
    int score_ = 0;
    bool won_ = false;
};

} // namespace tavlorin::families
