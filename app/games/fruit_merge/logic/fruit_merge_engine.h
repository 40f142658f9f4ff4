// The rules of fruit merge: a small world of circles in a tall jar, stepped in substeps with gravity,
// damping, wall bounces, pairwise impulses and merges of equal fruits, and the danger line near the top.
#pragma once

#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlorin {

struct FruitWorld {
    double width; // the jar's inner width in world units; the height is always `FruitMergeEngine::height`
    double gravity; // units per second squared, downwards
    double restitution;

    static FruitWorld forDifficulty(games::Difficulty difficulty);
};

struct FruitTier {
    int tier;
    double radius;
    int mergeScore; // added when a merge creates a fruit of this tier
};

struct FruitBody {
    int id;
    int tier;
    double x, y; // centre, y down from the jar's open top
    double vx, vy; // units per second
    double age; // seconds since the fruit entered the jar
};

struct FruitStepResult {
    int mergeCount;
    bool gameOver;
};

class FruitMergeEngine {
public:
    static constexpr int tierCount = 10;
    static constexpr double height = 520;
    static constexpr double minStep = 0.001, maxStep = 0.033;
    static constexpr int substeps = 3;
    static constexpr double dropY = 46, dropSpeed = 40, dropCooldown = 0.38;
    static constexpr double dangerLineY = 92, dangerAge = 0.85, dangerLimit = 2, dangerDecay = 1.5;
    static constexpr double startAim = 180, aimMargin = 4;

    // The tier table: radius and merge score of tiers 0 to 9.
    static const FruitTier& tier(int tier);
    static double radiusOf(int tier) { return FruitMergeEngine::tier(tier).radius; }

    FruitMergeEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed);

    // Advances the world by `seconds`, clamped to [minStep, maxStep]. Nothing moves once the game is over.
    FruitStepResult step(double seconds);
    // Drops the waiting fruit at the aim; refused while the cooldown runs or after the end.
    bool drop();
    // Stores the aim, kept inside the walls for the waiting fruit.
    void setAimX(double x);

    double aimX() const { return clampAim(aimX_); }
    const std::vector<FruitBody>& bodies() const { return bodies_; }
    double dangerProgress() const;
    double dangerTime() const { return dangerTime_; }
    double cooldown() const { return dropCooldown_; }
    bool canDrop() const { return !isGameOver_ && dropCooldown_ <= 0; }
    int score() const { return score_; }
    int currentTier() const { return currentTier_; }
    int nextTier() const { return nextTier_; }
    bool isGameOver() const { return isGameOver_; }
    games::Difficulty difficulty() const { return difficulty_; }
    const FruitWorld& world() const { return world_; }

    // Places a fruit as it stands, for tests and benchmarks that set up a jar; answers its id.
    int addBody(int tier, double x, double y, double vx = 0, double vy = 0, double age = 0);

private:
    int nextSpawnTier() { return random_.nextInt(5); }
    double clampAim(double x) const;
    void constrainWalls(FruitBody& body) const;
    int resolveCollisionsAndMerges();

    games::Difficulty difficulty_;
    FruitWorld world_;
    SeededRandom random_;
    std::vector<FruitBody> bodies_;
    int nextId_ = 1;
    int score_ = 0;
    int currentTier_;
    int nextTier_;
    double aimX_ = startAim;
    double dropCooldown_ = 0;
    double dangerTime_ = 0;
    bool isGameOver_ = false;
};

} // namespace tavlorin
