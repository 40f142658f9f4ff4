// The rules of mahjong solitaire: a small pyramid of tiles dealt as pairs that can always be cleared, free
// tiles taken off two of a symbol at a time, a hint and a shuffle of the symbols left.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavlorin {

struct MahjongTile {
    int id = 0;
    int x = 0;
    int y = 0;
    int layer = 0;
    int symbolId = -1;
    bool removed = false;

    MahjongTile copyWith(std::optional<bool> newRemoved, std::optional<int> newSymbolId) const
    {
        return { id, x, y, layer, newSymbolId.value_or(symbolId), newRemoved.value_or(removed) };
    }
    bool operator==(const MahjongTile&) const = default;
};

class MahjongSolitaireEngine {
public:
    static constexpr int pairScore = 100;
    // How many random pair drawings a deal tries before it takes the fixed top-down order.
    static constexpr int randomDealAttempts = 64;

    // The layout's positions in id order (layer by layer from the bottom, rows from the top, columns from the
    // left), symbols −1.
    static std::vector<MahjongTile> layoutFor(games::Difficulty difficulty);
    static int symbolVarietyFor(games::Difficulty difficulty);
    // The free rule over any list of tiles: not covered from the layer above, and open on at least one side.
    static bool isFreeIn(const std::vector<MahjongTile>& tiles, const MahjongTile& tile);

    // Without a seed every deal is different. `attempts` below the default only serves tests of the fallback.
    MahjongSolitaireEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed,
        int attempts = randomDealAttempts);
    // A board of given tiles (ids their indexes), for tests of positions a deal rarely gives.
    MahjongSolitaireEngine(games::Difficulty difficulty, std::vector<MahjongTile> tiles);

    games::Difficulty difficulty() const { return difficulty_; }
    int symbolVariety() const { return symbolVarietyFor(difficulty_); }
    const std::vector<MahjongTile>& tiles() const { return tiles_; }
    std::vector<MahjongTile> activeTiles() const;
    int remainingCount() const;
    bool isWon() const { return remainingCount() == 0; }
    int score() const { return score_; }
    // The columns and rows the layout spans, removed tiles included.
    int columns() const;
    int rows() const;

    bool isFree(int id) const;
    // Refused for the same tile twice, a tile outside the board, a tile that is not free or differing symbols.
    bool tryMatch(int firstId, int secondId);
    // The first free pair of one symbol, earlier id first.
    std::optional<std::pair<int, int>> findHint() const;
    // Deals the remaining symbols anew; when no free pair matches then, it makes the first two free tiles one.
    void shuffleRemaining();
    // Tiles are left but fewer than two are free, so no shuffle can give a pair: the game is lost.
    bool isDeadEnd() const;

private:
    // The pairs of tile ids in drawing order; removing them in that order clears the board.
    std::vector<std::pair<int, int>> drawPairs(int attempts);
    std::vector<int> freeIds(const std::vector<MahjongTile>& tiles) const;

    games::Difficulty difficulty_;
    SeededRandom random_;
    std::vector<MahjongTile> tiles_;
    int score_ = 0;
};

} // namespace tavlorin
