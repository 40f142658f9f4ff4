// Triple tile rules.
#include "games/families/triple_tile/logic/triple_tile_engine.h"

#include <algorithm>
#include <map>

namespace tavlorin::families {

TripleTileEngine::TripleTileEngine(TripleTileConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void TripleTileEngine::reset()
{
    tray_.clear();
    score_ = 0;
    moves_ = 0;
    won_ = false;
    lost_ = false;
    std::vector<int> tiles;
    for (int symbol = 0; symbol < config_.symbolCount; ++symbol)
        tiles.insert(tiles.end(), std::size_t(config_.matchGroupSize * config_.setsPerSymbol), symbol);
    random_.shuffle(tiles);
    board_ = std::move(tiles);
}

bool TripleTileEngine::tapBoard(int index)
{
    // A tap is refused on a taken cell, an index out of range, a full tray, or an ended game; each
    // refusal returns false and changes nothing.
    if (won_ || lost_ || index < 0 || index >= int(board_.size()) || board_[index] < 0
        || int(tray_.size()) >= trayCapacity)
        return false;
    tray_.push_back(board_[index]);
    board_[index] = -1;
    // Sorting keeps equal symbols next to each other and keeps the ascending order that tray()
    // promises.
    std::sort(tray_.begin(), tray_.end());
    ++moves_;

    std::vector<int> order;
    std::map<int, int> counts;
    // order lists each symbol once, in the order it first appears in the sorted tray, so groups
    // clear in ascending symbol order.
    for (int symbol : tray_)
        if (counts[symbol]++ == 0)
            order.push_back(symbol);
    for (int symbol : order) {
        if (counts[symbol] < config_.matchGroupSize)
            continue;
        // Only matchGroupSize copies are erased, so any extra copies of that symbol stay in the
        // tray.
        int toRemove = config_.matchGroupSize;
        for (auto it = tray_.begin(); it != tray_.end() && toRemove > 0;) {
            if (*it == symbol) {
                it = tray_.erase(it);
                --toRemove;
            } else {
                ++it;
            }
        }
        // A cleared group scores 100 per tile: 300 for a group of three.
        score_ += 100 * config_.matchGroupSize;
    }

    // The game is won with a 400-point bonus once the board is all -1 and the tray is empty. It is
    // lost when the tray still holds seven tiles after clearing.
    const bool boardEmpty = std::all_of(board_.begin(), board_.end(), [](int v) { return v < 0; });
    if (boardEmpty && tray_.empty()) {
        score_ += 400;
        won_ = true;
    } else if (int(tray_.size()) >= trayCapacity) {
        lost_ = true;
    }
    return true;
}

} // namespace tavlorin::families
