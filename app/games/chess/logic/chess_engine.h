// The rules of chess as the game plays them (no castling, no en passant, promotion always to a queen, ends
// only by checkmate or stalemate) and the computer's search for black.
#pragma once

#include "games/common/logic/difficulty.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlorin {

enum class ChessColor { white, black };
enum class ChessPieceType { pawn, knight, bishop, rook, queen, king };

struct ChessPiece {
    ChessColor color;
    ChessPieceType type;
    bool operator==(const ChessPiece&) const = default;
};

// Squares are row × 8 + column, row 0 at the top (black's back rank).
struct ChessMove {
    int from;
    int to;
    bool operator==(const ChessMove&) const = default;
};

using ChessSquares = std::array<std::optional<ChessPiece>, 64>;

// What a search did, for the benchmark: positions visited (every node, leaves included).
struct ChessSearchStats {
    std::int64_t nodes = 0;
};

class ChessEngine {
public:
    // The initial position, white to move.
    explicit ChessEngine(games::Difficulty difficulty);
    // A given position with `turn` to move, no winner and no draw (as a copy of the board is made).
    ChessEngine(games::Difficulty difficulty, const ChessSquares& squares, ChessColor turn);

    games::Difficulty difficulty() const { return difficulty_; }
    ChessSquares board() const;
    ChessColor turn() const { return turn_; }
    std::optional<ChessColor> winner() const { return winner_; }
    bool isDraw() const { return isDraw_; }
    bool isOver() const { return winner_.has_value() || isDraw_; }

    // The legal moves of the piece on `square` in generation order; empty for an empty square or a piece
    // of the side not to move.
    std::vector<ChessMove> legalMovesFor(int square) const;
    // Every legal move of `color`, squares scanned from 0 to 63.
    std::vector<ChessMove> allLegalMoves(ChessColor color) const;
    // Whether the other side attacks `color`'s king; also true when `color` has no king.
    bool isKingInCheck(ChessColor color) const;

    // Plays a legal move of the side to move; refused once the game is over.
    bool makeMove(ChessMove move);

    // Black's move on `squares` by the difficulty's search (easy: a random legal move), or none when black
    // cannot move. Touches only its own copies, so it may run on any thread.
    static std::optional<ChessMove> computeBestMove(
        const ChessSquares& squares, games::Difficulty difficulty, ChessSearchStats* stats = nullptr);

    nlohmann::json toJson() const;
    static std::optional<ChessEngine> fromJson(const nlohmann::json& state);

private:
    games::Difficulty difficulty_;
    std::array<std::int8_t, 64> cells_ {};
    ChessColor turn_ = ChessColor::white;
    std::optional<ChessColor> winner_;
    bool isDraw_ = false;
};

// A board written as 64 characters, rows from the top (spaces and '/' ignored): "KQRBNP" white, "kqrbnp"
// black, '.' empty. None for anything else.
std::optional<ChessSquares> chessSquaresFromText(std::string_view text);
std::string chessSquaresToText(const ChessSquares& squares);

} // namespace tavlorin
