// The rules of checkers in their short form: men step and capture forward, kings one square any way, a
// capture is compulsory, one jump ends the move, and a side that cannot move loses. Kings that only walk
// about draw: 25 moves a side with neither a capture nor a man's move end the game drawn.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct CheckerMove {
    int fromRow = 0, fromCol = 0, toRow = 0, toCol = 0;
    std::optional<int> capturedRow, capturedCol;

    bool isCapture() const { return capturedRow.has_value(); }
    bool operator==(const CheckerMove&) const = default;
};

class CheckersEngine {
public:
    static constexpr int red = 1, dark = -1;
    static constexpr int redMan = 1, redKing = 2, darkMan = -1, darkKing = -2;
    // `winner` of a drawn game.
    static constexpr int drawn = 2;
    // Moves in a row, both sides counted, by kings without a capture that draw the game.
    static constexpr int quietMovesToDraw = 50;
    using Board = std::array<std::array<int, 8>, 8>;

    // The start position, red to move. The generator only serves the easy computer.
    CheckersEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // The side's captures when it has any, else its steps, in board order.
    std::vector<CheckerMove> legalMoves(int side) const;
    // Makes a move of the side to move whose from and to squares match a legal one.
    bool applyMove(const CheckerMove& move);
    // The dark side's move by the difficulty's rule, or none when it cannot move.
    std::optional<CheckerMove> pickAiMove();

    games::Difficulty difficulty() const { return difficulty_; }
    const Board& board() const { return board_; }
    int piece(int row, int col) const { return board_[std::size_t(row)][std::size_t(col)]; }
    int turn() const { return turn_; }
    // 0 while the game goes on, the side that won, or `drawn`.
    int winner() const { return winner_; }
    int quietMoves() const { return quietMoves_; }

    nlohmann::json toJson() const;
    // A position from its saved form; a side to move without a move has lost.
    static std::optional<CheckersEngine> fromJson(const nlohmann::json& state);

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    Board board_ {};
    int turn_ = red;
    int winner_ = 0;
    int quietMoves_ = 0;
};

} // namespace tavlorin
