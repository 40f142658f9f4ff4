// Lights toggle rules.
#include "games/families/lights_toggle/logic/lights_toggle_engine.h"

#include <algorithm>
#include <cstdlib>

namespace tavlorin::families {

// The seed reaches random_ only here; reset never reseeds it, so each later reset deals the next
// scramble in the same stream instead of repeating the first deal.
LightsToggleEngine::LightsToggleEngine(LightsToggleConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    // Calling reset here sizes grid_ before any tap can index it.
    reset();
}

void LightsToggleEngine::reset()
{
    moves_ = 0;
    score_ = 0;
    won_ = false;
    const int size = config_.size;
    // Every mode starts from a size by size board with every cell off; the switch below then sets
    // up the mode.
    grid_.assign(std::size_t(size), std::vector<bool>(std::size_t(size), false));
    knight_.reset();
    visited_ = 0;
    switch (config_.mode) {
    case ToggleBoardMode::lightsOut:
        // The scramble taps are uncounted, so moves and score stay 0. A plus toggle undoes itself,
        // so tapping the same cells again solves the board. With scrambleMoves 0 the loop does
        // nothing and the check below lights the centre plus: on size 5 that is (2,2), (1,2),
        // (3,2), (2,1) and (2,3).
        for (int i = 0; i < config_.scrambleMoves; ++i) {
            const int row = random_.nextInt(size);
            const int col = random_.nextInt(size);
            toggleLights(row, col, false);
        }
        // A scramble that cancels itself out would start solved.
        if (allOff())
            toggleLights(size / 2, size / 2, false);
        break;
    case ToggleBoardMode::knightsTour:
        // The knight starts on the top-left corner, and that square counts as visited, so visited_
        // counts every lit square.
        knight_ = Cell { 0, 0 };
        grid_[0][0] = true;
        visited_ = 1;
        break;
    // N queens starts empty, and knight_ stays empty.
    case ToggleBoardMode::nQueens:
        break;
    }
}

void LightsToggleEngine::toggleLights(int row, int col, bool counted)
{
    // The offsets are the tapped cell and its four orthogonal neighbours. Neighbours off the board
    // are skipped, so a corner tap flips 3 cells and an edge tap flips 4.
    static constexpr int offsets[5][2] = { { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };
    for (const auto& offset : offsets) {
        const int r = row + offset[0], c = col + offset[1];
        if (r >= 0 && r < config_.size && c >= 0 && c < config_.size)
            grid_[r][c] = !grid_[r][c];
    }
    // Only real taps add a move and 10 points; scramble taps pass false.
    if (counted) {
        ++moves_;
        score_ += 10;
    }
}

bool LightsToggleEngine::allOff() const
{
    // Holds when no row contains a lit cell, which is also the case for a size 0 grid.
    return std::none_of(grid_.begin(), grid_.end(),
        [](const std::vector<bool>& row) { return std::find(row.begin(), row.end(), true) != row.end(); });
}

bool LightsToggleEngine::queensWin() const
{
    std::vector<Cell> queens;
    for (int r = 0; r < config_.size; ++r)
        for (int c = 0; c < config_.size; ++c)
            if (grid_[r][c])
                queens.push_back({ r, c });
    // It takes exactly size queens to win; any fewer or more do not count.
    if (int(queens.size()) != config_.size)
        return false;
    for (std::size_t i = 0; i < queens.size(); ++i)
        for (std::size_t j = i + 1; j < queens.size(); ++j) {
            const int dr = queens[i].first - queens[j].first, dc = queens[i].second - queens[j].second;
            // dr 0 means the same row, dc 0 the same column, and equal absolute values a diagonal.
            // For example, (0,1) and (2,3) give dr -2 and dc -2, so they attack.
            if (dr == 0 || dc == 0 || std::abs(dr) == std::abs(dc))
                return false;
        }
    return true;
}

bool LightsToggleEngine::tap(int row, int col)
{
    // Once the game is won, every tap is refused, and so is a tap off the board; false tells the
    // view there is nothing to repaint.
    if (won_ || row < 0 || row >= config_.size || col < 0 || col >= config_.size)
        return false;
    switch (config_.mode) {
    case ToggleBoardMode::lightsOut:
        toggleLights(row, col, true);
        if (allOff()) {
            score_ += 400;
            won_ = true;
        }
        return true;
    case ToggleBoardMode::nQueens:
        // Placing and removing a queen both count as a move worth 15.
        grid_[row][col] = !grid_[row][col];
        ++moves_;
        score_ += 15;
        if (queensWin()) {
            score_ += 500;
            won_ = true;
        }
        return true;
    case ToggleBoardMode::knightsTour: {
        // Reset sets knight_ in this mode before any tap. From (0,0), the square (2,1) gives dr 2
        // and dc 1 and is accepted; (1,1) is refused.
        const int dr = std::abs(row - knight_->first), dc = std::abs(col - knight_->second);
        // A lit square has already been visited, so the knight cannot land on it again.
        if (!((dr == 2 && dc == 1) || (dr == 1 && dc == 2)) || grid_[row][col])
            return false;
        knight_ = Cell { row, col };
        grid_[row][col] = true;
        ++visited_;
        ++moves_;
        score_ += 30;
        // The start square counts, so a 5 by 5 tour wins after 24 jumps.
        if (visited_ == config_.size * config_.size) {
            score_ += 500;
            won_ = true;
        }
        return true;
    }
    }
    // Only reached if mode holds none of the three enumerators.
    return false;
}

} // namespace tavlorin::families
