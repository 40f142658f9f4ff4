// Space shooter: fire and spawn timing, seeded waves, hits and tough enemies, lives and the end. Bubble
// shooter: the seeded deal, aiming limits, flight and walls, snapping, clusters, floating drops, the ceiling
// push and the ends.
#include "games/bubble_shooter/logic/bubble_shooter_engine.h"
#include "games/space_shooter/logic/space_shooter_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using games::Difficulty;

TEST(SpaceShooterEngine, FiresAtOnceAndSpawnsAfterSixTenthsOfASecond)
{
    SpaceShooterEngine engine(Difficulty::normal, 7);
    EXPECT_FALSE(engine.step(0.016));
    ASSERT_EQ(engine.bullets().size(), 1u);
    // The bullet leaves from y 428 and rises 520 per second, so one step of 0.016 s puts it at 428
    // - 8.32 = 419.68.
    EXPECT_NEAR(engine.bullets()[0].y, 428 - 520 * 0.016, 1e-9);
    EXPECT_TRUE(engine.enemies().empty());
    for (int i = 0; i < 36; ++i)
        engine.step(0.016); // 0.592 s in all
    EXPECT_TRUE(engine.enemies().empty());
    engine.step(0.016);
    ASSERT_EQ(engine.enemies().size(), 1u);
    // Exact equality: on a spawn the timer is set back to 0.8 rather than reduced by the 0.008 s
    // overshoot.
    EXPECT_EQ(engine.spawnTimer(), 0.8);
    // Shots left at 0, 0.22 and 0.44 s; the fourth is not due until 0.66 s.
    EXPECT_EQ(engine.bullets().size(), 3u) << "0.22 s apart";
    engine.step(1.0);
    // 0.77 is 0.8 less the clamped 0.03 s, which also shows the timer counts down.
    EXPECT_NEAR(engine.spawnTimer(), 0.77, 1e-9) << "a long frame counts 0.03 s";
}

TEST(SpaceShooterEngine, ASeedSendsTheSameWaves)
{
    // Records the x, speed and hp of each enemy that appears during 400 steps (6.4 s); a spawn is
    // seen as the list growing, with the newcomer at its back.
    const auto waves = [](std::uint64_t seed, Difficulty difficulty) {
        SpaceShooterEngine engine(difficulty, seed);
        // 22 is the leftmost ship position, the clamp checked in the ram test.
        engine.setShipX(22);
        std::vector<std::tuple<double, double, int>> spawned;
        for (int i = 0; i < 400; ++i) {
            const std::size_t before = engine.enemies().size();
            engine.step(0.016);
            if (engine.enemies().size() > before) {
                const EnemyShip& e = engine.enemies().back();
                spawned.emplace_back(e.x, e.speed, e.hp);
            }
        }
        return spawned;
    };
    // The same seed and difficulty give identical waves; a neighbouring seed changes them.
    EXPECT_EQ(waves(2026, Difficulty::hard), waves(2026, Difficulty::hard));
    EXPECT_NE(waves(2026, Difficulty::hard), waves(2027, Difficulty::hard));
    // A fresh generator with the same seed replays the engine's first three draws, which the first
    // enemy uses in order: d1 gives x = 26 + 308·d1, d2 gives speed = 165 + 55·d2, and d3 below
    // 0.35 makes it tough with hp 2 on hard.
    SeededRandom draws(2026);
    const auto first = waves(2026, Difficulty::hard).front();
    EXPECT_DOUBLE_EQ(std::get<0>(first), 26 + 308 * draws.nextDouble());
    EXPECT_DOUBLE_EQ(std::get<1>(first), 165 + 55 * draws.nextDouble());
    EXPECT_EQ(std::get<2>(first), draws.nextDouble() < 0.35 ? 2 : 1);
    // Across 6.4 s of normal play every spawned enemy has hp 1.
    for (const auto& [x, speed, hp] : waves(5, Difficulty::normal))
        EXPECT_EQ(hp, 1) << "no tough enemies on normal";
}

TEST(SpaceShooterEngine, BulletsHitInsideTheBoxAndToughEnemiesTakeTwo)
{
    SpaceShooterEngine engine(Difficulty::expert, 1);
    // Timers of 10 s keep any shot or spawn out of these short steps, so only the crafted ships
    // and bullets take part.
    engine.setTimers(10, 10);
    // A tough enemy (hp 2) at x 100 and a plain one (hp 1) at x 300.
    engine.enemiesForSetup() = { { 100, 200, 0, 2 }, { 300, 200, 0, 1 } };
    // The first two bullets are 19.9 and 0 off in x from the tough enemy and both hit it; the
    // third is 20 off the plain one.
    engine.bulletsForSetup() = { { 119.9, 210 }, { 100, 205 }, { 320, 200 } };
    // step reports true here because an enemy was destroyed; the single hit further down returns
    // false.
    EXPECT_TRUE(engine.step(0.001));
    ASSERT_EQ(engine.enemies().size(), 1u) << "the tough one took two bullets in one step";
    EXPECT_EQ(engine.enemies()[0].x, 300) << "20 apart is a miss";
    // 30 comes from destroying the tough enemy alone; the plain one was not touched.
    EXPECT_EQ(engine.score(), 30);
    // Both hitting bullets are used up; the one that missed flies on.
    EXPECT_EQ(engine.bullets().size(), 1u);

    SpaceShooterEngine once(Difficulty::hard, 1);
    once.setTimers(10, 10);
    once.enemiesForSetup() = { { 100, 200, 0, 2 } };
    once.bulletsForSetup() = { { 100, 200 } };
    // One hit on an hp 2 enemy only takes a point off, so nothing is destroyed and step returns
    // false.
    EXPECT_FALSE(once.step(0.001));
    ASSERT_EQ(once.enemies().size(), 1u);
    EXPECT_EQ(once.enemies()[0].hp, 1) << "drawn red now";
}

TEST(SpaceShooterEngine, RamsAndEscapesCostLivesAndTheLastEndsTheGame)
{
    SpaceShooterEngine engine(Difficulty::easy, 1);
    engine.setTimers(10, 10);
    // With the ship at x 180, the first enemy is 23.9 away at y 446 and rams; the second at y 511
    // is past the bottom and escapes; the third, exactly 24 away, stays.
    engine.enemiesForSetup() = { { 180 + 23.9, 446, 0, 1 }, { 20, 511, 0, 1 }, { 180 + 24, 446, 0, 1 } };
    engine.step(0.001);
    // The ram and the escape each take one life.
    EXPECT_EQ(engine.lives(), 1);
    EXPECT_EQ(engine.enemies().size(), 1u) << "24 apart does not ram";
    EXPECT_FALSE(engine.isGameOver());

    SpaceShooterEngine last(Difficulty::easy, 1);
    last.setTimers(10, 10);
    last.setLives(1);
    // Both enemies are past the bottom; the first escape takes the last life and the step goes no
    // further.
    last.enemiesForSetup() = { { 50, 520, 0, 1 }, { 300, 520, 0, 1 } };
    last.step(0.001);
    EXPECT_TRUE(last.isGameOver());
    EXPECT_EQ(last.lives(), 0);
    EXPECT_EQ(last.enemies().size(), 1u) << "the later enemy is not examined";
    // After the end step returns false.
    EXPECT_FALSE(last.step(0.016));

    // The ship's x is clamped to 22..338, whether set directly or moved.
    engine.setShipX(-50);
    EXPECT_EQ(engine.shipX(), 22);
    engine.moveShip(1000);
    EXPECT_EQ(engine.shipX(), 338);
}

namespace {

using Grid = BubbleShooterEngine::Grid;

// A bubble engine on a crafted grid with set launcher colours.
BubbleShooterEngine crafted(const Grid& grid, int current, int next = 1, Difficulty difficulty = Difficulty::normal)
{
    // Seed 1 only matters for later draws; the dealt grid and both launcher colours are
    // overwritten.
    BubbleShooterEngine engine(difficulty, 1);
    engine.setGrid(grid);
    engine.setColors(current, next);
    return engine;
}

// Steps until no bubble is in flight, at most 400 steps of 0.016 s, and returns the last step's
// result, the one in which the bubble settled; with nothing flying it returns a default result.
BubbleStepResult flyOut(BubbleShooterEngine& engine)
{
    BubbleStepResult result;
    for (int i = 0; i < 400 && engine.flying(); ++i)
        result = engine.step(0.016);
    return result;
}

int occupied(const BubbleShooterEngine& engine)
{
    // Zero marks an empty cell, so every non-zero colour counts.
    int count = 0;
    for (const auto& row : engine.grid())
        for (const int cell : row)
            count += cell != 0;
    return count;
}

} // namespace

TEST(BubbleShooterEngine, TheSeededDealAndItsColours)
{
    // The deal fills rows 0..4 of the 8-column grid in row order with colours 1..4, one nextInt(4)
    // draw per cell; rows 5..11 stay empty.
    BubbleShooterEngine engine(Difficulty::easy, 2026);
    SeededRandom draws(2026);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(engine.grid()[std::size_t(r)][std::size_t(c)], draws.nextInt(4) + 1);
    for (int r = 5; r < 12; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(engine.grid()[std::size_t(r)][std::size_t(c)], 0);
    // Easy plays four colours and pushes the ceiling after 6 shots without a pop; expert after 3.
    EXPECT_EQ(std::tuple(engine.colorCount(), engine.pushEveryShots()), std::tuple(4, 6));
    const BubbleShooterEngine again(Difficulty::easy, 2026);
    EXPECT_EQ(std::pair(engine.currentColor(), engine.nextColor()), std::pair(again.currentColor(), again.nextColor()));
    EXPECT_EQ(BubbleShooterEngine(Difficulty::expert, 1).pushEveryShots(), 3);

    // Only colours still on the board come to the launcher (three shots: the fourth without a pop would
    // bring down a new row of any colour).
    Grid twoColours {};
    twoColours[0] = { 2, 5, 2, 5, 2, 5, 2, 5 };
    BubbleShooterEngine picky = crafted(twoColours, 2, 5, Difficulty::hard);
    // A point straight above the launcher at x 178.5 aims straight up.
    picky.setAimFromPoint(178.5, 300);
    for (int shot = 0; shot < 3 && picky.canShoot(); ++shot) {
        ASSERT_TRUE(picky.shoot());
        // Each newly drawn next colour is one still on the board.
        EXPECT_TRUE(picky.nextColor() == 2 || picky.nextColor() == 5) << picky.nextColor();
        flyOut(picky);
    }
}

// The launcher sits at (178.5, 484); aiming starts straight up at -π/2 and only points more than
// 12 above it change the angle.
TEST(BubbleShooterEngine, AimStaysShortOfHorizontalAndIgnoresPointsNearTheLauncher)
{
    BubbleShooterEngine engine(Difficulty::normal, 1);
    EXPECT_NEAR(engine.aimAngle(), -M_PI / 2, 1e-12);
    engine.setAimFromPoint(300, 480);
    EXPECT_NEAR(engine.aimAngle(), -M_PI / 2, 1e-12) << "less than 12 above the launcher";
    engine.setAimFromPoint(300, 490);
    EXPECT_NEAR(engine.aimAngle(), -M_PI / 2, 1e-12) << "below it";
    // This point lies 13 above and 178.5 to the right, an angle near -0.07, so it is clamped to
    // the flat limit -0.18.
    engine.setAimFromPoint(357, 471);
    EXPECT_EQ(engine.aimAngle(), -0.18);
    // Far left gives an angle near -π, clamped to -π + 0.18.
    engine.setAimFromPoint(0, 471);
    EXPECT_EQ(engine.aimAngle(), -2.961592653589793);
    // adjustAim saturates at the same two limits.
    for (int i = 0; i < 100; ++i)
        engine.adjustAim(-0.07);
    EXPECT_EQ(engine.aimAngle(), -2.961592653589793);
    for (int i = 0; i < 100; ++i)
        engine.adjustAim(0.07);
    EXPECT_EQ(engine.aimAngle(), -0.18);
}

TEST(BubbleShooterEngine, FlightBouncesOffWallsAndTheGuideFollowsIt)
{
    // An empty grid, so the shot meets only walls and the ceiling.
    BubbleShooterEngine engine = crafted({}, 3);
    engine.adjustAim(2); // -0.18: nearly flat to the right
    // The guide ray starts at the launcher and follows the same wall bounces as the flight.
    const auto ray = engine.computeAimRay();
    ASSERT_GT(ray.size(), 2u);
    EXPECT_EQ(ray.front(), std::pair(178.5, 484.0));
    EXPECT_EQ(ray.size(), 53u) << "52 steps without reaching the ceiling";
    bool bounced = false;
    // A bounce shows as x decreasing between two ray points after rising.
    for (std::size_t i = 1; i < ray.size(); ++i)
        bounced = bounced || ray[i].first < ray[i - 1].first;
    EXPECT_TRUE(bounced);
    // Only one bubble flies at a time: a second shot is refused until it lands.
    ASSERT_TRUE(engine.shoot());
    EXPECT_FALSE(engine.canShoot());
    EXPECT_FALSE(engine.shoot());
    engine.step(0.2); // clamped to 0.033 in four parts
    // Speed 680 along the aim angle for the clamped 0.033 s.
    EXPECT_NEAR(engine.flying()->x, 178.5 + 680 * std::cos(-0.18) * 0.033, 1e-9);
    // After 13 steps in all (0.429 s) the bubble would be about 287 right of the launcher without
    // walls, so by now it has met the right wall.
    for (int i = 0; i < 12; ++i)
        engine.step(0.033);
    EXPECT_LT(engine.flying()->vx, 0) << "turned by the right wall";
}

TEST(BubbleShooterEngine, SnappingTakesTheNearestEmptyCellOfTheWholeGrid)
{
    Grid grid {};
    // Column 2 of the ceiling row is a gap; the other cells hold colours 1 and 2, so a colour 3
    // shot never pops.
    grid[0] = { 1, 1, 0, 2, 2, 2, 2, 2 };
    BubbleShooterEngine engine = crafted(grid, 3);
    // Straight up the middle: x 178.5 lies between cells 3 and 4 of row 0 (x 147 and 189) under cell 4 of
    // row 1 (x 210, shifted); it touches (0, 3)/(0, 4) first and snaps to row 1.
    ASSERT_TRUE(engine.shoot());
    const BubbleStepResult result = flyOut(engine);
    EXPECT_EQ(result.removed, 0);
    // Finds where the only colour 3 bubble landed.
    int placedRow = -1, placedColumn = -1;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 8; ++c)
            if (engine.grid()[std::size_t(r)][std::size_t(c)] == 3)
                std::tie(placedRow, placedColumn) = std::pair(r, c);
    ASSERT_GE(placedRow, 0);
    EXPECT_EQ(placedRow, 1);
    // A shot without a pop counts toward the next ceiling push.
    EXPECT_EQ(engine.shotsSincePush(), 1);

    // Through the gap: the nearest empty cell is in the ceiling row itself.
    BubbleShooterEngine gap = crafted(grid, 3);
    // Aims up and to the left at the gap in column 2.
    gap.setAimFromPoint(105, 21);
    ASSERT_TRUE(gap.shoot());
    flyOut(gap);
    // Those three cells were empty, so a total of 3 means exactly one of them took the colour 3
    // bubble.
    EXPECT_EQ(gap.grid()[0][2] + gap.grid()[1][1] + gap.grid()[1][2], 3) << "one of the cells by the gap";
}

TEST(BubbleShooterEngine, ClustersPopAndWhatNoLongerHangsFalls)
{
    // Reds at (0, 0) and (0, 1); blues at (1, 0) and (2, 0) hang only from them; an amber far right holds row 0.
    Grid grid {};
    grid[0] = { 1, 1, 0, 0, 0, 0, 0, 4 };
    grid[1] = { 2, 0, 0, 0, 0, 0, 0, 0 };
    grid[2] = { 2, 0, 0, 0, 0, 0, 0, 0 };
    // Expert pushes after every third shot without a pop; with the count set to 2, this shot would
    // push if it did not pop.
    BubbleShooterEngine engine = crafted(grid, 1, 1, Difficulty::expert);
    engine.setShotsSincePush(2);
    engine.setFlying({ 80, 50, 0, -680, 1 }); // touches (0, 1); the nearest empty cell is (1, 1)
    // The red joins the two reds and all three pop; the blues then hang from nothing and drop,
    // while the amber keeps its hold.
    const BubbleStepResult result = engine.step(0.001);
    EXPECT_EQ(result.removed, 3) << "the dropped blues are not counted";
    // 20 per popped bubble and 40 per dropped one: 60 + 80 = 140.
    EXPECT_EQ(engine.score(), 20 * 3 + 40 * 2);
    // Only the amber is left.
    EXPECT_EQ(occupied(engine), 1);
    EXPECT_EQ(engine.shotsSincePush(), 0) << "a pop resets the count, so no row came down";
    EXPECT_FALSE(result.won);

    // Two of a colour stay.
    BubbleShooterEngine pair = crafted(grid, 2);
    pair.setFlying({ 80, 50, 0, -680, 4 });
    EXPECT_EQ(pair.step(0.001).removed, 0);
    EXPECT_EQ(occupied(pair), 6);
}

TEST(BubbleShooterEngine, PoppingTheLastBubblesWinsWithTheirScore)
{
    Grid grid {};
    // Two 3s side by side; the flying 3 makes three and clears the board.
    grid[0] = { 0, 0, 0, 3, 3, 0, 0, 0 };
    BubbleShooterEngine engine = crafted(grid, 3);
    engine.setFlying({ 168, 50, 0, -680, 3 });
    const BubbleStepResult result = engine.step(0.001);
    EXPECT_TRUE(result.won);
    EXPECT_TRUE(engine.isWon());
    // Three popped bubbles at 20 each.
    EXPECT_EQ(engine.score(), 60);
    // A won game refuses any further shot.
    EXPECT_FALSE(engine.canShoot());
    EXPECT_FALSE(engine.shoot());
}

TEST(BubbleShooterEngine, TheCeilingComesDownAfterShotsWithoutAPopAndReachingTheLastRowLoses)
{
    Grid grid {};
    grid[0] = { 1, 2, 1, 2, 1, 2, 1, 2 };
    grid[9] = { 0, 0, 0, 0, 0, 0, 0, 0 };
    // Expert pushes the ceiling after every third shot without a pop.
    BubbleShooterEngine engine = crafted(grid, 3, 3, Difficulty::expert);
    for (int shot = 1; shot <= 2; ++shot) {
        // Colours 4 and 5 never match row 0, so each shot only raises the count.
        engine.setFlying({ 178.5, 50, 0, -680, 3 + shot });
        EXPECT_EQ(engine.step(0.001).removed, 0);
        EXPECT_EQ(engine.shotsSincePush(), shot);
    }
    // Row 0 and the centre of its first cell before the push, to compare with after it.
    const auto rowZero = engine.grid()[0];
    const auto [x, y] = engine.cellCentre(0, 0);
    // The third shot without a pop brings the push: the count resets and the row parity flips.
    engine.setFlying({ 300, 45, 0, -680, 6 });
    engine.step(0.001);
    EXPECT_EQ(engine.shotsSincePush(), 0);
    EXPECT_EQ(engine.rowOffsetParity(), 1);
    EXPECT_EQ(engine.grid()[1], rowZero) << "every row moved down one";
    // The flipped parity leaves row 1 unshifted, as row 0 was, so the moved row keeps its x and
    // only drops in y.
    EXPECT_EQ(engine.cellCentre(1, 0).first, x) << "and kept its place across the field";
    EXPECT_GT(engine.cellCentre(1, 0).second, y);

    Grid low {};
    low[0] = { 1, 2, 1, 2, 1, 2, 1, 2 };
    // A bubble in row 10, one above the last row 11.
    low[10] = { 0, 0, 0, 5, 0, 0, 0, 0 };
    BubbleShooterEngine doomed = crafted(low, 3, 3, Difficulty::expert);
    // Two shots already counted, so this colour 4 shot without a pop brings the push that moves
    // row 10 into row 11 and loses.
    doomed.setShotsSincePush(2);
    doomed.setFlying({ 178.5, 50, 0, -680, 4 });
    const BubbleStepResult result = doomed.step(0.001);
    EXPECT_TRUE(result.lost);
    EXPECT_EQ(doomed.grid()[11][3], 5);
}
