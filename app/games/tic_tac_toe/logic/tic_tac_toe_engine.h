// The rules of tic-tac-toe: X against O on a 3 × 3 grid, with the computer's O from a random pick or a
// complete minimax search by difficulty.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace tavlorin {

class TicTacToeEngine {
public:
    static constexpr int empty = 0, markX = 1, markO = 2, drawn = 3;
    using Cells = std::array<int, 9>;

    // An empty grid with X to move. The game never seeds the generator, as the computer's picks are not part
    // of a daily challenge's board; a seed makes them repeatable for tests.
    explicit TicTacToeEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed = std::nullopt);

    // Places the mark to move on cell 0..8; refused once the game is over or on a marked cell.
    bool play(int index);
    // O's cell by the difficulty's rule, or -1 when no cell is empty.
    int pickAiMove();

    // The first complete line's mark, else 0 while a cell is empty, else 3 (a draw).
    static int evaluateWinner(const Cells& cells);
    // The grid's value for O with perfect play: +10 O wins, -10 X wins, 0 a draw; no depth term.
    static int minimax(Cells& cells, bool maximizing);

    games::Difficulty difficulty() const { return difficulty_; }
    const Cells& cells() const { return cells_; }
    int turn() const { return turn_; }
    int winner() const { return winner_; }

    nlohmann::json toJson() const;
    static std::optional<TicTacToeEngine> fromJson(const nlohmann::json& state);

private:
    games::Difficulty difficulty_;
    SeededRandom random_;
    Cells cells_ {};
    int turn_ = markX;
    int winner_ = 0;
};

} // namespace tavlorin
