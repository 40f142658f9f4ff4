// Brain grid rules.
#include "games/families/brain_grid/logic/brain_grid_engine.h"

#include <algorithm>
#include <numeric>

namespace tavlorin::families {

BrainGridEngine::BrainGridEngine(BrainGridConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    // The generator is seeded in the initializer list before reset draws from it, so one seed
    // always yields the same first grid.
    reset();
}

void BrainGridEngine::reset()
{
    nextNumber_ = 1;
    round_ = score_ = 0;
    lives_ = startLives;
    won_ = lost_ = false;
    const int n = cellCount();
    // Schulte order writes 1..n² and shuffles it; odd one out leaves every cell zero and only
    // draws which index differs. Size 4 gives 16 cells.
    if (config_.mode == BrainGridMode::schulteOrder) {
        cells_.resize(std::size_t(n));
        std::iota(cells_.begin(), cells_.end(), 1);
        // From the last position down, drawing the partner among the positions not yet fixed.
        random_.shuffle(cells_);
    } else {
        cells_.assign(std::size_t(n), 0);
        oddIndex_ = random_.nextInt(n);
    }
}

bool BrainGridEngine::tap(int index)
{
    // Once the game is won or lost, a tap costs no life and changes nothing.
    if (won_ || lost_)
        return false;
    const int n = cellCount();
    const bool inside = index >= 0 && index < n;
    if (config_.mode == BrainGridMode::schulteOrder) {
        if (inside && cells_[std::size_t(index)] == nextNumber_) {
            ++nextNumber_;
            score_ += 30;
            // Size 4: the tap on 16 moves nextNumber_ to 17, past 16, for 16 × 30 + 300 = 780
            // points in all.
            if (nextNumber_ > n) {
                score_ += 300;
                won_ = true;
            }
            return true;
        }
    } else if (inside && index == oddIndex_) {
        ++round_;
        score_ += 100;
        // With 8 rounds, the eighth right tap makes round_ 8 and wins: 8 × 100 + 250 = 1050
        // points.
        if (round_ < config_.rounds) {
            // The same cell may be odd again.
            oddIndex_ = random_.nextInt(n);
        } else {
            score_ += 250;
            won_ = true;
        }
        return true;
    }
    // Reached by a tap outside the grid or on a wrong cell in either mode; with three lives the
    // third miss loses.
    if (--lives_ <= 0)
        lost_ = true;
    return false;
}

// Rises 0.025 a round from 0.68 and stops at 0.88 from round 8 on: round 4 gives 0.78.
double BrainGridEngine::oddOpacity() const { return std::clamp(0.68 + 0.025 * round_, 0.68, 0.88); }

} // namespace tavlorin::families
