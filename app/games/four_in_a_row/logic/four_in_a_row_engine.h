// The rules of four in a row: red and yellow discs dropped into seven columns six rows high, with the
// computer's yellow from a win, a block or the column nearest the middle.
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

class FourInARowEngine {
public:
    static constexpr int rows = 6, cols = 7;
    static constexpr int empty = 0, red = 1, yellow = 2, drawn = 3;
    using Grid = std::array<std::array<int, cols>, rows>;

    // An empty grid with red to move. The generator only serves the easy computer.
    FourInARowEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    bool canDrop(int col) const;
    // The row where the disc to move came to rest, or -1 when the column cannot take it (nothing changes).
    int drop(int col);
    // Yellow's column by the difficulty's rule, or -1 when every column is full.
    int pickAiColumn();

    games::Difficulty difficulty() const { return difficulty_; }
    const Grid& grid() const { return grid_; }
    int cell(int row, int col) const { return grid_[std::size_t(row)][std::size_t(col)]; }
    int turn() const { return turn_; }
    int winner() const { return winner_; }
    // The cells (row, column) of every line of four or more in the winner's colour; none unless a colour won.
    std::vector<std::pair<int, int>> winningLine() const;

    nlohmann::json toJson() const;
    static std::optional<FourInARowEngine> fromJson(const nlohmann::json& state);

private:
    int landingRow(int col) const;
    bool checkWin(int row, int col, int colour) const;
    bool wouldWin(int col, int colour);

    games::Difficulty difficulty_;
    SeededRandom random_;
    Grid grid_ {};
    int turn_ = red;
    int winner_ = 0;
};

} // namespace tavlorin
