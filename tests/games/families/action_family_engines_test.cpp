// Rules of the timed and aiming families: ball rally, lane dodge, target aim, timing tap, tower defense and
// wave shooter, on crafted states and fixed seeds.
#include "games/families/ball_rally/logic/ball_rally_engine.h"
#include "games/families/lane_dodge/logic/lane_dodge_engine.h"
#include "games/families/target_aim/logic/target_aim_engine.h"
#include "games/families/timing_tap/logic/timing_tap_engine.h"
#include "games/families/tower_defense/logic/tower_defense_engine.h"
#include "games/families/wave_shooter/logic/wave_shooter_engine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavlorin;
using namespace tavlorin::families;

// ---- level scaling ------------------------------------------------------------------------------------

TEST(ActionFamilies, LevelCopiesScaleOnlyTheirTargetsAndSpeeds)
{
    const TimingTapConfig tap { .targetScore = 700, .baseSpeed = 1.1 };
    EXPECT_EQ(timingTapForLevel(tap, 30).targetScore, 1918);
    EXPECT_NEAR(timingTapForLevel(tap, 30).baseSpeed, 1.738, 1e-12);
    EXPECT_EQ(timingTapForLevel(tap, 30).zoneWidth, tap.zoneWidth);

    const BallRallyConfig rally { .targetPoints = 5, .ballSpeed = 240 };
    EXPECT_NEAR(ballRallyForLevel(rally, 30).ballSpeed, 240 * 1.725, 1e-9) << "a speed stays a fraction";
    EXPECT_EQ(ballRallyForLevel(rally, 30).targetPoints, 5);
    // The computer's paddle speeds up with the level, by 0.5 % of its first level's speed a level; a remote
    // game serving twice as fast starts from 165 and stops at 170.
    const auto aiSpeedAt = [](const BallRallyConfig& config, int level) {
        return BallRallyEngine(ballRallyForLevel(config, level), 1).aiSpeed();
    };
    EXPECT_NEAR(aiSpeedAt(rally, 1), 240 * 0.62, 1e-9);
    EXPECT_NEAR(aiSpeedAt(rally, 29), 240 * 0.62 * 1.14, 1e-9);
    EXPECT_NEAR(aiSpeedAt(rally, 30), BallRallyEngine::maxAiSpeed, 1e-9) << "not 240 × 0.62 × 1.145";
    const BallRallyConfig fastRally { .targetPoints = 7, .ballSpeed = 460 };
    EXPECT_NEAR(aiSpeedAt(fastRally, 1), 165, 1e-9);
    EXPECT_NEAR(aiSpeedAt(fastRally, 5), 165 * 1.02, 1e-9);
    EXPECT_NEAR(aiSpeedAt(fastRally, 30), 170, 1e-9);
    for (int level = 2; level <= 30; ++level)
        EXPECT_GT(aiSpeedAt(rally, level), aiSpeedAt(rally, level - 1)) << level;
    // The slowest remote serve keeps its speed on every level and its paddle gains 2 % a level instead; a
    // serve of 200 reaches the held serve's paddle limit.
    const BallRallyConfig slowRally { .targetPoints = 7, .ballSpeed = 138 };
    EXPECT_EQ(ballRallyForLevel(slowRally, 30).ballSpeed, 138);
    EXPECT_NEAR(aiSpeedAt(slowRally, 30), 138 * 0.62 * 1.58, 1e-9);
    EXPECT_NEAR(aiSpeedAt({ .targetPoints = 7, .ballSpeed = 200 }, 30), BallRallyEngine::heldServeMaxAiSpeed, 1e-9);

    // Shots grow only once the target passes a bullseye with every shot.
    struct AimCase {
        TargetAimConfig config;
        int level, target, shots;
    };
    for (const auto& c : { AimCase { { .shots = 8, .targetScore = 750 }, 19, 1560, 8 },
             AimCase { { .shots = 8, .targetScore = 750 }, 20, 1605, 9 },
             AimCase { { .shots = 8, .targetScore = 750 }, 30, 2055, 11 },
             AimCase { { .shots = 10, .targetScore = 850 }, 23, 1972, 10 },
             AimCase { { .shots = 10, .targetScore = 850 }, 24, 2023, 11 } }) {
        const TargetAimConfig scaled = targetAimForLevel(c.config, c.level);
        EXPECT_EQ(std::pair(scaled.targetScore, scaled.shots), std::pair(c.target, c.shots)) << c.level;
    }
    const LaneDodgeConfig lane { .lanes = 4, .targetScore = 600, .tickMs = 340 };
    EXPECT_EQ(laneDodgeForLevel(lane, 2).targetScore, 648);
    EXPECT_EQ(laneDodgeForLevel(lane, 30).tickMs, 340) << "the speed does not change with the level";
    EXPECT_EQ(waveShooterForLevel({ .lanes = 5, .targetScore = 800, .tickMs = 320 }, 3).targetScore, 928);
    EXPECT_EQ(towerDefenseForLevel({ .lanes = 5, .targetScore = 850 }, 2).targetScore, 918);
}

// ---- ball rally -----------------------------------------------------------------------------------------

TEST(BallRally, TheServeDrawsOneAngleTowardThePlayer)
{
    const BallRallyConfig config { .targetPoints = 5, .ballSpeed = 250 };
    BallRallyEngine engine(config, 42);
    SeededRandom random(42);
    const double a = 0.8 * random.nextDouble() - 0.4;
    EXPECT_DOUBLE_EQ(engine.ballVx(), std::sin(a) * 250);
    EXPECT_DOUBLE_EQ(engine.ballVy(), std::cos(a) * 250);
    EXPECT_EQ(std::pair(engine.ballX(), engine.ballY()), std::pair(160.0, 210.0));
    EXPECT_EQ(std::pair(engine.playerX(), engine.aiX()), std::pair(160.0, 160.0));
}

TEST(BallRally, StepRunsMoveWallsComputerReturnsAndPointsInOrder)
{
    BallRallyEngine engine({ .targetPoints = 5, .ballSpeed = 250 }, 1);
    // Move, then the wall: a ball at 12 moving left lands on 10 and turns right.
    engine.setBall(12, 200, -200, 100);
    engine.step();
    EXPECT_DOUBLE_EQ(engine.ballX(), 10);
    EXPECT_GT(engine.ballVx(), 0);
    EXPECT_DOUBLE_EQ(engine.ballY(), 200 + 100 * 0.016);
    // The computer follows the ball after the wall, by 250 × 0.62 × 0.016 a step.
    EXPECT_NEAR(engine.aiX(), 160 - 250 * 0.62 * 0.016, 1e-9);
    // However fast the serve, it never runs faster than 170 units a second, so an angled return can pass it.
    BallRallyEngine fast({ .targetPoints = 5, .ballSpeed = 400 }, 1);
    fast.setBall(300, 200, 0, 100);
    fast.step();
    EXPECT_NEAR(fast.aiX(), 160 + BallRallyEngine::maxAiSpeed * 0.016, 1e-9);
    EXPECT_EQ(BallRallyEngine::maxAiSpeed, 170);
    // Within 6 units it stands still.
    engine.setAiX(100);
    engine.setBall(104, 200, 0, 100);
    engine.step();
    EXPECT_EQ(engine.aiX(), 100);

    struct Case {
        const char* what;
        double x, y, vx, vy;
        double playerX;
        double expectVx, expectVy, expectY;
        int expectScore;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "straight return from the centre", 160, 386, 0, 250, 160, 0, -260, 386, 25 },
             { "widest return, 48 off-centre", 208, 386, 0, 250, 160, 48.0 / 38 * 220, -260, 386, 25 },
             { "49 off-centre is missed", 209, 386, 0, 250, 160, 0, 250, 386, 0 },
             { "upward in the player's band is not returned", 160, 395, 0, -250, 160, 0, -250, 395, 0 },
             { "capped at 420", 160, 386, 0, 410, 160, 0, -420, 386, 25 },
         }) {
        SCOPED_TRACE(c.what);
        BallRallyEngine e({ .targetPoints = 5, .ballSpeed = 250 }, 1);
        e.movePlayer(c.playerX);
        e.setAiX(60);
        e.setBall(c.x, c.y - c.vy * 0.016, c.vx, c.vy);
        e.step();
        EXPECT_NEAR(e.ballVx(), c.expectVx, 1e-9);
        EXPECT_NEAR(e.ballVy(), c.expectVy, 1e-9);
        EXPECT_NEAR(e.ballY(), c.expectY, 1e-9);
        EXPECT_EQ(e.score(), c.expectScore);
    }
    // The computer's return: 3 % faster, sideways by where it met the paddle, nothing scored.
    BallRallyEngine e({ .targetPoints = 5, .ballSpeed = 250 }, 1);
    e.setAiX(150);
    e.setBall(160, 30 + 200 * 0.016, 0, -200);
    e.step();
    EXPECT_DOUBLE_EQ(e.ballY(), 34);
    EXPECT_DOUBLE_EQ(e.ballVy(), 206);
    EXPECT_NEAR(e.ballVx(), (160 - e.aiX()) / 38 * 200, 1e-9);
    EXPECT_EQ(e.score(), 0);
    // A downward ball in the computer's band passes.
    e.setBall(160, 25, 0, 100);
    e.step();
    EXPECT_DOUBLE_EQ(e.ballVy(), 100);
    EXPECT_EQ(e.score(), 0);
    e.movePlayer(1000);
    EXPECT_EQ(e.playerX(), 282);
    e.movePlayer(-5);
    EXPECT_EQ(e.playerX(), 38);
}

TEST(BallRally, PointsServeTowardTheWinnerAndTheTargetEndsAtOnce)
{
    BallRallyEngine engine({ .targetPoints = 2, .ballSpeed = 250 }, 9);
    engine.setAiX(282);
    engine.setBall(40, 1, 0, -250);
    engine.step();
    EXPECT_EQ(engine.playerPoints(), 1);
    EXPECT_EQ(engine.score(), 150);
    EXPECT_GT(engine.ballVy(), 0) << "served toward the player after the player's point";
    EXPECT_EQ(engine.ballY(), 210);

    engine.movePlayer(38);
    engine.setBall(300, 419, 0, 250);
    engine.step();
    EXPECT_EQ(engine.aiPoints(), 1);
    EXPECT_LT(engine.ballVy(), 0) << "toward the computer after its point";

    engine.setAiX(282);
    engine.setBall(40, 1, 0, -250);
    engine.step();
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.score(), 300);
    EXPECT_LT(engine.ballY(), 0) << "no serve after the last point";
    const double y = engine.ballY();
    engine.step();
    EXPECT_EQ(engine.ballY(), y);
    engine.reset();
    EXPECT_FALSE(engine.won());
    EXPECT_EQ(engine.score(), 0);
}

// ---- lane dodge -----------------------------------------------------------------------------------------

TEST(LaneDodge, ItemsEnterOnEvenTicksDrawingLaneThenKind)
{
    for (const bool collect : { false, true }) {
        const LaneDodgeConfig config { .lanes = 5, .targetScore = 100000, .collectMode = collect };
        LaneDodgeEngine engine(config, 77);
        SeededRandom random(77);
        EXPECT_EQ(engine.playerLane(), 2);
        std::vector<LaneObstacle> expected;
        for (int tick = 1; tick <= 12; ++tick) {
            engine.step();
            if (tick % 2 == 0) {
                const int lane = random.nextInt(5);
                const bool bonus = random.nextDouble() < (collect ? 0.72 : 0.30);
                const LaneObstacle& last = engine.obstacles().back();
                EXPECT_EQ(last, (LaneObstacle { lane, 0, bonus })) << "tick " << tick;
            }
        }
    }
}

TEST(LaneDodge, CatchesOnlyOnTheMoveIntoThePlayersRow)
{
    LaneDodgeEngine engine({ .lanes = 4, .targetScore = 100000 }, 3);
    ASSERT_EQ(engine.playerLane(), 2);
    // A bonus in the player's lane, a hazard next to it, both one row above the player.
    engine.setObstacles({ { 2, 6, true }, { 1, 6, false } });
    engine.step();
    EXPECT_EQ(engine.score(), 60 + 10);
    EXPECT_EQ(engine.lives(), 3);
    ASSERT_EQ(engine.obstacles().front(), (LaneObstacle { 1, 7, false })) << "stays one more tick";
    engine.moveLeft(); // into the hazard's cell: nothing happens
    EXPECT_EQ(engine.lives(), 3);
    engine.step();
    EXPECT_EQ(engine.lives(), 3);
    EXPECT_TRUE(std::none_of(engine.obstacles().begin(), engine.obstacles().end(),
        [](const LaneObstacle& o) { return o.row > 7 || (o.lane == 1 && o.row == 7); }));
    // Three hazards caught: lost, and that tick scores no 10.
    LaneDodgeEngine lose({ .lanes = 3, .targetScore = 100000 }, 3);
    lose.setObstacles({ { 1, 6, false } });
    lose.step();
    lose.setObstacles({ { 1, 6, false } });
    lose.step();
    const int before = lose.score();
    lose.setObstacles({ { 1, 6, false }, { 1, 6, true } });
    lose.step();
    EXPECT_TRUE(lose.lost());
    EXPECT_EQ(lose.score(), before + 60) << "the later bonus in the same tick still counts; no 10 points";
    EXPECT_FALSE(lose.moveRight());
    EXPECT_EQ(lose.playerLane(), 1);
}

TEST(LaneDodge, TicksWinAndMovesClamp)
{
    LaneDodgeEngine engine({ .lanes = 6, .targetScore = 600 }, 11);
    EXPECT_EQ(engine.playerLane(), 3);
    // Keep the road clear of the player: the 60th tick reaches 600 without a catch.
    for (int tick = 1; tick <= 60 && !engine.won(); ++tick) {
        std::vector<LaneObstacle> clear;
        for (const LaneObstacle& o : engine.obstacles())
            clear.push_back({ o.lane == 3 ? 0 : o.lane, o.row, false });
        engine.setObstacles(clear);
        engine.step();
        EXPECT_EQ(engine.won(), tick == 60) << tick;
    }
    EXPECT_EQ(engine.score(), 600);
    LaneDodgeEngine moves({ .lanes = 4, .targetScore = 600 }, 1);
    EXPECT_TRUE(moves.setLane(-3));
    EXPECT_EQ(moves.playerLane(), 0);
    EXPECT_FALSE(moves.moveLeft());
    EXPECT_TRUE(moves.setLane(99));
    EXPECT_EQ(moves.playerLane(), 3);
    EXPECT_FALSE(moves.moveRight());
    // The first item enters on the second tick and reaches the player's row on the ninth.
    LaneDodgeEngine first({ .lanes = 3, .targetScore = 100000 }, 5);
    first.step();
    EXPECT_TRUE(first.obstacles().empty());
    first.step();
    ASSERT_EQ(first.obstacles().size(), 1u);
    for (int tick = 3; tick <= 9; ++tick)
        first.step();
    EXPECT_EQ(first.obstacles().front().row, 7);
}

// ---- target aim -----------------------------------------------------------------------------------------

TEST(TargetAim, TargetsAndWindsFollowThreeDrawsInOrder)
{
    TargetAimEngine engine({ .shots = 8, .targetScore = 100000 }, 123);
    SeededRandom random(123);
    for (int shot = 0; shot < 4; ++shot) {
        const double r1 = random.nextDouble(), r2 = random.nextDouble(), r3 = random.nextDouble();
        EXPECT_DOUBLE_EQ(engine.targetX(), 0.2 + 0.6 * r1);
        EXPECT_DOUBLE_EQ(engine.targetY(), 0.2 + 0.45 * r2);
        EXPECT_DOUBLE_EQ(engine.wind(), (r3 - 0.5) * 0.12);
        engine.shoot(0.1 * shot, 0.9); // wherever the shots go
    }
}

TEST(TargetAim, RingsWindAndClamping)
{
    struct Case {
        double dx, dy; // from the target's centre, before the wind
        int points;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 0, 0, 200 }, { 0.059, 0, 200 }, { 0, 0.0601, 120 }, { 0.1299, 0, 120 }, { 0.1301, 0, 60 },
             { 0, 0.2199, 60 }, { 0.2201, 0, 0 }, { 0.03, 0.04, 200 }, { 0.06, 0.08, 120 } }) {
        TargetAimEngine engine({ .shots = 8, .targetScore = 100000 }, 1);
        engine.setTarget(0.5, 0.4, 0.02);
        EXPECT_EQ(engine.shoot(0.5 - 0.02 + c.dx, 0.4 + c.dy), c.points) << c.dx << ", " << c.dy;
        EXPECT_EQ(engine.shotsLeft(), 7);
    }
    // A shot exactly on a ring's edge belongs to the ring outside it. From a target on an edge of the field,
    // a shot straight across lands at exactly the given distance: no rounding on the way.
    for (const auto& [distance, points] : { std::pair(0.06, 120), std::pair(0.13, 60), std::pair(0.22, 0) }) {
        TargetAimEngine down({ .shots = 8, .targetScore = 100000 }, 1);
        down.setTarget(0.5, 0, 0);
        EXPECT_EQ(down.shoot(0.5, distance), points) << distance;
        TargetAimEngine across({ .shots = 8, .targetScore = 100000 }, 1);
        across.setTarget(0, 0.5, 0);
        EXPECT_EQ(across.shoot(distance, 0.5), points) << distance;
    }
    TargetAimEngine edge({ .shots = 8, .targetScore = 100000 }, 1);
    edge.setTarget(0.8, 0.5, 0.05);
    edge.shoot(0.99, 1.4);
    EXPECT_EQ(*edge.lastShotX(), 1.0);
    EXPECT_EQ(*edge.lastShotY(), 1.0);

    EXPECT_EQ(windText(0.034), "\u2192 +3");
    EXPECT_EQ(windText(-0.045), "\u2190 -5");
    EXPECT_EQ(windText(0.004), "0");
    EXPECT_EQ(windText(-0.04), "\u2190 -4");
}

TEST(TargetAim, FourBullseyesWinAndTheLastShotShortLoses)
{
    TargetAimEngine engine({ .shots = 8, .targetScore = 700 }, 5);
    for (int shot = 1; shot <= 4; ++shot) {
        EXPECT_FALSE(engine.won());
        EXPECT_EQ(engine.shoot(engine.targetX() - engine.wind(), engine.targetY()), 200);
    }
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.score(), 800);
    EXPECT_EQ(engine.shotsLeft(), 4);
    const double x = engine.targetX();
    EXPECT_EQ(engine.shoot(x, engine.targetY()), 0) << "refused after the end";
    EXPECT_EQ(engine.shotsLeft(), 4);

    TargetAimEngine miss({ .shots = 2, .targetScore = 700 }, 5);
    miss.shoot(0, 0.99);
    const double tx = miss.targetX(), wind = miss.wind();
    miss.shoot(0, 0.99);
    EXPECT_TRUE(miss.lost());
    EXPECT_EQ(miss.targetX(), tx) << "no new target once the game ends";
    EXPECT_EQ(miss.wind(), wind);
    miss.reset();
    EXPECT_EQ(miss.shotsLeft(), 2);
    EXPECT_FALSE(miss.lastShotX().has_value());
}

// ---- timing tap -----------------------------------------------------------------------------------------

TEST(TimingTap, ZoneEdgesCentreAndStreakValues)
{
    const TimingTapConfig config { .targetScore = 100000, .baseSpeed = 1.0, .zoneWidth = 0.2 };
    struct Case {
        double offset; // marker distance from the zone centre
        bool hit;
        int base;
    };
    for (const Case& c : std::initializer_list<Case> { { 0, true, 120 }, { 0.0349, true, 120 }, { 0.0351, true, 80 },
             { 0.1, true, 80 }, { 0.1001, false, 0 } }) {
        TimingTapEngine engine(config, 2);
        engine.setMarker(0.5 + c.offset, 1);
        EXPECT_EQ(engine.tap(), c.hit) << c.offset;
        EXPECT_EQ(engine.score(), c.hit ? c.base + 15 : 0) << c.offset;
        EXPECT_EQ(engine.lives(), c.hit ? 3 : 2);
    }
    // Exactly on an edge: half the zone width away still hits, and exactly 0.35 of it still scores 120. The
    // zone starts at 0.5; the widths are picked so that both distances come out without rounding.
    {
        TimingTapEngine edge({ .targetScore = 100000, .baseSpeed = 1.0, .zoneWidth = 0.25 }, 2);
        edge.setMarker(0.5 + 0.125, 1);
        EXPECT_TRUE(edge.tap());
        EXPECT_EQ(edge.score(), 80 + 15);
        double h = 0.0625 / 0.35; // half a zone whose inner edge 0.35 h is 0.0625 exactly
        while (0.35 * h < 0.0625)
            h = std::nextafter(h, 1.0);
        while (0.35 * h > 0.0625)
            h = std::nextafter(h, 0.0);
        ASSERT_EQ(0.35 * h, 0.0625);
        TimingTapEngine inner({ .targetScore = 100000, .baseSpeed = 1.0, .zoneWidth = 2 * h }, 2);
        inner.setMarker(0.5 + 0.0625, 1);
        EXPECT_TRUE(inner.tap());
        EXPECT_EQ(inner.score(), 120 + 15);
    }
    // The n-th hit of a streak is worth base + 15n; the zone moves by one draw per hit.
    TimingTapEngine engine(config, 8);
    SeededRandom random(8);
    int expected = 0;
    for (int n = 1; n <= 4; ++n) {
        engine.setMarker(engine.zoneCenter(), 1);
        ASSERT_TRUE(engine.tap());
        expected += 120 + 15 * n;
        EXPECT_EQ(engine.score(), expected);
        EXPECT_EQ(engine.streak(), n);
        EXPECT_DOUBLE_EQ(engine.zoneCenter(), 0.2 + 0.6 * random.nextDouble());
    }
    // The marker runs faster by 0.05 per hit of the streak; a miss keeps the zone and ends the streak.
    engine.setMarker(0.0, 1);
    engine.tick();
    EXPECT_NEAR(engine.markerPos(), (1.0 + 0.2) * 0.016, 1e-12);
    const double zone = engine.zoneCenter();
    engine.setMarker(zone > 0.5 ? 0.0 : 1.0, 1);
    EXPECT_FALSE(engine.tap());
    EXPECT_EQ(engine.zoneCenter(), zone);
    EXPECT_EQ(engine.streak(), 0);
    EXPECT_EQ(engine.taps(), 5);
}

TEST(TimingTap, AHitThatReachesTheTargetWins)
{
    // A centre hit opening a streak scores 120 + 15: a target one below, at or one above that score.
    for (const auto& [target, wins] : { std::pair(134, true), std::pair(135, true), std::pair(136, false) }) {
        TimingTapEngine engine({ .targetScore = target, .baseSpeed = 1.0, .zoneWidth = 0.2 }, 3);
        engine.setMarker(engine.zoneCenter(), 1);
        ASSERT_TRUE(engine.tap()) << target;
        ASSERT_EQ(engine.score(), 135);
        EXPECT_EQ(engine.won(), wins) << "target " << target;
        engine.setMarker(engine.zoneCenter(), 1);
        EXPECT_EQ(engine.tap(), !wins) << "target " << target << ": a won game refuses taps";
    }
}

TEST(TimingTap, MarkerTurnsAtTheEndsAndThreeMissesLose)
{
    TimingTapEngine engine({ .targetScore = 600, .baseSpeed = 1.0, .zoneWidth = 0.2 }, 1);
    engine.setMarker(0.99, 1);
    engine.tick();
    EXPECT_EQ(engine.markerPos(), 1.0);
    EXPECT_EQ(engine.markerDir(), -1);
    engine.setMarker(0.01, -1);
    engine.tick();
    EXPECT_EQ(engine.markerPos(), 0.0);
    EXPECT_EQ(engine.markerDir(), 1);
    for (int miss = 0; miss < 3; ++miss)
        EXPECT_FALSE(engine.tap());
    EXPECT_TRUE(engine.lost());
    EXPECT_FALSE(engine.tap());
    EXPECT_EQ(engine.taps(), 3);
    engine.tick();
    EXPECT_EQ(engine.markerPos(), 0.0) << "the marker stops at the end";
}

// ---- tower defense --------------------------------------------------------------------------------------

TEST(TowerDefense, PricesLevelsAndRefusals)
{
    TowerDefenseEngine engine({ .lanes = 5, .targetScore = 800 }, 4);
    EXPECT_EQ(engine.turretLevels(), (std::vector<int> { 0, 0, 1, 0, 0 }));
    EXPECT_EQ(engine.gold(), 60);
    EXPECT_EQ(TowerDefenseEngine::priceOf(0), 30);
    EXPECT_EQ(TowerDefenseEngine::priceOf(1), 60);
    EXPECT_EQ(TowerDefenseEngine::priceOf(2), 90);
    EXPECT_TRUE(engine.upgradeLane(2));
    EXPECT_EQ(engine.gold(), 0);
    EXPECT_FALSE(engine.upgradeLane(0)) << "no gold";
    EXPECT_FALSE(engine.upgradeLane(-1));
    EXPECT_FALSE(engine.upgradeLane(5));
    engine.setGold(200);
    EXPECT_TRUE(engine.upgradeLane(2));
    EXPECT_EQ(engine.gold(), 110);
    EXPECT_FALSE(engine.upgradeLane(2)) << "beyond level 3";
    EXPECT_EQ(engine.gold(), 110);
    EXPECT_EQ(engine.turretLevels()[2], 3);

    TowerDefenseEngine two({ .lanes = 3, .targetScore = 800 }, 4);
    EXPECT_TRUE(two.upgradeLane(0));
    EXPECT_TRUE(two.upgradeLane(2));
    EXPECT_EQ(two.gold(), 0);
}

TEST(TowerDefense, EnemiesEnterEverySecondTickWithHitPointsByTick)
{
    // No turret fires on lane draws that miss the middle; the draws follow the seed.
    TowerDefenseEngine engine({ .lanes = 4, .targetScore = 100000 }, 31);
    SeededRandom random(31);
    for (int tick = 1; tick <= 20; ++tick) {
        engine.step();
        if (tick % 2 == 1)
            continue;
        ASSERT_GE(engine.enemies().size(), 1u);
        const TdEnemy& last = engine.enemies().back();
        EXPECT_EQ(last.lane, random.nextInt(4)) << tick;
        EXPECT_EQ(last.distance, 6);
        EXPECT_EQ(last.hp, tick / 10 + 1) << tick;
    }
    // Undamaged, the first enemy costs a hit point on tick 14.
    TowerDefenseEngine walk({ .lanes = 3, .targetScore = 100000 }, 1);
    walk.upgradeLane(1); // level 2 in the middle; the sides stay empty
    for (int tick = 1; tick <= 14; ++tick) {
        walk.step();
        // Keep every enemy out of the middle lane so no turret touches it.
        std::vector<TdEnemy> moved = walk.enemies();
        for (TdEnemy& e : moved)
            e.lane = 0;
        walk.setEnemies(moved);
        EXPECT_EQ(walk.hp(), tick < 14 ? 5 : 4) << tick;
    }
}

TEST(TowerDefense, TurretsHitTheNearestFirstComerAndTheWinningKillStopsTheTick)
{
    TowerDefenseEngine engine({ .lanes = 3, .targetScore = 100000 }, 2);
    engine.setGold(1000);
    engine.upgradeLane(1);
    engine.upgradeLane(1); // level 3
    engine.setEnemies({ { 1, 4, 3 }, { 1, 3, 5 }, { 1, 3, 3 } });
    engine.step(); // tick 1: the nearest of the two at 3, the first that entered
    EXPECT_EQ(engine.enemies(), (std::vector<TdEnemy> { { 1, 4, 3 }, { 1, 3, 2 }, { 1, 3, 3 } }));
    engine.step(); // tick 2: the same one again, a kill; then everyone walks and one enters
    EXPECT_EQ(engine.score(), 80);
    EXPECT_EQ(engine.gold(), 1000 - 150 + 20);
    ASSERT_EQ(engine.enemies().size(), 3u);
    EXPECT_EQ(engine.enemies()[0], (TdEnemy { 1, 3, 3 }));
    EXPECT_EQ(engine.enemies()[1], (TdEnemy { 1, 2, 3 }));

    TowerDefenseEngine win({ .lanes = 3, .targetScore = 80 }, 2);
    win.step();
    win.setEnemies({ { 1, 5, 1 }, { 0, 1, 9 } });
    win.step(); // tick 2: the kill wins before anything walks
    EXPECT_TRUE(win.won());
    EXPECT_EQ(win.hp(), 5);
    EXPECT_EQ(win.enemies(), (std::vector<TdEnemy> { { 0, 1, 9 } }));
    EXPECT_FALSE(win.upgradeLane(0));
}

TEST(TowerDefense, TheFifthEnemyThroughLosesAndNoneEnters)
{
    TowerDefenseEngine engine({ .lanes = 3, .targetScore = 100000 }, 2);
    engine.step();
    engine.setEnemies({ { 0, 1, 1 }, { 0, 1, 1 }, { 2, 1, 1 }, { 2, 1, 1 }, { 0, 1, 1 }, { 2, 1, 1 }, { 0, 4, 1 } });
    engine.step();
    EXPECT_TRUE(engine.lost());
    EXPECT_LE(engine.hp(), 0);
    EXPECT_EQ(engine.enemies(), (std::vector<TdEnemy> { { 0, 3, 1 } })) << "all that got through are removed; none enters";
}

// ---- wave shooter ---------------------------------------------------------------------------------------

TEST(WaveShooter, HitsKillsAndTheWinningKill)
{
    WaveShooterEngine engine({ .lanes = 5, .targetScore = 170 }, 6);
    ASSERT_EQ(engine.heroLane(), 2);
    engine.setEnemies({ { 2, 3, 2 }, { 2, 5, 1 }, { 2, 5, 2 }, { 1, 6, 1 } });
    engine.fire(); // the lowest, first of equals: the one with 1 hit point
    EXPECT_EQ(engine.score(), 75);
    engine.fire();
    EXPECT_EQ(engine.score(), 95) << "a hit that leaves hit points gives 20";
    engine.fire();
    EXPECT_EQ(engine.score(), 170);
    EXPECT_TRUE(engine.won());
    EXPECT_FALSE(engine.setLane(0));

    WaveShooterEngine past({ .lanes = 3, .targetScore = 30 }, 6);
    past.setEnemies({ { 1, 2, 2 } });
    past.fire();
    EXPECT_EQ(past.score(), 20);
    past.setEnemies({ { 1, 2, 3 } });
    past.fire();
    EXPECT_EQ(past.score(), 40);
    EXPECT_FALSE(past.won()) << "only a kill wins";
    past.setEnemies({});
    past.fire();
    EXPECT_EQ(past.score(), 40) << "a miss costs nothing";
}

TEST(WaveShooter, EnemiesEnterLaneThenHitPointsAndArriveInAnyLane)
{
    WaveShooterEngine engine({ .lanes = 7, .targetScore = 100000 }, 19);
    SeededRandom random(19);
    EXPECT_EQ(engine.heroLane(), 3);
    for (int tick = 1; tick <= 16; ++tick) {
        // Nothing may stand in the hero's lane, so nothing is shot.
        std::vector<WaveEnemy> moved = engine.enemies();
        for (WaveEnemy& e : moved)
            if (e.lane == 3)
                e.lane = 0;
        engine.setEnemies(moved);
        engine.step();
        if (tick % 2 == 0 && tick < 16) {
            const int lane = random.nextInt(7);
            const int hp = random.nextInt(2) + 1;
            EXPECT_EQ(engine.enemies().back(), (WaveEnemy { lane, 0, hp })) << tick;
        }
        EXPECT_EQ(engine.hp(), tick < 16 ? 3 : 2) << "the first enemy arrives on tick 16: " << tick;
    }
    WaveShooterEngine lose({ .lanes = 3, .targetScore = 100000 }, 1);
    lose.step();
    lose.setEnemies({ { 0, 6, 1 }, { 2, 6, 1 }, { 0, 6, 2 }, { 2, 6, 1 }, { 0, 3, 1 } });
    lose.step();
    EXPECT_TRUE(lose.lost());
    EXPECT_EQ(lose.enemies(), (std::vector<WaveEnemy> { { 0, 4, 1 } })) << "the rest removed, none enters";

    WaveShooterEngine clamp({ .lanes = 4, .targetScore = 100 }, 1);
    EXPECT_TRUE(clamp.setLane(-2));
    EXPECT_EQ(clamp.heroLane(), 0);
    EXPECT_TRUE(clamp.setLane(40));
    EXPECT_EQ(clamp.heroLane(), 3);
}

TEST(WaveShooter, TheWinningKillEndsTheTickBeforeAnythingMoves)
{
    WaveShooterEngine engine({ .lanes = 3, .targetScore = 75 }, 3);
    engine.step();
    engine.setEnemies({ { 1, 2, 1 }, { 0, 6, 1 } });
    engine.step();
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.hp(), 3);
    EXPECT_EQ(engine.enemies(), (std::vector<WaveEnemy> { { 0, 6, 1 } }));
}
