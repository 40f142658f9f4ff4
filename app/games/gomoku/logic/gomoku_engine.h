// The rules of gomoku: five or more in a row on a 15 × 15 grid, with a computer that values every free
// point near the stones by the lines it would make for either colour.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace tavlorin {

class GomokuEngine {
public:
    static constexpr int size = 15;
    static constexpr int empty = 0, black = 1, white = 2, drawn = 3;
    using Cells = std::array<int, size * size>;

    // An empty board with black to move. The generator serves the computer's random share.
    GomokuEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Places a stone of the colour to move; refused when the game is over, off the board or on a stone.
    bool play(int row, int col);
    // White's point, or none once the game is over.
    std::optional<std::pair<int, int>> pickAiMove();
    // The lines a stone of `colour` on the empty point would make, weighed by their length and open ends.
    int scoreCell(int row, int col, int colour) const;

    games::Difficulty difficulty() const { return difficulty_; }
    const Cells& cells() const { return cells_; }
    int cell(int row, int col) const { return cells_[std::size_t(row * size + col)]; }
    int turn() const { return turn_; }
    int winner() const { return winner_; }
    std::optional<int> lastMove() const { return lastMove_; }

    nlohmann::json toJson() const;
    static std::optional<GomokuEngine> fromJson(const nlohmann::json& state);

private:
    bool checkWin(int row, int col, int colour) const;

    games::Difficulty difficulty_;
    SeededRandom random_;
    Cells cells_ {};
    int turn_ = black;
    int winner_ = 0;
    std::optional<int> lastMove_;
};

} // namespace tavlorin
