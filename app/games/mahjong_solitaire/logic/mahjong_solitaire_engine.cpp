// The rules of mahjong solitaire.
#include "games/mahjong_solitaire/logic/mahjong_solitaire_engine.h"

#include <algorithm>
#include <array>
#include <map>

namespace tavlorin {
namespace {

    // One layer of a layout: rows and columns inclusive.
    struct LayerSpan {
        // Being inclusive, {0,3,0,3} spans 4 rows by 4 columns, so 16 tiles, and {1,2,0,3} spans 2
        // rows by 4 columns, so 8.
        int firstRow, lastRow, firstColumn, lastColumn;
    };

    struct LayoutSpec {
        std::vector<LayerSpan> layers;
        // How many symbols the pairs cycle through: pair k of a deal gets symbol k %
        // symbolVariety, so a symbol can sit on more than one pair.
        int symbolVariety;
    };

    const LayoutSpec& layoutSpec(games::Difficulty difficulty)
    {
        // One spec per difficulty, picked by games::forDifficulty. Their tile counts are 16+8 =
        // 24, 24+12 = 36, 30+16+2 = 48 and 40+18+6 = 64, and each layer holds an even number of
        // tiles, which the fallback deal in drawPairs relies on.
        static const std::array<LayoutSpec, 4> specs { {
            { { { 0, 3, 0, 3 }, { 1, 2, 0, 3 } }, 8 },
            { { { 0, 3, 0, 5 }, { 1, 3, 1, 4 } }, 12 },
            { { { 0, 4, 0, 5 }, { 1, 4, 1, 4 }, { 2, 2, 2, 3 } }, 16 },
            { { { 0, 4, 0, 7 }, { 1, 3, 1, 6 }, { 2, 3, 2, 4 } }, 18 },
        } };
        return games::forDifficulty(specs, difficulty);
    }

} // namespace

// Each id is the vector's size at its push, so a tile's id equals its index; drawPairs, isFree and
// tryMatch all index tiles_ by id on that rule.
std::vector<MahjongTile> MahjongSolitaireEngine::layoutFor(games::Difficulty difficulty)
{
    std::vector<MahjongTile> tiles;
    const auto& layers = layoutSpec(difficulty).layers;
    for (int layer = 0; layer < int(layers.size()); ++layer) {
        const LayerSpan& span = layers[std::size_t(layer)];
        for (int y = span.firstRow; y <= span.lastRow; ++y)
            for (int x = span.firstColumn; x <= span.lastColumn; ++x)
                tiles.push_back({ int(tiles.size()), x, y, layer, -1, false });
    }
    return tiles;
}

int MahjongSolitaireEngine::symbolVarietyFor(games::Difficulty difficulty)
{
    return layoutSpec(difficulty).symbolVariety;
}

// Only tiles in the same row count, and removed ones and the tile itself are skipped. A tile one
// layer up at the same x covers it outright. Same-layer tiles at x-1 and x+1 close its sides. In a
// 4-wide row with nothing above, columns 0 and 3 are free and 1 and 2 are not.
bool MahjongSolitaireEngine::isFreeIn(const std::vector<MahjongTile>& tiles, const MahjongTile& tile)
{
    bool blockedLeft = false, blockedRight = false;
    for (const MahjongTile& other : tiles) {
        if (other.removed || other.id == tile.id || other.y != tile.y)
            continue;
        if (other.layer == tile.layer + 1 && other.x == tile.x)
            return false;
        if (other.layer == tile.layer) {
            blockedLeft = blockedLeft || other.x == tile.x - 1;
            blockedRight = blockedRight || other.x == tile.x + 1;
        }
    }
    return !(blockedLeft && blockedRight);
}

MahjongSolitaireEngine::MahjongSolitaireEngine(
    games::Difficulty difficulty, std::optional<std::uint64_t> seed, int attempts)
    : difficulty_(difficulty)
    , random_(seed)
    , tiles_(layoutFor(difficulty))
{
    std::map<int, int> symbols;
    int k = 0;
    for (const auto& [first, second] : drawPairs(attempts)) {
        // Both tiles of a drawn pair share a symbol, so removing the pairs in drawing order clears
        // the board. With a variety of 8, pair 9 gets 9 % 8 = 1, the same symbol as pair 1.
        symbols[first] = symbols[second] = k % symbolVariety();
        ++k;
    }
    // copyWith(false, …) also resets removed. A tile absent from every pair would get symbol 0.
    for (MahjongTile& tile : tiles_)
        tile = tile.copyWith(false, symbols.contains(tile.id) ? symbols[tile.id] : 0);
}

// The random source gets a fixed seed of 1, so shuffles on a given test board repeat.
MahjongSolitaireEngine::MahjongSolitaireEngine(games::Difficulty difficulty, std::vector<MahjongTile> tiles)
    : difficulty_(difficulty)
    , random_(1)
    , tiles_(std::move(tiles))
{
}

// Free, non-removed ids in ascending id order. Each check scans the whole list, so this is
// quadratic in the tile count.
std::vector<int> MahjongSolitaireEngine::freeIds(const std::vector<MahjongTile>& tiles) const
{
    std::vector<int> ids;
    for (const MahjongTile& tile : tiles)
        if (!tile.removed && isFreeIn(tiles, tile))
            ids.push_back(tile.id);
    return ids;
}

std::vector<std::pair<int, int>> MahjongSolitaireEngine::drawPairs(int attempts)
{
    const std::vector<MahjongTile> layout = layoutFor(difficulty_);
    // Random drawing of free pairs can strand a lone free tile on top of the last ones; such a drawing is
    // thrown away and drawn again, since a deal has to be clearable.
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<MahjongTile> work = layout;
        std::vector<std::pair<int, int>> pairs;
        // Each step shuffles the free ids, takes the first two and marks them removed in the
        // working copy. The loop ends early when fewer than two tiles are free.
        for (std::size_t left = work.size(); left >= 2; left -= 2) {
            std::vector<int> free = freeIds(work);
            if (free.size() < 2)
                break;
            random_.shuffle(free);
            pairs.emplace_back(free[0], free[1]);
            work[std::size_t(free[0])].removed = work[std::size_t(free[1])].removed = true;
        }
        // Success only when every tile went into a pair. With attempts of 0 the fixed order is
        // used straight away.
        if (pairs.size() * 2 == work.size())
            return pairs;
    }
    // The fixed order: the two first free tiles of the highest layer left. Every layer holds an even number of
    // tiles and a layer with nothing above has both ends of each row free, so this never strands a tile.
    std::vector<MahjongTile> work = layout;
    std::vector<std::pair<int, int>> pairs;
    while (pairs.size() * 2 < work.size()) {
        std::vector<int> free = freeIds(work);
        // The sort is stable, so the tiles of one layer keep ascending id order. In the easiest
        // layout the first pair is (16,19), the row ends on layer 1, and the next is (17,18).
        std::stable_sort(free.begin(), free.end(),
            [&](int a, int b) { return work[std::size_t(a)].layer > work[std::size_t(b)].layer; });
        pairs.emplace_back(free[0], free[1]);
        work[std::size_t(free[0])].removed = work[std::size_t(free[1])].removed = true;
    }
    return pairs;
}

std::vector<MahjongTile> MahjongSolitaireEngine::activeTiles() const
{
    std::vector<MahjongTile> active;
    std::copy_if(tiles_.begin(), tiles_.end(), std::back_inserter(active), [](const MahjongTile& t) { return !t.removed; });
    return active;
}

int MahjongSolitaireEngine::remainingCount() const
{
    return int(std::count_if(tiles_.begin(), tiles_.end(), [](const MahjongTile& t) { return !t.removed; }));
}

// Removed tiles count too, so the span, and with it the view's grid, does not shrink as tiles
// leave. The hardest layout reaches x = 7, giving 8 columns.
int MahjongSolitaireEngine::columns() const
{
    int most = 0;
    for (const MahjongTile& tile : tiles_)
        most = std::max(most, tile.x + 1);
    return most;
}

int MahjongSolitaireEngine::rows() const
{
    int most = 0;
    for (const MahjongTile& tile : tiles_)
        most = std::max(most, tile.y + 1);
    return most;
}

bool MahjongSolitaireEngine::isFree(int id) const
{
    // Out-of-range ids and removed tiles count as not free, which also guards tryMatch's indexing.
    if (id < 0 || id >= int(tiles_.size()) || tiles_[std::size_t(id)].removed)
        return false;
    return isFreeIn(tiles_, tiles_[std::size_t(id)]);
}

bool MahjongSolitaireEngine::tryMatch(int firstId, int secondId)
{
    if (firstId == secondId || !isFree(firstId) || !isFree(secondId))
        return false;
    MahjongTile& first = tiles_[std::size_t(firstId)];
    MahjongTile& second = tiles_[std::size_t(secondId)];
    if (first.symbolId != second.symbolId)
        return false;
    // A nullopt symbol keeps the tile's symbol, so only removed changes. Clearing all 12 pairs of
    // the easiest layout scores 1200.
    first = first.copyWith(true, std::nullopt);
    second = second.copyWith(true, std::nullopt);
    score_ += pairScore;
    return true;
}

std::optional<std::pair<int, int>> MahjongSolitaireEngine::findHint() const
{
    const std::vector<int> free = freeIds(tiles_);
    // Pairs are tried in ascending id order, i before j, so the hint is the pair whose first id is
    // lowest.
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (tiles_[std::size_t(free[i])].symbolId == tiles_[std::size_t(free[j])].symbolId)
                return std::pair { free[i], free[j] };
    return std::nullopt;
}

void MahjongSolitaireEngine::shuffleRemaining()
{
    std::vector<int> ids, symbols;
    for (const MahjongTile& tile : tiles_)
        if (!tile.removed) {
            ids.push_back(tile.id);
            symbols.push_back(tile.symbolId);
        }
    if (ids.size() < 2)
        return;
    // Only the symbols move between remaining tiles, so each symbol keeps its count. Positions and
    // ids stay put.
    random_.shuffle(symbols);
    for (std::size_t i = 0; i < ids.size(); ++i)
        tiles_[std::size_t(ids[i])] = tiles_[std::size_t(ids[i])].copyWith(std::nullopt, symbols[i]);
    if (findHint())
        return;
    // No free pair came out: give the second free tile the first one's symbol, by a swap with the first other
    // tile that holds it, so the player always has a move after a shuffle while two tiles are free.
    const std::vector<int> free = freeIds(tiles_);
    if (free.size() < 2)
        return;
    const MahjongTile& a = tiles_[std::size_t(free[0])];
    const int symbol = a.symbolId;
    // The swap takes the first other tile in id order that holds free[0]'s symbol. free[1] cannot
    // be that tile, since findHint would then have found a pair. If no other remaining tile holds
    // the symbol, nothing changes.
    for (int id : ids) {
        if (id == a.id || tiles_[std::size_t(id)].symbolId != symbol)
            continue;
        MahjongTile& b = tiles_[std::size_t(free[1])];
        tiles_[std::size_t(id)] = tiles_[std::size_t(id)].copyWith(std::nullopt, b.symbolId);
        b = b.copyWith(std::nullopt, symbol);
        return;
    }
}

bool MahjongSolitaireEngine::isDeadEnd() const
{
    // A board with one tile left is not a dead end here, and an empty board is a win, not a dead
    // end.
    return remainingCount() >= 2 && freeIds(tiles_).size() < 2;
}

} // namespace tavlorin
