// The rules of klondike patience played by taps: a tapped card (or the run it heads) goes to the first place
// that takes it, the stock turns one card or three by difficulty, and every card on a foundation wins.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "shared/cards/playing_cards.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

using CardPile = std::vector<PlayingCard>;

class SolitaireEngine {
public:
    static constexpr int foundationScore = 100, wasteToColumnScore = 20, columnMoveScore = 25, turnUpScore = 15;

    // Deals at once; without a seed every game is a new deal.
    SolitaireEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Turns one card (easy, normal) or three (hard, expert) to the waste, or the waste back when the stock is
    // empty; false only when both are empty.
    bool drawFromStock();
    bool tryAutoMoveWaste();
    bool tryAutoMoveTableau(int column, int index);

    bool canMoveToTableau(const PlayingCard& card, int column) const;
    bool canMoveToFoundation(const PlayingCard& card, int foundation) const;
    bool isWon() const;

    int drawCount() const;
    games::Difficulty difficulty() const { return difficulty_; }
    const CardPile& stock() const { return stock_; }
    const CardPile& waste() const { return waste_; }
    const std::array<CardPile, 4>& foundations() const { return foundations_; }
    const std::array<CardPile, 7>& tableau() const { return tableau_; }
    int score() const { return score_; }

    // {"difficulty", "stock", "waste", "foundations", "tableau", "score"}.
    nlohmann::ordered_json toJson() const;
    // A position to play on (tests and saves); none unless it holds each of the 52 cards once.
    static std::optional<SolitaireEngine> fromJson(const nlohmann::json& state);

private:
    void deal();
    void flipTopIfNeeded(CardPile& pile);

    games::Difficulty difficulty_;
    SeededRandom random_;
    CardPile stock_, waste_;
    std::array<CardPile, 4> foundations_;
    std::array<CardPile, 7> tableau_;
    int score_ = 0;
};

} // namespace tavlorin
