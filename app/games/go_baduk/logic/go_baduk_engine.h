// The rules of a short game of go on a 9 × 9 board against a computer that weighs every empty point by its
// neighbours, its nearness to the centre and a random draw. No ko rule; the game ends after five captures
// by either side or the player's 40th stone and is decided by a count of stones and captures.
#pragma once

#include "core/random/seeded_random.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

class GoBadukEngine {
public:
    static constexpr int size = 9;
    static constexpr int empty = 0, human = 1, ai = 2;
    // Captures by either side that end the game, and the player's stones that do.
    static constexpr int captureGoal = 5, humanMoveLimit = 40;

    // What the last accepted playHuman did, in play order: the player's point and the stones it took, then
    // the computer's answer (none when the game ended first) and the stones that took.
    struct Turn {
        int humanPoint = -1;
        std::vector<int> humanTook;
        std::optional<int> aiPoint;
        std::vector<int> aiTook;
    };

    explicit GoBadukEngine(std::optional<std::uint64_t> seed);

    // An empty board and every counter at 0; the generator carries on.
    void reset();
    // The player's stone, then the computer's reply or the end of the game; false when refused (occupied,
    // suicide, off the board or the game is over).
    bool playHuman(int row, int col);

    int cell(int row, int col) const { return board_[std::size_t(row * size + col)]; }
    int humanCaptures() const { return humanCaptures_; }
    int aiCaptures() const { return aiCaptures_; }
    int humanMoves() const { return humanMoves_; }
    int score() const { return score_; }
    // 0 while the game runs, then human or ai.
    int winner() const { return winner_; }
    // The point of the computer's last stone, row * size + col.
    std::optional<int> lastAiMove() const { return lastAiMove_; }
    const Turn& lastTurn() const { return lastTurn_; }

    nlohmann::ordered_json toJson() const;
    // A position to play on (for tests); none when the state does not read.
    static std::optional<GoBadukEngine> fromJson(const nlohmann::json& state, std::optional<std::uint64_t> seed);

private:
    // The points of the stones captured, or none when the point is taken or the stone would have no liberty
    // and capture nothing.
    std::optional<std::vector<int>> tryPlace(int row, int col, int player);
    // The chain holding the stone at `point` and how many distinct empty points touch it.
    std::pair<std::vector<int>, int> groupAndLiberties(int point) const;
    // Above, below, left, right, leaving out what is off the board.
    static std::vector<int> neighbors(int point);
    void aiTurn();
    void finishByScore();

    SeededRandom random_;
    std::array<int, size * size> board_ {};
    int humanCaptures_ = 0;
    int aiCaptures_ = 0;
    int humanMoves_ = 0;
    int score_ = 0;
    int winner_ = 0;
    std::optional<int> lastAiMove_;
    Turn lastTurn_;
};

} // namespace tavlorin
