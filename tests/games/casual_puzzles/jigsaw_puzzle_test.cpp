// The jigsaw puzzle: the shuffle, swaps and their refusals, locking and the score.
#include "casual_players.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using games::Difficulty;

TEST(JigsawPuzzle, ASeedDealsOneOrderWithFewerThanHalfThePiecesHome)
{
    // Pins the easy 3 × 3 order for seed 42; order[slot] is the home slot of the piece now in it.
    EXPECT_EQ(JigsawPuzzleEngine(Difficulty::easy, 42).order(), (std::vector<int> { 7, 4, 8, 2, 5, 6, 0, 3, 1 }));
    for (const auto difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert }) {
        const int side = JigsawPuzzleEngine::gridSizeFor(difficulty);
        for (std::uint64_t seed = 0; seed < 200; ++seed) {
            const JigsawPuzzleEngine engine(difficulty, seed);
            ASSERT_EQ(engine.order(), JigsawPuzzleEngine(difficulty, seed).order());
            // Uses integer division: easy allows fewer than 9 / 2 = 4, so at most 3 pieces home;
            // expert allows fewer than 18, so at most 17.
            ASSERT_LT(engine.lockedCount(), side * side / 2) << seed;
            auto sorted = engine.order();
            std::sort(sorted.begin(), sorted.end());
            // The sorted order must equal 0..n−1, so the shuffle is a permutation.
            for (int i = 0; i < side * side; ++i)
                ASSERT_EQ(sorted[std::size_t(i)], i);
            // Pieces already home at the deal count 60 each from the start.
            EXPECT_EQ(engine.score(), 60 * engine.lockedCount());
        }
    }
}

TEST(JigsawPuzzle, SwapsAreRefusedForLockedSameAndOffGridSlots)
{
    JigsawPuzzleEngine engine(Difficulty::easy, 7);
    int locked = -1, loose = -1, other = -1;
    // Keeps the last locked slot and the first two loose ones.
    for (int slot = 0; slot < 9; ++slot) {
        if (engine.isLocked(slot))
            locked = slot;
        else if (loose < 0)
            loose = slot;
        else if (other < 0)
            other = slot;
    }
    // Two loose slots are needed for the accepted swap at the end.
    ASSERT_GE(other, 0);
    const auto before = engine.order();
    // Tries the same slot, a negative slot and slot 9 on the nine-slot easy board, each either way
    // round.
    const std::pair<int, int> refused[] = { { loose, loose }, { -1, loose }, { loose, 9 }, { 9, loose } };
    for (const auto& [from, to] : refused)
        EXPECT_FALSE(engine.swapSlots(from, to)) << from << "," << to;
    if (locked >= 0) {
        EXPECT_FALSE(engine.swapSlots(locked, loose));
        EXPECT_FALSE(engine.swapSlots(loose, locked));
    }
    // Refused swaps leave both the order and the swap count as they were.
    EXPECT_EQ(engine.order(), before);
    EXPECT_EQ(engine.swaps(), 0);

    // Any two loose slots can swap, whether or not a piece lands home.
    EXPECT_TRUE(engine.swapSlots(loose, other));
    EXPECT_EQ(engine.order()[std::size_t(loose)], before[std::size_t(other)]);
    EXPECT_EQ(engine.swaps(), 1);
}

TEST(JigsawPuzzle, SolvingScoresSixtyAPieceAndABonusThatShrinksWithTheSwaps)
{
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        JigsawPuzzleEngine engine(Difficulty::easy, seed);
        // Each planned swap sends one piece to its home slot, which is the second of the pair.
        const auto swaps = players::jigsawSwaps(engine.order());
        for (std::size_t i = 0; i < swaps.size(); ++i) {
            const int lockedBefore = engine.lockedCount();
            ASSERT_TRUE(engine.swapSlots(swaps[i].first, swaps[i].second));
            EXPECT_TRUE(engine.isLocked(swaps[i].second)) << "the piece sent home locks at once";
            EXPECT_GT(engine.lockedCount(), lockedBefore);
            EXPECT_EQ(engine.isWon(), i + 1 == swaps.size());
        }
        // 9 pieces × 60 = 540, plus a bonus of 600 − 8 per swap; e.g. 6 swaps give 540 + 552 =
        // 1092.
        EXPECT_EQ(engine.score(), 540 + 600 - 8 * int(swaps.size()));
        EXPECT_FALSE(engine.swapSlots(0, 1)) << "refused once won";
    }
    // Swaps that lock nothing still count: after 63 of them the bonus stays at its floor of 100.
    JigsawPuzzleEngine engine(Difficulty::expert, 3);
    for (int wasted = 0; wasted < 70; ++wasted) {
        bool swapped = false;
        for (int a = 0; a < 36 && !swapped; ++a)
            for (int b = a + 1; b < 36 && !swapped; ++b) {
                // Skips locked slots and any pair in which either piece would land home, so the
                // swap locks nothing and the score must stay the same.
                if (engine.isLocked(a) || engine.isLocked(b) || engine.order()[std::size_t(a)] == b
                    || engine.order()[std::size_t(b)] == a)
                    continue;
                const int score = engine.score();
                ASSERT_TRUE(engine.swapSlots(a, b));
                ASSERT_EQ(engine.score(), score);
                swapped = true;
            }
        ASSERT_TRUE(swapped);
    }
    // The planned swaps finish the board from wherever the wasted swaps left it.
    for (const auto& [from, to] : players::jigsawSwaps(engine.order()))
        ASSERT_TRUE(engine.swapSlots(from, to));
    EXPECT_TRUE(engine.isWon());
    // 600 − 8 × 62 = 104 but 600 − 8 × 63 = 96, which the floor raises to 100, so the total is 36
    // × 60 = 2160 plus 100.
    EXPECT_EQ(engine.score(), 36 * 60 + 100);
}
