// Fruit slice, whack-a-mole, reaction test, penalty kick and tower stack: scoring, their clocks and their
// ends.
#include "games/fruit_slice/logic/fruit_slice_engine.h"
#include "games/penalty_kick/logic/penalty_kick_engine.h"
#include "games/reaction_test/logic/reaction_test_engine.h"
#include "games/tower_stack/logic/tower_stack_engine.h"
#include "games/whack_a_mole/logic/whack_a_mole_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavlorin;
using games::Difficulty;

// ---- fruit slice ----------------------------------------------------------------------------------------

TEST(FruitSliceEngine, TossesFromBelowTowardsTheMiddleAfterHalfASecond)
{
    // The first toss comes between 0.48 and 0.51 s.
    FruitSliceEngine engine(Difficulty::normal, 8);
    for (int i = 0; i < 16; ++i)
        engine.step(0.03);
    EXPECT_TRUE(engine.items().empty()) << "0.48 s";
    engine.step(0.03);
    ASSERT_EQ(engine.items().size(), 1u);
    const TossItem& item = engine.items()[0];
    // Tossed upward from below the field, with vx pointing toward x 190.
    EXPECT_GT(item.y, 500) << "it starts below the visible field";
    EXPECT_LT(item.vy, -500);
    EXPECT_EQ(item.vx > 0, item.x < 190);
    EXPECT_DOUBLE_EQ(engine.spawnTimer(), 0.88);
    engine.step(0.2);
    EXPECT_EQ(engine.items()[0].y, item.y) << "a long frame is clamped to 0.03 s";
}

TEST(FruitSliceEngine, SlicesScoreFruitsAndABombEndsTheGameAfterTheFruitsBeforeIt)
{
    FruitSliceEngine engine(Difficulty::normal, 1);
    // Fruits at (100, 100), (110, 110) and (300, 300); a true fifth field marks a bomb.
    engine.addItem({ 100, 100, 0, 0, false, 0 });
    engine.addItem({ 110, 110, 0, 0, false, 1 });
    engine.addItem({ 300, 300, 0, 0, false, 2 });
    // A slice at (105, 105) is about 7.1 from both near fruits; it returns the count cut and
    // scores 20 apiece.
    EXPECT_EQ(engine.sliceAt(105, 105), 2);
    EXPECT_EQ(engine.score(), 40);
    EXPECT_EQ(engine.items().size(), 1u);
    // The reach lies between 34 and 35 from a fruit's centre.
    EXPECT_EQ(engine.sliceAt(300, 335), 0) << "35 is out of reach";
    EXPECT_EQ(engine.sliceAt(300, 334), 1) << "34 is in reach";

    engine.addItem({ 200, 200, 0, 0, false, 3 });
    engine.addItem({ 205, 200, 0, 0, true, 0 });
    // Fruit and bomb are both in reach; the fruit listed first is scored before the bomb returns
    // -1 and ends the game.
    EXPECT_EQ(engine.sliceAt(200, 200), -1);
    EXPECT_EQ(engine.score(), 80) << "the fruit listed before the bomb keeps its points";
    EXPECT_TRUE(engine.isGameOver());
    // After the end, slicing does nothing.
    EXPECT_EQ(engine.sliceAt(200, 200), 0);
}

TEST(FruitSliceEngine, UnslicedFruitsThatFallOutCostLivesAndBombsCostNothing)
{
    FruitSliceEngine engine(Difficulty::normal, 1);
    // A bomb falling past y 547 drops out without costing a life.
    engine.addItem({ 100, 547, 0, 100, true, 0 });
    engine.step(0.03);
    EXPECT_TRUE(engine.items().empty());
    EXPECT_EQ(engine.lives(), 3);
    engine.setLives(1);
    // Two falling fruits leave in one step and each costs a life, taking lives from 1 to -1; the
    // third, at y 560 but moving up at 100, stays.
    engine.addItem({ 100, 547, 0, 100, false, 0 });
    engine.addItem({ 200, 547, 0, 100, false, 1 });
    engine.addItem({ 200, 560, 0, -100, false, 1 });
    engine.step(0.03);
    EXPECT_EQ(engine.lives(), -1) << "both fruits cost a life in the same step";
    EXPECT_TRUE(engine.isGameOver());
    EXPECT_EQ(engine.items().size(), 1u) << "an item still rising stays";
}

// ---- whack-a-mole ---------------------------------------------------------------------------------------

TEST(WhackAMoleEngine, PopsFillHolesByTheTableAndTheClockRunsThirtyFiveSeconds)
{
    struct Case {
        Difficulty difficulty;
        int grid;
        double interval;
        int perPop;
    };
    for (const Case c : { Case { Difficulty::easy, 3, 0.9, 2 }, Case { Difficulty::normal, 3, 0.7, 2 },
             Case { Difficulty::hard, 4, 0.56, 2 }, Case { Difficulty::expert, 4, 0.44, 3 } }) {
        WhackAMoleEngine engine(c.difficulty, 12);
        EXPECT_EQ(engine.gridSize(), c.grid);
        // Three steps of 0.05 s are too early for any mole on every difficulty.
        for (int k = 0; k < 3; ++k)
            engine.step(0.05);
        EXPECT_EQ(
            std::count(engine.holes().begin(), engine.holes().end(), HoleContent::empty), c.grid * c.grid);
        // By 0.201 s the first pop has filled at least one hole and no more than holesPerPop.
        engine.step(0.05);
        engine.step(0.001);
        const auto filled
            = c.grid * c.grid - std::count(engine.holes().begin(), engine.holes().end(), HoleContent::empty);
        EXPECT_GE(filled, 1);
        EXPECT_LE(filled, c.perPop);
        EXPECT_EQ(engine.popInterval(), c.interval);
        EXPECT_EQ(engine.holesPerPop(), c.perPop);
    }
    // The round clock is 35 s and counts at most 0.05 s per frame.
    WhackAMoleEngine engine(Difficulty::normal, 3);
    engine.step(0.2);
    EXPECT_DOUBLE_EQ(engine.timeLeft(), 34.95) << "a frame of 0.2 s counts 0.05 s";
    // 1000 steps of 0.05 s run 50 s; the clock stops at 0, not below, and a whack after the end
    // scores nothing.
    for (int i = 0; i < 1000; ++i)
        engine.step(0.05);
    EXPECT_EQ(engine.timeLeft(), 0);
    EXPECT_TRUE(engine.isOver());
    EXPECT_EQ(engine.whack(0), 0);
}

TEST(WhackAMoleEngine, WhacksScoreByContentNeverBelowZeroAndEmptyTheHole)
{
    // Four seeds; each round waits 14 steps (0.7 s, normal's pop interval) and then whacks all
    // nine holes.
    for (const std::uint64_t seed : { 1u, 2u, 3u, 4u }) {
        WhackAMoleEngine engine(Difficulty::normal, seed);
        int expected = 0, bombs = 0;
        for (int pop = 0; pop < 40 && !engine.isOver(); ++pop) {
            for (int k = 0; k < 14; ++k)
                engine.step(0.05);
            for (int i = 0; i < 9; ++i) {
                const HoleContent content = engine.holes()[std::size_t(i)];
                const int points = engine.whack(i);
                EXPECT_EQ(points, WhackAMoleEngine::pointsOf(content));
                EXPECT_EQ(engine.whack(i), 0) << "a whacked hole is empty";
                // The score never goes below zero, so the expected total is clamped the same way
                // after each whack.
                expected = std::max(0, expected + points);
                bombs += content == HoleContent::bomb;
            }
            EXPECT_EQ(engine.score(), expected);
        }
        // Each seed must meet at least one bomb within these rounds.
        EXPECT_GT(bombs, 0) << seed;
    }
    EXPECT_EQ(WhackAMoleEngine::pointsOf(HoleContent::mole), 20);
    EXPECT_EQ(WhackAMoleEngine::pointsOf(HoleContent::goldenMole), 50);
    EXPECT_EQ(WhackAMoleEngine::pointsOf(HoleContent::bomb), -30);
    WhackAMoleEngine engine(Difficulty::normal, 1);
    // Holes outside 0..8 score nothing.
    EXPECT_EQ(engine.whack(-1), 0);
    EXPECT_EQ(engine.whack(9), 0);
}

// ---- reaction test --------------------------------------------------------------------------------------

TEST(ReactionTestEngine, MeasuresFiveReactionsOnTheInjectedClockAndScoresTheirMean)
{
    // Times are microseconds on the caller's clock; results are kept in milliseconds.
    ReactionTestEngine engine(Difficulty::normal, 4);
    // The first tap starts the red wait; a tap during it leads to tooEarly without recording
    // anything.
    engine.handleTap(0);
    EXPECT_EQ(engine.phase(), ReactionPhase::waitingRed);
    engine.handleTap(1000);
    EXPECT_EQ(engine.phase(), ReactionPhase::tooEarly) << "a tap during the wait records nothing";
    EXPECT_TRUE(engine.results().empty());
    // A green signal outside the wait is ignored.
    engine.triggerGreen(2000);
    EXPECT_EQ(engine.phase(), ReactionPhase::tooEarly) << "the signal only comes while waiting";
    const int reactionsUs[5] = { 250'000, 200'400, 0, 350'600, 300'000 };
    std::int64_t now = 10'000'000;
    for (int i = 0; i < 5; ++i) {
        // From tooEarly or after a result, a tap starts the next wait and clears the last result.
        engine.handleTap(now);
        ASSERT_EQ(engine.phase(), ReactionPhase::waitingRed);
        EXPECT_FALSE(engine.lastResultMs());
        now += 2'000'000;
        engine.triggerGreen(now);
        now += reactionsUs[i];
        engine.handleTap(now);
        if (i == 0) {
            EXPECT_EQ(engine.score(), 750);
        }
    }
    // Microseconds round to the nearest millisecond (200.4 to 200, 350.6 to 351) and zero becomes
    // 1.
    EXPECT_EQ(engine.results(), (std::vector<int> { 250, 200, 1, 351, 300 }))
        << "an instant answer counts 1 ms";
    EXPECT_EQ(engine.phase(), ReactionPhase::finished);
    // The mean of 250, 200, 1, 351 and 300 is 220.4, kept as 220; the score 780 is 1000 minus it,
    // as 750 was after the first 250 ms.
    EXPECT_EQ(engine.averageMs(), 220);
    EXPECT_EQ(engine.score(), 780);
    // Once five reactions are in, taps change nothing.
    engine.handleTap(now + 1);
    EXPECT_EQ(engine.phase(), ReactionPhase::finished);
    EXPECT_EQ(engine.results().size(), 5u);
}

TEST(ReactionTestEngine, WaitsByDifficultyAndASlowAverageScoresFifty)
{
    // Waits run from a base of 1200 ms on easy or 2000 on expert up to base + 2199, and the same
    // seed repeats them.
    for (const auto& [difficulty, base] :
        { std::pair { Difficulty::easy, 1200 }, std::pair { Difficulty::expert, 2000 } }) {
        ReactionTestEngine engine(difficulty, 9), again(difficulty, 9);
        for (int i = 0; i < 200; ++i) {
            const int wait = engine.nextWaitDuration();
            EXPECT_GE(wait, base);
            EXPECT_LE(wait, base + 2199);
            EXPECT_EQ(wait, again.nextWaitDuration());
        }
    }
    ReactionTestEngine slow(Difficulty::normal, 1);
    EXPECT_EQ(slow.score(), 0);
    slow.handleTap(0);
    slow.triggerGreen(0);
    // 960 ms would leave 40 by 1000 minus the mean; the score does not go below 50.
    slow.handleTap(960'000);
    EXPECT_EQ(slow.score(), 50);
}

// ---- penalty kick ---------------------------------------------------------------------------------------

TEST(PenaltyKickEngine, FiveShotsScoreTwoHundredAGoalAndTheKeeperRepeatsForASeed)
{
    PenaltyKickEngine a(Difficulty::hard, 21), b(Difficulty::hard, 21);
    // Goal zones are 0..5; out-of-range zones are refused and cost no shot.
    EXPECT_FALSE(a.shootZone(6));
    EXPECT_FALSE(a.shootZone(-1));
    EXPECT_EQ(a.shotsLeft(), 5) << "a zone outside the goal is refused";
    for (int shot = 0; shot < 5; ++shot) {
        const bool goal = a.shootZone(shot);
        EXPECT_EQ(goal, b.shootZone(shot));
        EXPECT_EQ(a.keeperZone(), b.keeperZone());
        // A shot scores exactly when the keeper dives to another zone.
        EXPECT_EQ(goal, *a.keeperZone() != shot);
        EXPECT_EQ(a.lastWasGoal(), goal);
        EXPECT_EQ(a.lastShotZone(), shot);
    }
    // 200 per goal; after five shots the round is over and shooting is refused.
    EXPECT_EQ(a.score(), 200 * a.goals());
    EXPECT_TRUE(a.isOver());
    EXPECT_FALSE(a.shootZone(0));
    EXPECT_EQ(a.shotsLeft(), 0);
}

TEST(PenaltyKickEngine, TheKeeperSavesByTheChanceOfTheDifficultyPlusASixthOfTheRest)
{
    // If the keeper reads the shot with chance p and otherwise picks one of six zones, saves come
    // to p + (1 - p)/6; easy's 0.30 gives p = 0.16 and expert's 0.60 gives p = 0.52.
    for (const auto& [difficulty, saved] :
        { std::pair { Difficulty::easy, 0.30 }, std::pair { Difficulty::normal, 0.40 },
            std::pair { Difficulty::hard, 0.50 }, std::pair { Difficulty::expert, 0.60 } }) {
        int saves = 0;
        const int games = 4000;
        // Each game is a fresh engine seeded by its index and takes one shot, zones cycling 0..5;
        // 4000 games hold the rate to within 0.03.
        for (int g = 0; g < games; ++g) {
            PenaltyKickEngine engine(difficulty, std::uint64_t(g));
            saves += engine.shootZone(g % 6) ? 0 : 1;
        }
        EXPECT_NEAR(double(saves) / games, saved, 0.03);
    }
}

// ---- tower stack ----------------------------------------------------------------------------------------

TEST(TowerStackEngine, PerfectDropsGrowTheComboAndOffsetDropsTrimTheSlab)
{
    // The base slab sits at x 90 with width 180; the first moving slab starts at the left edge, x
    // 0.
    TowerStackEngine engine(Difficulty::normal);
    EXPECT_EQ(engine.stack().size(), 1u);
    EXPECT_EQ(engine.stack()[0].x, 90);
    EXPECT_EQ(engine.movingWidth(), 180);
    EXPECT_EQ(engine.movingX(), 0);
    // Dropped exactly on the base: a perfect drop scores 70 and widens the slab by 4 to 184.
    engine.placeMoving(90);
    EXPECT_TRUE(engine.drop());
    EXPECT_EQ(engine.score(), 70);
    EXPECT_EQ(engine.stack().back().width, 184);
    EXPECT_EQ(engine.stack().back().x, 90);
    // Slabs alternate sides: the next starts flush with the right edge of the 360-wide field.
    EXPECT_EQ(engine.movingX(), 360 - 184) << "the next slab comes from the right";
    // 5 off still counts as perfect and lands at x 90; the second perfect in a row adds 90 (70 +
    // 90 = 160).
    engine.placeMoving(95);
    EXPECT_TRUE(engine.drop());
    EXPECT_EQ(engine.score(), 160) << "a second perfect drop adds 90, whatever the small offset";
    EXPECT_EQ(engine.stack().back().x, 90);
    // 10 off breaks the run: 25 points, combo 0, and only the overlap stays, 188 - 10 = 178 wide
    // at x 100.
    engine.placeMoving(100);
    EXPECT_TRUE(engine.drop());
    EXPECT_EQ(engine.score(), 185);
    EXPECT_EQ(engine.combo(), 0);
    EXPECT_EQ(engine.stack().back().x, 100);
    EXPECT_EQ(engine.stack().back().width, 178) << "10 off leaves it 10 narrower";
    // Ten perfect drops from 178 would grow past 190 in steps of 4, but the width stops at 190.
    for (int i = 0; i < 10; ++i) {
        engine.placeMoving(engine.stack().back().x);
        engine.drop();
    }
    EXPECT_EQ(engine.stack().back().width, 190) << "a perfect drop never grows past 190";
}

TEST(TowerStackEngine, AnOverlapOfFourOrLessEndsTheGame)
{
    TowerStackEngine kept(Difficulty::normal);
    // An overlap of 4.5 keeps the game going with a 4.5-wide slab; 4 ends it.
    kept.placeMoving(90 + 180 - 4.5);
    EXPECT_TRUE(kept.drop());
    EXPECT_EQ(kept.stack().back().width, 4.5);
    TowerStackEngine missed(Difficulty::normal);
    missed.placeMoving(90 + 180 - 4);
    EXPECT_FALSE(missed.drop());
    EXPECT_TRUE(missed.over());
    EXPECT_EQ(missed.score(), 0);
    const double x = missed.movingX();
    // After the end the slab stops moving and drops are refused.
    missed.step(0.016);
    EXPECT_EQ(missed.movingX(), x);
    EXPECT_FALSE(missed.drop());
}

TEST(TowerStackEngine, TheSlabBouncesOffTheEdgesAndSpeedsUpWithTheTowerToItsCap)
{
    TowerStackEngine engine(Difficulty::easy);
    // Easy moves at 146 per second; a 0.5 s frame is clamped to 0.03 s, so x reaches 146 × (0.016
    // + 0.03).
    EXPECT_EQ(engine.speed(), 146);
    engine.step(0.016);
    EXPECT_DOUBLE_EQ(engine.movingX(), 146 * 0.016);
    engine.step(0.5);
    EXPECT_DOUBLE_EQ(engine.movingX(), 146 * 0.046) << "a long frame is clamped";
    // 200 more steps (6 s) bounce the slab back and forth while keeping it inside 0..360.
    for (int i = 0; i < 200; ++i)
        engine.step(0.03);
    EXPECT_GE(engine.movingX(), 0);
    EXPECT_LE(engine.movingX() + engine.movingWidth(), 360);
    EXPECT_TRUE(engine.direction() == 1 || engine.direction() == -1);

    TowerStackEngine expert(Difficulty::expert), easy(Difficulty::easy);
    // Perfect drops raise the speed with each slab up to the 460 cap: expert reaches it at 29
    // slabs and easy at 54, each at 458 one slab earlier.
    for (int slabs = 1; slabs < 60; ++slabs) {
        if (slabs == 28 || slabs == 29) {
            EXPECT_EQ(expert.speed(), slabs == 29 ? 460 : 458);
        }
        if (slabs == 53 || slabs == 54) {
            EXPECT_EQ(easy.speed(), slabs == 54 ? 460 : 458);
        }
        for (TowerStackEngine* e : { &expert, &easy }) {
            e->placeMoving(e->stack().back().x);
            e->drop();
        }
    }
}
