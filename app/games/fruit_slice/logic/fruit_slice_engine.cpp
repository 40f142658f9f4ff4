// Fruit slice.
#include "games/fruit_slice/logic/fruit_slice_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {
namespace {

// Pulls items down, in field units per second squared.
constexpr double gravity = 640;
// Items start at y 524, a radius (24) below the field's 500-unit height; they count as gone only
// once another radius lower and falling, so a fresh toss is never removed at once.
constexpr double leaveY = 548;
// A slice hits an item whose centre is within 34 units of the point; squared to skip the root.
constexpr double sliceReachSquared = 34.0 * 34.0;

} // namespace

FruitSliceEngine::FruitSliceEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , random_(seed)
{
}

double FruitSliceEngine::tossInterval() const
{
    static constexpr std::array<double, 4> interval { 1.15, 0.88, 0.68, 0.52 };
    // forDifficulty picks the entry for the difficulty; harder levels toss more often and carry
    // more bombs.
    return games::forDifficulty(interval, difficulty_);
}

double FruitSliceEngine::bombChance() const
{
    static constexpr std::array<double, 4> chance { 0.12, 0.18, 0.24, 0.30 };
    return games::forDifficulty(chance, difficulty_);
}

void FruitSliceEngine::step(double dt)
{
    if (isGameOver_)
        return;
    // A long stall is clamped to maxStep, so items cannot jump past the field in one step.
    dt = std::clamp(dt, minStep, maxStep);
    spawnTimer_ -= dt;
    if (spawnTimer_ <= 0) {
        // The random draws come in a fixed order, so a given seed repeats the same tosses.
        const double r1 = random_.nextDouble(), r2 = random_.nextDouble(), r3 = random_.nextDouble();
        const bool bomb = random_.nextDouble() < bombChance();
        const int kind = random_.nextInt(5);
        const double x = 60 + 260 * r1;
        // x spans 60 to 320; vx sends each toss toward x 190, the field's middle. From x 60, vx is
        // 130 times 0.4 to 0.9, so 52 to 117, with an upward speed of 540 to 680.
        items_.push_back({ x, 524, (190 - x) * (0.4 + 0.5 * r2), -(540 + 140 * r3), bomb, kind });
        spawnTimer_ = tossInterval();
    }
    for (TossItem& item : items_) {
        item.vy += gravity * dt;
        item.x += item.vx * dt;
        item.y += item.vy * dt;
    }
    const auto left = [](const TossItem& item) { return item.y > leaveY && item.vy > 0; };
    for (const TossItem& item : items_) {
        // Only an unsliced fruit costs a life; a bomb that falls back costs nothing.
        if (left(item) && !item.isBomb && !item.sliced) {
            if (--lives_ <= 0)
                isGameOver_ = true;
        }
    }
    std::erase_if(items_, left);
}

int FruitSliceEngine::sliceAt(double x, double y)
{
    if (isGameOver_)
        return 0;
    int count = 0;
    for (TossItem& item : items_) {
        if (item.sliced)
            continue;
        const double dx = item.x - x, dy = item.y - y;
        if (dx * dx + dy * dy > sliceReachSquared)
            continue;
        item.sliced = true;
        // The game ends at once on a bomb; fruits hit earlier in this same call keep their points.
        if (item.isBomb) {
            isGameOver_ = true;
            std::erase_if(items_, [](const TossItem& i) { return i.sliced; });
            return -1;
        }
        score_ += fruitPoints;
        ++count;
    }
    std::erase_if(items_, [](const TossItem& i) { return i.sliced; });
    return count;
}

} // namespace tavlorin
