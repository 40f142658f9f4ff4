// The rules of chess and the computer's search.
#include "games/chess/logic/chess_engine.h"

#include "core/random/seeded_random.h"
#include "games/common/logic/save_reading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace tavlorin {
namespace {

    // A square holds 0 when empty, else +(type + 1) for white and -(type + 1) for black, so copying a
    // position for every node of the search is one small array copy.
    using Cells = std::array<std::int8_t, 64>;
    // Piece types as stored in a cell, one more than the matching ChessPieceType value; they also
    // index values.
    constexpr int pawn = 1, knight = 2, bishop = 3, rook = 4, queen = 5, king = 6;
    // mateScore is far above any material total, so a mate outweighs any evaluation, and infinity
    // lies above both.
    constexpr int infinity = 1'000'000, mateScore = 90'000;
    constexpr int values[7] = { 0, 100, 320, 330, 500, 900, 20'000 };

    constexpr int knightJumps[8][2] = { { -2, -1 }, { -2, 1 }, { -1, -2 }, { -1, 2 }, { 1, -2 }, { 1, 2 }, { 2, -1 },
        { 2, 1 } };
    constexpr int bishopSteps[4][2] = { { -1, -1 }, { -1, 1 }, { 1, -1 }, { 1, 1 } };
    constexpr int rookSteps[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };

    // White is +1 and moves towards row 0; black is -1 and starts on rows 0 and 1.
    int sign(ChessColor color) { return color == ChessColor::white ? 1 : -1; }
    ChessColor other(ChessColor color) { return color == ChessColor::white ? ChessColor::black : ChessColor::white; }
    bool onBoard(int row, int col) { return row >= 0 && row < 8 && col >= 0 && col < 8; }
    // The sign of the product gives the owner: a piece with the same sign as side is its own, one
    // with the opposite sign an enemy, and an empty square is neither.
    bool isOwn(std::int8_t cell, int side) { return cell * side > 0; }
    bool isEnemy(std::int8_t cell, int side) { return cell * side < 0; }

    // Move lists stay on the stack: a position never has more than a few dozen pattern moves.
    struct MoveList {
        std::array<ChessMove, 256> moves;
        int size = 0;
        void add(int from, int to) { moves[std::size_t(size++)] = { from, to }; }
    };

    // Each direction is walked to the edge: an empty square is added and the walk goes on, an
    // enemy square is added and ends it, and an own piece ends it without being added.
    void addSlides(const Cells& cells, int from, int side, const int (*steps)[2], int count, MoveList& out)
    {
        const int row = from / 8, col = from % 8;
        for (int d = 0; d < count; ++d) {
            for (int r = row + steps[d][0], c = col + steps[d][1]; onBoard(r, c); r += steps[d][0], c += steps[d][1]) {
                const std::int8_t target = cells[std::size_t(r * 8 + c)];
                if (target == 0) {
                    out.add(from, r * 8 + c);
                    continue;
                }
                if (isEnemy(target, side))
                    out.add(from, r * 8 + c);
                break;
            }
        }
    }

    // These are pattern moves only, with no test of the king's safety. Pawns capture only onto an
    // enemy piece diagonally ahead and kings step one square, so no castling or en passant move is
    // made.
    void pseudoMovesFor(const Cells& cells, int from, MoveList& out)
    {
        const std::int8_t piece = cells[std::size_t(from)];
        const int side = piece > 0 ? 1 : -1, type = std::abs(piece);
        const int row = from / 8, col = from % 8;
        const auto landable = [&](int r, int c) { return onBoard(r, c) && !isOwn(cells[std::size_t(r * 8 + c)], side); };
        switch (type) {
        case pawn: {
            const int forward = side > 0 ? -1 : 1, startRow = side > 0 ? 6 : 1;
            const int ahead = row + forward;
            if (onBoard(ahead, col) && cells[std::size_t(ahead * 8 + col)] == 0) {
                out.add(from, ahead * 8 + col);
                const int twoAhead = ahead + forward;
                // The double step needs both squares empty; from the start row it lands on row 4
                // for white or row 3 for black, so it is always on the board.
                if (row == startRow && cells[std::size_t(twoAhead * 8 + col)] == 0)
                    out.add(from, twoAhead * 8 + col);
            }
            for (int dc : { -1, 1 })
                if (onBoard(ahead, col + dc) && isEnemy(cells[std::size_t(ahead * 8 + col + dc)], side))
                    out.add(from, ahead * 8 + col + dc);
            break;
        }
        case knight:
            for (const auto& jump : knightJumps)
                if (landable(row + jump[0], col + jump[1]))
                    out.add(from, (row + jump[0]) * 8 + col + jump[1]);
            break;
        case bishop:
            addSlides(cells, from, side, bishopSteps, 4, out);
            break;
        case rook:
            addSlides(cells, from, side, rookSteps, 4, out);
            break;
        case queen:
            addSlides(cells, from, side, bishopSteps, 4, out);
            addSlides(cells, from, side, rookSteps, 4, out);
            break;
        case king:
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr != 0 || dc != 0) && landable(row + dr, col + dc))
                        out.add(from, (row + dr) * 8 + col + dc);
            break;
        default:
            break;
        }
    }

    // Whether a piece of the side `-side` has a pattern move onto `square`: looked at from the square
    // outwards, which finds the same attackers as generating every enemy move.
    bool isAttacked(const Cells& cells, int square, int side)
    {
        const int row = square / 8, col = square % 8;
        const auto holds = [&](int r, int c, int type) {
            // An enemy piece of a given type holds the value -side × type in its cell.
            return onBoard(r, c) && cells[std::size_t(r * 8 + c)] == -side * type;
        };
        for (const auto& jump : knightJumps)
            if (holds(row + jump[0], col + jump[1], knight))
                return true;
        // An enemy pawn captures towards us: white pawns move up the board, so they sit one row below.
        const int pawnRow = row - (-side > 0 ? -1 : 1);
        if (holds(pawnRow, col - 1, pawn) || holds(pawnRow, col + 1, pawn))
            return true;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if ((dr != 0 || dc != 0) && holds(row + dr, col + dc, king))
                    return true;
        const auto slider = [&](const int (*steps)[2], int type) {
            for (int d = 0; d < 4; ++d)
                for (int r = row + steps[d][0], c = col + steps[d][1]; onBoard(r, c); r += steps[d][0], c += steps[d][1]) {
                    const std::int8_t cell = cells[std::size_t(r * 8 + c)];
                    if (cell == 0)
                        continue;
                    // Along diagonals a bishop or queen attacks, along lines a rook or queen; the
                    // first piece met blocks whatever lies beyond it.
                    if (cell == -side * type || cell == -side * queen)
                        return true;
                    break;
                }
            return false;
        };
        return slider(bishopSteps, bishop) || slider(rookSteps, rook);
    }

    // Returns as soon as the side's king is found; a board without that king counts as in check,
    // so every move of that side is then illegal.
    bool kingInCheck(const Cells& cells, int side)
    {
        for (int square = 0; square < 64; ++square)
            if (cells[std::size_t(square)] == side * king)
                return isAttacked(cells, square, side);
        return true;
    }

    Cells applyRaw(const Cells& cells, ChessMove move)
    {
        Cells next = cells;
        std::int8_t piece = next[std::size_t(move.from)];
        const int toRow = move.to / 8;
        // A pawn reaching row 0 or 7 always becomes a queen. The move itself is not checked here.
        if (std::abs(piece) == pawn && (toRow == 0 || toRow == 7))
            piece = std::int8_t(piece > 0 ? queen : -queen);
        next[std::size_t(move.from)] = 0;
        next[std::size_t(move.to)] = piece;
        return next;
    }

    void legalMovesOf(const Cells& cells, int square, MoveList& out)
    {
        MoveList pattern;
        pseudoMovesFor(cells, square, pattern);
        const int side = cells[std::size_t(square)] > 0 ? 1 : -1;
        // Each pattern move is tried on a copy and kept only if it leaves the mover's king
        // unattacked; results are appended, so allLegal can collect every piece's moves into one
        // list.
        for (int i = 0; i < pattern.size; ++i)
            if (!kingInCheck(applyRaw(cells, pattern.moves[std::size_t(i)]), side))
                out.moves[std::size_t(out.size++)] = pattern.moves[std::size_t(i)];
    }

    void allLegal(const Cells& cells, int side, MoveList& out)
    {
        for (int square = 0; square < 64; ++square)
            if (isOwn(cells[std::size_t(square)], side))
                legalMovesOf(cells, square, out);
    }

    int evaluate(const Cells& cells, int side)
    {
        int total = 0;
        for (int square = 0; square < 64; ++square) {
            const std::int8_t piece = cells[std::size_t(square)];
            if (piece == 0)
                continue;
            const int row = square / 8, col = square % 8;
            // 7 - (|row - 3.5| + |col - 3.5|), kept in whole numbers.
            const int centrality = 7 - (std::abs(2 * row - 7) + std::abs(2 * col - 7)) / 2;
            const int worth = values[std::abs(piece)] + 4 * centrality;
            // The score is taken from side's view: its own pieces add and the other side's
            // subtract.
            total += (piece * side > 0) ? worth : -worth;
        }
        return total;
    }

    int negamax(const Cells& cells, int side, int depth, int alpha, int beta, ChessSearchStats& stats)
    {
        ++stats.nodes;
        // Leaves are judged by material and placing only, so a mate or stalemate at depth 0 is not
        // seen.
        if (depth == 0)
            return evaluate(cells, side);
        MoveList moves;
        allLegal(cells, side, moves);
        if (moves.size == 0)
            return kingInCheck(cells, side) ? -(mateScore + depth) : 0;
        int best = -infinity;
        for (int i = 0; i < moves.size; ++i) {
            // The score flips sign and the window swaps and flips at each ply, as negamax with
            // alpha-beta needs; once alpha reaches beta the remaining moves cannot change the
            // choice one ply up and are skipped.
            const int score = -negamax(applyRaw(cells, moves.moves[std::size_t(i)]), -side, depth - 1, -beta, -alpha, stats);
            best = std::max(best, score);
            alpha = std::max(alpha, score);
            if (alpha >= beta)
                break;
        }
        return best;
    }

    std::int8_t cellOf(const std::optional<ChessPiece>& piece)
    {
        if (!piece)
            return 0;
        return std::int8_t(sign(piece->color) * (int(piece->type) + 1));
    }

    std::optional<ChessPiece> pieceOf(std::int8_t cell)
    {
        if (cell == 0)
            return std::nullopt;
        return ChessPiece { cell > 0 ? ChessColor::white : ChessColor::black, ChessPieceType(std::abs(cell) - 1) };
    }

    Cells cellsOf(const ChessSquares& squares)
    {
        Cells cells {};
        for (std::size_t i = 0; i < 64; ++i)
            cells[i] = cellOf(squares[i]);
        return cells;
    }

    std::vector<ChessMove> toVector(const MoveList& list)
    {
        return { list.moves.begin(), list.moves.begin() + list.size };
    }

    // A letter's index is the cell type, one more than its ChessPieceType, and '.' at index 0 is
    // an empty square. Lower case is black, upper case white.
    constexpr std::string_view letters = ".pnbrqk";

} // namespace

// Row 0 of the text is black's back rank, so white starts on rows 6 and 7; the dereference relies
// on this text parsing.
ChessEngine::ChessEngine(games::Difficulty difficulty)
    : ChessEngine(difficulty, *chessSquaresFromText("rnbqkbnr pppppppp ........ ........ ........ ........ PPPPPPPP RNBQKBNR"),
        ChessColor::white)
{
}

// The turn is taken as given; unlike fromJson, this constructor works out no end of game.
ChessEngine::ChessEngine(games::Difficulty difficulty, const ChessSquares& squares, ChessColor turn)
    : difficulty_(difficulty)
    , cells_(cellsOf(squares))
    , turn_(turn)
{
}

ChessSquares ChessEngine::board() const
{
    ChessSquares squares;
    for (std::size_t i = 0; i < 64; ++i)
        squares[i] = pieceOf(cells_[i]);
    return squares;
}

std::vector<ChessMove> ChessEngine::legalMovesFor(int square) const
{
    // An out-of-range square, an empty one or a piece of the side not to move gives no moves.
    if (square < 0 || square > 63 || !isOwn(cells_[std::size_t(square)], sign(turn_)))
        return {};
    MoveList moves;
    legalMovesOf(cells_, square, moves);
    return toVector(moves);
}

// Unlike legalMovesFor, this ignores whose turn it is.
std::vector<ChessMove> ChessEngine::allLegalMoves(ChessColor color) const
{
    MoveList moves;
    allLegal(cells_, sign(color), moves);
    return toVector(moves);
}

bool ChessEngine::isKingInCheck(ChessColor color) const { return kingInCheck(cells_, sign(color)); }

bool ChessEngine::makeMove(ChessMove move)
{
    if (isOver())
        return false;
    bool legal = false;
    for (const ChessMove& candidate : legalMovesFor(move.from))
        legal = legal || candidate.to == move.to;
    if (!legal)
        return false;
    cells_ = applyRaw(cells_, move);
    const ChessColor mover = turn_;
    turn_ = other(turn_);
    MoveList replies;
    allLegal(cells_, sign(turn_), replies);
    // Only checkmate and stalemate end the game: with no reply, a side in check has lost to the
    // mover, and otherwise the game is drawn.
    if (replies.size > 0)
        return true;
    if (isKingInCheck(turn_))
        winner_ = mover;
    else
        isDraw_ = true;
    return true;
}

std::optional<ChessMove> ChessEngine::computeBestMove(
    const ChessSquares& squares, games::Difficulty difficulty, ChessSearchStats* stats)
{
    const Cells cells = cellsOf(squares);
    MoveList moves;
    // The computer always plays black and searches the squares it is given, not an engine's own
    // position.
    allLegal(cells, -1, moves);
    if (moves.size == 0)
        return std::nullopt;
    if (difficulty == games::Difficulty::easy) {
        // Easy picks among black's legal moves with a freshly built SeededRandom.
        SeededRandom random;
        return moves.moves[std::size_t(random.nextInt(moves.size))];
    }
    // Hard searches as deep as normal.
    const int depth = difficulty == games::Difficulty::expert ? 3 : 2;
    ChessSearchStats local;
    // Nodes are added to the caller's stats, which are not reset here; without stats the count
    // goes to a local that is then discarded.
    ChessSearchStats& counted = stats ? *stats : local;
    ChessMove best = moves.moves[0];
    int bestScore = -infinity;
    // Every root move gets the full window, so the scores of equal moves are exact and the first wins.
    for (int i = 0; i < moves.size; ++i) {
        const ChessMove move = moves.moves[std::size_t(i)];
        // Each root move is searched with white to move and depth - 1 plies left, then negated
        // into black's view: at depth 2, black's move and white's best reply are played and the
        // position is judged.
        const int score = -negamax(applyRaw(cells, move), 1, depth - 1, -infinity, infinity, counted);
        if (score > bestScore) {
            bestScore = score;
            best = move;
        }
    }
    return best;
}

nlohmann::json ChessEngine::toJson() const
{
    // No winner or draw is saved; fromJson works them out again from the position.
    return { { "difficulty", int(difficulty_) }, { "board", chessSquaresToText(board()) }, { "turn", int(turn_) } };
}

std::optional<ChessEngine> ChessEngine::fromJson(const nlohmann::json& state)
{
    const auto difficulty = games::savedInt(state, "difficulty");
    const auto turn = games::savedInt(state, "turn");
    // A turn of 0 or 1 is cast to ChessColor, and the board must be a string.
    if (!difficulty || *difficulty < 0 || *difficulty > 3 || !turn || *turn < 0 || *turn > 1 || !state.is_object()
        || !state.contains("board") || !state["board"].is_string())
        return std::nullopt;
    const auto squares = chessSquaresFromText(state["board"].get<std::string>());
    if (!squares)
        return std::nullopt;
    ChessEngine engine(games::Difficulty(*difficulty), *squares, ChessColor(*turn));
    // The ends are a function of the position, so a read game is over exactly when it was.
    MoveList moves;
    allLegal(engine.cells_, sign(engine.turn_), moves);
    if (moves.size == 0) {
        if (engine.isKingInCheck(engine.turn_))
            engine.winner_ = other(engine.turn_);
        else
            engine.isDraw_ = true;
    }
    return engine;
}

std::optional<ChessSquares> chessSquaresFromText(std::string_view text)
{
    ChessSquares squares;
    std::size_t square = 0;
    // Spaces and slashes are skipped anywhere, so both the spaced start text and the slashed form
    // that chessSquaresToText writes read back.
    for (const char ch : text) {
        if (ch == ' ' || ch == '/')
            continue;
        // This is refused before any write, so a 65th square never reaches past the array.
        if (square == 64)
            return std::nullopt;
        // Upper-case letters are lowered by their ASCII offset; a character that was already lower
        // case marks a black piece.
        const char lower = char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        const auto type = letters.find(lower);
        if (type == std::string_view::npos || (ch == '.') != (type == 0))
            return std::nullopt;
        if (type != 0)
            squares[square] = ChessPiece { lower == ch ? ChessColor::black : ChessColor::white, ChessPieceType(type - 1) };
        ++square;
    }
    // Fewer than 64 squares is refused too.
    if (square != 64)
        return std::nullopt;
    return squares;
}

std::string chessSquaresToText(const ChessSquares& squares)
{
    std::string text;
    for (std::size_t i = 0; i < 64; ++i) {
        // A '/' goes before every row but the first, so the start position gives eight rows of
        // eight characters joined by seven slashes.
        if (i > 0 && i % 8 == 0)
            text += '/';
        const auto& piece = squares[i];
        char ch = letters[piece ? std::size_t(piece->type) + 1 : 0];
        if (piece && piece->color == ChessColor::white)
            ch = char(ch - 'a' + 'A');
        text += ch;
    }
    return text;
}

} // namespace tavlorin
