// The rules of mancala (six pits a side, four seeds a pit) against a computer that takes a sowing ending in
// its store when it has one and otherwise a random pit.
#pragma once

#include "core/random/seeded_random.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

class MancalaEngine {
public:
    static constexpr int playerStore = 6, aiStore = 13;
    // At most this many sowings in one computer turn; the turn then passes to the player.
    static constexpr int maxAiSowings = 12;
    using Pits = std::array<int, 14>;

    // One sowing of a turn: where it started, whose it was, and the pits before it and after it (after its
    // capture, and after the end's sweep when it ended the game).
    struct Sowing {
        int pit = 0;
        bool byHuman = true;
        Pits before {}, after {};
    };

    // The pits that `seeds` seeds sown from `pit` fall into, one a seed in order: every pit and the sower's
    // own store, never the opponent's.
    static std::vector<int> sowingPath(int pit, int seeds, bool isHuman);

    explicit MancalaEngine(std::optional<std::uint64_t> seed);

    // The start position; the generator carries on.
    void reset();
    // The player's sowing from pit 0..5, followed by the computer's whole turn when the turn passes.
    bool playHumanPit(int pit);
    // Ties go to the player.
    bool humanWon() const { return pits_[playerStore] >= pits_[aiStore]; }

    const Pits& pits() const { return pits_; }
    bool humanTurn() const { return humanTurn_; }
    bool gameOver() const { return gameOver_; }
    int score() const { return score_; }
    // The sowings of the last accepted playHumanPit in the order they were played: the player's, then each
    // of the computer's.
    const std::vector<Sowing>& lastSowings() const { return lastSowings_; }

    nlohmann::json toJson() const;
    // A position to play on from the player's turn (for tests and saves).
    static std::optional<MancalaEngine> fromJson(const nlohmann::json& state, std::optional<std::uint64_t> seed);

private:
    // Sows from `pit` and looks for the end; true when the last seed fell into the sower's store.
    bool sow(int pit, bool isHuman);
    void aiTurn();
    bool checkEnd();

    SeededRandom random_;
    Pits pits_ {};
    bool humanTurn_ = true;
    bool gameOver_ = false;
    int score_ = 0;
    std::vector<Sowing> lastSowings_;
};

} // namespace tavlorin
