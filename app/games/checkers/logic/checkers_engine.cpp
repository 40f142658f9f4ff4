// The rules of checkers.
#include "games/checkers/logic/checkers_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

namespace tavlorin {
namespace {

    bool onBoard(int row, int col) { return row >= 0 && row < 8 && col >= 0 && col < 8; }
    // Maps a cell to its owner so that it compares directly with a turn (red = 1, dark = -1);
    // kings count like men, and an empty square gives 0, which matches no side.
    int sideOf(int piece) { return piece > 0 ? 1 : piece < 0 ? -1 : 0; }

} // namespace

CheckersEngine::CheckersEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
    // Men go on the squares where row + col is odd, rows 0 to 2 for dark and 5 to 7 for red, four
    // to a row: 12 each, with rows 3 and 4 empty. Red heads for row 0, dark for row 7.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if ((row + col) % 2 == 1 && (row < 3 || row > 4))
                board_[std::size_t(row)][std::size_t(col)] = row < 3 ? darkMan : redMan;
}

std::vector<CheckerMove> CheckersEngine::legalMoves(int side) const
{
    static constexpr int kingDirections[4][2] = { { -1, -1 }, { -1, 1 }, { 1, -1 }, { 1, 1 } };
    // Steps and captures are gathered apart so that a single capture anywhere on the board throws
    // away every step, which makes taking compulsory.
    std::vector<CheckerMove> steps, captures;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const int p = piece(row, col);
            if (sideOf(p) != side)
                continue;
            const bool king = p == redKing || p == darkKing;
            // A king uses all four; a red man the first two (up), a dark man the last two (down).
            const int first = king || p == redMan ? 0 : 2, last = king || p == darkMan ? 4 : 2;
            for (int d = first; d < last; ++d) {
                const int dr = kingDirections[d][0], dc = kingDirections[d][1];
                const int r = row + dr, c = col + dc;
                if (!onBoard(r, c))
                    continue;
                // A capture needs an enemy piece diagonally next to it and the square straight
                // beyond it on the board and empty; only the one jump is found, never a follow-on
                // jump.
                if (piece(r, c) == 0)
                    steps.push_back({ row, col, r, c, std::nullopt, std::nullopt });
                else if (sideOf(piece(r, c)) == -side && onBoard(r + dr, c + dc) && piece(r + dr, c + dc) == 0)
                    captures.push_back({ row, col, r + dr, c + dc, r, c });
            }
        }
    return captures.empty() ? steps : captures;
}

bool CheckersEngine::applyMove(const CheckerMove& move)
{
    if (winner_ != 0)
        return false;
    std::optional<CheckerMove> legal;
    // Only the from and to squares are compared, so the captured square always comes from the
    // engine's own move, never from the caller's.
    for (const CheckerMove& candidate : legalMoves(turn_))
        if (candidate.fromRow == move.fromRow && candidate.fromCol == move.fromCol && candidate.toRow == move.toRow
            && candidate.toCol == move.toCol)
            legal = candidate;
    if (!legal)
        return false;
    int p = piece(legal->fromRow, legal->fromCol);
    // Only a king's move without a capture leaves the game where it was; a man's move or a capture does not.
    quietMoves_ = (p == redKing || p == darkKing) && !legal->isCapture() ? quietMoves_ + 1 : 0;
    // The start square is cleared first and promotion decided before the piece is written, so a
    // man reaching the far row lands as a king and a king reaching it stays a king.
    board_[std::size_t(legal->fromRow)][std::size_t(legal->fromCol)] = 0;
    if (legal->capturedRow)
        board_[std::size_t(*legal->capturedRow)][std::size_t(*legal->capturedCol)] = 0;
    if (p == redMan && legal->toRow == 0)
        p = redKing;
    else if (p == darkMan && legal->toRow == 7)
        p = darkKing;
    board_[std::size_t(legal->toRow)][std::size_t(legal->toCol)] = p;
    turn_ = -turn_;
    // The loss test comes before the draw test, so a quiet move that leaves the other side without
    // a move wins rather than draws.
    if (legalMoves(turn_).empty())
        winner_ = -turn_;
    else if (quietMoves_ >= quietMovesToDraw)
        winner_ = drawn;
    return true;
}

std::optional<CheckerMove> CheckersEngine::pickAiMove()
{
    const auto moves = legalMoves(dark);
    if (moves.empty())
        return std::nullopt;
    if (difficulty_ == games::Difficulty::easy)
        return moves[std::size_t(random_.nextInt(int(moves.size())))];
    // Dark men promote on row 7, so a move landing there outranks one that does not; on equal
    // priority the strict comparison keeps the first move in board order. Every level but easy
    // uses this rule.
    const auto priority = [](const CheckerMove& m) { return (m.isCapture() ? 20 : 0) + (m.toRow == 7 ? 10 : 0); };
    CheckerMove best = moves.front();
    for (const CheckerMove& move : moves)
        if (priority(move) > priority(best))
            best = move;
    return best;
}

nlohmann::json CheckersEngine::toJson() const
{
    // Cells are saved row by row, square (row, col) at index row × 8 + col, which fromJson reads
    // back with i / 8 and i % 8; the winner is not saved.
    std::vector<int> cells;
    for (const auto& row : board_)
        cells.insert(cells.end(), row.begin(), row.end());
    return { { "difficulty", int(difficulty_) }, { "cells", cells }, { "turn", turn_ }, { "quietMoves", quietMoves_ } };
}

std::optional<CheckersEngine> CheckersEngine::fromJson(const nlohmann::json& state)
{
    const auto difficulty = games::savedInt(state, "difficulty");
    const auto cells = games::savedIntList(state, "cells");
    const auto turn = games::savedInt(state, "turn");
    if (!difficulty || *difficulty < 0 || *difficulty > 3 || !cells || cells->size() != 64 || !turn || (*turn != red && *turn != dark))
        return std::nullopt;
    CheckersEngine engine(static_cast<games::Difficulty>(*difficulty), std::nullopt);
    for (std::size_t i = 0; i < 64; ++i) {
        if ((*cells)[i] < darkKing || (*cells)[i] > redKing)
            return std::nullopt;
        engine.board_[i / 8][i % 8] = (*cells)[i];
    }
    // Saves from before the draw rule have no count: they start it afresh.
    const auto quiet = games::savedIntOr(state, "quietMoves", 0);
    // A count at or above the draw limit is refused, as a game that reached it would already have
    // ended.
    if (!quiet || *quiet < 0 || *quiet >= quietMovesToDraw)
        return std::nullopt;
    engine.turn_ = *turn;
    engine.quietMoves_ = *quiet;
    // Only a loss is worked out again; a draw cannot come back from a save because the count read
    // is always below the limit.
    if (engine.legalMoves(*turn).empty())
        engine.winner_ = -*turn;
    return engine;
}

} // namespace tavlorin
