// Drop merge rules.
#include "games/families/drop_merge/logic/drop_merge_engine.h"

#include <algorithm>

namespace tavlorin::families {

DropMergeEngine::DropMergeEngine(DropMergeConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void DropMergeEngine::reset()
{
    score_ = 0;
    moves_ = 0;
    won_ = false;
    lost_ = false;
    grid_.assign(std::size_t(config_.rows), std::vector<int>(std::size_t(config_.cols), 0));
    drawNextTier();
}

void DropMergeEngine::drawNextTier() { nextTier_ = 1 + random_.nextInt(3); }

std::string DropMergeEngine::label(int tier) const
{
    const int count = int(config_.labels.size());
    // The double modulo keeps the index in range for any tier. With the 11 default labels, tier 12
    // gives index 0 and tier 0 gives index 10; with no labels the result is an empty string.
    return count == 0 ? std::string() : config_.labels[std::size_t(((tier - 1) % count + count) % count)];
}

bool DropMergeEngine::columnFull(int col) const
{
    // Compaction packs each column's tiles against the far side, so the cell tiles enter by fills
    // last and tells whether the column is full.
    const int entryRow = config_.shootFromBottom ? config_.rows - 1 : 0;
    return grid_[entryRow][col] != 0;
}

bool DropMergeEngine::dropInColumn(int col)
{
    if (won_ || lost_ || col < 0 || col >= config_.cols)
        return false;
    int landing = -1;
    if (config_.shootFromBottom) {
        for (int row = 0; row < config_.rows && landing < 0; ++row)
            if (grid_[row][col] == 0)
                landing = row;
    } else {
        for (int row = config_.rows - 1; row >= 0 && landing < 0; --row)
            if (grid_[row][col] == 0)
                landing = row;
    }
    // A full column is refused before moves or the next tier change.
    if (landing < 0)
        return false;
    grid_[landing][col] = nextTier_;
    ++moves_;
    resolveMerges(landing, col);
    drawNextTier();
    // Any tile at or over targetTier wins, and this is checked before the loss, so a winning drop
    // that fills the board still wins.
    for (const auto& row : grid_)
        for (int tier : row)
            if (tier >= config_.targetTier) {
                won_ = true;
                return true;
            }
    bool allFull = true;
    for (int c = 0; c < config_.cols; ++c)
        allFull = allFull && columnFull(c);
    lost_ = allFull;
    return true;
}

void DropMergeEngine::resolveMerges(int row, int col)
{
    bool merged = true;
    // Each pass merges the tile at (row, col) with one equal neighbour, raising it a tier and
    // scoring 5 * 2^(tier + 1); two tier-1 tiles make tier 2 for 20 points.
    while (merged) {
        merged = false;
        const int tier = grid_[row][col];
        if (tier == 0)
            return;
        // Neighbours are checked up, down, left, right, and the first equal one is taken.
        const int neighbours[4][2] = { { row - 1, col }, { row + 1, col }, { row, col - 1 }, { row, col + 1 } };
        for (const auto& n : neighbours) {
            const int r = n[0];
            const int c = n[1];
            if (r < 0 || r >= config_.rows || c < 0 || c >= config_.cols || grid_[r][c] != tier)
                continue;
            grid_[r][c] = 0;
            grid_[row][col] = tier + 1;
            score_ += 5 * (1 << (tier + 1));
            merged = true;
            break;
        }
        // Closes the gap the cleared neighbour left; the next pass reads (row, col) afresh, and an
        // empty cell there ends the loop.
        compactColumns();
    }
}

void DropMergeEngine::compactColumns()
{
    for (int col = 0; col < config_.cols; ++col) {
        std::vector<int> tiles;
        for (int row = 0; row < config_.rows; ++row)
            if (grid_[row][col] != 0)
                tiles.push_back(grid_[row][col]);
        for (int row = 0; row < config_.rows; ++row)
            grid_[row][col] = 0;
        // Tiles keep their order and pack against row 0 when shooting from the bottom, else
        // against the last row: 2 tiles in 6 rows fill rows 4 and 5.
        const int start = config_.shootFromBottom ? 0 : config_.rows - int(tiles.size());
        for (int i = 0; i < int(tiles.size()); ++i)
            grid_[start + i][col] = tiles[i];
    }
}

} // namespace tavlorin::families
