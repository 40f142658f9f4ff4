// The rules of dominoes: a double-six draw game between the player and the computer, one line laid at either
// end, drawing from the boneyard, passing once it is empty, and the lower pip total winning a blocked game.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct DominoTile {
    int left = 0;
    int right = 0;

    DominoTile flipped() const { return { right, left }; }
    int pips() const { return left + right; }
    bool operator==(const DominoTile&) const = default;
};

class DominoesEngine {
public:
    static constexpr int handSize = 7;
    static constexpr int setSize = 28;
    enum Winner { none = 0, player = 1, computer = 2, draw = 3 };

    // Without a seed every deal is different.
    DominoesEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);
    // A game from given hands and boneyard (the line empty), for tests of situations a deal rarely gives.
    DominoesEngine(games::Difficulty difficulty, std::vector<DominoTile> playerHand, std::vector<DominoTile> aiHand,
        std::vector<DominoTile> boneyard);

    bool canPlayTile(const DominoTile& tile) const;
    // Lays the player's tile, then the computer moves at once. Refused after the end, for an index outside the
    // hand or a tile that does not fit.
    bool playFromPlayer(int index);
    // Draws the boneyard's last tile, or passes when it is empty (then the computer moves). Refused after the end.
    bool drawOrPassPlayer();

    games::Difficulty difficulty() const { return difficulty_; }
    const std::vector<DominoTile>& playerHand() const { return playerHand_; }
    const std::vector<DominoTile>& aiHand() const { return aiHand_; }
    const std::vector<DominoTile>& boneyard() const { return boneyard_; }
    const std::vector<DominoTile>& line() const { return line_; }
    std::optional<int> leftEnd() const;
    std::optional<int> rightEnd() const;
    int passCount() const { return passCount_; }
    int winner() const { return winner_; }

private:
    bool placeTile(const DominoTile& tile);
    void runAiTurn();
    void addPass();
    void resolveBlockedWinner();

    games::Difficulty difficulty_;
    std::vector<DominoTile> playerHand_, aiHand_, boneyard_, line_;
    int passCount_ = 0;
    int winner_ = none;
};

} // namespace tavlorin
