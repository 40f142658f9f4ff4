// The rules of ludo for two sides of four tokens and one die: a six brings a token out and rolls again,
// 40 squares of shared ring then four of a home column, home reached only by exact count, and landing on
// rival tokens sends them back to the yard. The computer brings a token home, else out, else the furthest on.
#pragma once

#include "core/random/seeded_random.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

class LudoEngine {
public:
    static constexpr int player = 0, computer = 1;
    static constexpr int tokens = 4;
    // Progress: in the yard, on the ring 0..39 from the side's own start, home column 40..43, home 44.
    static constexpr int yard = -1, ringLength = 40, home = 44;
    using Positions = std::array<std::array<int, tokens>, 2>;

    explicit LudoEngine(std::optional<std::uint64_t> seed);

    // The tokens of `side` that `roll` can move, in index order.
    std::vector<int> movableTokens(int side, int roll) const;
    // Rolls for the side to move and passes the turn when nothing can move. With a roll already waiting, or
    // after the end, it changes nothing and answers the waiting roll (or 1).
    int rollDice();
    // Moves a token of the side to move by the waiting roll.
    bool moveToken(int token);
    // One whole turn of the computer: a roll and its move, when it is the computer's turn.
    void runAiTurn();
    // The token the computer moves with `roll`, or none when it cannot move.
    std::optional<int> aiChoice(int roll) const;

    const Positions& positions() const { return positions_; }
    int turn() const { return turn_; }
    std::optional<int> dice() const { return dice_; }
    std::optional<int> winner() const { return winner_; }
    int tokensHome(int side) const;
    // The ring square 0..39 a token on the shared track stands on.
    static int ringSquare(int side, int progress) { return (progress + 20 * side) % ringLength; }

    nlohmann::ordered_json toJson() const;
    // A position to play on (for tests); none when the state does not read.
    static std::optional<LudoEngine> fromJson(const nlohmann::json& state, std::optional<std::uint64_t> seed);

private:
    void advanceTurn(bool extraTurn);

    SeededRandom random_;
    Positions positions_;
    int turn_ = player;
    std::optional<int> dice_;
    std::optional<int> winner_;
};

} // namespace tavlorin
