// Mancala: extra turns, captures, the skipped stores, the end sweeping the pits, ties to the player, and
// many seeded games against the computer that never leave the player without a move.
#include "games/mancala/logic/mancala_engine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace tavlorin;
using Pits = MancalaEngine::Pits;

namespace {

MancalaEngine position(const Pits& pits, std::uint64_t seed = 1)
{
    auto engine = MancalaEngine::fromJson({ { "pits", pits } }, seed);
    EXPECT_TRUE(engine);
    return *engine;
}

int seeds(const Pits& pits) { return std::accumulate(pits.begin(), pits.end(), 0); }

} // namespace

TEST(Mancala, ALastSeedInTheStoreGivesAnotherTurn)
{
    MancalaEngine engine(3);
    ASSERT_TRUE(engine.playHumanPit(2));
    EXPECT_EQ(engine.pits(), (Pits { 4, 4, 0, 5, 5, 5, 1, 4, 4, 4, 4, 4, 4, 0 }));
    EXPECT_TRUE(engine.humanTurn()) << "the computer does not reply yet";
    EXPECT_EQ(engine.score(), 30);
    for (int refused : { 2, -1, 6, 7 })
        EXPECT_FALSE(engine.playHumanPit(refused)) << refused;
    ASSERT_TRUE(engine.playHumanPit(0));
    EXPECT_TRUE(engine.humanTurn()) << "the computer's whole turn was played";
    EXPECT_EQ(seeds(engine.pits()), 48);
}

TEST(Mancala, CapturesTakeTheOppositePitOnlyWhenItHasSeeds)
{
    // Pit 0's single seed lands in the empty pit 1, opposite pit 11 with 5 seeds: 6 go to the store.
    auto capture = position({ 1, 0, 2, 0, 0, 3, 0, 1, 1, 1, 1, 5, 1, 0 });
    ASSERT_TRUE(capture.playHumanPit(0));
    EXPECT_EQ(capture.pits()[6], 6);
    // With pit 11 empty nothing is captured.
    auto none = position({ 1, 0, 2, 0, 0, 3, 0, 1, 1, 1, 1, 0, 1, 0 }, 5);
    ASSERT_TRUE(none.playHumanPit(0));
    EXPECT_EQ(none.pits()[6], 0);
}

TEST(Mancala, SowingSkipsTheOpponentsStore)
{
    // Pit 5 with 14 seeds goes round past the computer's store and ends in the player's: another turn.
    auto engine = position({ 1, 1, 1, 1, 1, 14, 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_TRUE(engine.playHumanPit(5));
    EXPECT_EQ(engine.pits(), (Pits { 2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 0 }));
    EXPECT_TRUE(engine.humanTurn());
    // The computer's long sowing from pit 12 passes the player's store without feeding it.
    auto ai = position({ 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0 });
    ASSERT_TRUE(ai.playHumanPit(0));
    EXPECT_EQ(ai.pits()[6], 0);
    EXPECT_EQ(seeds(ai.pits()), 13);
}

TEST(Mancala, TheEndSweepsThePitsAndTiesGoToThePlayer)
{
    // The player's last seed goes into the store: the player's pits are empty, the game ends at once.
    auto engine = position({ 0, 0, 0, 0, 0, 1, 20, 1, 1, 1, 0, 0, 0, 15 });
    ASSERT_TRUE(engine.playHumanPit(5));
    EXPECT_TRUE(engine.gameOver());
    EXPECT_EQ(engine.pits()[13], 18) << "the computer's pits go to its store without a computer move";
    EXPECT_EQ(engine.score(), 30 * 21 + 300);
    EXPECT_FALSE(engine.playHumanPit(0));
    auto tie = position({ 0, 0, 0, 0, 0, 1, 23, 0, 0, 0, 0, 0, 1, 23 });
    ASSERT_TRUE(tie.playHumanPit(5));
    EXPECT_TRUE(tie.gameOver());
    EXPECT_EQ(tie.pits()[6], tie.pits()[13]);
    EXPECT_TRUE(tie.humanWon());
    EXPECT_EQ(tie.score(), 30 * 24 + 300);
}

// No seeded game gives the computer twelve sowings in a row: this crafted position with this seed does, each
// ending in its store, and the turn then comes back to the player instead of staying with the computer.
TEST(Mancala, AfterTwelveSowingsInARowTheComputerHandsTheTurnBack)
{
    auto engine = position({ 26, 1, 1, 36, 7, 9, 0, 26, 30, 54, 29, 3, 24, 0 }, 43390);
    ASSERT_TRUE(engine.playHumanPit(2));
    const auto& sowings = engine.lastSowings();
    ASSERT_EQ(sowings.size(), 1u + MancalaEngine::maxAiSowings);
    for (std::size_t i = 1; i < sowings.size(); ++i) {
        const auto& s = sowings[i];
        EXPECT_FALSE(s.byHuman);
        EXPECT_EQ(MancalaEngine::sowingPath(s.pit, s.before[std::size_t(s.pit)], false).back(), MancalaEngine::aiStore) << i;
    }
    EXPECT_FALSE(engine.gameOver());
    EXPECT_TRUE(engine.humanTurn());
    EXPECT_TRUE(engine.playHumanPit(0));
}

TEST(Mancala, SeededGamesReachTheirEndsWithoutADeadEndAndRepeat)
{
    const auto game = [](std::uint64_t seed) {
        MancalaEngine engine(seed);
        int moves = 0;
        while (!engine.gameOver() && moves < 500) {
            EXPECT_TRUE(engine.humanTurn()) << "seed " << seed << ": the player holds the turn between moves";
            int pit = -1;
            for (int i = 0; i < 6 && pit < 0; ++i)
                if (engine.pits()[std::size_t((seed + std::uint64_t(moves) + std::uint64_t(i)) % 6)] > 0)
                    pit = int((seed + std::uint64_t(moves) + std::uint64_t(i)) % 6);
            EXPECT_GE(pit, 0) << "seed " << seed << ": no enabled pit while the game goes on";
            if (pit < 0)
                break;
            EXPECT_TRUE(engine.playHumanPit(pit));
            EXPECT_EQ(seeds(engine.pits()), 48);
            ++moves;
        }
        EXPECT_TRUE(engine.gameOver()) << "seed " << seed;
        return engine.toJson();
    };
    for (std::uint64_t seed = 0; seed < 200; ++seed)
        game(seed);
    EXPECT_EQ(game(42), game(42));
}

TEST(Mancala, ASowingVisitsThePitsInOrderPastTheOpponentsStore)
{
    struct Case {
        int pit, seeds;
        bool isHuman;
        std::vector<int> path;
    };
    const Case cases[] = {
        { 2, 4, true, { 3, 4, 5, 6 } },
        { 5, 3, true, { 6, 7, 8 } },
        { 10, 4, true, { 11, 12, 0, 1 } }, // the player never sows from here, but the store skipped is the computer's
        { 11, 4, false, { 12, 13, 0, 1 } },
        { 4, 4, false, { 5, 7, 8, 9 } },
        { 5, 14, true, { 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6 } },
        { 0, 0, true, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MancalaEngine::sowingPath(c.pit, c.seeds, c.isHuman), c.path) << c.pit << " " << c.seeds;
}

TEST(Mancala, TheLastMoveKeepsEachSowingWithThePitsBeforeAndAfter)
{
    // The player's pit 0 ends in the empty pit 1 opposite 11: a capture, then the computer's turn.
    const Pits start { 1, 0, 2, 0, 0, 3, 0, 1, 1, 1, 1, 5, 1, 0 };
    auto engine = position(start);
    ASSERT_TRUE(engine.playHumanPit(0));
    const auto sowings = engine.lastSowings();
    ASSERT_GE(sowings.size(), 2u) << "the player's sowing and at least one of the computer's";
    EXPECT_EQ(sowings[0].pit, 0);
    EXPECT_TRUE(sowings[0].byHuman);
    EXPECT_EQ(sowings[0].before, start);
    EXPECT_EQ(sowings[0].after, (Pits { 0, 0, 2, 0, 0, 3, 6, 1, 1, 1, 1, 0, 1, 0 })) << "the capture is in the after";
    for (std::size_t i = 1; i < sowings.size(); ++i) {
        EXPECT_FALSE(sowings[i].byHuman);
        EXPECT_EQ(sowings[i].before, sowings[i - 1].after) << "one sowing starts where the last ended";
        EXPECT_GE(sowings[i].pit, 7);
    }
    EXPECT_EQ(sowings.back().after, engine.pits());
    EXPECT_FALSE(engine.playHumanPit(7));
    EXPECT_EQ(engine.lastSowings().size(), sowings.size()) << "a refused move keeps the record";
    engine.reset();
    EXPECT_TRUE(engine.lastSowings().empty());
}
