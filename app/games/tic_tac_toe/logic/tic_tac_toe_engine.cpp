// The rules of tic-tac-toe.
#include "games/tic_tac_toe/logic/tic_tac_toe_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace tavlorin {
namespace {

    // The eight winning lines as cell indices in reading order: the three rows, the three columns,
    // then the two diagonals.
    constexpr int lines[8][3] = { { 0, 1, 2 }, { 3, 4, 5 }, { 6, 7, 8 }, { 0, 3, 6 }, { 1, 4, 7 }, { 2, 5, 8 },
        { 0, 4, 8 }, { 2, 4, 6 } };

} // namespace

TicTacToeEngine::TicTacToeEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
}

int TicTacToeEngine::evaluateWinner(const Cells& cells)
{
    for (const auto& line : lines) {
        // A line counts only when its first cell holds a mark and both others match it, and the
        // first such line in the table decides the result.
        const int mark = cells[std::size_t(line[0])];
        if (mark != empty && mark == cells[std::size_t(line[1])] && mark == cells[std::size_t(line[2])])
            return mark;
    }
    // With no complete line, any empty cell means the game goes on (0), and only a full grid is a
    // draw.
    for (int cell : cells)
        if (cell == empty)
            return 0;
    return drawn;
}

int TicTacToeEngine::minimax(Cells& cells, bool maximizing)
{
    // Finished grids are scored from O's side, so the maximizing player is always O.
    switch (evaluateWinner(cells)) {
    case markO:
        return 10;
    case markX:
        return -10;
    case drawn:
        return 0;
    default:
        break;
    }
    // The starting value of ±100 lies outside the ±10 scores, so the first child replaces it. A
    // grid that reaches this point always has an empty cell, so at least one child exists.
    int best = maximizing ? -100 : 100;
    for (int& cell : cells) {
        if (cell != empty)
            continue;
        // The mark is made in place and cleared after the recursive call, so the caller's grid is
        // unchanged on return and each branch starts from the same grid.
        cell = maximizing ? markO : markX;
        const int value = minimax(cells, !maximizing);
        cell = empty;
        best = maximizing ? std::max(best, value) : std::min(best, value);
    }
    return best;
}

bool TicTacToeEngine::play(int index)
{
    // A winner or a draw both leave winner_ nonzero, so every move after the end is refused.
    if (winner_ != 0 || index < 0 || index > 8 || cells_[std::size_t(index)] != empty)
        return false;
    cells_[std::size_t(index)] = turn_;
    winner_ = evaluateWinner(cells_);
    // The turn passes only while the game goes on, so after the end turn_ still names the side
    // that made the last move.
    if (winner_ == 0)
        turn_ = turn_ == markX ? markO : markX;
    return true;
}

int TicTacToeEngine::pickAiMove()
{
    std::vector<int> free;
    for (int i = 0; i < 9; ++i)
        if (cells_[std::size_t(i)] == empty)
            free.push_back(i);
    if (free.empty())
        return -1;
    const auto randomCell = [&] { return free[std::size_t(random_.nextInt(int(free.size())))]; };
    if (difficulty_ == games::Difficulty::easy)
        return randomCell();
    // On normal, about 45% of replies are random and the rest use the full search; on the other
    // levels only the search is used.
    if (difficulty_ == games::Difficulty::normal && random_.nextDouble() < 0.45)
        return randomCell();
    // Because of the strict comparison, the lowest-numbered free cell wins among equal values. For
    // example, if cells 2 and 6 both score +10, cell 2 is chosen.
    int bestValue = -100, bestCell = free.front();
    Cells grid = cells_;
    for (int cell : free) {
        grid[std::size_t(cell)] = markO;
        // After O's trial mark X moves next, so the search continues as the minimizing side on a
        // copy of the grid.
        const int value = minimax(grid, false);
        grid[std::size_t(cell)] = empty;
        if (value > bestValue) {
            bestValue = value;
            bestCell = cell;
        }
    }
    return bestCell;
}

nlohmann::json TicTacToeEngine::toJson() const
{
    return { { "difficulty", int(difficulty_) }, { "cells", cells_ }, { "turn", turn_ } };
}

std::optional<TicTacToeEngine> TicTacToeEngine::fromJson(const nlohmann::json& state)
{
    const auto difficulty = games::savedInt(state, "difficulty");
    const auto cells = games::savedIntList(state, "cells");
    const auto turn = games::savedInt(state, "turn");
    // Only four difficulty levels (0..3), exactly nine cells and a turn of X or O are accepted.
    if (!difficulty || *difficulty < 0 || *difficulty > 3 || !cells || cells->size() != 9 || !turn || (*turn != markX && *turn != markO))
        return std::nullopt;
    TicTacToeEngine engine(static_cast<games::Difficulty>(*difficulty));
    for (std::size_t i = 0; i < 9; ++i) {
        // A cell must be empty, X or O; the drawn value 3 or a negative number makes the whole
        // state fail.
        if ((*cells)[i] < empty || (*cells)[i] > markO)
            return std::nullopt;
        engine.cells_[i] = (*cells)[i];
    }
    engine.turn_ = *turn;
    // The winner is derived again from the cells rather than saved, so it always agrees with the
    // grid.
    engine.winner_ = evaluateWinner(engine.cells_);
    return engine;
}

} // namespace tavlorin
