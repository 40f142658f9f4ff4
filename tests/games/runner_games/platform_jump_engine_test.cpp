// Platform jump: the first layout, landing only while falling, springs, steering with and without wrap,
// sliders, scrolling with new platforms above, falling out, the seed, and climbs at the loop's frame steps.
#include "games/platform_jump/logic/platform_jump_engine.h"
#include "runner_players.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavlorin;
using games::Difficulty;

namespace {

// A field with only the given platforms and the character placed.
PlatformJumpEngine setUp(std::vector<JumpPlatform> platforms, double x, double y, double vy, Difficulty d = Difficulty::normal)
{
    // Seed 1 only builds the engine; its platforms are then replaced, so the layout is the
    // caller's.
    PlatformJumpEngine engine(d, 1);
    engine.platforms = std::move(platforms);
    engine.playerX = x;
    engine.playerY = y;
    engine.vy = vy;
    return engine;
}

// Steers under the platform the current jump can land on; answers the steps played.
int climb(PlatformJumpEngine& engine, double dt, double untilHeight, int limit = 100000)
{
    int frames = 0;
    // Stops at the end, at the height or at the frame limit, so a stuck climb cannot loop forever.
    while (!engine.gameOver && engine.heightClimbed < untilHeight && frames++ < limit) {
        if (const auto column = players::platformJumpColumn(engine))
            engine.setPlayerX(*column);
        engine.step(dt);
    }
    return frames;
}

} // namespace

TEST(PlatformJumpEngine, OpensWithAHopOverTheStartingPlatformAndEightAbove)
{
    for (const Difficulty difficulty : games::everyDifficulty) {
        const PlatformJumpEngine engine(difficulty, 3);
        // Every level opens over the starting platform, whose centre 132 + 96/2 is the player's x
        // 180, moving up at 490.
        EXPECT_EQ(std::tuple(engine.playerX, engine.playerY, engine.vy), std::tuple(180.0, 440.0, -490.0));
        ASSERT_EQ(engine.platforms.size(), 8u);
        const JumpPlatform& start = engine.platforms[0];
        EXPECT_EQ(std::tuple(start.x, start.y, start.width, start.spring, start.vx), std::tuple(132.0, 490.0, 96.0, false, 0.0));
        const double w = PlatformJumpEngine::platformWidth(difficulty);
        for (std::size_t i = 1; i < 8; ++i) {
            // The seven others stand 66 apart from y 425 up to 29, each at least 12 from either
            // side of the 360-wide field.
            EXPECT_EQ(engine.platforms[i].y, 425 - 66.0 * (i - 1));
            EXPECT_EQ(engine.platforms[i].width, w);
            EXPECT_GE(engine.platforms[i].x, 12);
            EXPECT_LE(engine.platforms[i].x + w, 348);
        }
    }
}

TEST(PlatformJumpEngine, BouncesOnlyWhileFallingAndSpringsHigher)
{
    struct Case {
        // Feet are the centre y plus the radius 14, so setUp is given feetBefore - 14.
        double feetBefore, vy; // feet y before the step, and the speed before gravity
        bool spring;
        double x;
        bool bounced;
        double vyAfter;
    };
    const double top = 300;
    // The platform spans x 140 to 220; a spring bounce of 710.5 is 1.45 times the plain 490, and
    // the feet catch up to about 8.4 beyond either end.
    const Case cases[] = {
        { top - 3, 200, false, 180, true, -490 },
        { top - 3, 200, true, 180, true, -710.5 },
        { top + 7.9, 200, false, 180, true, -490 }, // a little below the top still lands
        { top + 8.5, 200, false, 180, false, 0 }, // further below it is already through
        { top + 3, -300, false, 180, false, 0 }, // rising passes through from below
        { top - 3, 200, false, 140 - 8.3, true, -490 }, // the feet reach 8.4 beyond the left end
        { top - 3, 200, false, 140 - 8.5, false, 0 },
        { top - 3, 200, false, 220 + 8.3, true, -490 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feetBefore + c.x);
        PlatformJumpEngine engine = setUp({ { 140, top, 80, c.spring, 0 } }, c.x, c.feetBefore - 14, c.vy);
        EXPECT_EQ(engine.step(0.016), c.bounced);
        // A bounce sets vy to a fixed value, so it is checked exactly; otherwise the step only
        // adds 980 · 0.016 = 15.68.
        if (c.bounced)
            EXPECT_EQ(engine.vy, c.vyAfter);
        else
            EXPECT_NEAR(engine.vy, c.vy + 980 * 0.016, 1e-9);
    }
}

TEST(PlatformJumpEngine, RisesThroughAPlatformAndLandsOnItOnTheWayDown)
{
    // Feet start at 374, 44 below the top at 330, rising at 490, so they pass through it before
    // falling back onto it.
    PlatformJumpEngine engine = setUp({ { 140, 330, 80, false, 0 } }, 180, 360, -490);
    bool wentAbove = false;
    int frames = 0;
    while (frames++ < 200 && !engine.step(0.01))
        wentAbove = wentAbove || engine.playerY + 14 < 330;
    EXPECT_TRUE(wentAbove);
    EXPECT_LT(frames, 200);
    EXPECT_NEAR(engine.playerY + 14, 330, 6);
}

TEST(PlatformJumpEngine, KeysWrapRoundAndThePointerIsHeldInside)
{
    PlatformJumpEngine engine(Difficulty::normal, 1);
    engine.playerX = 10;
    engine.movePlayer(-24);
    // Keys wrap across the 360-wide field: 10 - 24 = -14 comes back at 346, and 350 + 24 = 374 at
    // 14.
    EXPECT_EQ(engine.playerX, 346);
    engine.playerX = 350;
    engine.movePlayer(24);
    EXPECT_EQ(engine.playerX, 14);
    // The pointer is clamped instead, to 14..346, the radius from each wall.
    engine.setPlayerX(-5);
    EXPECT_EQ(engine.playerX, 14);
    engine.setPlayerX(400);
    EXPECT_EQ(engine.playerX, 346);
}

TEST(PlatformJumpEngine, SlidersOnlyOnTheHarderLevelsAndTheyTurnAtTheSides)
{
    for (const Difficulty difficulty : games::everyDifficulty) {
        PlatformJumpEngine engine(difficulty, 11);
        climb(engine, 0.016, 6000);
        ASSERT_GE(engine.heightClimbed, 6000) << int(difficulty);
    }
    int sliders = 0, total = 0;
    for (const Difficulty difficulty : games::everyDifficulty) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            const PlatformJumpEngine engine(difficulty, seed);
            // The starting platform at index 0 is left out; on hard and expert about 30% of the
            // rest slide, at 65 either way.
            for (std::size_t i = 1; i < engine.platforms.size(); ++i) {
                const bool sliding = engine.platforms[i].vx != 0;
                if (difficulty == Difficulty::easy || difficulty == Difficulty::normal) {
                    EXPECT_FALSE(sliding);
                    continue;
                }
                sliders += sliding;
                ++total;
                if (sliding) {
                    EXPECT_EQ(std::abs(engine.platforms[i].vx), 65);
                }
            }
        }
    }
    EXPECT_NEAR(double(sliders) / total, 0.3, 0.06);

    // The player at y 400 falls clear of both platforms, so the step only moves them.
    PlatformJumpEngine engine = setUp({ { 7, 100, 62, false, -65 }, { 291, 200, 62, false, 65 } }, 180, 400, 0, Difficulty::hard);
    engine.step(0.03);
    // The left one would reach 7 - 65 · 0.03 = 5.05 and the right one's far end 291 + 62 + 1.95 =
    // 354.95; both are held 6 from the side, at x 6 and 292, and turned.
    EXPECT_EQ(std::tuple(engine.platforms[0].x, engine.platforms[0].vx), std::tuple(6.0, 65.0));
    EXPECT_EQ(std::tuple(engine.platforms[1].x, engine.platforms[1].vx), std::tuple(292.0, -65.0));
}

TEST(PlatformJumpEngine, ScrollsUpAddingPlatformsAboveAndFallingOutEnds)
{
    PlatformJumpEngine engine = setUp({ { 140, 300, 80, false, 0 } }, 180, 230, -600);
    engine.step(0.03);
    // Unscrolled, the step would leave the player at 230 + (-600 + 29.4) · 0.03 = 212.882; the
    // view scrolls it back to 218.4, so d = 5.518 is climbed and added to every platform.
    const double d = 218.4 - (230 + (-600 + 980 * 0.03) * 0.03);
    EXPECT_NEAR(engine.heightClimbed, d, 1e-9);
    EXPECT_EQ(engine.playerY, 218.4);
    EXPECT_NEAR(engine.platforms[0].y, 300 + d, 1e-9);
    ASSERT_GT(engine.platforms.size(), 4u);
    std::vector<double> ys;
    for (const JumpPlatform& p : engine.platforms)
        ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    // New platforms fill up to the top edge, the highest between y -76 and 0, each 62 to 76 above
    // the last.
    EXPECT_LE(ys.front(), 0);
    EXPECT_GT(ys.front(), -76);
    for (std::size_t i = 1; i < ys.size(); ++i) {
        EXPECT_GE(ys[i] - ys[i - 1], 62);
        EXPECT_LE(ys[i] - ys[i - 1], 76);
    }
    // 5.518 / 5 scores 1.
    EXPECT_EQ(engine.score(), int(d / 5));

    // Feet start at 529 falling at 300 with no platforms; the game ends only once the character's
    // top, playerY - 14, is below 530.
    PlatformJumpEngine falling = setUp({}, 180, 515, 300);
    falling.platforms.clear();
    falling.step(0.016);
    EXPECT_FALSE(falling.gameOver) << "still inside";
    int frames = 0;
    while (!falling.gameOver && frames++ < 100)
        falling.step(0.016);
    EXPECT_TRUE(falling.gameOver);
    EXPECT_GT(falling.playerY - 14, 530);
    const double y = falling.playerY;
    EXPECT_FALSE(falling.step(0.016));
    EXPECT_EQ(falling.playerY, y);
}

TEST(PlatformJumpEngine, TheSeedRepeatsTheClimb)
{
    PlatformJumpEngine a(Difficulty::expert, 2026), b(Difficulty::expert, 2026);
    // Same seed and same helper player, so the two climbs must leave identical platforms.
    climb(a, 0.016, 3000);
    climb(b, 0.016, 3000);
    ASSERT_EQ(a.platforms.size(), b.platforms.size());
    for (std::size_t i = 0; i < a.platforms.size(); ++i)
        EXPECT_EQ(std::tuple(a.platforms[i].x, a.platforms[i].y, a.platforms[i].spring, a.platforms[i].vx),
            std::tuple(b.platforms[i].x, b.platforms[i].y, b.platforms[i].spring, b.platforms[i].vx));
    const PlatformJumpEngine golden(Difficulty::normal, 42);
    // Seed 42's first platform above the start is pinned so any change to the seed's draws shows.
    EXPECT_NEAR(golden.platforms[1].x, 207.77312799576134, 1e-9);
    EXPECT_EQ(golden.platforms[1].spring, true);
}

TEST(PlatformJumpEngine, ClimbsWithoutFallingThroughAtTheLoopsFrameSteps)
{
    for (const double dt : { 0.016, 0.03 }) {
        PlatformJumpEngine engine(Difficulty::expert, 8);
        // At both frame steps the expert climb must reach 5000 without missing a platform.
        climb(engine, dt, 5000);
        EXPECT_FALSE(engine.gameOver) << dt;
        EXPECT_GE(engine.heightClimbed, 5000) << dt;
    }
}

TEST(PlatformJumpEngine, APlatformAtEitherSideCatchesTheCharacterThatWrappedOntoIt)
{
    const double platform = PlatformJumpEngine::platformWidth(Difficulty::normal);
    struct Case {
        double from, dx, platformX; // the platform as near its wall as the layout puts one
    };
    // Each case wraps onto a platform at the wall: 10 - 24 comes back at 346 above one ending at
    // 348, and 350 + 24 at 14 above one starting at 12.
    for (const Case c : { Case { 10, -24, PlatformJumpEngine::width - 12 - platform }, Case { 350, 24, 12 } }) {
        SCOPED_TRACE(c.from);
        PlatformJumpEngine engine(Difficulty::normal, 1);
        engine.platforms = { { c.platformX, 300, platform, false, 0 } };
        engine.playerX = c.from;
        // Feet 2 above the top and falling at 200, so the step reaches the platform.
        engine.playerY = 300 - 14 - 2;
        engine.vy = 200;
        engine.movePlayer(c.dx);
        EXPECT_TRUE(engine.step(0.016));
        EXPECT_LT(engine.vy, 0);
    }
}
