// The rules of the screw puzzle.
#include "games/screw_puzzle/logic/screw_puzzle_engine.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace tavlorin {

ScrewPuzzleEngine::ScrewPuzzleEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
    generateLevel();
}

void ScrewPuzzleEngine::generateLevel()
{
    // Three to six plates, rising with difficulty.
    const int plateCount = games::forDifficulty(std::array { 3, 4, 5, 6 }, difficulty_);
    // Easy uses a 3 × 3 grid of holes; the other levels use 3 rows of 4.
    const int columns = difficulty_ == games::Difficulty::easy ? 3 : 4;
    constexpr int rows = 3;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            holes_.push_back({ r * columns + c, (c + 0.5) / columns, (r + 0.5) / rows, false });

    std::vector<int> candidates(holes_.size());
    std::iota(candidates.begin(), candidates.end(), 0);
    random_.shuffle(candidates);
    // Only the first max(4, holes − 3) shuffled holes can be pinned: 6 of 9 on easy, 9 of 12
    // otherwise. At least three holes therefore start empty.
    candidates.resize(static_cast<std::size_t>(std::max(4, int(holes_.size()) - 3)));

    for (int i = 0; i < plateCount; ++i) {
        // Each plate reshuffles the candidates and takes the first two, so its two holes always
        // differ.
        std::vector<int> pick = candidates;
        random_.shuffle(pick);
        std::vector<int> holeIds { pick[0], pick[1] };
        std::sort(holeIds.begin(), holeIds.end());
        // Plates may share a hole; every hole a plate is pinned at holds a bolt.
        for (const int id : holeIds)
            holes_[static_cast<std::size_t>(id)].hasBolt = true;
        // Colours cycle through the six indices by plate number.
        plates_.push_back({ i, i % 6, std::move(holeIds), false });
    }
}

int ScrewPuzzleEngine::remainingPlates() const
{
    return int(std::count_if(plates_.begin(), plates_.end(), [](const ScrewPlate& p) { return !p.fallen; }));
}

bool ScrewPuzzleEngine::canMoveBolt(int fromId, int toId) const
{
    return fromId != toId && validHole(fromId) && validHole(toId) && holes_[std::size_t(fromId)].hasBolt
        && !holes_[std::size_t(toId)].hasBolt;
}

ScrewMoveResult ScrewPuzzleEngine::moveBolt(int fromId, int toId)
{
    // A refused move changes nothing and reports 0 plates dropped.
    if (!canMoveBolt(fromId, toId) || isWon())
        return { false, 0, isWon() };
    // The snapshot is taken before the move changes anything. Once the history passes 30
    // snapshots, the oldest is dropped.
    history_.push_back({ holes_, plates_, score_, moves_ });
    if (history_.size() > historyLimit)
        history_.erase(history_.begin());
    holes_[std::size_t(fromId)] = holes_[std::size_t(fromId)].copyWith(false);
    holes_[std::size_t(toId)] = holes_[std::size_t(toId)].copyWith(true);
    ++moves_;
    int dropped = 0;
    // Plates are checked after the bolt has moved, so a move can free several plates at once,
    // including plates pinned at the hole it emptied.
    for (ScrewPlate& plate : plates_) {
        if (plate.fallen)
            continue;
        const bool pinned = std::any_of(plate.holeIds.begin(), plate.holeIds.end(),
            [&](int id) { return holes_[std::size_t(id)].hasBolt; });
        if (!pinned) {
            plate.fallen = true;
            score_ += 200;
            ++dropped;
        }
    }
    if (isWon())
        score_ += std::max(0, 300 - 10 * moves_);
    return { true, dropped, isWon() };
}

bool ScrewPuzzleEngine::undo()
{
    if (history_.empty())
        return false;
    // The snapshot's vectors are moved out just before the snapshot is removed, so no copy is
    // made.
    Snapshot& last = history_.back();
    holes_ = std::move(last.holes);
    plates_ = std::move(last.plates);
    score_ = last.score;
    moves_ = last.moves;
    history_.pop_back();
    return true;
}

} // namespace tavlorin
