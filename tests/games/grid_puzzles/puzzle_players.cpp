// Scripted players of the grid puzzles.
#include "puzzle_players.h"

#include <vector>

namespace tavlorin::players {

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

} // namespace tavlorin::players
