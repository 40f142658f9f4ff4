// Rules of the family engines on small crafted boards and fixed seeds, and the helpers they share.
#include "games/families/cluster_pop/logic/cluster_pop_engine.h"
#include "games/families/common/logic/family_rules.h"
#include "games/families/drop_merge/logic/drop_merge_engine.h"
#include "games/families/launch_brick/logic/launch_brick_engine.h"
#include "games/families/lights_toggle/logic/lights_toggle_engine.h"
#include "games/families/logic_grid/logic/logic_grid_engine.h"
#include "games/families/maze_path/logic/maze_path_engine.h"
#include "games/families/triple_tile/logic/triple_tile_engine.h"
#include "games/families/tube_sort/logic/tube_sort_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace tavlorin::families;
using Grid = std::vector<std::vector<int>>;

// ---- shared helpers ------------------------------------------------------------------------------------

TEST(FamilyRules, ScaledTargetRoundsHalvesAwayFromZero)
{
    // Each case is a base, a growth per level, a level and the rounded result; every row fits base
    // × (1 + factor × (level − 1)). For example, 1200 × (1 + 0.08 × 29) = 1200 × 3.32 = 3984, and
    // level 1 gives the base back.
    struct Case {
        int base;
        double factor;
        int level;
        int expected;
    };
    // The element type is spelled out because a nested brace list cannot deduce Case on its own.
    for (const Case& c : std::initializer_list<Case> {
             { 50, 0.05, 2, 53 }, // 52.5
             { 1200, 0.08, 1, 1200 },
             { 1200, 0.08, 2, 1296 },
             { 1200, 0.08, 30, 3984 },
             { 850, 0.06, 2, 901 },
             { 25, 0.1, 2, 28 }, // 27.5
         })
        EXPECT_EQ(scaledTarget(c.base, c.factor, c.level), c.expected) << c.base << " level " << c.level;
}

// The shuffle must take exactly one nextInt(k) per step, with k falling from the size down to 2,
// so any other order or an extra draw makes the two vectors differ.
TEST(FamilyRules, ShuffleSwapsFromTheLastIndexDown)
{
    // The same draws by hand: for k from n down to 2, j = nextInt(k), swap k-1 and j.
    std::vector<int> items(9);
    // Starting from 0..8 lets each final position show which index its item came from.
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> expected = items;
    // Two generators from one seed yield the same draws, so byHand replays exactly what the
    // shuffle consumed.
    tavlorin::SeededRandom drawn(42), byHand(42);
    drawn.shuffle(items);
    // For nine items, nextInt(9) picks the partner of index 8, then nextInt(8) the partner of
    // index 7, down to nextInt(2) for index 1; index 0 takes no draw of its own.
    for (int k = int(expected.size()); k >= 2; --k)
        std::swap(expected[std::size_t(k - 1)], expected[std::size_t(byHand.nextInt(k))]);
    EXPECT_EQ(items, expected);
}

// ---- cluster pop ---------------------------------------------------------------------------------------

ClusterPopConfig smallCluster(int rows, int cols, int target = 100000)
{
    // Three colours on a small board leave groups of two or more likely, and a default target of
    // 100000 lies far above what such boards score; tests about the target pass their own.
    ClusterPopConfig config;
    config.rows = rows;
    config.cols = cols;
    config.colorCount = 3;
    config.targetScore = target;
    return config;
}

// The third argument is the flag that adds a colour, while the level scales the target: level 2
// gives 1296, the same as scaledTarget(1200, 0.08, 2).
TEST(ClusterPop, SessionCopyScalesTargetAndAddsAColourOnHardAndExpert)
{
    ClusterPopConfig base;
    base.targetScore = 1200;
    base.colorCount = 4;
    EXPECT_EQ(clusterPopForSession(base, 1, false).targetScore, 1200);
    EXPECT_EQ(clusterPopForSession(base, 1, false).colorCount, 4);
    EXPECT_EQ(clusterPopForSession(base, 2, true).targetScore, 1296);
    EXPECT_EQ(clusterPopForSession(base, 1, true).colorCount, 5);
    // The added colour stops at eight: seven becomes eight, and eight stays eight.
    base.colorCount = 7;
    EXPECT_EQ(clusterPopForSession(base, 1, true).colorCount, 8);
    base.colorCount = 8;
    EXPECT_EQ(clusterPopForSession(base, 1, true).colorCount, 8);
    // The reach share goes from 0.70 at level 1 without the flag to 0.845 at level 30 with it.
    EXPECT_DOUBLE_EQ(clusterPopForSession(base, 1, false).reachShare, 0.70);
    EXPECT_DOUBLE_EQ(clusterPopForSession(base, 30, true).reachShare, 0.845);
}

TEST(ClusterPop, TheLevelCapsTheTargetAndDealsOnlyWhatAllowsIt)
{
    // Whatever the seed, the target is the same share of what such boards allow, and the deal's best play
    // found reaches it or empties the board.
    ClusterPopConfig config = smallCluster(6, 6);
    // With a share of 0.8, the dealt target may be at most 80% of the best score the engine's
    // search finds for its deal, unless that play clears the board.
    config.reachShare = 0.8;
    std::set<int> targets;
    // Twelve seeds show that the cap does not depend on one deal.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        ClusterPopEngine engine(config, seed);
        targets.insert(engine.config().targetScore);
        // int() truncates, so a best score of 1234 allows a target of at most 987.
        EXPECT_TRUE(engine.bestClears() || engine.config().targetScore <= int(0.8 * engine.bestScore())) << seed;
        // The engine's own best taps must each be accepted; once the game is won the rest are
        // skipped, since a won engine refuses taps.
        for (const auto& [row, col] : engine.bestTaps()) {
            if (!engine.won()) {
                ASSERT_TRUE(engine.tap(row, col)) << seed;
            }
        }
        EXPECT_TRUE(engine.won()) << seed;
    }
    // One target across all seeds: the cap is a share of what such boards allow, not of a single
    // deal's best play.
    EXPECT_EQ(targets.size(), 1u);
    // The target is below the 100000 asked for, so the cap did lower it.
    EXPECT_LT(*targets.begin(), 100000);
    // A target below the cap stays.
    config.targetScore = 50;
    // Fifty comes back unchanged from a fresh engine.
    EXPECT_EQ(ClusterPopEngine(config, 4).config().targetScore, 50);
}

TEST(ClusterPop, DealIsRepeatableAndFillsEveryCellRowByRow)
{
    // The same config and seed deal the same grid.
    ClusterPopEngine a(smallCluster(5, 6), 7), b(smallCluster(5, 6), 7);
    EXPECT_EQ(a.grid(), b.grid());
    // A generator from seed 7 replays the deal: one nextInt(3) per cell, rows top to bottom and
    // each row left to right.
    tavlorin::SeededRandom draws(7);
    for (const auto& row : a.grid())
        for (int cell : row)
            EXPECT_EQ(cell, draws.nextInt(3));
    a.reset(); // the generator runs on, so the next deal differs
    // A second deal from the same engine differs from the first.
    EXPECT_NE(a.grid(), b.grid());
}

TEST(ClusterPop, RefusedTapsChangeNothing)
{
    ClusterPopEngine engine(smallCluster(3, 3), 1);
    // −1 marks an empty cell; (0, 0) holds a 0 whose two orthogonal neighbours are both 1, so it
    // is a group of one.
    engine.setGrid({ { 0, 1, 0 }, { 1, 0, 1 }, { -1, 2, 2 } });
    const Grid before = engine.grid();
    EXPECT_FALSE(engine.tap(0, 0)); // a single tile
    EXPECT_FALSE(engine.tap(2, 0)); // an empty cell
    // Row −1 here and column 3 next both lie outside the 3 × 3 board.
    EXPECT_FALSE(engine.tap(-1, 0));
    EXPECT_FALSE(engine.tap(0, 3));
    // A refused tap leaves grid, score and move count as they were.
    EXPECT_EQ(engine.grid(), before);
    EXPECT_EQ(engine.score(), 0);
    EXPECT_EQ(engine.moves(), 0);
}

TEST(ClusterPop, GroupFindingIsOrthogonalAndInStackOrder)
{
    ClusterPopEngine engine(smallCluster(3, 3), 1);
    engine.setGrid({ { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } });
    using Cell = ClusterPopEngine::Cell;
    // The 0s joined orthogonally from (0, 0) are (0, 1), then (1, 1) below it, then (1, 2) and (2,
    // 2). The vector is compared element by element, so the order the cells are found in is part
    // of the check.
    EXPECT_EQ(engine.findCluster(0, 0), (std::vector<Cell> { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 2 }, { 2, 2 } }));
    // Diagonal neighbours are no group, however the rows are drawn.
    EXPECT_EQ(engine.findCluster(2, 0).size(), 1u);
}

TEST(ClusterPop, GravityDropsTilesAndEmptyColumnsCloseLeft)
{
    ClusterPopEngine engine(smallCluster(3, 4), 1);
    // Column 0 is three 2s; popping them scores 10 × 3² = 90 and leaves that column empty.
    engine.setGrid({ { 2, 1, 0, 1 }, { 2, 1, 0, 2 }, { 2, 0, 0, 1 } });
    ASSERT_TRUE(engine.tap(0, 0)); // column 0 empties, the others move left
    // Each remaining column shifts one place left, and the freed last column is all −1.
    EXPECT_EQ(engine.grid(), (Grid { { 1, 0, 1, -1 }, { 1, 0, 2, -1 }, { 0, 0, 1, -1 } }));
    EXPECT_EQ(engine.score(), 90);
    ASSERT_TRUE(engine.tap(0, 0)); // the pair of 1s on top of column 0 falls away; the 0 stays at the bottom
    EXPECT_EQ(engine.grid()[2][0], 0);
    EXPECT_EQ(engine.grid()[1][0], -1);
}

TEST(ClusterPop, EndsByTargetByClearingAndByNoMoveLeft)
{
    // Reaching the target, exactly or beyond, wins at once, without the clear bonus even if the board empties.
    for (const int target : { 150, 160 }) {
        // On a 2 × 2 board of one colour the single tap pops four tiles for 10 × 4² = 160, which
        // meets a target of 150 or 160.
        ClusterPopEngine byTarget(smallCluster(2, 2, target), 1);
        byTarget.setGrid({ { 0, 0 }, { 0, 0 } });
        ASSERT_TRUE(byTarget.tap(0, 0));
        EXPECT_TRUE(byTarget.won()) << target;
        // The score is 160 and not 660: a win by target adds no clear bonus.
        EXPECT_EQ(byTarget.score(), 160) << "target " << target;
    }

    // Emptying the board below the target adds 500 and wins.
    ClusterPopEngine byClear(smallCluster(2, 2, 5000), 1);
    byClear.setGrid({ { 0, 0 }, { 0, 0 } });
    // The same 160 points fall short of 5000, the board empties, and 500 more make 660.
    ASSERT_TRUE(byClear.tap(1, 1));
    EXPECT_TRUE(byClear.won());
    EXPECT_EQ(byClear.score(), 660);

    // Tiles left with no group: lost, score kept; then every tap is refused.
    ClusterPopEngine stuck(smallCluster(2, 3), 1);
    // Popping the two 0s drops the 1 and 2 above them, so the bottom row reads 1 2 1 with no two
    // alike touching: the game is lost with 10 × 2² = 40.
    stuck.setGrid({ { 1, 2, -1 }, { 0, 0, 1 } });
    ASSERT_TRUE(stuck.tap(1, 0));
    EXPECT_TRUE(stuck.lost());
    EXPECT_EQ(stuck.score(), 40);
    // A lost engine refuses every tap.
    EXPECT_FALSE(stuck.tap(1, 0));

    // Groups of exactly the smallest size are still moves: the game goes on.
    ClusterPopEngine pairs(smallCluster(2, 3), 1);
    // The 1s above the popped 0s fall into the bottom row and still touch each other, so a pair
    // remains.
    pairs.setGrid({ { 1, 1, 2 }, { 0, 0, 2 } });
    ASSERT_TRUE(pairs.tap(1, 0));
    ASSERT_EQ(pairs.grid(), (Grid { { -1, -1, 2 }, { 1, 1, 2 } }));
    EXPECT_FALSE(pairs.lost());
    EXPECT_TRUE(pairs.tap(1, 0));
}

TEST(ClusterPop, ScoreIsTenTimesTheSquare)
{
    // Group sizes 2, 3 and 5 must score 40, 90 and 250.
    for (int n : { 2, 3, 5 }) {
        ClusterPopEngine engine(smallCluster(2, 5), 1);
        // The 1 2 checkerboard keeps every other tile apart, so only the run of 0s laid into the
        // bottom row forms a group.
        Grid grid { { 1, 2, 1, 2, 1 }, { 2, 1, 2, 1, 2 } };
        for (int c = 0; c < n; ++c)
            grid[1][c] = 0;
        engine.setGrid(grid);
        ASSERT_TRUE(engine.tap(1, 0));
        EXPECT_EQ(engine.score(), 10 * n * n);
    }
}

// ---- drop merge ----------------------------------------------------------------------------------------

DropMergeConfig smallMerge(int rows, int cols, int targetTier = 9, bool fromBottom = false)
{
    // Target tier 9 lies above every tier these small tests build unless a test lowers it; the
    // flag makes tiles enter from the bottom.
    DropMergeConfig config;
    config.rows = rows;
    config.cols = cols;
    config.targetTier = targetTier;
    config.shootFromBottom = fromBottom;
    return config;
}

TEST(DropMerge, NextTierIsOneToThreeFromTheSeed)
{
    // Two engines from seed 11 draw their next tiers in step.
    DropMergeEngine a(smallMerge(5, 4), 11), b(smallMerge(5, 4), 11);
    tavlorin::SeededRandom draws(11);
    // The first announced tier is 1 plus one nextInt(3) draw, so it is 1, 2 or 3.
    EXPECT_EQ(a.nextTier(), 1 + draws.nextInt(3));
    for (int i = 0; i < 6; ++i) {
        // Six drops cycling over four columns put at most two tiles in any column of the five
        // rows, so every drop is accepted.
        ASSERT_TRUE(a.dropInColumn(i % 4));
        ASSERT_TRUE(b.dropInColumn(i % 4));
        EXPECT_EQ(a.nextTier(), b.nextTier());
        EXPECT_GE(a.nextTier(), 1);
        EXPECT_LE(a.nextTier(), 3);
    }
}

TEST(DropMerge, RefusedDropsKeepEverythingAndTheAnnouncedTier)
{
    DropMergeEngine engine(smallMerge(2, 2), 3);
    // Column 0 holds two tiles on a two-row board and is full. Announcing tier 2 makes any new
    // tier drawn by a refused drop show.
    engine.setGrid({ { 4, 0 }, { 5, 0 } });
    engine.setNextTier(2);
    EXPECT_FALSE(engine.dropInColumn(0)); // full
    EXPECT_FALSE(engine.dropInColumn(-1));
    EXPECT_FALSE(engine.dropInColumn(2));
    // None of the three refusals drew a new tier or counted a move.
    EXPECT_EQ(engine.nextTier(), 2);
    EXPECT_EQ(engine.moves(), 0);
    EXPECT_EQ(engine.grid(), (Grid { { 4, 0 }, { 5, 0 } }));
}

TEST(DropMerge, MergeWithTheTileBelowStopsTheChain)
{
    DropMergeEngine engine(smallMerge(4, 2), 3);
    // A tier-2 neighbour waits beside where the merged tile lands; the chain still stops.
    engine.setGrid({ { 0, 0 }, { 0, 0 }, { 0, 0 }, { 1, 2 } });
    engine.setNextTier(1);
    // The 1 lands on the 1 in column 0 and merges into a 2 in the bottom row; the 2 beside it
    // would match, but a merge with the tile below ends the chain.
    ASSERT_TRUE(engine.dropInColumn(0));
    EXPECT_EQ(engine.grid(), (Grid { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 2, 2 } }));
    // One merge into tier 2 scores 20.
    EXPECT_EQ(engine.score(), 20);
}

TEST(DropMerge, SideMergesChainAroundTheLandingCell)
{
    DropMergeEngine engine(smallMerge(3, 3), 3);
    // The 2 dropped into column 1 lands in the bottom row between a 2 and a 3.
    engine.setGrid({ { 0, 0, 0 }, { 0, 0, 0 }, { 2, 0, 3 } });
    engine.setNextTier(2);
    ASSERT_TRUE(engine.dropInColumn(1));
    // 2 + left 2 -> 3 (+40), then 3 + right 3 -> 4 (+80), all in the landing cell.
    EXPECT_EQ(engine.grid(), (Grid { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 4, 0 } }));
    // Each merge scores 10 × 2^(new tier − 1): 20 for tier 2, 40 for tier 3 and 80 for tier 4.
    EXPECT_EQ(engine.score(), 120);
}

TEST(DropMerge, ShootFromBottomHangsFromTheTopAndMergesUpward)
{
    DropMergeEngine engine(smallMerge(3, 2, 9, true), 3);
    // Tiles enter from the bottom and rise, so the stack hangs from row 0: the dropped 1 stops
    // under the 1 in row 1 and merges up into a 2 there.
    engine.setGrid({ { 3, 0 }, { 1, 0 }, { 0, 0 } });
    engine.setNextTier(1);
    ASSERT_TRUE(engine.dropInColumn(0));
    EXPECT_EQ(engine.grid(), (Grid { { 3, 0 }, { 2, 0 }, { 0, 0 } }));
    EXPECT_EQ(engine.score(), 20);
}

TEST(DropMerge, TargetTierWinsEvenOnAFullBoardAndOnlyAFullEntryRowLoses)
{
    DropMergeEngine winner(smallMerge(2, 2, 3), 3);
    // With target tier 3, the dropped 2 lands on the 2 in column 0 and merges into the winning 3.
    winner.setGrid({ { 0, 5 }, { 2, 4 } });
    winner.setNextTier(2);
    ASSERT_TRUE(winner.dropInColumn(0)); // 2 on 2 -> 3: target
    EXPECT_TRUE(winner.won());
    EXPECT_FALSE(winner.lost());

    // The target reached by the drop that fills the last free cell: the win counts, not the full board.
    DropMergeEngine lastCell(smallMerge(2, 2, 3), 3);
    lastCell.setGrid({ { 0, 2 }, { 1, 2 } });
    lastCell.setNextTier(3);
    ASSERT_TRUE(lastCell.dropInColumn(0));
    // Nothing merges: below is a 1 and beside is a 2, so the 3 stays as dropped and fills the last
    // cell.
    ASSERT_EQ(lastCell.grid(), (Grid { { 3, 2 }, { 1, 2 } }));
    EXPECT_TRUE(lastCell.won());
    EXPECT_FALSE(lastCell.lost());

    DropMergeEngine loser(smallMerge(2, 2), 3);
    // With target 9, the 1 lands in the last free cell of the top row, touching a 3 and a 5, and
    // nothing merges.
    loser.setGrid({ { 0, 5 }, { 3, 4 } });
    loser.setNextTier(1);
    ASSERT_TRUE(loser.dropInColumn(0)); // the last free entry cell
    EXPECT_TRUE(loser.lost());
    // After the loss, every drop is refused.
    EXPECT_FALSE(loser.dropInColumn(1));
}

TEST(DropMerge, LabelsCycleThroughTheList)
{
    DropMergeEngine engine(smallMerge(5, 4), 3);
    // Tier 1 shows 2 and tier 8 shows 256, doubling per tier; tier 12 shows what tier 1 does, so
    // the labels wrap round.
    EXPECT_EQ(engine.label(1), "2");
    EXPECT_EQ(engine.label(8), "256");
    EXPECT_EQ(engine.label(12), "2");
}

// ---- launch brick --------------------------------------------------------------------------------------

LaunchBrickConfig smallLaunch(int rows, int cols, int target = 100000)
{
    // The high default target keeps a win by score out of the tests that do not lower it.
    LaunchBrickConfig config;
    config.rows = rows;
    config.cols = cols;
    config.targetScore = target;
    return config;
}

TEST(LaunchBrick, StartsWithTwoRowsDrawnInOrder)
{
    LaunchBrickEngine engine(smallLaunch(5, 4), 9);
    tavlorin::SeededRandom draws(9);
    Grid rows;
    for (int r = 0; r < 2; ++r) {
        std::vector<int> row;
        // Each cell draws a real first, and an int only when the real is below 0.62, giving hit
        // points 1 to 4 or an empty 0. Drawing the int for every cell would shift all later draws.
        for (int c = 0; c < 4; ++c)
            row.push_back(draws.nextDouble() < 0.62 ? draws.nextInt(4) + 1 : 0);
        rows.insert(rows.begin(), row); // the second row drawn pushes the first down
    }
    // The second row drawn is row 0 and the first drawn is row 1.
    EXPECT_EQ(engine.hpGrid()[0], rows[0]);
    EXPECT_EQ(engine.hpGrid()[1], rows[1]);
    // The three lower rows start empty.
    for (int r = 2; r < 5; ++r)
        EXPECT_EQ(engine.hpGrid()[r], std::vector<int>(4, 0));
    // Launches start at power 2.
    EXPECT_EQ(engine.power(), 2);
}

TEST(LaunchBrick, PowerBreaksFromTheBottomUpAndScores)
{
    LaunchBrickEngine engine(smallLaunch(5, 2), 9);
    // Column 0 holds a brick of 2 in row 0 and a brick of 1 in row 2; power 2 spends one point on
    // each, lower brick first.
    engine.setHpGrid({ { 2, 0 }, { 0, 0 }, { 1, 0 }, { 0, 0 }, { 0, 0 } });
    ASSERT_TRUE(engine.fireColumn(0));
    // The brick of 1 breaks (25 + 40), then 1 point of the brick of 2 (25); it keeps 1 and moved down a row.
    EXPECT_EQ(engine.score(), 90);
    // After the shot the rows move down one: the brick left with 1 sits in row 1, and row 3, where
    // the broken brick was, is empty.
    EXPECT_EQ(engine.hpGrid()[1][0], 1);
    EXPECT_EQ(engine.hpGrid()[3][0], 0);
    EXPECT_EQ(engine.shots(), 1);
}

TEST(LaunchBrick, PowerGrowsEveryThirdShotAndEmptyColumnsStillCount)
{
    LaunchBrickEngine engine(smallLaunch(12, 1), 9);
    // A single column of twelve empty rows means every shot hits nothing, so only the shot count
    // drives the power.
    engine.setHpGrid(Grid(12, std::vector<int>(1, 0)));
    std::vector<int> powers;
    // Rows arriving from the top may end the game before seven shots; the loop stops then, and
    // std::equal compares only the powers recorded.
    for (int i = 0; i < 7 && !engine.lost(); ++i) {
        ASSERT_TRUE(engine.fireColumn(0) || engine.lost());
        powers.push_back(engine.power());
    }
    EXPECT_EQ(engine.shots(), int(powers.size()));
    // The power is recorded after each shot: it rises to 3 on the third shot and to 4 on the
    // sixth.
    const std::vector<int> expected { 2, 2, 3, 3, 3, 4, 4 };
    EXPECT_TRUE(std::equal(powers.begin(), powers.end(), expected.begin()));
}

TEST(LaunchBrick, RefusalsAndEnds)
{
    LaunchBrickEngine engine(smallLaunch(3, 2, 65), 9);
    // The target is 65 on a 3 × 2 board holding a single brick of 1 in column 0.
    engine.setHpGrid({ { 0, 0 }, { 1, 0 }, { 0, 0 } });
    EXPECT_FALSE(engine.fireColumn(-1));
    EXPECT_FALSE(engine.fireColumn(2));
    EXPECT_EQ(engine.shots(), 0);
    ASSERT_TRUE(engine.fireColumn(0)); // 65 points reach the target: won, no new row comes
    EXPECT_TRUE(engine.won());
    // The grid stays empty after the winning shot, so no new row was added.
    EXPECT_EQ(engine.hpGrid(), (Grid { { 0, 0 }, { 0, 0 }, { 0, 0 } }));
    // A won engine refuses further shots.
    EXPECT_FALSE(engine.fireColumn(0));

    LaunchBrickEngine sinking(smallLaunch(3, 2), 9);
    // The brick of 5 stands in column 1; the shot goes up the empty column 0 and misses it.
    sinking.setHpGrid({ { 0, 0 }, { 0, 5 }, { 0, 0 } });
    ASSERT_TRUE(sinking.fireColumn(0)); // the brick of 5 comes down into the bottom row
    EXPECT_TRUE(sinking.lost());
    EXPECT_FALSE(sinking.fireColumn(1));
    // The refused shot after the loss is not counted.
    EXPECT_EQ(sinking.shots(), 1);
}

namespace {

// The most points any run of launches scores from the engine's state on: every column tried on copies.
int bestByEveryColumn(const LaunchBrickEngine& engine)
{
    // The search starts from the current score and takes the highest result over every column
    // tried next, recursing until that branch loses.
    int best = engine.score();
    for (int col = 0; col < engine.config().cols; ++col) {
        // Each branch fires on a copy, so the engine passed in stays as it was.
        LaunchBrickEngine next = engine;
        next.fireColumn(col);
        // A lost branch ends with its score; any other branch goes on searching.
        best = std::max(best, next.lost() ? next.score() : bestByEveryColumn(next));
    }
    return best;
}

} // namespace

TEST(LaunchBrick, TheLevelCapsTheTargetAndDealsOnlyWhatAllowsIt)
{
    LaunchBrickConfig config = smallLaunch(7, 6, 1300);
    const LaunchBrickConfig scaled = launchBrickForLevel(config, 3);
    // 1508 is 1300 × 1.16, and the level leaves rows and columns alone.
    EXPECT_EQ(scaled.targetScore, 1508);
    EXPECT_EQ(std::tuple(scaled.rows, scaled.cols), std::tuple(7, 6));
    // The reach share grows with the level and is 0.85 at level 30.
    EXPECT_LT(launchBrickForLevel(config, 1).reachShare, launchBrickForLevel(config, 2).reachShare);
    EXPECT_DOUBLE_EQ(launchBrickForLevel(config, 30).reachShare, 0.85);

    // On boards small enough to try every column at every launch: whatever the seed, the target is the same
    // share of what such boards allow, and the deal's best play, which the engine's own search finds, allows
    // it. The deal is one that a plain engine of the same seed comes to by restarts.
    LaunchBrickConfig small = smallLaunch(5, 3, 100000);
    small.reachShare = 0.5;
    LaunchBrickConfig plain = small;
    // A share of 0 gives an engine of the same seed used only to replay its deals by restarts.
    plain.reachShare = 0;
    std::set<int> targets;
    int dealtAgain = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const LaunchBrickEngine engine(small, seed);
        targets.insert(engine.config().targetScore);
        // Each target is at most half of the best score the engine finds for its deal, truncated.
        EXPECT_LE(engine.config().targetScore, int(0.5 * engine.bestScore())) << seed;
        LaunchBrickEngine same(plain, seed);
        // The plain engine is restarted at most 100 times until its grid matches the capped
        // engine's deal; each restart needed is counted.
        for (int restart = 0; restart < 100 && same.hpGrid() != engine.hpGrid(); ++restart, same.reset())
            ++dealtAgain;
        // The capped deal must be one the plain engine reaches from the same seed.
        ASSERT_EQ(same.hpGrid(), engine.hpGrid()) << seed;
        // The engine's best score must equal the search that tries every column at every launch
        // from that deal.
        EXPECT_EQ(engine.bestScore(), bestByEveryColumn(same)) << seed;
    }
    EXPECT_EQ(targets.size(), 1u);
    // At least one seed needed a restart, so some first deal allowed too little and was dealt
    // again.
    EXPECT_GT(dealtAgain, 0) << "some deal fell short";
    // A target below the cap stays.
    LaunchBrickConfig low = smallLaunch(7, 6, 50);
    low.reachShare = 0.85;
    // Fifty comes back unchanged at a share of 0.85.
    EXPECT_EQ(LaunchBrickEngine(low, 4).config().targetScore, 50);
}

// ---- triple tile ---------------------------------------------------------------------------------------

TripleTileConfig smallTriple(int symbols, int group, int sets = 1)
{
    TripleTileConfig config;
    config.symbolCount = symbols;
    config.matchGroupSize = group;
    config.setsPerSymbol = sets;
    return config;
}

TEST(TripleTile, DealHoldsEverySymbolItsCountAndIsRepeatable)
{
    TripleTileEngine a(smallTriple(7, 3, 2), 5), b(smallTriple(7, 3, 2), 5);
    EXPECT_EQ(a.board(), b.board());
    // Seven symbols in groups of three with two sets each give 7 × 3 × 2 = 42 tiles, six of each
    // symbol.
    ASSERT_EQ(a.board().size(), 42u);
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(std::count(a.board().begin(), a.board().end(), s), 6);
    std::vector<int> unshuffled;
    for (int s = 0; s < 7; ++s)
        unshuffled.insert(unshuffled.end(), 6, s);
    // The expected deal is the symbols laid out in order, six 0s then six 1s and so on, shuffled
    // once by a generator of the same seed.
    tavlorin::SeededRandom draws(5);
    draws.shuffle(unshuffled);
    EXPECT_EQ(a.board(), unshuffled);
}

TEST(TripleTile, TrayStaysSortedAndGroupsClear)
{
    TripleTileEngine engine(smallTriple(6, 3), 5);
    // With groups of three, taps 0, 1 and 2 put 5, 1 and 5 into the tray.
    engine.setBoard({ 5, 1, 5, 5, 0, 2 });
    ASSERT_TRUE(engine.tapBoard(0));
    ASSERT_TRUE(engine.tapBoard(1));
    ASSERT_TRUE(engine.tapBoard(2));
    // The tray keeps its tiles sorted, not in tap order.
    EXPECT_EQ(engine.tray(), (std::vector<int> { 1, 5, 5 }));
    ASSERT_TRUE(engine.tapBoard(3));
    // The third 5 completes a group; the three leave the tray and score 300, 100 per tile.
    EXPECT_EQ(engine.tray(), (std::vector<int> { 1 }));
    EXPECT_EQ(engine.score(), 300);
    EXPECT_FALSE(engine.tapBoard(0)); // taken
    // Index 6 is past the end of the six-tile board.
    EXPECT_FALSE(engine.tapBoard(6));
    // The two refused taps are not counted.
    EXPECT_EQ(engine.moves(), 4);
}

TEST(TripleTile, SeventhTileLosesUnlessItCompletesAGroup)
{
    TripleTileEngine saved(smallTriple(9, 2), 5);
    saved.setBoard({ 0, 1, 2, 3, 4, 5, 0, 6 });
    // With pairs, taps 0 to 5 fill the tray with six different symbols.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(saved.tapBoard(i));
    ASSERT_TRUE(saved.tapBoard(6)); // the seventh tile makes a pair
    EXPECT_FALSE(saved.lost());
    // Five tiles remain after the two 0s leave, and the pair scores 200.
    EXPECT_EQ(saved.tray().size(), 5u);
    EXPECT_EQ(saved.score(), 200);

    TripleTileEngine full(smallTriple(9, 2), 5);
    full.setBoard({ 0, 1, 2, 3, 4, 5, 6, 8, 0 });
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(full.tapBoard(i));
    // Seven different symbols with no pair among them: the seventh tile loses, with nothing
    // scored.
    EXPECT_TRUE(full.lost());
    EXPECT_EQ(full.score(), 0);
    // After the loss, taps are refused.
    EXPECT_FALSE(full.tapBoard(8));
}

TEST(TripleTile, EmptyingBoardAndTrayWinsWithTheBonus)
{
    TripleTileEngine engine(smallTriple(2, 2), 5);
    // In pairs on 1 0 0 1, the 0s pair on the third tap and the 1s on the fourth.
    engine.setBoard({ 1, 0, 0, 1 });
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(engine.tapBoard(i));
    EXPECT_TRUE(engine.won());
    // Two pairs at 200 each, plus 400 for emptying both board and tray.
    EXPECT_EQ(engine.score(), 200 + 200 + 400);
}

TEST(TripleTile, SymbolsZeroAndEightNeverClearTogether)
{
    TripleTileEngine engine(smallTriple(9, 2), 5);
    // With groups of two, the 0 and 8 both go into the tray and stay there as two tiles.
    engine.setBoard({ 0, 8, 3 });
    ASSERT_TRUE(engine.tapBoard(0));
    ASSERT_TRUE(engine.tapBoard(1));
    EXPECT_EQ(engine.tray(), (std::vector<int> { 0, 8 }));
    EXPECT_EQ(engine.score(), 0);
}

// ---- lights toggle -------------------------------------------------------------------------------------

namespace {

LightsToggleConfig toggleConfig(ToggleBoardMode mode, int size, int scramble = 0)
{
    // Designated initializers must follow the config's declaration order; fields left out take
    // their defaults.
    return { .size = size, .mode = mode, .accentColor = 0xFFEAB308, .icon = "lightbulb_rounded", .scrambleMoves = scramble };
}

using Lights = std::vector<std::vector<bool>>;

Lights litCells(int size, std::initializer_list<std::pair<int, int>> cells)
{
    // The board is size × size and all off, with the listed cells lit; those cells must lie on the
    // board.
    Lights grid(std::size_t(size), std::vector<bool>(std::size_t(size), false));
    for (const auto& [r, c] : cells)
        grid[r][c] = true;
    return grid;
}

} // namespace

TEST(LightsToggle, AScrambleThatCancelsOutStartsWithTheCentrePlus)
{
    // Row 2 and column 2 cross at (2, 2), the centre of the 5 × 5 board.
    const Lights plus = litCells(5, { { 2, 2 }, { 1, 2 }, { 3, 2 }, { 2, 1 }, { 2, 3 } });
    LightsToggleEngine none(toggleConfig(ToggleBoardMode::lightsOut, 5, 0), 9);
    // With no scramble presses, the board starts with that plus lit.
    EXPECT_EQ(none.grid(), plus);
    none.reset();
    EXPECT_EQ(none.grid(), plus) << "every restart the same";
    // Size 4 puts its plus at (2, 2) too, half a cell off the middle.
    EXPECT_EQ(litCells(4, { { 2, 2 }, { 1, 2 }, { 3, 2 }, { 2, 1 }, { 2, 3 } }),
        LightsToggleEngine(toggleConfig(ToggleBoardMode::lightsOut, 4, 0), 9).grid()) << "size 4: row 2, column 2";

    // The press that switches the last light off scores 10 + 400 and wins; nothing counts after it.
    ASSERT_TRUE(none.tap(2, 2));
    EXPECT_TRUE(none.won());
    EXPECT_EQ(none.score(), 410);
    EXPECT_EQ(none.moves(), 1);
    // After the win, a press is refused and the move count stays at one.
    EXPECT_FALSE(none.tap(0, 0));
    EXPECT_EQ(none.moves(), 1);
}

TEST(LightsToggle, TheScrambleDrawsRowThenColumnPerPress)
{
    LightsToggleEngine engine(toggleConfig(ToggleBoardMode::lightsOut, 5, 6), 42);
    // The engine makes six scramble presses from seed 42, and a generator of the same seed replays
    // them.
    tavlorin::SeededRandom random(42);
    LightsToggleEngine manual(toggleConfig(ToggleBoardMode::lightsOut, 5, 0), 1);
    Lights expected = litCells(5, {});
    for (int i = 0; i < 6; ++i) {
        // Row first, then column, each by nextInt(5); swapping the two draws would press other
        // cells.
        const int row = random.nextInt(5), col = random.nextInt(5);
        // Each press flips the cell and its four neighbours, dropping those that fall off the
        // board.
        for (const auto& [dr, dc] : { std::pair { 0, 0 }, { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
            if (row + dr >= 0 && row + dr < 5 && col + dc >= 0 && col + dc < 5)
                expected[row + dr][col + dc] = !expected[row + dr][col + dc];
    }
    // Six presses that cancel out would start the board with the centre plus instead, so the
    // comparison needs some light left on.
    ASSERT_NE(expected, litCells(5, {}));
    EXPECT_EQ(engine.grid(), expected);
    EXPECT_EQ(engine.moves(), 0) << "scramble presses do not count";
    engine.reset();
    EXPECT_NE(engine.grid(), expected) << "the generator runs on";
}

TEST(LightsToggle, PressesFlipAPlusClippedByTheBoardAndAllCount)
{
    struct Case {
        int row, col;
        int flipped;
    };
    // A corner press flips 3 cells, an edge press 4 and an inner press 5; (3, 0) lies on the left
    // edge.
    for (const Case& c : std::initializer_list<Case> { { 0, 0, 3 }, { 0, 2, 4 }, { 4, 4, 3 }, { 2, 2, 5 }, { 3, 0, 4 } }) {
        LightsToggleEngine engine(toggleConfig(ToggleBoardMode::lightsOut, 5), 1);
        // After any of these presses at least one of the two corner lights stays lit, so no press
        // wins.
        engine.setGrid(litCells(5, { { 4, 0 }, { 0, 4 } }));
        const Lights before = engine.grid();
        ASSERT_TRUE(engine.tap(c.row, c.col));
        int flipped = 0;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 5; ++col)
                flipped += engine.grid()[r][col] != before[r][col];
        EXPECT_EQ(flipped, c.flipped) << c.row << "," << c.col;
        ASSERT_TRUE(engine.tap(c.row, c.col)) << "undoing a press is a move too";
        EXPECT_EQ(engine.grid(), before);
        EXPECT_EQ(engine.moves(), 2);
        // Each press scores 10, so the two make 20.
        EXPECT_EQ(engine.score(), 20);
        EXPECT_FALSE(engine.won());
    }
}

TEST(LightsToggle, QueensWinOnlyWithSizeQueensThatDoNotAttack)
{
    LightsToggleEngine engine(toggleConfig(ToggleBoardMode::nQueens, 4, 7), 3);
    // Queens mode reads no scramble: seven scramble moves and still an empty board.
    EXPECT_EQ(engine.grid(), litCells(4, {})) << "the scramble is read only in lights out";
    // 4 queens, two on a diagonal: no win; removing one counts as a move too.
    for (const auto& [r, c] : { std::pair { 0, 0 }, { 1, 2 }, { 2, 3 }, { 3, 1 } })
        ASSERT_TRUE(engine.tap(r, c));
    // (1, 2) and (2, 3) share a diagonal, so these four queens do not win.
    EXPECT_FALSE(engine.won());
    // Tapping a queen removes it, and that counts as the fifth move.
    ASSERT_TRUE(engine.tap(0, 0));
    EXPECT_EQ(engine.moves(), 5);
    // Each tap scores 15: 5 × 15 = 75.
    EXPECT_EQ(engine.score(), 75);
    // Five queens including a valid four is no win either.
    engine.setGrid(litCells(4, { { 0, 1 }, { 1, 3 }, { 2, 0 }, { 3, 2 }, { 3, 3 } }));
    // (0, 1), (1, 3), (2, 0) and (3, 2) attack none of each other, and (3, 3) is a fifth queen;
    // adding a sixth at (0, 0) does not win.
    ASSERT_TRUE(engine.tap(0, 0));
    EXPECT_FALSE(engine.won());
    // The same board again, now removing the fifth queen, leaves exactly four that do not attack.
    engine.setGrid(litCells(4, { { 0, 1 }, { 1, 3 }, { 2, 0 }, { 3, 2 }, { 3, 3 } }));
    ASSERT_TRUE(engine.tap(3, 3));
    EXPECT_TRUE(engine.won());
    // setGrid keeps the score: 75 from before, 15 for each of the two taps since, and 500 for the
    // win.
    EXPECT_EQ(engine.score(), 75 + 15 + 15 + 500);
    EXPECT_FALSE(engine.tap(3, 3));
}

TEST(LightsToggle, TheKnightJumpsOnlyToUnvisitedSquares)
{
    LightsToggleEngine engine(toggleConfig(ToggleBoardMode::knightsTour, 5), 3);
    // The knight starts on (0, 0), which counts as visited and is lit.
    EXPECT_EQ(engine.knight(), (LightsToggleEngine::Cell { 0, 0 }));
    EXPECT_EQ(engine.visited(), 1);
    EXPECT_TRUE(engine.grid()[0][0]);
    // The knight's own square, a diagonal step, a sideways step, a two-two diagonal and a
    // three-one jump are all refused: none is a knight's move.
    for (const auto& [r, c] : { std::pair { 0, 0 }, { 1, 1 }, { 0, 1 }, { 2, 2 }, { 3, 1 } })
        EXPECT_FALSE(engine.tap(r, c)) << r << "," << c;
    EXPECT_EQ(engine.moves(), 0);
    // (2, 1) is two down and one right from the start; (0, 2) is two up and one right from there.
    ASSERT_TRUE(engine.tap(2, 1));
    ASSERT_TRUE(engine.tap(0, 2));
    EXPECT_FALSE(engine.tap(2, 1)) << "already visited";
    EXPECT_EQ(engine.visited(), 3);
    EXPECT_EQ(engine.moves(), 2);
    // Each jump scores 30, so two make 60.
    EXPECT_EQ(engine.score(), 60);
    EXPECT_EQ(engine.knight(), (LightsToggleEngine::Cell { 0, 2 }));
    // A reset puts the knight back on (0, 0) with only that square visited and lit.
    engine.reset();
    EXPECT_EQ(engine.visited(), 1);
    EXPECT_EQ(engine.grid(), litCells(5, { { 0, 0 } }));
}

// ---- tube sort -----------------------------------------------------------------------------------------

namespace {

TubeSortConfig tubeConfig(int colours, int capacity, int empties)
{
    return { .colorCount = colours, .capacity = capacity, .emptyTubes = empties, .colors = familyPaletteList(),
        .icon = "style_rounded", .isSquareSlot = false };
}

using Tubes = std::vector<std::vector<int>>;

} // namespace

TEST(TubeSort, TheDealShufflesFullTubesFromTheLastIndexDown)
{
    TubeSortEngine engine(tubeConfig(5, 4, 2), 11);
    // The expected deal is every colour's four units in order, shuffled by the same seed's
    // generator and cut into full tubes of four.
    std::vector<int> units;
    for (int c = 0; c < 5; ++c)
        units.insert(units.end(), 4, c);
    tavlorin::SeededRandom random(11);
    random.shuffle(units);
    Tubes expected;
    for (int i = 0; i < 5; ++i)
        expected.emplace_back(units.begin() + i * 4, units.begin() + (i + 1) * 4);
    // Two empty tubes are added after the five full ones, making seven.
    expected.resize(7);
    EXPECT_EQ(engine.tubes(), expected);
    // No tube is picked up at the start.
    EXPECT_FALSE(engine.selected().has_value());
    engine.reset();
    EXPECT_NE(engine.tubes(), expected) << "the generator runs on";

    // A deal that comes out sorted moves the top unit of the first tube into the first empty one.
    TubeSortEngine sorted(tubeConfig(1, 3, 2), 1);
    // One colour in tubes of three always comes out sorted, so the deal breaks it by moving the
    // top unit into the first empty tube.
    EXPECT_EQ(sorted.tubes(), (Tubes { { 0, 0 }, { 0 }, {} }));
    // Two 0s in one tube and one in another is not solved.
    EXPECT_FALSE(sorted.won());
}

TEST(TubeSort, SelectionAndRefusedPours)
{
    TubeSortEngine engine(tubeConfig(3, 3, 1), 1);
    // The last unit of each vector is the top of its tube: tube 0 shows a 1, tube 1 a 0, tube 2 is
    // full of 2s and tube 3 is empty.
    engine.setTubes({ { 0, 1, 1 }, { 1, 0, 0 }, { 2, 2, 2 }, {} });
    EXPECT_FALSE(engine.tapTube(3)) << "an empty tube cannot be picked up";
    EXPECT_FALSE(engine.selected().has_value());
    ASSERT_TRUE(engine.tapTube(0));
    EXPECT_EQ(engine.selected(), 0);
    ASSERT_TRUE(engine.tapTube(0)) << "the same tube again puts it down";
    EXPECT_FALSE(engine.selected().has_value());
    const Tubes before = engine.tubes();
    for (const int target : { 1, 2 }) { // another top colour; a full tube
        ASSERT_TRUE(engine.tapTube(0));
        EXPECT_FALSE(engine.tapTube(target));
        EXPECT_FALSE(engine.selected().has_value()) << "a refused pour drops the selection";
    }
    // Refused pours change no tube, move or score.
    EXPECT_EQ(engine.tubes(), before);
    EXPECT_EQ(engine.moves(), 0);
    EXPECT_EQ(engine.score(), 0);
    EXPECT_FALSE(engine.canPour(3, 0)) << "nothing to pour";
    EXPECT_TRUE(engine.canPour(2, 3)) << "an empty tube takes any colour";
}

TEST(TubeSort, APourMovesTheTopRunAsFarAsThereIsRoom)
{
    TubeSortEngine engine(tubeConfig(2, 4, 1), 1);
    // With capacity 4, tube 1 has room for one unit, so only one of the three 1s on top of tube 0
    // moves.
    engine.setTubes({ { 0, 1, 1, 1 }, { 0, 0, 1 }, {} });
    ASSERT_TRUE(engine.tapTube(0));
    ASSERT_TRUE(engine.tapTube(1));
    EXPECT_EQ(engine.tubes(), (Tubes { { 0, 1, 1 }, { 0, 0, 1, 1 }, {} })) << "room for one: one moves";
    EXPECT_EQ(engine.moves(), 1);
    // Each unit moved scores 20.
    EXPECT_EQ(engine.score(), 20);

    // setTubes replaces the tubes, while moves and score carry on.
    engine.setTubes({ { 0, 1, 1, 1 }, { 0, 0 }, {} });
    ASSERT_TRUE(engine.tapTube(0));
    ASSERT_TRUE(engine.tapTube(2));
    EXPECT_EQ(engine.tubes(), (Tubes { { 0 }, { 0, 0 }, { 1, 1, 1 } })) << "an empty tube takes the whole run";
    // The run of three into the empty tube adds 60 to the earlier 20.
    EXPECT_EQ(engine.score(), 20 + 60);
}

TEST(TubeSort, TheSolvingPourScoresItsUnitsAndThreeHundred)
{
    TubeSortEngine engine(tubeConfig(2, 4, 1), 1);
    // The three 1s go onto the lone 1 in tube 2 and fill it, for 60 points.
    engine.setTubes({ { 0, 1, 1, 1 }, { 0, 0, 0 }, { 1 } });
    ASSERT_TRUE(engine.tapTube(0));
    ASSERT_TRUE(engine.tapTube(2));
    EXPECT_FALSE(engine.won()) << "a single 0 is left in a tube that is not full";
    // The last 0 joins the three in tube 1: 20 for the unit and 300 for solving.
    ASSERT_TRUE(engine.tapTube(0));
    ASSERT_TRUE(engine.tapTube(1));
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.score(), 60 + 20 + 300);
    EXPECT_FALSE(engine.tapTube(1)) << "refused after the win";
    // After the win the tap is refused and nothing is picked up.
    EXPECT_FALSE(engine.selected().has_value());

    TubeSortEngine three(tubeConfig(2, 4, 1), 1);
    // One pour of three 1s fills tube 1 and solves the board in a single move, scoring 60 + 300.
    three.setTubes({ { 0, 0, 0, 0 }, { 1 }, { 1, 1, 1 } });
    ASSERT_TRUE(three.tapTube(2));
    ASSERT_TRUE(three.tapTube(1));
    EXPECT_TRUE(three.won());
    EXPECT_EQ(three.score(), 360);
    EXPECT_EQ(three.moves(), 1);
}

// ---- maze path -----------------------------------------------------------------------------------------

namespace {

MazePathConfig mazeConfig(int size, bool ice = false, int fog = 0)
{
    // Ice and fog stay off unless a test asks for them.
    return { .size = size, .accentColor = 0xFF3B82F6, .icon = "route_rounded", .goalIcon = "flag_rounded",
        .iceSlide = ice, .fogRadius = fog };
}

std::vector<std::vector<bool>> mazeOf(std::initializer_list<const char*> rows)
{
    std::vector<std::vector<bool>> walls;
    for (const char* row : rows) {
        walls.emplace_back();
        // Each string is a row, where '#' marks a wall and any other character an open cell.
        for (const char* c = row; *c; ++c)
            walls.back().push_back(*c == '#');
    }
    return walls;
}

// A serpent corridor from (1, 1) to the goal at (5, 5).
const std::initializer_list<const char*> serpent { "#######", "#.....#", "#####.#", "#.....#", "#.#####", "#.....#",
    "#######" };

} // namespace

TEST(MazePath, EveryMazeIsPerfectAndReachesEveryRoom)
{
    for (const int size : { 7, 9, 10, 11, 13, 15 }) {
        // Even sizes round up to the next odd side, so 10 gives 11.
        const int n = size % 2 ? size : size + 1;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            MazePathEngine engine(mazeConfig(size), seed);
            ASSERT_EQ(engine.side(), n);
            // The goal sits in the corner room opposite (1, 1).
            ASSERT_EQ(engine.goalRow(), n - 2);
            ASSERT_EQ(engine.goalCol(), n - 2);
            int open = 0;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    // Rooms lie at odd row and odd column and wall corners at even row and even
                    // column, so only cells with exactly one odd coordinate may be passages.
                    const bool ring = r == 0 || c == 0 || r == n - 1 || c == n - 1;
                    ASSERT_FALSE(ring && !engine.isWall(r, c)) << "the outer ring stays wall";
                    ASSERT_FALSE(r % 2 == 1 && c % 2 == 1 && engine.isWall(r, c)) << "every room is open";
                    ASSERT_FALSE(r % 2 == 0 && c % 2 == 0 && !engine.isWall(r, c)) << "wall corners stay";
                    open += !engine.isWall(r, c);
                }
            // Connected, and a tree: rooms plus one gap fewer than rooms.
            const int rooms = ((n - 1) / 2) * ((n - 1) / 2);
            ASSERT_EQ(open, 2 * rooms - 1) << "size " << size << " seed " << seed;
            std::vector<std::vector<bool>> seen(std::size_t(n), std::vector<bool>(std::size_t(n), false));
            // A depth-first fill runs from (1, 1); the wall ring keeps every neighbour it looks at
            // on the board.
            std::vector<std::pair<int, int>> stack { { 1, 1 } };
            seen[1][1] = true;
            int reached = 0;
            while (!stack.empty()) {
                const auto [r, c] = stack.back();
                stack.pop_back();
                ++reached;
                for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
                    if (!engine.isWall(r + dr, c + dc) && !seen[r + dr][c + dc]) {
                        seen[r + dr][c + dc] = true;
                        stack.push_back({ r + dr, c + dc });
                    }
            }
            // Reaching every open cell shows the maze is connected, and with one passage fewer
            // than rooms it is a tree.
            ASSERT_EQ(reached, open) << "size " << size << " seed " << seed;
        }
    }
}

TEST(MazePath, TheSameSeedCarvesTheSameMazeAndAResetCarvesAnother)
{
    // Two engines of seed 77 carve the same walls.
    MazePathEngine a(mazeConfig(11), 77), b(mazeConfig(11), 77);
    EXPECT_EQ(a.walls(), b.walls());
    const auto first = a.walls();
    // A reset keeps drawing from the generator, so it carves a different maze.
    a.reset();
    EXPECT_NE(a.walls(), first);
    // Another seed carves another maze.
    EXPECT_NE(MazePathEngine(mazeConfig(11), 78).walls(), first);
}

TEST(MazePath, StepsWalkOneCellAndTheGoalScoresFourHundredMore)
{
    MazePathEngine engine(mazeConfig(7), 1);
    // The player starts on (1, 1), and the goal is (5, 5).
    engine.setWalls(mazeOf(serpent));
    EXPECT_FALSE(engine.move(-1, 0)) << "into the wall";
    EXPECT_FALSE(engine.move(0, -1));
    EXPECT_EQ(engine.moves(), 0);
    // Right four, down two, left four, down two, right three: the serpent from (1, 1) to (5, 4),
    // one cell per move.
    const std::vector<std::pair<int, int>> path { { 0, 1 }, { 0, 1 }, { 0, 1 }, { 0, 1 }, { 1, 0 }, { 1, 0 }, { 0, -1 },
        { 0, -1 }, { 0, -1 }, { 0, -1 }, { 1, 0 }, { 1, 0 }, { 0, 1 }, { 0, 1 }, { 0, 1 } };
    for (const auto& [dr, dc] : path)
        ASSERT_TRUE(engine.move(dr, dc));
    EXPECT_EQ(engine.playerRow(), 5);
    EXPECT_EQ(engine.playerCol(), 4);
    // Each step scores 10, so 15 steps score 150.
    EXPECT_EQ(engine.score(), 150);
    EXPECT_FALSE(engine.won());
    ASSERT_TRUE(engine.move(0, 1));
    EXPECT_TRUE(engine.won());
    // The step onto the goal scores its 10 and 400 more.
    EXPECT_EQ(engine.score(), 150 + 410);
    EXPECT_FALSE(engine.move(0, -1)) << "refused after the goal";
    // The refused move after the goal is not counted, which leaves 16.
    EXPECT_EQ(engine.moves(), 16);
}

TEST(MazePath, IceSlidesToTheWallOrStopsOnTheGoal)
{
    MazePathEngine engine(mazeConfig(7, true), 1);
    engine.setWalls(mazeOf(serpent));
    struct Step {
        int dr, dc, row, col;
    };
    // Each slide runs until the next cell is a wall: right to (1, 5), down to (3, 5), left to (3,
    // 1) and down to (5, 1).
    for (const Step& s : std::initializer_list<Step> { { 0, 1, 1, 5 }, { 1, 0, 3, 5 }, { 0, -1, 3, 1 }, { 1, 0, 5, 1 } }) {
        ASSERT_TRUE(engine.move(s.dr, s.dc));
        EXPECT_EQ(engine.playerRow(), s.row);
        EXPECT_EQ(engine.playerCol(), s.col);
    }
    EXPECT_FALSE(engine.move(1, 0)) << "not even one step";
    EXPECT_EQ(engine.moves(), 4);

    // The corridor goes on past the goal through an opened ring; the slide stops on the goal.
    auto open = mazeOf(serpent);
    // Opening (5, 6) in the ring beside the goal means a slide right along the bottom corridor
    // could run past it.
    open[5][6] = false;
    engine.setWalls(open);
    // The same four slides from (1, 1) and then one to the right: setting the walls puts the
    // player back at the start, while moves and score run on.
    for (const auto& [dr, dc] : { std::pair { 0, 1 }, { 1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } })
        ASSERT_TRUE(engine.move(dr, dc));
    EXPECT_TRUE(engine.won());
    // The slide stops on the goal at column 5 rather than at the opened ring.
    EXPECT_EQ(engine.playerCol(), 5);
    EXPECT_EQ(engine.moves(), 9);
    // Eight moves score 10 each, then the winning slide scores its 10 and 400.
    EXPECT_EQ(engine.score(), 8 * 10 + 410);
}

namespace {

// Whether moves (slides on ice) take the player to the goal: a search over copies of the engine.
bool goalReachableByMoves(const MazePathEngine& start)
{
    // Positions are keyed by row and column, and each queued one keeps its own engine copy, so the
    // search changes nothing in the start engine.
    std::set<std::pair<int, int>> seen { { start.playerRow(), start.playerCol() } };
    std::vector<MazePathEngine> open { start };
    while (!open.empty()) {
        const MazePathEngine here = open.back();
        open.pop_back();
        for (const auto& [dr, dc] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } }) {
            MazePathEngine next = here;
            // A refused move, such as one straight into a wall, opens no branch.
            if (!next.move(dr, dc))
                continue;
            if (next.won())
                return true;
            // Only positions not seen before are searched further, so the search ends on any maze.
            if (seen.insert({ next.playerRow(), next.playerCol() }).second)
                open.push_back(next);
        }
    }
    return false;
}

} // namespace

TEST(MazePath, AnIceMazeNoSlideCanFinishIsCarvedAgainAndOthersStay)
{
    int carvedAgain = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // For each seed, a walking maze and an ice maze of side 11 are built from the same seed.
        const MazePathEngine walk(mazeConfig(11), seed), ice(mazeConfig(11, true), seed);
        // Every ice maze must be finishable by slides, and the engine's own check must agree.
        ASSERT_TRUE(goalReachableByMoves(ice)) << seed;
        EXPECT_TRUE(ice.goalReachable());
        MazePathEngine slidingCopy(mazeConfig(11, true), seed);
        // The walking maze's walls are put under ice rules for comparison.
        slidingCopy.setWalls(walk.walls());
        // If slides can finish those walls, the ice engine must have kept them.
        if (goalReachableByMoves(slidingCopy)) {
            EXPECT_EQ(ice.walls(), walk.walls()) << seed;
        } else {
            // Otherwise the engine's check agrees that the goal is out of reach, and the ice
            // engine must have carved a different maze.
            EXPECT_FALSE(slidingCopy.goalReachable()) << seed;
            EXPECT_NE(ice.walls(), walk.walls()) << seed;
            ++carvedAgain;
        }
    }
    EXPECT_GT(carvedAgain, 0) << "seed 46 is one";
    // Seed 46 is checked by name: its walking maze cannot be finished by slides.
    MazePathEngine seed46(mazeConfig(11, true), 46);
    seed46.setWalls(MazePathEngine(mazeConfig(11), 46).walls());
    EXPECT_FALSE(goalReachableByMoves(seed46));
}

TEST(MazePath, FogHidesWhatIsFartherThanItsRadiusInRowsPlusColumns)
{
    // The radius of 3 is counted in rows plus columns from the player on (1, 1).
    MazePathEngine fog(mazeConfig(9, false, 3), 5);
    EXPECT_FALSE(fog.fogged(1, 1));
    // (2, 3) is 1 + 2 = 3 away and shows.
    EXPECT_FALSE(fog.fogged(2, 3));
    EXPECT_FALSE(fog.fogged(4, 1)) << "walls within reach show too";
    // (3, 3) is 2 + 2 = 4 away and is hidden; the goal at (7, 7) is 12 away.
    EXPECT_TRUE(fog.fogged(3, 3));
    EXPECT_TRUE(fog.fogged(fog.goalRow(), fog.goalCol()));
    // A radius of 0 turns fog off, so even the far corner shows.
    MazePathEngine clear(mazeConfig(9, false, 0), 5);
    EXPECT_FALSE(clear.fogged(7, 7));
}

// ---- logic grid ----------------------------------------------------------------------------------------

namespace {

LogicGridConfig logicConfig(LogicGridMode mode, int size, double clueRatio = 0.45)
{
    return { .size = size, .mode = mode, .accentColor = 0xFF2563EB, .icon = "square_rounded", .clueRatio = clueRatio,
        .showDiagonalHighlight = false };
}

} // namespace

TEST(LogicGrid, TheLatinDealFollowsItsDrawsAndLeavesTheFirstCellOpen)
{
    LogicGridEngine engine(logicConfig(LogicGridMode::latinNumbers, 5, 0.75), 21);
    // Seed 21 is replayed: symbols, then rows, then columns are shuffled, in that order.
    tavlorin::SeededRandom random(21);
    std::vector<int> symbols { 1, 2, 3, 4, 5 }, rows { 0, 1, 2, 3, 4 }, cols { 0, 1, 2, 3, 4 };
    random.shuffle(symbols);
    random.shuffle(rows);
    random.shuffle(cols);
    // Each cell takes the symbol at the shuffled row plus shuffled column modulo 5, which always
    // yields a Latin square.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            ASSERT_EQ(engine.solution()[r][c], symbols[std::size_t((rows[r] + cols[c]) % 5)]);
    int given = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            // After the three shuffles comes one real per cell in row order; below 0.75 the cell
            // is given.
            const bool drawnGiven = random.nextDouble() < 0.75;
            // (0, 0) still takes its draw but is never given.
            const bool expected = drawnGiven && !(r == 0 && c == 0);
            ASSERT_EQ(engine.isFixed(r, c), expected) << r << "," << c;
            // Given cells show the solution and open cells show 0.
            ASSERT_EQ(engine.board()[r][c], expected ? engine.solution()[r][c] : 0);
            given += expected;
        }
    EXPECT_GT(given, 10);
    // Across 39 seeds at size 6, (0, 0) stays open.
    for (std::uint64_t seed = 1; seed < 40; ++seed)
        EXPECT_FALSE(LogicGridEngine(logicConfig(LogicGridMode::latinNumbers, 6, 0.75), seed).isFixed(0, 0));
}

TEST(LogicGrid, EntriesScoreOnlyTheSolutionsNumberAndAnyLatinSquareWins)
{
    LogicGridEngine engine(logicConfig(LogicGridMode::latinNumbers, 4, 0), 3);
    const int right = engine.solution()[0][0];
    // wrong is another number from 1 to 4: a right 4 gives 1, and a right 2 gives 3.
    const int wrong = right % 4 + 1;
    ASSERT_TRUE(engine.setCell(0, 0, right));
    // Entering the right number again scores again, 20 each time.
    ASSERT_TRUE(engine.setCell(0, 0, right));
    ASSERT_TRUE(engine.setCell(0, 0, wrong));
    EXPECT_EQ(engine.moves(), 3);
    EXPECT_EQ(engine.score(), 40) << "a wrong number scores nothing and takes nothing away";

    // A Latin square other than the solution wins too.
    LogicGridEngine other(logicConfig(LogicGridMode::latinNumbers, 4, 0), 3);
    LogicGridEngine::Grid square(4, std::vector<int>(4));
    // (r + c) mod 4 + 1 is a Latin square, and the check below requires it to differ from the
    // solution.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            square[r][c] = (r + c) % 4 + 1;
    ASSERT_NE(square, other.solution());
    square[0][0] = 0;
    other.setBoard(square);
    ASSERT_TRUE(other.setCell(0, 0, 1));
    EXPECT_TRUE(other.won());
    // The entry at (0, 0) scores 20 only if 1 is also the solution's number there; the rest is the
    // 400 for the win.
    EXPECT_EQ(other.score() % 400, other.solution()[0][0] == 1 ? 20 : 0);
    EXPECT_GE(other.score(), 400);
    EXPECT_FALSE(other.setCell(0, 0, 2)) << "refused after the win";
    // A hint after the win is refused too.
    EXPECT_FALSE(other.applyHint());

    // At a ratio of 0.75 the first given cell found must refuse an entry and count no move; the
    // test ends there.
    LogicGridEngine withGiven(logicConfig(LogicGridMode::latinNumbers, 6, 0.75), 8);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (withGiven.isFixed(r, c)) {
                EXPECT_FALSE(withGiven.setCell(r, c, 1)) << "a given cell stays";
                EXPECT_EQ(withGiven.moves(), 0);
                return;
            }
    // This line is reached only if no cell was given.
    FAIL() << "no given cell";
}

// Boards whose rows all pass but whose columns do not: neither mode wins on them.
TEST(LogicGrid, TheColumnsCountAsMuchAsTheRows)
{
    // Latin: every row is 1 2 3 4, so each column repeats one number.
    LogicGridEngine latin(logicConfig(LogicGridMode::latinNumbers, 4, 0), 3);
    // Every row is 1 2 3 4; (0, 0) is blanked and then filled by a move.
    LogicGridEngine::Grid rows(4, std::vector<int> { 1, 2, 3, 4 });
    rows[0][0] = 0;
    latin.setBoard(rows);
    ASSERT_TRUE(latin.setCell(0, 0, 1));
    EXPECT_FALSE(latin.won());

    // Binary: a 1 moved along its row keeps the row counts and breaks two column counts.
    LogicGridEngine binary(logicConfig(LogicGridMode::binaryClues, 5), 4);
    // The solution's (0, 0) is 1, so the first 0 found in row 0 lies to its right.
    auto board = binary.solution();
    const auto& row = board[0];
    const auto zero = std::find(row.begin(), row.end(), 0);
    ASSERT_NE(zero, row.end());
    ASSERT_EQ(row[0], 1);
    board[0][0] = 0; // the 1 of (0, 0) goes to the row's first 0 by the toggle below
    binary.setBoard(board);
    // Moving the 1 keeps row 0's count, lowers column 0's by one and raises the other column's by
    // one.
    ASSERT_TRUE(binary.toggleBinary(0, int(zero - row.begin())));
    // Every row count still matches its clue.
    for (int r = 0; r < 5; ++r)
        ASSERT_EQ(std::count(binary.board()[r].begin(), binary.board()[r].end(), 1), binary.rowClues()[std::size_t(r)]);
    EXPECT_FALSE(binary.won());
}

TEST(LogicGrid, HintsCorrectTheFirstDifferingCellAndScoreNothing)
{
    LogicGridEngine engine(logicConfig(LogicGridMode::latinNumbers, 4, 0), 5);
    auto full = engine.solution();
    // Swapping two cells of row 1 leaves the board full but wrong at (1, 2) and (1, 3), with (1,
    // 2) first in row order.
    std::swap(full[1][2], full[1][3]); // complete but wrong in row 1
    engine.setBoard(full);
    ASSERT_TRUE(engine.applyHint());
    EXPECT_EQ(engine.board()[1][2], engine.solution()[1][2]);
    EXPECT_EQ(engine.board()[1][3], full[1][3]) << "one cell per hint";
    EXPECT_EQ(engine.moves(), 1);
    // A hint counts as a move and scores nothing.
    EXPECT_EQ(engine.score(), 0);
    ASSERT_TRUE(engine.applyHint());
    EXPECT_TRUE(engine.won());
    // The second hint fixes (1, 3) and wins, so only the win's 400 is scored.
    EXPECT_EQ(engine.score(), 400);

    LogicGridEngine binary(logicConfig(LogicGridMode::binaryClues, 5), 5);
    // With the solution on the board there is nothing to correct: the hint is refused and no move
    // is counted.
    binary.setBoard(binary.solution());
    EXPECT_FALSE(binary.applyHint()) << "nothing differs";
    EXPECT_EQ(binary.moves(), 0);
}

TEST(LogicGrid, BinaryCluesCountTheSolutionAndAnyGridWithThoseCountsWins)
{
    for (std::uint64_t seed = 1; seed < 30; ++seed) {
        LogicGridEngine engine(logicConfig(LogicGridMode::binaryClues, 5), seed);
        // The solution's (0, 0) is 1 for every seed, so the first row and column each count at
        // least one.
        ASSERT_EQ(engine.solution()[0][0], 1);
        ASSERT_GE(engine.rowClues()[0], 1);
        ASSERT_GE(engine.colClues()[0], 1);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(engine.rowClues()[std::size_t(i)], std::count(engine.solution()[i].begin(), engine.solution()[i].end(), 1));
            // No cell on the diagonal is given in this mode for these seeds.
            ASSERT_FALSE(engine.isFixed(i, i));
        }
    }
    // The solution's draws: one real per cell, below 0.48 filled.
    LogicGridEngine drawn(logicConfig(LogicGridMode::binaryClues, 4), 12);
    tavlorin::SeededRandom random(12);
    // Seed 12 is replayed: one real per cell in row order, with 1 below 0.48.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int expected = random.nextDouble() < 0.48 ? 1 : 0;
            // (0, 0) takes its draw but is forced to 1.
            ASSERT_EQ(drawn.solution()[r][c], r == 0 && c == 0 ? 1 : expected);
        }

    // Toggles count and score 10.
    LogicGridEngine engine(logicConfig(LogicGridMode::binaryClues, 5), 1);
    ASSERT_TRUE(engine.toggleBinary(1, 1));
    ASSERT_TRUE(engine.toggleBinary(1, 1));
    EXPECT_EQ(engine.board(), LogicGridEngine::Grid(5, std::vector<int>(5, 0)));
    EXPECT_EQ(engine.moves(), 2);
    // Toggling (1, 1) twice leaves the empty board but counts two moves at 10 each.
    EXPECT_EQ(engine.score(), 20);

    // Swapping the corners of a rectangle 1 0 / 0 1 keeps every count: that grid wins though it differs.
    for (std::uint64_t seed = 1; seed < 50; ++seed) {
        LogicGridEngine game(logicConfig(LogicGridMode::binaryClues, 5), seed);
        const auto& sol = game.solution();
        // The search looks for a 1 0 / 0 1 rectangle in the solution; moving its 1s to the other
        // two corners keeps every row and column count.
        for (int r1 = 0; r1 < 5; ++r1)
            for (int r2 = r1 + 1; r2 < 5; ++r2)
                for (int c1 = 0; c1 < 5; ++c1)
                    for (int c2 = 0; c2 < 5; ++c2)
                        if (sol[r1][c1] == 1 && sol[r2][c2] == 1 && sol[r1][c2] == 0 && sol[r2][c1] == 0) {
                            auto other = sol;
                            other[r1][c1] = other[r2][c2] = 0;
                            other[r1][c2] = 1;
                            // (r2, c1) is left at 0 so that the toggle completing the board is the
                            // move checked.
                            other[r2][c1] = 0; // the last toggle fills it
                            game.setBoard(other);
                            ASSERT_TRUE(game.toggleBinary(r2, c1));
                            EXPECT_TRUE(game.won());
                            // The toggle scores 10 and the win 400.
                            EXPECT_EQ(game.score(), 410);
                            EXPECT_NE(game.board(), sol);
                            EXPECT_FALSE(game.toggleBinary(0, 0)) << "refused after the win";
                            // One rectangle is enough, so the test ends there.
                            return;
                        }
    }
    // This line is reached only if no seed's solution has such a rectangle.
    FAIL() << "no rectangle found";
}
