// The rules of four in a row.
#include "games/four_in_a_row/logic/four_in_a_row_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <vector>

namespace tavlorin {

FourInARowEngine::FourInARowEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
}

int FourInARowEngine::landingRow(int col) const
{
    // Scans upward from the bottom row (rows - 1), so the result is the lowest empty cell, where a
    // dropped disc settles; row 0 is the top, and -1 means the column is full.
    for (int row = rows - 1; row >= 0; --row)
        if (cell(row, col) == empty)
            return row;
    return -1;
}

// A winner_ other than 0 (a colour or drawn) stops all drops; testing only the top cell is enough
// because discs fill a column from the bottom.
bool FourInARowEngine::canDrop(int col) const { return winner_ == 0 && col >= 0 && col < cols && cell(0, col) == empty; }

int FourInARowEngine::drop(int col)
{
    if (!canDrop(col))
        return -1;
    const int row = landingRow(col);
    grid_[std::size_t(row)][std::size_t(col)] = turn_;
    // Only lines through the new disc are checked, because play stops at the first win, so no
    // earlier four can exist.
    if (checkWin(row, col, turn_)) {
        winner_ = turn_;
    } else {
        // The top row full means every cell is full, since columns fill from the bottom; a draw is
        // recorded only when this last disc did not win.
        bool full = true;
        for (int c = 0; c < cols; ++c)
            full = full && cell(0, c) != empty;
        if (full)
            winner_ = drawn;
        else
            turn_ = turn_ == red ? yellow : red;
    }
    return row;
}

bool FourInARowEngine::checkWin(int row, int col, int colour) const
{
    // Horizontal, vertical and the two diagonals; run counts matching cells stepping away from the
    // new disc, not counting it. Example: two red to its left and one to its right give 1 + 2 + 1
    // = 4, a win.
    static constexpr int directions[4][2] = { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, -1 } };
    const auto run = [&](int dr, int dc) {
        int count = 0;
        for (int r = row + dr, c = col + dc; r >= 0 && r < rows && c >= 0 && c < cols && cell(r, c) == colour; r += dr, c += dc)
            ++count;
        return count;
    };
    for (const auto& d : directions)
        if (1 + run(d[0], d[1]) + run(-d[0], -d[1]) >= 4)
            return true;
    return false;
}

std::vector<std::pair<int, int>> FourInARowEngine::winningLine() const
{
    std::vector<std::pair<int, int>> line;
    if (winner_ != red && winner_ != yellow)
        return line;
    // Marking cells in a grid lists a cell shared by two crossing lines only once, and yields them
    // in row-major order.
    std::array<std::array<bool, cols>, rows> inLine {};
    // Each run is found from its first cell: the cell before it (against the direction) is not of the colour.
    static constexpr int directions[4][2] = { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, -1 } };
    const auto holds = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols && cell(r, c) == winner_; };
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            for (const auto& [dr, dc] : directions) {
                if (!holds(row, col) || holds(row - dr, col - dc))
                    continue;
                int length = 0;
                while (holds(row + length * dr, col + length * dc))
                    ++length;
                // Runs shorter than four are measured but nothing is marked.
                for (int i = 0; length >= 4 && i < length; ++i)
                    inLine[std::size_t(row + i * dr)][std::size_t(col + i * dc)] = true;
            }
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (inLine[std::size_t(row)][std::size_t(col)])
                line.emplace_back(row, col);
    return line;
}

bool FourInARowEngine::wouldWin(int col, int colour)
{
    const int row = landingRow(col);
    if (row < 0)
        return false;
    // The disc is placed for the check and the cell emptied again, so the grid is as before when
    // this returns.
    auto& slot = grid_[std::size_t(row)][std::size_t(col)];
    slot = colour;
    const bool wins = checkWin(row, col, colour);
    slot = empty;
    return wins;
}

int FourInARowEngine::pickAiColumn()
{
    std::vector<int> candidates;
    for (int col = 0; col < cols; ++col)
        if (landingRow(col) >= 0)
            candidates.push_back(col);
    if (candidates.empty())
        return -1;
    // Easy picks uniformly among the columns that are not full.
    if (difficulty_ == games::Difficulty::easy)
        return candidates[std::size_t(random_.nextInt(int(candidates.size())))];
    // Yellow's own winning drop comes before blocking red's.
    for (int colour : { yellow, red })
        for (int col : candidates)
            if (wouldWin(col, colour))
                return col;
    int best = candidates.front();
    // Strict < keeps the earlier column on a tie: for candidates 2 and 4, both 1 from the middle
    // column 3, column 2 wins.
    for (int col : candidates)
        if (std::abs(col - 3) < std::abs(best - 3))
            best = col;
    return best;
}

nlohmann::json FourInARowEngine::toJson() const
{
    std::vector<int> cells;
    // Row-major, top row first: 42 ints for a 6 by 7 grid.
    for (const auto& row : grid_)
        cells.insert(cells.end(), row.begin(), row.end());
    return { { "difficulty", int(difficulty_) }, { "cells", cells }, { "turn", turn_ }, { "winner", winner_ } };
}

std::optional<FourInARowEngine> FourInARowEngine::fromJson(const nlohmann::json& state)
{
    const auto difficulty = games::savedInt(state, "difficulty");
    const auto cells = games::savedIntList(state, "cells");
    const auto turn = games::savedInt(state, "turn");
    const auto winner = games::savedInt(state, "winner");
    if (!difficulty || *difficulty < 0 || *difficulty > 3 || !cells || cells->size() != std::size_t(rows * cols)
        || !turn || (*turn != red && *turn != yellow) || !winner || *winner < 0 || *winner > drawn)
        return std::nullopt;
    // No seed is saved, so the restored engine's generator gets none.
    FourInARowEngine engine(static_cast<games::Difficulty>(*difficulty), std::nullopt);
    for (std::size_t i = 0; i < cells->size(); ++i) {
        if ((*cells)[i] < empty || (*cells)[i] > yellow)
            return std::nullopt;
        // Index i maps to row i / cols and column i % cols: i = 10 goes to row 1, column 3.
        engine.grid_[i / cols][i % cols] = (*cells)[i];
    }
    engine.turn_ = *turn;
    engine.winner_ = *winner;
    return engine;
}

} // namespace tavlorin
