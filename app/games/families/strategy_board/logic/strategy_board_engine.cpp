// Strategy board rules.
#include "games/families/strategy_board/logic/strategy_board_engine.h"

#include <algorithm>
#include <cstdlib>

namespace tavlorin::families {

// The seed goes to random_, which aiMove draws from only to pick among the up to three centre-most
// empty cells; reset then sets up the starting board.
StrategyBoardEngine::StrategyBoardEngine(StrategyBoardConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

// Clears to an n by n empty board, gives the turn to the player and zeroes winner, score and move
// count; a size of zero or less leaves an empty board and skips the corner stones.
void StrategyBoardEngine::reset()
{
    const int n = config_.size;
    board_.assign(std::size_t(n), std::vector<int>(std::size_t(n), empty));
    currentPlayer_ = player;
    winner_ = score_ = moveCount_ = 0;
    lastAiMove_.reset();
    // In territory capture the player starts on top-left and bottom-right and the computer on the
    // other two corners; with size 1 all four corners are cell (0,0), and the computer's later
    // write leaves it a computer stone.
    if (config_.mode == StrategyBoardMode::territoryCapture && n > 0) {
        board_[0][0] = board_[std::size_t(n - 1)][std::size_t(n - 1)] = player;
        board_[0][std::size_t(n - 1)] = board_[std::size_t(n - 1)][0] = computer;
    }
}

// Refuses a move once the game is over, off the board or onto a taken cell. moveCount_ counts only
// accepted player stones, each worth 25 points, and a move that ends the game returns before the
// computer answers.
bool StrategyBoardEngine::play(int row, int col)
{
    const int n = config_.size;
    if (winner_ != 0 || row < 0 || row >= n || col < 0 || col >= n || board_[std::size_t(row)][std::size_t(col)] != empty)
        return false;
    applyMove(row, col, currentPlayer_);
    ++moveCount_;
    if (currentPlayer_ == player)
        score_ += 25;
    evaluateEnd();
    if (winner_ != 0)
        return true;
    currentPlayer_ = computer;
    aiMove();
    evaluateEnd();
    // A computer move that ends the game leaves the turn with the computer.
    if (winner_ == 0)
        currentPlayer_ = player;
    return true;
}

// In territory capture, every stone of the other side in the 3x3 window around the move turns to
// side; the min/max bounds clip the window at the edges, so a move at (0,0) checks only rows 0-1
// and columns 0-1.
void StrategyBoardEngine::applyMove(int row, int col, int side)
{
    board_[std::size_t(row)][std::size_t(col)] = side;
    if (config_.mode != StrategyBoardMode::territoryCapture)
        return;
    const int n = config_.size, other = side == player ? computer : player;
    for (int r = std::max(0, row - 1); r <= std::min(n - 1, row + 1); ++r)
        for (int c = std::max(0, col - 1); c <= std::min(n - 1, col + 1); ++c)
            if (board_[std::size_t(r)][std::size_t(c)] == other)
                board_[std::size_t(r)][std::size_t(c)] = side;
}

// Starting from every stone of side, walks right, down, down-right and down-left; since every cell
// is a start, the reverse directions are never needed. k counts the stones in a row including the
// start, so with target 4 a stone at (2,0) and its own stones at (2,1), (2,2), (2,3) reach k = 4.
// A target of 1 matches any stone.
bool StrategyBoardEngine::hasConnectN(int side) const
{
    const int n = config_.size, target = config_.connectTarget;
    if (target <= 0)
        return false;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            if (board_[std::size_t(row)][std::size_t(col)] != side)
                continue;
            for (const auto& [dr, dc] : { std::pair { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, -1 } }) {
                int k = 1;
                for (; k < target; ++k) {
                    const int r = row + dr * k, c = col + dc * k;
                    if (r < 0 || r >= n || c < 0 || c >= n || board_[std::size_t(r)][std::size_t(c)] != side)
                        break;
                }
                if (k == target)
                    return true;
            }
        }
    return false;
}

// Connect-N checks the player first, so when both sides have a line the player wins and gains 400.
// Otherwise any empty cell keeps the game going.
void StrategyBoardEngine::evaluateEnd()
{
    if (config_.mode == StrategyBoardMode::connectN) {
        if (hasConnectN(player)) {
            winner_ = player;
            score_ += 400;
            return;
        }
        if (hasConnectN(computer)) {
            winner_ = computer;
            return;
        }
    }
    int mine = 0, theirs = 0;
    for (const auto& row : board_)
        for (int cell : row) {
            if (cell == empty)
                return;
            mine += cell == player;
            theirs += cell == computer;
        }
    // A full connect-N board without a line is a draw; in territory capture the side holding more
    // cells wins, and equal counts are a draw.
    if (config_.mode == StrategyBoardMode::connectN || mine == theirs) {
        winner_ = draw;
    } else if (mine > theirs) {
        winner_ = player;
        score_ += 400;
    } else {
        winner_ = computer;
    }
}

void StrategyBoardEngine::aiMove()
{
    const int n = config_.size;
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            if (board_[std::size_t(row)][std::size_t(col)] == empty)
                cells.emplace_back(row, col);
    if (cells.empty())
        return;
    const auto place = [this](std::pair<int, int> cell) {
        applyMove(cell.first, cell.second, computer);
        lastAiMove_ = cell;
    };
    // Picks the empty cell with the most player stones in its 3x3 window; the strict comparison
    // keeps the first such cell in row-major order on ties, and the start of -1 makes even a cell
    // with no player neighbours win the first comparison.
    if (config_.mode == StrategyBoardMode::territoryCapture) {
        std::pair<int, int> best = cells.front();
        int bestCount = -1;
        for (const auto& [row, col] : cells) {
            int count = 0;
            for (int r = std::max(0, row - 1); r <= std::min(n - 1, row + 1); ++r)
                for (int c = std::max(0, col - 1); c <= std::min(n - 1, col + 1); ++c)
                    count += board_[std::size_t(r)][std::size_t(c)] == player;
            if (count > bestCount) {
                bestCount = count;
                best = { row, col };
            }
        }
        place(best);
        return;
    }
    // A trial stone on each empty cell, taken back at once: first a line of its own, then a block.
    for (const int side : { computer, player })
        for (const auto& [row, col] : cells) {
            board_[std::size_t(row)][std::size_t(col)] = side;
            const bool line = hasConnectN(side);
            board_[std::size_t(row)][std::size_t(col)] = empty;
            if (line) {
                place({ row, col });
                return;
            }
        }
    // With no winning or blocking cell, orders the empty cells by Manhattan distance to (n/2,
    // n/2), stable so ties keep row-major order. For n = 6, m = 3: (3,3) scores 0, and (2,3) and
    // (3,2) score 1.
    const int m = n / 2;
    std::stable_sort(cells.begin(), cells.end(), [m](const auto& a, const auto& b) {
        return std::abs(a.first - m) + std::abs(a.second - m) < std::abs(b.first - m) + std::abs(b.second - m);
    });
    // Draws at random among the first three cells, or fewer when fewer are empty.
    place(cells[std::size_t(random_.nextInt(std::min(3, int(cells.size()))))]);
}

} // namespace tavlorin::families
