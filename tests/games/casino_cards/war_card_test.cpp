// War: battles, wars, the round target, empty piles, and seeded games played to their end.
#include "games/war_card/logic/war_card_engine.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavlorin;

namespace {

// Suits cycle 0 to 3 along the list, so neighbouring cards of equal rank are still different
// cards.
std::deque<PokerCard> ranks(std::initializer_list<int> list)
{
    std::deque<PokerCard> deck;
    int suit = 0;
    for (int rank : list)
        deck.push_back({ rank, suit++ % 4 });
    return deck;
}

} // namespace

TEST(WarCard, TheBattleTargetGrowsWithTheLevel)
{
    // Level 1 to 3 need 10 rounds, 4 and 7 need 11, 28 and 30 need 17, and 40 needs 18.
    const std::pair<int, int> cases[] = { { 1, 10 }, { 3, 10 }, { 4, 11 }, { 7, 11 }, { 28, 17 }, { 30, 17 }, { 40, 18 } };
    for (const auto& [level, target] : cases)
        EXPECT_EQ(WarCardEngine::targetRoundsFor(level), target) << level;
}

TEST(WarCard, ASeedDealsTwoPilesOf26)
{
    // The arguments are the level, then the seed; one seed always deals the same two piles.
    WarCardEngine a(1, 99), b(1, 99);
    ASSERT_EQ(a.playerDeck().size(), 26u);
    ASSERT_EQ(a.aiDeck().size(), 26u);
    EXPECT_EQ(a.playerDeck(), b.playerDeck());
    // For seed 99 the first cards are a king for the player and a 5 for the computer.
    EXPECT_EQ(a.playerDeck().front().rankLabel() + a.aiDeck().front().rankLabel(), "K5");
    // No card is face up before the first flip.
    EXPECT_FALSE(a.playerCard());
}

TEST(WarCard, BattlesAndWars)
{
    struct Case {
        const char* name;
        std::deque<PokerCard> player, ai;
        int playerRounds, aiRounds, warDepth, score;
        std::size_t playerSize, aiSize;
    };
    // Sizes count each pile after the flip, with the cards won included. In the first war the pot
    // holds the four cards from each side (7, two down and the deciding card), so the player's one
    // card left plus 8 gives 9; two wars gather 14 and give 15. These cases score 60 for a won
    // battle and 100 more for each war in it.
    const Case cases[] = {
        { "higher card takes both", ranks({ 9, 2 }), ranks({ 5, 3 }), 1, 0, 0, 60, 3, 1 },
        { "lower card gives both", ranks({ 4, 2 }), ranks({ 5, 3 }), 0, 1, 0, 0, 1, 3 },
        { "one war, two down each", ranks({ 7, 2, 2, 9, 3 }), ranks({ 7, 3, 3, 8, 4 }), 1, 0, 1, 160, 9, 1 },
        { "two wars", ranks({ 7, 2, 2, 9, 2, 2, 10, 3 }), ranks({ 7, 3, 3, 9, 3, 3, 8, 4 }), 1, 0, 2, 260, 15, 1 },
        { "a side with one card puts none down", ranks({ 7, 9 }), ranks({ 7, 3, 3, 8, 4 }), 1, 0, 1, 160, 6, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level 1 needs 10 rounds, so a single flip never ends these games by the round target.
        WarCardEngine engine(1, 1);
        engine.setDecks(c.player, c.ai);
        EXPECT_TRUE(engine.flip());
        EXPECT_EQ(engine.playerRounds(), c.playerRounds);
        EXPECT_EQ(engine.aiRounds(), c.aiRounds);
        EXPECT_EQ(engine.warDepth(), c.warDepth);
        EXPECT_EQ(engine.score(), c.score);
        EXPECT_EQ(engine.playerDeck().size(), c.playerSize);
        EXPECT_EQ(engine.aiDeck().size(), c.aiSize);
        EXPECT_FALSE(engine.won() || engine.lost());
    }
}

TEST(WarCard, EmptyPilesEndTheGame)
{
    WarCardEngine engine(1, 1);
    // A side emptied by a lost battle loses at once, whatever the round counts.
    engine.setDecks(ranks({ 3 }), ranks({ 5, 6 }));
    engine.flip();
    EXPECT_TRUE(engine.lost());
    EXPECT_FALSE(engine.flip()) << "refused after the end";
    // setDecks starts again after a finished game, so the same engine is reused for each ending.
    engine.setDecks(ranks({ 9, 6 }), ranks({ 5 }));
    engine.flip();
    EXPECT_TRUE(engine.won());
    // 60 for the battle plus 300 for the win.
    EXPECT_EQ(engine.score(), 60 + 300);
    // A war equal again on the last card: the pot goes to nobody; both piles empty, the player wins.
    engine.setDecks(ranks({ 7, 8 }), ranks({ 7, 8 }));
    engine.flip();
    EXPECT_TRUE(engine.playerDeck().empty());
    EXPECT_TRUE(engine.aiDeck().empty());
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.score(), 300);
    // The player has no card to put down, and its 8 ties the computer's 8 with its pile empty,
    // while the computer still holds cards, so the player loses.
    engine.setDecks(ranks({ 7, 8 }), ranks({ 7, 5, 3, 8, 4 }));
    engine.flip();
    EXPECT_TRUE(engine.lost());
}

TEST(WarCard, SeededGamesEndByTheRoundTargetAndKeepEveryCard)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // The level cycles through 1 to 30, so every round target in that range is played.
        WarCardEngine engine(int(seed % 30) + 1, seed);
        int flips = 0;
        while (!engine.won() && !engine.lost()) {
            ASSERT_TRUE(engine.flip());
            // Bounds each game to under 200 flips.
            ASSERT_LT(++flips, 200);
            // Neither side's round count ever passes the target.
            ASSERT_TRUE(engine.playerRounds() <= engine.targetRounds() && engine.aiRounds() <= engine.targetRounds());
            if (!engine.won() && !engine.lost()) {
                std::set<int> seen;
                for (const auto* deck : { &engine.playerDeck(), &engine.aiDeck() })
                    for (const PokerCard& card : *deck)
                        seen.insert(card.index());
                // Between flips no cards sit in a pot, so the two piles hold all 52 cards, each
                // exactly once.
                ASSERT_EQ(engine.playerDeck().size() + engine.aiDeck().size(), 52u);
                ASSERT_EQ(seen.size(), 52u);
            }
        }
        // Each game ends by a side reaching the round target or by a pile running empty.
        EXPECT_TRUE(engine.playerRounds() == engine.targetRounds() || engine.aiRounds() == engine.targetRounds()
            || engine.playerDeck().empty() || engine.aiDeck().empty());
        (engine.won() ? won : lost) += 1;
        if (engine.won()) {
            // A win scores at least the 300 bonus plus 60 for each round the player took.
            EXPECT_GE(engine.score(), 300 + 60 * engine.playerRounds());
        }
    }
    EXPECT_GT(won, 50);
    EXPECT_GT(lost, 50);
}
