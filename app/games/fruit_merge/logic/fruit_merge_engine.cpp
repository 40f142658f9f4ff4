// The rules of fruit merge.
#include "games/fruit_merge/logic/fruit_merge_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavlorin {
namespace {

    // One row of the tier table; tier() copies only its tier, radius and mergeScore, and takes row
    // i as the data of tier i.
    struct FruitTierRow {
        int tier;
        double radius;
        int mergeScore;
        const char* name;
    };
    constexpr std::array<FruitTierRow, FruitMergeEngine::tierCount> tierRows { {
#include "fruit_merge_tiers.inc"
    } };

    // Multiplied on every substep, so over the three substeps of one step a free fruit's vx
    // shrinks by 0.996^3, about 0.988; floorFriction applies only on a substep where the fruit
    // touches the floor.
    constexpr double floorFriction = 0.92, airDampingX = 0.996, airDampingY = 0.998;
    // restingBounceSpeed stops small floor bounces; a merged fruit gets 0.35 of its parents'
    // summed velocity, at least 60 units/s upwards (y grows downwards), and starts at age 0.9,
    // already past dangerAge.
    constexpr double restingBounceSpeed = 25, mergeSpeedShare = 0.35, mergeRiseSpeed = -60, mergedAge = 0.9;

} // namespace

FruitWorld FruitWorld::forDifficulty(games::Difficulty difficulty)
{
    // Searched linearly; the found row is used without an end check, so every difficulty passed in
    // needs a row here.
    static constexpr std::array<std::pair<games::Difficulty, FruitWorld>, 4> table { {
#include "fruit_merge_worlds.inc"
    } };
    return std::find_if(table.begin(), table.end(), [difficulty](const auto& row) { return row.first == difficulty; })
        ->second;
}

const FruitTier& FruitMergeEngine::tier(int tier)
{
    // Built on the first call only, as a function-local static.
    static const std::array<FruitTier, tierCount> tiers = [] {
        std::array<FruitTier, tierCount> result {};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = { tierRows[i].tier, tierRows[i].radius, tierRows[i].mergeScore };
        return result;
    }();
    // Out-of-range tiers are clamped rather than refused: tier(-1) answers tier 0 and tier(12)
    // answers tier 9.
    return tiers[std::size_t(std::clamp(tier, 0, tierCount - 1))];
}

// Members start in declaration order, so random_ is seeded before both draws, and the first draw
// becomes the waiting fruit and the second the one shown next.
FruitMergeEngine::FruitMergeEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
    , world_(FruitWorld::forDifficulty(difficulty))
    , random_(seed)
    , currentTier_(nextSpawnTier())
    , nextTier_(nextSpawnTier())
{
}

double FruitMergeEngine::clampAim(double x) const
{
    // Keeps the waiting fruit's edge aimMargin inside each wall; a radius of 20 allows x from 24
    // to width - 24.
    const double r = radiusOf(currentTier_);
    return std::clamp(x, r + aimMargin, world_.width - r - aimMargin);
}

void FruitMergeEngine::setAimX(double x) { aimX_ = clampAim(x); }

// For example, 1.5 seconds of danger against a limit of 2 gives 0.75.
double FruitMergeEngine::dangerProgress() const { return std::clamp(dangerTime_ / dangerLimit, 0.0, 1.0); }

bool FruitMergeEngine::drop()
{
    if (!canDrop())
        return false;
    addBody(currentTier_, aimX(), dropY, 0, dropSpeed, 0);
    // The queue shifts only after the fruit is placed, so the body takes the old waiting tier.
    currentTier_ = nextTier_;
    nextTier_ = nextSpawnTier();
    dropCooldown_ = dropCooldown;
    // Re-clamps the stored aim, since the new waiting fruit may be wider than the one just
    // dropped.
    setAimX(aimX_);
    return true;
}

int FruitMergeEngine::addBody(int tier, double x, double y, double vx, double vy, double age)
{
    // Ids come from the same counter as merged fruits, so no two bodies share one.
    const int id = nextId_++;
    bodies_.push_back({ id, std::clamp(tier, 0, tierCount - 1), x, y, vx, vy, age });
    return id;
}

FruitStepResult FruitMergeEngine::step(double seconds)
{
    if (isGameOver_)
        return { 0, true };
    // A long frame is cut short: a 0.1 s frame advances only 0.033 s, and the cooldown drops by
    // the same clamped amount.
    const double h = std::clamp(seconds, minStep, maxStep);
    if (dropCooldown_ > 0)
        dropCooldown_ = std::max(0.0, dropCooldown_ - h);
    const double s = h / substeps;
    int merges = 0;
    for (int sub = 0; sub < substeps; ++sub) {
        // Velocity changes before position, so gravity acts on the move in the same substep.
        for (FruitBody& body : bodies_) {
            body.age += s;
            body.vx *= airDampingX;
            body.vy = (body.vy + world_.gravity * s) * airDampingY;
            body.x += body.vx * s;
            body.y += body.vy * s;
            constrainWalls(body);
        }
        // Collisions are resolved only after every body has moved in this substep.
        merges += resolveCollisionsAndMerges();
    }
    // The age test skips fruit just dropped: they enter at dropY 46, which is above the line at
    // 92.
    const bool danger = std::any_of(bodies_.begin(), bodies_.end(), [](const FruitBody& body) {
        return body.age > dangerAge && body.y - radiusOf(body.tier) < dangerLineY;
    });
    if (danger) {
        dangerTime_ += h;
        if (dangerTime_ >= dangerLimit)
            isGameOver_ = true;
    } else {
        // Out of danger the timer drains 1.5 times as fast as it filled: after 1 s in danger and
        // 0.5 s out, 0.25 s remains.
        dangerTime_ = std::max(0.0, dangerTime_ - dangerDecay * h);
    }
    return { merges, isGameOver_ };
}

void FruitMergeEngine::constrainWalls(FruitBody& body) const
{
    const double r = radiusOf(body.tier), e = world_.restitution;
    if (body.x - r < 0) {
        body.x = r;
        body.vx = std::abs(body.vx) * e;
    } else if (body.x + r > world_.width) {
        body.x = world_.width - r;
        body.vx = -std::abs(body.vx) * e;
    }
    if (body.y + r > height) {
        body.y = height - r;
        // Below 25 units/s a floor hit stops vertical motion instead of bouncing, so resting fruit
        // settle.
        body.vy = std::abs(body.vy) >= restingBounceSpeed ? -std::abs(body.vy) * e : 0;
        body.vx *= floorFriction;
    }
}

int FruitMergeEngine::resolveCollisionsAndMerges()
{
    const double e = world_.restitution;
    std::vector<int> merged; // ids; a handful at most per pass
    std::vector<FruitBody> created;
    const auto isMerged = [&merged](int id) { return std::find(merged.begin(), merged.end(), id) != merged.end(); };
    int count = 0;
    // Pairs are visited in index order; a fruit already merged in this pass is skipped as either
    // partner.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        FruitBody& a = bodies_[i];
        if (isMerged(a.id))
            continue;
        const double ra = radiusOf(a.tier);
        for (std::size_t j = i + 1; j < bodies_.size(); ++j) {
            FruitBody& b = bodies_[j];
            if (isMerged(b.id))
                continue;
            const double dx = b.x - a.x, dy = b.y - a.y, rb = radiusOf(b.tier), reach = ra + rb;
            if (dx * dx + dy * dy >= reach * reach)
                continue;
            // Equal fruits below the top tier merge instead of colliding; two top-tier fruits only
            // push apart.
            if (a.tier == b.tier && a.tier < tierCount - 1) {
                merged.push_back(a.id);
                merged.push_back(b.id);
                const int grown = a.tier + 1;
                const double r = radiusOf(grown);
                // The new fruit sits at the midpoint, kept inside the walls and above the floor.
                // Its vertical speed is min(sum × 0.35, -60), so a summed vy of 100 gives 35, then
                // -60.
                created.push_back({ nextId_++, grown, std::clamp((a.x + b.x) / 2, r, world_.width - r),
                    std::min((a.y + b.y) / 2, height - r), (a.vx + b.vx) * mergeSpeedShare,
                    std::min((a.vy + b.vy) * mergeSpeedShare, mergeRiseSpeed), mergedAge });
                score_ += tier(grown).mergeScore;
                ++count;
                // Leaving the inner loop here, a is not used again after being marked merged.
                break; // A takes no further partner in this pass.
            }
            // The floor on the squared distance keeps coincident centres from dividing by zero.
            const double d = std::sqrt(std::max(dx * dx + dy * dy, 0.0001));
            const double nx = dx / d, ny = dy / d, overlap = reach - d;
            // Mass goes as radius squared, and the overlap is split inversely to mass: with ra 10
            // and rb 20, a moves 400/500, that is 80% of the overlap.
            const double ma = ra * ra, mb = rb * rb;
            a.x -= nx * overlap * mb / (ma + mb);
            a.y -= ny * overlap * mb / (ma + mb);
            b.x += nx * overlap * ma / (ma + mb);
            b.y += ny * overlap * ma / (ma + mb);
            // v is the closing speed along the normal; a pair already moving apart gets no
            // impulse.
            const double v = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
            if (v >= 0)
                continue;
            const double impulse = -(1 + e) * v / (1 / ma + 1 / mb);
            a.vx -= nx * impulse / ma;
            a.vy -= ny * impulse / ma;
            b.vx += nx * impulse / mb;
            b.vy += ny * impulse / mb;
        }
    }
    if (!merged.empty()) {
        // Removal and insertion wait until both loops end, so indices and references stay valid
        // while pairs are scanned; new fruit collide only from the next substep.
        std::erase_if(bodies_, [&](const FruitBody& body) { return isMerged(body.id); });
        bodies_.insert(bodies_.end(), created.begin(), created.end());
    }
    return count;
}

} // namespace tavlorin
