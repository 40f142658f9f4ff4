// Logic grid rules.
#include "games/families/logic_grid/logic/logic_grid_engine.h"

#include <numeric>
#include <set>

namespace tavlorin::families {

// The seed reaches random_ only here, so each reset deals the next puzzle from the same stream.
LogicGridEngine::LogicGridEngine(LogicGridConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void LogicGridEngine::reset()
{
    score_ = 0;
    moves_ = 0;
    won_ = false;
    selected_.reset();
    const int n = config_.size;
    // Board and solution start all zero, with nothing fixed and every clue zero. The binary mode
    // keeps the board empty.
    solution_.assign(std::size_t(n), std::vector<int>(std::size_t(n), 0));
    board_ = solution_;
    fixed_.assign(std::size_t(n), std::vector<bool>(std::size_t(n), false));
    rowClues_.assign(std::size_t(n), 0);
    colClues_.assign(std::size_t(n), 0);
    // Each cell of the hidden fill is filled with probability 0.48.
    if (config_.mode == LogicGridMode::binaryClues) {
        for (auto& row : solution_)
            for (int& cell : row)
                cell = random_.nextDouble() < 0.48 ? 1 : 0;
        // Filling the top-left cell makes row clue 0 at least 1, so the empty starting board never
        // already matches the clues.
        solution_[0][0] = 1;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                // Each clue is the count of filled cells in its row or column.
                rowClues_[std::size_t(r)] += solution_[r][c];
                colClues_[std::size_t(c)] += solution_[r][c];
            }
        // The binary mode has no given cells.
        return;
    }
    std::vector<int> symbols(static_cast<std::size_t>(n)), rowOffsets = symbols, colOffsets = symbols;
    std::iota(symbols.begin(), symbols.end(), 1);
    std::iota(rowOffsets.begin(), rowOffsets.end(), 0);
    std::iota(colOffsets.begin(), colOffsets.end(), 0);
    random_.shuffle(symbols);
    random_.shuffle(rowOffsets);
    random_.shuffle(colOffsets);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            solution_[r][c] = symbols[std::size_t((rowOffsets[std::size_t(r)] + colOffsets[std::size_t(c)]) % n)];
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (random_.nextDouble() < config_.clueRatio) {
                board_[r][c] = solution_[r][c];
                fixed_[r][c] = true;
            }
    // The player always has at least the first cell to fill.
    board_[0][0] = 0;
    // Unfixing matters because setCell refuses fixed cells.
    fixed_[0][0] = false;
}

bool LogicGridEngine::toggleBinary(int row, int col)
{
    // Only a won game is refused; callers pass cells that lie on the grid.
    if (won_)
        return false;
    // Any value other than 1 becomes 1, and a 1 becomes 0.
    board_[row][col] = board_[row][col] == 1 ? 0 : 1;
    ++moves_;
    score_ += 10;
    checkWin();
    return true;
}

bool LogicGridEngine::setCell(int row, int col, int value)
{
    // The call is refused after the win, on a given cell, and when erasing a cell that is already
    // empty. Writing the same number again is accepted and counted.
    if (won_ || fixed_[row][col] || (value == 0 && !canErase(row, col)))
        return false;
    board_[row][col] = value;
    ++moves_;
    // Only a correct number scores 20. A wrong number or an erase still counts as a move.
    if (value > 0 && value == solution_[row][col])
        score_ += 20;
    checkWin();
    return true;
}

// The hint copies the first cell, in row-major order, that differs from the solution. It counts a
// move but scores nothing, and in the binary mode it can also empty a wrongly filled cell.
bool LogicGridEngine::applyHint()
{
    if (won_)
        return false;
    const int n = config_.size;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (board_[r][c] != solution_[r][c]) {
                board_[r][c] = solution_[r][c];
                ++moves_;
                checkWin();
                return true;
            }
    return false;
}

void LogicGridEngine::checkWin()
{
    const int n = config_.size;
    bool solved = true;
    if (config_.mode == LogicGridMode::latinNumbers) {
        // A Latin row or column wins when it holds n distinct non-zero numbers. The board is not
        // compared with solution_, so any valid square that keeps the given cells wins.
        for (int i = 0; i < n && solved; ++i) {
            std::set<int> row, col;
            for (int j = 0; j < n; ++j) {
                if (board_[i][j] > 0)
                    row.insert(board_[i][j]);
                if (board_[j][i] > 0)
                    col.insert(board_[j][i]);
            }
            solved = int(row.size()) == n && int(col.size()) == n;
        }
    } else {
        // Binary counts are compared with the clues, not with the hidden fill, so a different fill
        // with the same counts also wins.
        for (int i = 0; i < n && solved; ++i) {
            int row = 0, col = 0;
            for (int j = 0; j < n; ++j) {
                row += board_[i][j] == 1;
                col += board_[j][i] == 1;
            }
            solved = row == rowClues_[std::size_t(i)] && col == colClues_[std::size_t(i)];
        }
    }
    if (solved) {
        // The bonus is paid once, because won_ then refuses every further move.
        score_ += 400;
        won_ = true;
    }
}

} // namespace tavlorin::families
