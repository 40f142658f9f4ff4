// Tube sort rules.
#include "games/families/tube_sort/logic/tube_sort_engine.h"

#include <algorithm>

namespace tavlorin::families {

// The config is stored before reset() runs, since reset() reads the colour count, capacity and
// number of spare tubes from it; the random source gets `seed`, and a new engine already holds a
// dealt position.
TubeSortEngine::TubeSortEngine(TubeSortConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void TubeSortEngine::reset()
{
    selected_.reset();
    moves_ = 0;
    score_ = 0;
    won_ = false;
    // Builds `capacity` units of each colour, shuffles them and cuts them into full tubes. For
    // example, 5 colours of capacity 4 give 20 units: tube i takes units 4i to 4i+3, and tubes 5
    // and 6 stay empty.
    const int capacity = config_.capacity;
    std::vector<int> units;
    for (int colour = 0; colour < config_.colorCount; ++colour)
        units.insert(units.end(), std::size_t(capacity), colour);
    random_.shuffle(units);
    tubes_.assign(std::size_t(config_.colorCount + config_.emptyTubes), {});
    for (int i = 0; i < config_.colorCount; ++i)
        tubes_[std::size_t(i)].assign(units.begin() + i * capacity, units.begin() + (i + 1) * capacity);
    // A shuffle that happens to sort itself must not start solved.
    if (solved() && config_.emptyTubes > 0) {
        // Moves the top unit of tube 0 into the first spare tube, so tube 0 is no longer full and
        // the deal is not sorted.
        tubes_[std::size_t(config_.colorCount)].push_back(tubes_[0].back());
        tubes_[0].pop_back();
    }
}

bool TubeSortEngine::canPour(int from, int to) const
{
    const int count = int(tubes_.size());
    if (from == to || from < 0 || from >= count || to < 0 || to >= count)
        return false;
    const Tube& source = tubes_[std::size_t(from)];
    const Tube& target = tubes_[std::size_t(to)];
    // A pour needs a non-empty source and a target with room; `from` and `to` are known to be in
    // range here.
    if (source.empty() || int(target.size()) >= config_.capacity)
        return false;
    return target.empty() || target.back() == source.back();
}

bool TubeSortEngine::tapTube(int index)
{
    if (won_ || index < 0 || index >= int(tubes_.size()))
        return false;
    if (!selected_) {
        // The first tap only selects, and it refuses an empty tube.
        if (tubes_[std::size_t(index)].empty())
            return false;
        selected_ = index;
        return true;
    }
    const int from = *selected_;
    // The selection is dropped before the pour is checked, so any second tap clears it: a tap on
    // the same tube just deselects, and a refused pour also leaves nothing selected.
    selected_.reset();
    if (from == index)
        return true;
    if (!canPour(from, index))
        return false;
    Tube& source = tubes_[std::size_t(from)];
    Tube& target = tubes_[std::size_t(index)];
    const int colour = source.back();
    int poured = 0;
    // Pours the whole run of the top colour while the target has room. For example, with capacity
    // 4, source [2,1,1] and target [1], both 1s go, the target becomes [1,1,1] and the score gains
    // 40.
    while (!source.empty() && source.back() == colour && int(target.size()) < config_.capacity) {
        target.push_back(colour);
        source.pop_back();
        ++poured;
    }
    ++moves_;
    // Each unit poured scores 20, and the pour that solves the puzzle adds 300 and ends play.
    score_ += 20 * poured;
    if (solved()) {
        score_ += 300;
        won_ = true;
    }
    return true;
}

bool TubeSortEngine::solved() const
{
    // A tube counts as sorted when it is empty, or when it is full and every unit matches its
    // bottom unit.
    return std::all_of(tubes_.begin(), tubes_.end(), [this](const Tube& tube) {
        return tube.empty()
            || (int(tube.size()) == config_.capacity
                && std::all_of(tube.begin(), tube.end(), [&](int unit) { return unit == tube.front(); }));
    });
}

} // namespace tavlorin::families
