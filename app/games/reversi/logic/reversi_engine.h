// The rules of reversi: black against white on 8 × 8, every disc turning at least one closed line, passes
// when a colour cannot move, and a computer weighing turned discs against a table of square values.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

class ReversiEngine {
public:
    static constexpr int size = 8;
    static constexpr int empty = 0, black = 1, white = 2, drawn = 3;
    using Square = std::pair<int, int>;
    using Board = std::array<std::array<int, size>, size>;

    // The start position with black to move. The generator only serves the easy computer.
    ReversiEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    int countDiscs(int colour) const;
    // The discs a disc of `colour` on the square would turn; empty when the square is taken or turns nothing.
    std::vector<Square> flippedBy(int row, int col, int colour) const;
    std::vector<Square> legalMoves(int colour) const;
    // Places a disc of the colour to move; refused (nothing changes) when it turns nothing or the game is over.
    bool play(int row, int col);
    // White's move by the difficulty's rule, or none when white cannot move.
    std::optional<Square> pickAiMove();
    // The computer's weight of a move for white: twice the discs it turns plus the square's value.
    int moveKey(int row, int col) const;

    games::Difficulty difficulty() const { return difficulty_; }
    const Board& board() const { return board_; }
    int cell(int row, int col) const { return board_[std::size_t(row)][std::size_t(col)]; }
    int turn() const { return turn_; }
    int winner() const { return winner_; }

    nlohmann::json toJson() const;
    // A position from its saved form; the turn passes or the game ends as after a move when the colour to
    // move cannot.
    static std::optional<ReversiEngine> fromJson(const nlohmann::json& state);

private:
    void settleTurn(int justMoved);

    games::Difficulty difficulty_;
    SeededRandom random_;
    Board board_ {};
    int turn_ = black;
    int winner_ = 0;
};

} // namespace tavlorin
