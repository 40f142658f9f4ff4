// Dominoes: the deal, placement at the ends, drawing and passing, the computer's choice, blocked games, and
// many seeded games played to their end through the engine.
#include "games/dominoes/logic/dominoes_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavlorin;
using games::Difficulty;

namespace {

using Tiles = std::vector<DominoTile>;

std::multiset<std::pair<int, int>> allTiles(const DominoesEngine& engine)
{
    std::multiset<std::pair<int, int>> tiles;
    for (const Tiles* part : { &engine.playerHand(), &engine.aiHand(), &engine.boneyard(), &engine.line() })
        for (const DominoTile& tile : *part)
            tiles.insert({ std::min(tile.left, tile.right), std::max(tile.left, tile.right) });
    return tiles;
}

bool lineJoins(const Tiles& line)
{
    for (std::size_t i = 1; i < line.size(); ++i)
        if (line[i - 1].right != line[i].left)
            return false;
    return true;
}

} // namespace

TEST(Dominoes, TheDealSharesTheWholeSetAndTheSameSeedDealsTheSameGame)
{
    DominoesEngine a(Difficulty::normal, 9), b(Difficulty::normal, 9), c(Difficulty::normal, 10);
    EXPECT_EQ(a.playerHand().size(), 7u);
    EXPECT_EQ(a.aiHand().size(), 7u);
    EXPECT_EQ(a.boneyard().size(), 14u);
    EXPECT_TRUE(a.line().empty());
    EXPECT_FALSE(a.leftEnd());
    const auto tiles = allTiles(a);
    EXPECT_EQ(tiles.size(), 28u);
    EXPECT_EQ(std::set(tiles.begin(), tiles.end()).size(), 28u);
    EXPECT_EQ(a.playerHand(), b.playerHand());
    EXPECT_EQ(a.boneyard(), b.boneyard());
    EXPECT_NE(a.playerHand(), c.playerHand());
    for (const DominoTile& tile : a.playerHand())
        EXPECT_TRUE(a.canPlayTile(tile)) << "anything fits the empty line";

    // The first tile goes down as it is and the computer answers at once.
    const DominoTile first = a.playerHand()[2];
    ASSERT_TRUE(a.playFromPlayer(2));
    EXPECT_EQ(a.playerHand().size(), 6u);
    ASSERT_GE(a.line().size(), 1u);
    EXPECT_TRUE(a.line().size() == 2 || a.aiHand().size() > 7u);
    EXPECT_TRUE(std::find(a.line().begin(), a.line().end(), first) != a.line().end());
}

TEST(Dominoes, ATileFittingBothEndsGoesLeftAndFlipsAsTheEndsAsk)
{
    struct Case {
        DominoTile line;  // the first tile laid by the player
        DominoTile tile;  // the second tile laid by the player
        Tiles expected;
    };
    // The computer holds one tile that never fits, and the boneyard is empty, so it passes.
    const Case cases[] = {
        { { 2, 5 }, { 1, 2 }, { { 1, 2 }, { 2, 5 } } }, // right value meets the left end
        { { 2, 5 }, { 2, 3 }, { { 3, 2 }, { 2, 5 } } }, // left value meets the left end: flipped
        { { 2, 5 }, { 5, 1 }, { { 2, 5 }, { 5, 1 } } }, // right end unflipped
        { { 2, 5 }, { 3, 5 }, { { 2, 5 }, { 5, 3 } } }, // right end flipped
        { { 2, 5 }, { 5, 2 }, { { 5, 2 }, { 2, 5 } } }, // fits both: left end
        { { 2, 5 }, { 5, 5 }, { { 2, 5 }, { 5, 5 } } }, // a double meeting the right end only
        { { 4, 4 }, { 4, 1 }, { { 1, 4 }, { 4, 4 } } }, // both ends 4: left end, flipped
    };
    for (const Case& c : cases) {
        DominoesEngine engine(Difficulty::normal, { c.line, c.tile, { 6, 6 } }, { { 0, 0 } }, {});
        ASSERT_TRUE(engine.playFromPlayer(0));
        ASSERT_TRUE(engine.playFromPlayer(0));
        EXPECT_EQ(engine.line(), c.expected) << c.tile.left << "|" << c.tile.right;
    }
    DominoesEngine refusing(Difficulty::normal, { { 2, 5 }, { 6, 6 }, { 1, 1 } }, { { 0, 0 } }, {});
    ASSERT_TRUE(refusing.playFromPlayer(0));
    EXPECT_FALSE(refusing.canPlayTile({ 6, 6 }));
    for (int index : { 0, -1, 2 })
        EXPECT_FALSE(refusing.playFromPlayer(index)) << index;
    EXPECT_EQ(refusing.playerHand().size(), 2u);
}

TEST(Dominoes, TheComputerDrawsUntilItFitsAndLaysItsHeaviestTileExceptOnEasy)
{
    // The computer's hand: two fitting tiles, the heavier second; a non-fitting one.
    for (const auto& [difficulty, laid] : { std::pair { Difficulty::easy, DominoTile { 0, 1 } },
             std::pair { Difficulty::normal, DominoTile { 6, 1 } }, std::pair { Difficulty::expert, DominoTile { 6, 1 } } }) {
        DominoesEngine engine(difficulty, { { 1, 1 }, { 3, 3 } }, { { 2, 2 }, { 0, 1 }, { 1, 6 }, { 1, 6 } }, {});
        ASSERT_TRUE(engine.playFromPlayer(0));
        ASSERT_EQ(engine.line().size(), 2u);
        EXPECT_EQ(engine.line().front(), laid) << int(difficulty);
        EXPECT_EQ(engine.aiHand().size(), 3u);
    }
    // Nothing fits: it draws from the end of the boneyard until a tile fits, within its one turn.
    DominoesEngine drawing(Difficulty::normal, { { 5, 5 }, { 6, 6 } }, { { 0, 0 } }, { { 3, 3 }, { 5, 1 }, { 2, 3 }, { 4, 0 } });
    ASSERT_TRUE(drawing.playFromPlayer(0));
    EXPECT_EQ(drawing.aiHand(), (Tiles { { 0, 0 }, { 4, 0 }, { 2, 3 } }));
    EXPECT_EQ(drawing.line(), (Tiles { { 1, 5 }, { 5, 5 } }));
    // The player may draw while holding a fitting tile.
    ASSERT_TRUE(drawing.drawOrPassPlayer());
    EXPECT_EQ(drawing.playerHand(), (Tiles { { 6, 6 }, { 3, 3 } }));
    EXPECT_TRUE(drawing.boneyard().empty());
}

TEST(Dominoes, TwoPassesInARowBlockTheGameAndTheLowerTotalWins)
{
    struct Case {
        Tiles player, ai;
        int winner;
    };
    // The player lays a tile nobody can follow, then both pass: player first, the computer's pass ends it.
    const Case cases[] = {
        { { { 0, 0 }, { 1, 2 } }, { { 3, 4 } }, DominoesEngine::player },
        { { { 0, 0 }, { 5, 6 } }, { { 3, 4 } }, DominoesEngine::computer },
        { { { 0, 0 }, { 3, 4 } }, { { 1, 6 } }, DominoesEngine::draw },
    };
    for (const Case& c : cases) {
        DominoesEngine engine(Difficulty::normal, c.player, c.ai, {});
        ASSERT_TRUE(engine.playFromPlayer(0));
        EXPECT_EQ(engine.passCount(), 1) << "the computer passed";
        EXPECT_EQ(engine.winner(), 0);
        ASSERT_TRUE(engine.drawOrPassPlayer());
        EXPECT_EQ(engine.winner(), c.winner);
        EXPECT_FALSE(engine.drawOrPassPlayer()) << "refused after the end";
        EXPECT_FALSE(engine.playFromPlayer(0));
    }
    // A lay between passes starts the count again.
    DominoesEngine engine(Difficulty::normal, { { 0, 0 }, { 1, 1 }, { 0, 1 } }, { { 3, 4 }, { 5, 6 } }, {});
    ASSERT_TRUE(engine.playFromPlayer(0));
    EXPECT_EQ(engine.passCount(), 1);
    ASSERT_TRUE(engine.playFromPlayer(1)); // 0|1 joins; the computer passes again
    EXPECT_EQ(engine.passCount(), 1);
    EXPECT_EQ(engine.winner(), 0);

    DominoesEngine lastTile(Difficulty::normal, { { 2, 2 } }, { { 3, 3 } }, {});
    ASSERT_TRUE(lastTile.playFromPlayer(0));
    EXPECT_EQ(lastTile.winner(), DominoesEngine::player);
    EXPECT_TRUE(lastTile.aiHand().size() == 1) << "the computer does not move after the last tile";
}

TEST(Dominoes, SeededGamesPlayedByTheEngineAllEndWithEveryTileKept)
{
    int wins[4] = {};
    for (Difficulty difficulty : games::everyDifficulty)
        for (std::uint64_t seed = 0; seed < 150; ++seed) {
            DominoesEngine engine(difficulty, seed);
            for (int turn = 0; engine.winner() == 0; ++turn) {
                ASSERT_LT(turn, 200) << "a game always ends";
                const auto& hand = engine.playerHand();
                const auto fits = std::find_if(hand.begin(), hand.end(), [&](const DominoTile& t) { return engine.canPlayTile(t); });
                if (fits != hand.end() && seed % 3 != 0)
                    ASSERT_TRUE(engine.playFromPlayer(int(fits - hand.begin())));
                else
                    ASSERT_TRUE(engine.drawOrPassPlayer());
                ASSERT_EQ(allTiles(engine).size(), 28u);
                ASSERT_TRUE(lineJoins(engine.line()));
            }
            ++wins[engine.winner()];
        }
    EXPECT_GT(wins[DominoesEngine::player], 0);
    EXPECT_GT(wins[DominoesEngine::computer], 0);
}
