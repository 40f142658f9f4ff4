// The rules of reversi.
#include "games/reversi/logic/reversi_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

namespace tavlorin {
namespace {

    // Positional weights for moveKey: corners high, squares beside corners negative, the table
    // symmetric in rows and columns.
    constexpr int squareValues[8][8] = {
        { 100, -20, 10, 5, 5, 10, -20, 100 },
        { -20, -40, -2, -2, -2, -2, -40, -20 },
        { 10, -2, 5, 1, 1, 5, -2, 10 },
        { 5, -2, 1, 0, 0, 1, -2, 5 },
        { 5, -2, 1, 0, 0, 1, -2, 5 },
        { 10, -2, 5, 1, 1, 5, -2, 10 },
        { -20, -40, -2, -2, -2, -2, -40, -20 },
        { 100, -20, 10, 5, 5, 10, -20, 100 },
    };

    bool onBoard(int row, int col) { return row >= 0 && row < 8 && col >= 0 && col < 8; }

} // namespace

ReversiEngine::ReversiEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
    // The four centre discs, each colour on one diagonal.
    board_[3][3] = board_[4][4] = white;
    board_[3][4] = board_[4][3] = black;
}

int ReversiEngine::countDiscs(int colour) const
{
    int count = 0;
    for (const auto& row : board_)
        for (int value : row)
            count += value == colour;
    return count;
}

std::vector<ReversiEngine::Square> ReversiEngine::flippedBy(int row, int col, int colour) const
{
    std::vector<Square> result;
    // An off-board or occupied square flips nothing, so a non-empty result means a legal move.
    if (!onBoard(row, col) || cell(row, col) != empty)
        return result;
    const int other = colour == black ? white : black;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0)
                continue;
            std::vector<Square> line;
            int r = row + dr, c = col + dc;
            // Walks a run of opponent discs; it counts only when closed by the mover's own disc,
            // and a run ended by an empty square or the edge is dropped.
            while (onBoard(r, c) && cell(r, c) == other) {
                line.emplace_back(r, c);
                r += dr;
                c += dc;
            }
            if (!line.empty() && onBoard(r, c) && cell(r, c) == colour)
                result.insert(result.end(), line.begin(), line.end());
        }
    return result;
}

std::vector<ReversiEngine::Square> ReversiEngine::legalMoves(int colour) const
{
    std::vector<Square> moves;
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            if (!flippedBy(row, col, colour).empty())
                moves.emplace_back(row, col);
    return moves;
}

void ReversiEngine::settleTurn(int justMoved)
{
    // The opponent moves if it can, else the same side moves again; if neither can, the disc count
    // decides and an equal count is drawn.
    const int other = justMoved == black ? white : black;
    if (!legalMoves(other).empty()) {
        turn_ = other;
    } else if (!legalMoves(justMoved).empty()) {
        turn_ = justMoved;
    } else {
        const int b = countDiscs(black), w = countDiscs(white);
        winner_ = b > w ? black : w > b ? white : drawn;
    }
}

bool ReversiEngine::play(int row, int col)
{
    if (winner_ != 0)
        return false;
    // The flips are found before the board changes; the placed disc and every flipped one take the
    // mover's colour.
    const auto flipped = flippedBy(row, col, turn_);
    if (flipped.empty())
        return false;
    board_[std::size_t(row)][std::size_t(col)] = turn_;
    for (const auto& [r, c] : flipped)
        board_[std::size_t(r)][std::size_t(c)] = turn_;
    settleTurn(turn_);
    return true;
}

int ReversiEngine::moveKey(int row, int col) const
{
    // Always judged for white: 2 per disc flipped plus the square's weight, so a corner flipping 3
    // scores 106 and a square diagonal to a corner flipping 5 scores -30.
    return 2 * int(flippedBy(row, col, white).size()) + squareValues[row][col];
}

std::optional<ReversiEngine::Square> ReversiEngine::pickAiMove()
{
    const auto moves = legalMoves(white);
    if (moves.empty())
        return std::nullopt;
    // Easy picks uniformly at random among the legal moves.
    if (difficulty_ == games::Difficulty::easy)
        return moves[std::size_t(random_.nextInt(int(moves.size())))];
    Square best = moves.front();
    int bestKey = moveKey(best.first, best.second);
    for (const auto& [row, col] : moves) {
        const int key = moveKey(row, col);
        // A strict comparison keeps the first of equal keys in the row-by-row order of legalMoves.
        if (key > bestKey) {
            bestKey = key;
            best = { row, col };
        }
    }
    return best;
}

nlohmann::json ReversiEngine::toJson() const
{
    std::vector<int> cells;
    for (const auto& row : board_)
        cells.insert(cells.end(), row.begin(), row.end());
    // Cells are stored row by row as 64 ints; the winner is not saved.
    return { { "difficulty", int(difficulty_) }, { "cells", cells }, { "turn", turn_ } };
}

std::optional<ReversiEngine> ReversiEngine::fromJson(const nlohmann::json& state)
{
    const auto difficulty = games::savedInt(state, "difficulty");
    const auto cells = games::savedIntList(state, "cells");
    const auto turn = games::savedInt(state, "turn");
    // Rejects a missing field, a difficulty outside 0..3, a cell count other than 64, or a turn
    // that is neither colour.
    if (!difficulty || *difficulty < 0 || *difficulty > 3 || !cells || cells->size() != std::size_t(size * size)
        || !turn || (*turn != black && *turn != white))
        return std::nullopt;
    // A loaded engine gets no seed.
    ReversiEngine engine(static_cast<games::Difficulty>(*difficulty), std::nullopt);
    for (std::size_t i = 0; i < cells->size(); ++i) {
        // Any cell value outside empty..white fails the whole load.
        if ((*cells)[i] < empty || (*cells)[i] > white)
            return std::nullopt;
        engine.board_[i / size][i % size] = (*cells)[i];
    }
    engine.turn_ = *turn;
    // If the saved side cannot move, settling as if the other side just moved passes the turn to
    // that side, or decides the winner when neither can move.
    if (engine.legalMoves(*turn).empty())
        engine.settleTurn(*turn == black ? white : black);
    return engine;
}

} // namespace tavlorin
