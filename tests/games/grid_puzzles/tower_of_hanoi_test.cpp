// The rules of the tower of Hanoi: legal moves, undo, winning and the score.
#include "puzzle_players.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Moves the smallest disk, on top of the first peg, around for `extra` moves and back home.
void wander(TowerOfHanoiEngine& engine, int extra)
{
    // Take 47 as an example: three moves take the smallest disk round all three pegs, then 22
    // pairs go there and back. That makes 47 moves in all, and the disk ends at home, so the
    // solving plan still applies.
    if (extra % 2 == 1) {
        for (HanoiMove move : { HanoiMove { 0, 1 }, HanoiMove { 1, 2 }, HanoiMove { 2, 0 } })
            ASSERT_TRUE(engine.moveDisk(move.from, move.to));
        extra -= 3;
    }
    for (; extra > 0; extra -= 2) {
        ASSERT_TRUE(engine.moveDisk(0, 1));
        ASSERT_TRUE(engine.moveDisk(1, 0));
    }
}

void play(TowerOfHanoiEngine& engine, const std::vector<HanoiMove>& plan)
{
    for (const HanoiMove& move : plan)
        ASSERT_TRUE(engine.moveDisk(move.from, move.to)) << move.from << " -> " << move.to;
}

} // namespace

TEST(TowerOfHanoi, OptimalSolutionsByDifficulty)
{
    struct Case {
        Difficulty difficulty;
        int disks, optimal, score;
    };
    // The optimal count is 2^disks - 1, so 3 disks give 7. A perfect solve scores 300 per disk.
    const Case cases[] {
        { Difficulty::easy, 3, 7, 900 },
        { Difficulty::normal, 4, 15, 1200 },
        { Difficulty::hard, 5, 31, 1500 },
        { Difficulty::expert, 6, 63, 1800 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(games::difficultyName(c.difficulty)));
        TowerOfHanoiEngine engine(c.difficulty);
        EXPECT_EQ(engine.diskCount(), c.disks);
        EXPECT_EQ(engine.optimalMoves(), c.optimal);
        // Pegs list their disks from bottom to top, so the start has the largest disk first.
        std::vector<int> stack;
        for (int disk = c.disks; disk >= 1; --disk)
            stack.push_back(disk);
        EXPECT_EQ(engine.pegs()[0], stack);
        // Nothing is on the third peg yet, so the running score is 0.
        EXPECT_EQ(engine.score(), 0);

        const std::vector<HanoiMove> plan = players::hanoiPlan(c.disks);
        ASSERT_EQ(static_cast<int>(plan.size()), c.optimal);
        play(engine, plan);
        EXPECT_TRUE(engine.isWon());
        EXPECT_EQ(engine.pegs()[2], stack);
        EXPECT_EQ(engine.moves(), c.optimal);
        EXPECT_EQ(engine.score(), c.score);
    }
}

TEST(TowerOfHanoi, ExtraMovesCostFifteenDownToTwoHundred)
{
    // Every move past the optimum costs 15. Three extra moves give 900 - 45 = 855, and 46 give
    // 210. 47 would give 195, but the score stops at the floor of 200.
    const std::pair<int, int> cases[] { { 0, 900 }, { 3, 855 }, { 46, 210 }, { 47, 200 }, { 60, 200 } };
    for (const auto& [extra, score] : cases) {
        TowerOfHanoiEngine engine(Difficulty::easy);
        wander(engine, extra);
        play(engine, players::hanoiPlan(3));
        EXPECT_EQ(engine.moves(), 7 + extra);
        EXPECT_EQ(engine.score(), score) << 7 + extra << " moves";
    }
}

TEST(TowerOfHanoi, ScoreWhilePlayingCountsDisksOnTheThirdPeg)
{
    TowerOfHanoiEngine engine(Difficulty::normal);
    const std::vector<HanoiMove> plan = players::hanoiPlan(4);
    for (const HanoiMove& move : plan) {
        ASSERT_TRUE(engine.moveDisk(move.from, move.to));
        if (!engine.isWon()) {
            // Before the win, the score is 100 for each disk on the third peg; only the winning
            // move turns it into the final 1200.
            EXPECT_EQ(engine.score(), 100 * static_cast<int>(engine.pegs()[2].size()));
        }
    }
    EXPECT_EQ(engine.score(), 1200);
}

TEST(TowerOfHanoi, OnlyATopDiskOntoALargerOneOrAnEmptyPeg)
{
    // After 0 -> 2 and 0 -> 1 on easy: disk 3 on peg 0, disk 2 on peg 1, disk 1 on peg 2.
    TowerOfHanoiEngine engine(Difficulty::easy);
    ASSERT_TRUE(engine.moveDisk(0, 2));
    ASSERT_TRUE(engine.moveDisk(0, 1));
    struct Case {
        int from, to;
        bool allowed;
    };
    // Peg 0's top disk is 3, peg 1's is 2 and peg 2's is 1, so only a move onto a bigger top is
    // legal. A move to the same peg, or to an index outside 0 to 2, is refused.
    const Case cases[] {
        { 2, 1, true }, // smaller onto larger
        { 1, 0, true },
        { 0, 1, false }, // larger onto smaller
        { 1, 2, false },
        { 0, 0, false }, // same peg
        { -1, 1, false },
        { 0, 3, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.canMove(c.from, c.to), c.allowed) << c.from << " -> " << c.to;

    const auto pegs = engine.pegs();
    // A refused move changes neither the pegs nor the move count.
    EXPECT_FALSE(engine.moveDisk(0, 1));
    EXPECT_EQ(engine.pegs(), pegs);
    EXPECT_EQ(engine.moves(), 2);

    // An empty source refuses; any disk goes onto an empty peg.
    ASSERT_TRUE(engine.moveDisk(2, 1));
    EXPECT_FALSE(engine.canMove(2, 0));
    EXPECT_TRUE(engine.moveDisk(0, 2));
    EXPECT_EQ(engine.pegs()[2], std::vector<int> { 3 });
}

TEST(TowerOfHanoi, UndoGoesBackToTheStartAndAfterAWin)
{
    TowerOfHanoiEngine engine(Difficulty::easy);
    EXPECT_FALSE(engine.undo());
    const auto start = engine.pegs();
    play(engine, players::hanoiPlan(3));
    ASSERT_TRUE(engine.isWon());
    // After a win, even a legal move, disk 1 onto the empty first peg, is refused.
    EXPECT_FALSE(engine.moveDisk(2, 0));
    EXPECT_EQ(engine.moves(), 7);

    ASSERT_TRUE(engine.undo());
    EXPECT_FALSE(engine.isWon());
    EXPECT_EQ(engine.moves(), 6);
    // The last optimal move placed disk 1, so undoing it leaves disks 3 and 2 on the third peg,
    // for a running score of 200.
    EXPECT_EQ(engine.score(), 200);
    for (int expected = 5; expected >= 0; --expected) {
        ASSERT_TRUE(engine.canUndo());
        ASSERT_TRUE(engine.undo());
        EXPECT_EQ(engine.moves(), expected);
    }
    EXPECT_FALSE(engine.canUndo());
    EXPECT_FALSE(engine.undo());
    EXPECT_EQ(engine.pegs(), start);
    // Undoing back to the start leaves no history and the starting pegs.
    EXPECT_TRUE(engine.history().empty());
}
