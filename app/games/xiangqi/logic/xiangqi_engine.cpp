// The rules of xiangqi and its greedy computer.
#include "games/xiangqi/logic/xiangqi_engine.h"

#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tavlorin {
namespace {

    constexpr int generalWinBonus = 600;
    constexpr int steps[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };

    // Rows run 0 to 9 and columns 0 to 8; every other board read in this file either checks this
    // first or uses cells already known to be on the board.
    bool onBoard(int row, int col) { return row >= 0 && row < XiangqiEngine::rows && col >= 0 && col < XiangqiEngine::cols; }
    // The palace is columns 3 to 5 and rows 7 to 9 for red or rows 0 to 2 for black; red starts on
    // row 9 and moves towards row 0.
    bool inPalace(int row, int col, bool red) { return col >= 3 && col <= 5 && (red ? row >= 7 : row <= 2); }
    // Red's half is rows 5 to 9 and black's is rows 0 to 4, so the river lies between rows 4 and
    // 5; elephants may not leave their half, and soldiers gain sideways steps once they leave it.
    bool onOwnHalf(int row, bool red) { return red ? row >= 5 : row <= 4; }

    // Left to right, placed on row 0 for black and on row 9 for red, so the two sides mirror each
    // other.
    constexpr XqPieceType backRow[9] = { XqPieceType::chariot, XqPieceType::horse, XqPieceType::elephant,
        XqPieceType::advisor, XqPieceType::general, XqPieceType::advisor, XqPieceType::elephant, XqPieceType::horse,
        XqPieceType::chariot };

} // namespace

// The same values drive the computer's greedy choice and, divided by four, red's score; a chariot
// capture, for example, adds 900 / 4 = 225.
int XiangqiEngine::pieceValue(XqPieceType type)
{
    switch (type) {
    case XqPieceType::general:
        return 10'000;
    case XqPieceType::chariot:
        return 900;
    case XqPieceType::cannon:
        return 450;
    case XqPieceType::horse:
        return 400;
    case XqPieceType::advisor:
    case XqPieceType::elephant:
        return 200;
    // Soldiers share the final return of 120 with any value outside the listed types.
    case XqPieceType::soldier:
        break;
    }
    return 120;
}

XiangqiEngine::XiangqiEngine(std::optional<std::uint64_t> seed, bool vsAi)
    : random_(seed)
    , vsAi_(vsAi)
{
    // The generator is not reseeded here, so a reset game draws different computer addends than
    // the first game.
    reset();
}

void XiangqiEngine::reset()
{
    // Clearing first leaves every cell that the loops below skip empty.
    board_ = {};
    for (int col = 0; col < cols; ++col) {
        board_[0][std::size_t(col)] = XqPiece { backRow[col], false };
        board_[9][std::size_t(col)] = XqPiece { backRow[col], true };
    }
    for (int col : { 1, 7 }) {
        board_[2][std::size_t(col)] = XqPiece { XqPieceType::cannon, false };
        board_[7][std::size_t(col)] = XqPiece { XqPieceType::cannon, true };
    }
    // Soldiers stand on columns 0, 2, 4, 6 and 8.
    for (int col = 0; col < cols; col += 2) {
        board_[3][std::size_t(col)] = XqPiece { XqPieceType::soldier, false };
        board_[6][std::size_t(col)] = XqPiece { XqPieceType::soldier, true };
    }
    redTurn_ = true;
    selected_.reset();
    legalTargets_.clear();
    winner_ = 0;
    score_ = 0;
    moveCount_ = 0;
}

// Score and move count are kept, unlike in reset; fromJson sets them after calling this.
void XiangqiEngine::setPosition(const Board& board, bool redTurn)
{
    board_ = board;
    redTurn_ = redTurn;
    selected_.reset();
    legalTargets_.clear();
    winner_ = 0;
}

std::vector<XqCell> XiangqiEngine::getLegalMoves(int row, int col) const
{
    std::vector<XqCell> moves;
    if (!onBoard(row, col) || !board_[std::size_t(row)][std::size_t(col)])
        return moves;
    const XqPiece piece = *board_[std::size_t(row)][std::size_t(col)];
    const bool red = piece.isRed;
    // Returns a reference into board_, so callers must check onBoard first, as canLand and empty
    // do.
    const auto at = [this](int r, int c) -> const std::optional<XqPiece>& { return board_[std::size_t(r)][std::size_t(c)]; };
    const auto canLand = [&](int r, int c) { return onBoard(r, c) && (!at(r, c) || at(r, c)->isRed != red); };
    const auto empty = [&](int r, int c) { return onBoard(r, c) && !at(r, c); };
    switch (piece.type) {
    case XqPieceType::general: {
        for (const auto& step : steps) {
            const int r = row + step[0], c = col + step[1];
            if (inPalace(r, c, red) && canLand(r, c))
                moves.push_back({ r, c });
        }
        // The flying general: the first piece up (or down) the column being the other general.
        const int direction = red ? -1 : 1;
        // Red looks towards row 0 and black towards row 9; the scan stops at the first piece of
        // any kind, and only a facing enemy general becomes a move, which executeMove then treats
        // as a general capture.
        for (int r = row + direction; onBoard(r, col); r += direction) {
            if (!at(r, col))
                continue;
            if (at(r, col)->type == XqPieceType::general && at(r, col)->isRed != red)
                moves.push_back({ r, col });
            break;
        }
        break;
    }
    case XqPieceType::advisor:
        for (int dr : { -1, 1 })
            for (int dc : { -1, 1 })
                if (inPalace(row + dr, col + dc, red) && canLand(row + dr, col + dc))
                    moves.push_back({ row + dr, col + dc });
        break;
    case XqPieceType::elephant:
        for (int dr : { -2, 2 })
            for (int dc : { -2, 2 }) {
                const int r = row + dr, c = col + dc;
                // An elephant moves two cells diagonally only if the middle cell is empty; from
                // (9, 2) to (7, 4), for example, (8, 3) must be free, and the target must stay on
                // its own half.
                if (onBoard(r, c) && onOwnHalf(r, red) && empty(row + dr / 2, col + dc / 2) && canLand(r, c))
                    moves.push_back({ r, c });
            }
        break;
    case XqPieceType::horse: {
        // Each entry is (row step, column step, blocking row, blocking column): the jump {-2, -1}
        // needs the cell directly above the horse, offset {-1, 0}, to be empty.
        constexpr int jumps[8][4] = { { -2, -1, -1, 0 }, { -2, 1, -1, 0 }, { 2, -1, 1, 0 }, { 2, 1, 1, 0 },
            { -1, -2, 0, -1 }, { 1, -2, 0, -1 }, { -1, 2, 0, 1 }, { 1, 2, 0, 1 } };
        for (const auto& jump : jumps)
            if (empty(row + jump[2], col + jump[3]) && canLand(row + jump[0], col + jump[1]))
                moves.push_back({ row + jump[0], col + jump[1] });
        break;
    }
    case XqPieceType::chariot:
        // A chariot slides each way over empty cells and stops at the first piece, which it may
        // take only when it is an enemy.
        for (const auto& step : steps)
            for (int r = row + step[0], c = col + step[1]; onBoard(r, c); r += step[0], c += step[1]) {
                if (!at(r, c)) {
                    moves.push_back({ r, c });
                    continue;
                }
                if (at(r, c)->isRed != red)
                    moves.push_back({ r, c });
                break;
            }
        break;
    case XqPieceType::cannon:
        for (const auto& step : steps) {
            bool screened = false;
            // Before the first piece, a cannon moves like a chariot without capturing; that piece,
            // of either colour, becomes the screen, and the first piece beyond it is a capture if
            // it is an enemy. Either way the ray ends there.
            for (int r = row + step[0], c = col + step[1]; onBoard(r, c); r += step[0], c += step[1]) {
                if (!screened) {
                    if (!at(r, c))
                        moves.push_back({ r, c });
                    else
                        screened = true;
                    continue;
                }
                if (!at(r, c))
                    continue;
                if (at(r, c)->isRed != red)
                    moves.push_back({ r, c });
                break;
            }
        }
        break;
    case XqPieceType::soldier: {
        // Soldiers never move back; a soldier on the far edge gets no forward move because canLand
        // rejects cells off the board.
        const int forward = red ? -1 : 1;
        if (canLand(row + forward, col))
            moves.push_back({ row + forward, col });
        if (!onOwnHalf(row, red))
            for (int dc : { -1, 1 })
                if (canLand(row, col + dc))
                    moves.push_back({ row, col + dc });
        break;
    }
    }
    return moves;
}

bool XiangqiEngine::hasAnyMove(bool red) const
{
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const auto& piece = board_[std::size_t(row)][std::size_t(col)];
            // Builds the full move list of each piece in turn until one has a move, so a stuck
            // side costs a scan of all 90 cells.
            if (piece && piece->isRed == red && !getLegalMoves(row, col).empty())
                return true;
        }
    return false;
}

void XiangqiEngine::endWhenStuck()
{
    // Only the side that must now move is checked, and only while nobody has won yet.
    if (winner_ != 0 || hasAnyMove(redTurn_))
        return;
    if (redTurn_) {
        winner_ = 2;
        return;
    }
    winner_ = 1;
    // Only red's win adds the bonus; a black win leaves the score as it was.
    score_ += generalWinBonus;
}

void XiangqiEngine::executeMove(XqCell from, XqCell to)
{
    // The source cell must hold a piece, because it is dereferenced without a check.
    auto& source = board_[std::size_t(from.row)][std::size_t(from.col)];
    auto& target = board_[std::size_t(to.row)][std::size_t(to.col)];
    const XqPiece mover = *source;
    // The target is copied before the mover overwrites it, so the capture can still be scored and
    // tested.
    const std::optional<XqPiece> captured = target;
    target = mover;
    source.reset();
    ++moveCount_;
    // Only red's captures score, with integer division: a cannon gives 450 / 4 = 112.
    if (captured && mover.isRed)
        score_ += pieceValue(captured->type) / 4;
    // A general capture ends the game at once, without passing the turn or running the stuck
    // check.
    if (captured && captured->type == XqPieceType::general) {
        winner_ = mover.isRed ? 1 : 2;
        if (mover.isRed)
            score_ += generalWinBonus;
        return;
    }
    redTurn_ = !redTurn_;
    endWhenStuck();
}

void XiangqiEngine::aiMove()
{
    struct Candidate {
        XqCell from;
        XqCell to;
        int score;
    };
    std::vector<Candidate> candidates;
    // Only black pieces are collected, row by row and column by column, which fixes the order that
    // ties keep.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const auto& piece = board_[std::size_t(row)][std::size_t(col)];
            if (!piece || piece->isRed)
                continue;
            for (const XqCell& to : getLegalMoves(row, col))
                candidates.push_back({ { row, col }, to, 0 });
        }
    // Black having nothing to play counts as a red win with the bonus, as in endWhenStuck.
    if (candidates.empty()) {
        winner_ = 1;
        score_ += generalWinBonus;
        return;
    }
    for (Candidate& candidate : candidates) {
        const auto& target = board_[std::size_t(candidate.to.row)][std::size_t(candidate.to.col)];
        // A candidate's score is the value of the piece it takes, plus a random addend, plus 10
        // for moving to a higher row, towards red; taking the general (10,000) outweighs any other
        // candidate.
        candidate.score = (target ? pieceValue(target->type) : 0) + random_.nextInt(15)
            + (candidate.to.row > candidate.from.row ? 10 : 0);
    }
    // Stable, so equal scores keep their collection order and a seed always picks the same move.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // After the descending sort the front candidate is the best one.
    executeMove(candidates.front().from, candidates.front().to);
}

bool XiangqiEngine::tapCell(int row, int col)
{
    if (winner_ != 0)
        return false;
    const XqCell cell { row, col };
    // A tap on one of the selected piece's targets clears the selection before moving, so the
    // board never shows a stale selection.
    if (selected_ && std::find(legalTargets_.begin(), legalTargets_.end(), cell) != legalTargets_.end()) {
        const XqCell from = *selected_;
        selected_.reset();
        legalTargets_.clear();
        executeMove(from, cell);
        // The computer answers within the same tap, so control returns to the player only when it
        // is red's turn again or the game is over.
        if (winner_ == 0 && vsAi_ && !redTurn_)
            aiMove();
        return true;
    }
    // Taps off the board find no piece and fall through to clearing the selection.
    const auto& piece = onBoard(row, col) ? board_[std::size_t(row)][std::size_t(col)] : std::nullopt;
    // Tapping any piece of the side to move selects it, replacing an earlier selection.
    if (piece && piece->isRed == redTurn_) {
        selected_ = cell;
        legalTargets_ = getLegalMoves(row, col);
        return true;
    }
    selected_.reset();
    legalTargets_.clear();
    return false;
}

nlohmann::json XiangqiEngine::toJson() const
{
    nlohmann::json cells = nlohmann::json::array();
    for (const auto& row : board_)
        for (const auto& piece : row)
            cells.push_back(piece ? (int(piece->type) + 1) * (piece->isRed ? 1 : -1) : 0);
    return { { "vsAi", vsAi_ }, { "board", cells }, { "redTurn", redTurn_ }, { "winner", winner_ }, { "score", score_ },
        { "moveCount", moveCount_ } };
}

std::optional<XiangqiEngine> XiangqiEngine::fromJson(const nlohmann::json& state)
{
    const auto vsAi = games::savedBoolOr(state, "vsAi", true);
    const auto redTurn = games::savedBoolOr(state, "redTurn", true);
    const auto cells = games::savedIntList(state, "board");
    const auto winner = games::savedIntOr(state, "winner", 0);
    const auto score = games::savedIntOr(state, "score", 0);
    const auto moveCount = games::savedIntOr(state, "moveCount", 0);
    // Keys that are absent take the defaults given; anything the helpers reject, a board that is
    // not 90 long, a winner outside 0 to 2, or a negative score or move count refuses the save.
    if (!vsAi || !redTurn || !cells || cells->size() != std::size_t(rows * cols) || !winner || *winner < 0 || *winner > 2
        || !score || *score < 0 || !moveCount || *moveCount < 0)
        return std::nullopt;
    Board board {};
    for (std::size_t i = 0; i < cells->size(); ++i) {
        const int value = (*cells)[i];
        // Seven piece types give the range -7 to 7.
        if (value < -7 || value > 7)
            return std::nullopt;
        if (value != 0)
            board[i / cols][i % cols] = XqPiece { XqPieceType(std::abs(value) - 1), value > 0 };
    }
    // Built with no seed for the computer's addends.
    XiangqiEngine engine(std::nullopt, *vsAi);
    engine.setPosition(board, *redTurn);
    // These are set after setPosition, which clears the winner.
    engine.winner_ = *winner;
    engine.score_ = *score;
    engine.moveCount_ = *moveCount;
    return engine;
}

} // namespace tavlorin
