// Tower stack.
#include "games/tower_stack/logic/tower_stack_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {

// Runs the tower stack game on a field 360 wide. The constructor lays a base slab 180 wide at x 90
// and spawns the first moving slab. step slides that slab and turns it at either wall. drop trims
// it against the top slab, scores it, reverses direction and spawns the next slab, which starts as
// wide as the new top. A miss sets over_, which stops both step and drop.
TowerStackEngine::TowerStackEngine(games::Difficulty difficulty)
    : difficulty_(difficulty)
{
    slabs_.push_back({ 90, 180 });
    spawnNextSlab();
}

void TowerStackEngine::spawnNextSlab()
{
    movingWidth_ = slabs_.back().width;
    // The slab starts at the wall it moves away from: x 0 when moving right, fieldWidth minus its
    // width when moving left.
    movingX_ = direction_ > 0 ? 0 : fieldWidth - movingWidth_;
}

double TowerStackEngine::speed() const
{
    static constexpr std::array<double, 4> base { 140, 185, 235, 290 };
    // The base speed is picked by difficulty, plus 6 per slab on the stack, and is never above
    // 460; for example, base 140 with 10 slabs gives 200.
    return std::min(speedCap, games::forDifficulty(base, difficulty_) + 6.0 * double(slabs_.size()));
}

void TowerStackEngine::step(double dt)
{
    if (over_)
        return;
    dt = std::clamp(dt, minStep, maxStep);
    movingX_ += direction_ * speed() * dt;
    if (movingX_ <= 0) {
        movingX_ = 0;
        direction_ = 1;
    } else if (movingX_ + movingWidth_ >= fieldWidth) {
        movingX_ = fieldWidth - movingWidth_;
        direction_ = -1;
    }
}

bool TowerStackEngine::drop()
{
    if (over_)
        return false;
    const StackedSlab top = slabs_.back();
    const double left = std::max(top.x, movingX_);
    const double right = std::min(top.x + top.width, movingX_ + movingWidth_);
    const double overlap = right - left;
    // An overlap of 4 or less, and a negative one when the slabs miss entirely, ends the game with
    // no slab added.
    if (overlap <= 4) {
        over_ = true;
        return false;
    }
    // Example: top at 90 with width 180, moving slab at 120 with width 180; then left is 120,
    // right is 270, and the new slab is 120 wide at x 120.
    if (std::abs(movingX_ - top.x) >= 6) {
        combo_ = 0;
        slabs_.push_back({ left, overlap });
        score_ += 25;
    } else {
        ++combo_;
        // A near-perfect drop snaps onto the slab below and grows a little back.
        slabs_.push_back({ top.x, std::min(top.width + 4, 190.0) });
        score_ += 50 + 20 * combo_;
    }
    direction_ = -direction_;
    spawnNextSlab();
    return true;
}

} // namespace tavlorin
