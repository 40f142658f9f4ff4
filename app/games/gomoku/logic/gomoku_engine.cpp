// The rules of gomoku.
#include "games/gomoku/logic/gomoku_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavlorin {
namespace {

    // The four axes of a line: along a row, down a column, and the two diagonals. Each is walked
    // both ways by negating the step, so opposite directions need no entries of their own.
    constexpr int directions[4][2] = { { 0, 1 }, { 1, 0 }, { 1, 1 }, { 1, -1 } };
    bool onBoard(int row, int col) { return row >= 0 && row < GomokuEngine::size && col >= 0 && col < GomokuEngine::size; }

} // namespace

GomokuEngine::GomokuEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
}

// Counts the stones of `colour` through the point on each axis, starting at 1 for the point itself
// and walking outward each way until another cell or the edge. Three stones to the left and one to
// the right give 1 + 3 + 1 = 5, a win. Six or more also win, since the test is at least five.
bool GomokuEngine::checkWin(int row, int col, int colour) const
{
    for (const auto& d : directions) {
        int count = 1;
        for (const int sign : { 1, -1 })
            for (int r = row + sign * d[0], c = col + sign * d[1]; onBoard(r, c) && cell(r, c) == colour; r += sign * d[0], c += sign * d[1])
                ++count;
        if (count >= 5)
            return true;
    }
    return false;
}

bool GomokuEngine::play(int row, int col)
{
    // onBoard is tested before cell(), which indexes the array without a bounds check.
    if (winner_ != 0 || !onBoard(row, col) || cell(row, col) != empty)
        return false;
    const int index = row * size + col;
    cells_[std::size_t(index)] = turn_;
    lastMove_ = index;
    // The win is tested first, so a stone that both makes five and fills the last free point wins
    // rather than draws. The turn passes only while a free point remains, and after a win it stays
    // with the winner.
    if (checkWin(row, col, turn_))
        winner_ = turn_;
    else if (std::find(cells_.begin(), cells_.end(), empty) != cells_.end())
        turn_ = turn_ == black ? white : black;
    else
        winner_ = drawn;
    return true;
}

// Scores the point as if a stone of `colour` stood on it; the point's own content is not read. On
// each axis it takes the unbroken run through the point and counts the ends just past the run that
// are free points on the board. The four axes add up. For example, an open three scores 2000, a
// three blocked at one end scores 300, and one blocked at both ends scores 0. A two counts only
// when both ends are open.
int GomokuEngine::scoreCell(int row, int col, int colour) const
{
    int value = 0;
    for (const auto& d : directions) {
        int count = 1, open = 0;
        for (const int sign : { 1, -1 }) {
            int r = row + sign * d[0], c = col + sign * d[1];
            while (onBoard(r, c) && cell(r, c) == colour) {
                ++count;
                r += sign * d[0];
                c += sign * d[1];
            }
            if (onBoard(r, c) && cell(r, c) == empty)
                ++open;
        }
        if (count >= 5)
            value += 100000;
        else if (count == 4)
            value += open == 2 ? 15000 : open == 1 ? 3000 : 0;
        else if (count == 3)
            value += open == 2 ? 2000 : open == 1 ? 300 : 0;
        else if (count == 2 && open == 2)
            value += 120;
    }
    return value;
}

std::optional<std::pair<int, int>> GomokuEngine::pickAiMove()
{
    if (winner_ != 0)
        return std::nullopt;
    // The candidates are the free points with any stone within two rows and two columns of them.
    std::vector<std::pair<int, int>> candidates;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col) {
            if (cell(row, col) != empty)
                continue;
            bool near = false;
            // The square is clamped to the board, and both loops stop at the first stone found.
            for (int r = std::max(0, row - 2); r <= std::min(size - 1, row + 2) && !near; ++r)
                for (int c = std::max(0, col - 2); c <= std::min(size - 1, col + 2) && !near; ++c)
                    near = cell(r, c) != empty;
            if (near)
                candidates.emplace_back(row, col);
        }
    // With no stone near any free point, the board is empty, so the engine takes the middle point
    // of the 15 × 15 grid.
    if (candidates.empty())
        return std::pair(7, 7);
    // On easy, a draw below 0.45 gives a uniformly chosen candidate instead of the best one.
    if (difficulty_ == games::Difficulty::easy && random_.nextDouble() < 0.45)
        return candidates[std::size_t(random_.nextInt(int(candidates.size())))];
    // The running best keeps the rounded value, so a later point just below the unrounded best can still win.
    long long best = -1;
    auto choice = candidates.front();
    for (const auto& [row, col] : candidates) {
        // Its own line is weighed 1.1 against blocking black's line at 1.0, with a small random
        // share. A point making an open three for white gives 2200 plus the share. A point that
        // blocks black's open four gives 15000 plus the share, so the block wins.
        const double value = 1.1 * scoreCell(row, col, white) + scoreCell(row, col, black) + 3 * random_.nextDouble();
        if (value > double(best)) {
            choice = { row, col };
            best = std::llround(value);
        }
    }
    return choice;
}

nlohmann::json GomokuEngine::toJson() const
{
    nlohmann::json state = { { "difficulty", int(difficulty_) }, { "cells", cells_ }, { "turn", turn_ }, { "winner", winner_ } };
    // A save made before any move holds null here.
    state["lastMove"] = lastMove_ ? nlohmann::json(*lastMove_) : nlohmann::json(nullptr);
    return state;
}

std::optional<GomokuEngine> GomokuEngine::fromJson(const nlohmann::json& state)
{
    const auto difficulty = games::savedInt(state, "difficulty");
    const auto cells = games::savedIntList(state, "cells");
    const auto turn = games::savedInt(state, "turn");
    const auto winner = games::savedInt(state, "winner");
    // Any missing or out-of-range field rejects the whole save: difficulty must be 0 to 3, there
    // must be exactly 225 cells, turn must be black or white, and winner must be 0 to drawn.
    if (!difficulty || *difficulty < 0 || *difficulty > 3 || !cells || cells->size() != std::size_t(size * size)
        || !turn || (*turn != black && *turn != white) || !winner || *winner < 0 || *winner > drawn)
        return std::nullopt;
    // The generator gets no seed, as the save holds none.
    GomokuEngine engine(static_cast<games::Difficulty>(*difficulty), std::nullopt);
    for (std::size_t i = 0; i < cells->size(); ++i) {
        // Each cell must be empty, black or white, and one bad entry rejects the save.
        if ((*cells)[i] < empty || (*cells)[i] > white)
            return std::nullopt;
        engine.cells_[i] = (*cells)[i];
    }
    engine.turn_ = *turn;
    engine.winner_ = *winner;
    // A missing or out-of-range last move only leaves it unset and does not reject the save.
    if (const auto last = games::savedInt(state, "lastMove"); last && *last >= 0 && *last < size * size)
        engine.lastMove_ = *last;
    return engine;
}

} // namespace tavlorin
