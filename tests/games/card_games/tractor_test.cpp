// Tractor: the level rank, trumps and card power, the deal order, following suit, the computer seats'
// cards, and many seeded deals played to their end.
#include "climbing_helpers.h"
#include "games/tractor/logic/tractor_engine.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using namespace tavlorin::cardtest;

namespace {

// An engine at `level` whose deal drew `trumpSuit`.
TractorEngine withTrump(int level, int trumpSuit)
{
    for (std::uint64_t seed = 1;; ++seed) {
        TractorEngine engine(level, seed);
        if (engine.trumpSuit() == trumpSuit)
            return engine;
    }
}


} // namespace

TEST(Tractor, TheLevelRankTrumpsAndCardPower)
{
    for (const auto& [level, rank] : std::vector<std::pair<int, int>> { { 1, 2 }, { 13, 14 }, { 14, 2 }, { 30, 5 } })
        EXPECT_EQ(TractorEngine(level, 7).levelRank(), rank) << level;

    const TractorEngine hearts = withTrump(4, 1); // level rank 5, hearts trump
    ASSERT_EQ(hearts.levelRank(), 5);
    EXPECT_EQ(hearts.trumpSuitSymbol(), "♥");
    const int spades = 0;
    EXPECT_EQ(hearts.cardPower(card(5, 1), spades), 800);
    EXPECT_EQ(hearts.cardPower(card(5, 0), spades), 700);
    EXPECT_EQ(hearts.cardPower(card(14, 1), spades), 514);
    EXPECT_EQ(hearts.cardPower(card(17, 4), spades), 1000);
    EXPECT_EQ(hearts.cardPower(card(16, 4), spades), 900);
    EXPECT_EQ(hearts.cardPower(card(14, 0), spades), 214);
    EXPECT_EQ(hearts.cardPower(card(14, 2), spades), 14) << "off-suit";
    EXPECT_GT(hearts.cardPower(card(3, 1), spades), hearts.cardPower(card(14, 0), spades)) << "any trump over any spade";
    EXPECT_EQ(hearts.effectiveSuit(card(5, 3)), TractorEngine::trumpLed) << "a level card is a trump";
    EXPECT_EQ(hearts.effectiveSuit(card(9, 3)), 3);
    EXPECT_EQ(TractorEngine(1, 3).levelRank(), 2);
    EXPECT_TRUE(withTrump(1, 0).isTrump(card(15, 3))) << "level 1: the twos are level cards";
    EXPECT_EQ(TractorEngine::cardPoints(card(5, 2)) + TractorEngine::cardPoints(card(10, 2)) + TractorEngine::cardPoints(card(13, 2))
            + TractorEngine::cardPoints(card(12, 2)),
        25);
}

TEST(Tractor, TheDealIsPinnedAndEachHandInDealOrder)
{
    TractorEngine engine(1, 42), again(1, 42);
    EXPECT_EQ(idsOf(engine.hand(0)), idsOf(again.hand(0)));
    EXPECT_EQ(engine.trumpSuit(), 1);
    // Hearts are trump: the two of hearts, queen and five of hearts, then spades, clubs and diamonds from the top.
    EXPECT_EQ(idsOf(engine.hand(0)), (std::vector<int> { 49, 37, 9, 40, 28, 38, 30, 18, 14, 6, 47, 35, 7 }));
    std::set<int> all;
    for (int seat = 0; seat < 4; ++seat) {
        const auto& hand = engine.hand(seat);
        ASSERT_EQ(hand.size(), 13u);
        for (std::size_t i = 0; i + 1 < hand.size(); ++i) {
            const DdzCard &a = hand[i], &b = hand[i + 1];
            const bool ta = engine.isTrump(a), tb = engine.isTrump(b);
            ASSERT_TRUE(ta || !tb) << "trumps first";
            if (ta && tb) {
                EXPECT_GE(engine.cardPower(a, 99), engine.cardPower(b, 99));
            } else if (!ta && !tb) {
                EXPECT_TRUE(a.suit < b.suit || (a.suit == b.suit && a.rank > b.rank));
            }
        }
        for (const DdzCard& c : hand)
            all.insert(c.id);
    }
    EXPECT_EQ(all.size(), 52u);
    EXPECT_EQ(engine.currentSeat(), 0);
}

TEST(Tractor, SeededDealsFollowSuitAndEndAfterThirteenTricksWithTheScoreAsTaken)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        TractorEngine engine(int(seed % 20) + 1, seed);
        for (int turn = 0; turn < 13; ++turn) {
            ASSERT_FALSE(engine.isOver());
            ASSERT_EQ(engine.currentSeat(), 0);
            const auto hand = engine.hand(0);
            const auto& trick = engine.trick();
            const auto led = trick[std::size_t(engine.leaderSeat())];
            const bool canFollow = led && std::any_of(hand.begin(), hand.end(), [&](const DdzCard& c) {
                return engine.effectiveSuit(c) == engine.effectiveSuit(*led);
            });
            int pick = -1;
            for (const DdzCard& c : hand) {
                const bool allowed = !canFollow || engine.effectiveSuit(c) == engine.effectiveSuit(*led);
                EXPECT_EQ(engine.canHumanPlay(c), allowed);
                if (!allowed) {
                    EXPECT_FALSE(engine.playHumanCard(c.id));
                    EXPECT_EQ(engine.hand(0).size(), hand.size()) << "a refused card changes nothing";
                } else if (pick < 0) {
                    pick = c.id;
                }
            }
            ASSERT_FALSE(engine.playHumanCard(999));
            ASSERT_TRUE(engine.playHumanCard(pick));
            EXPECT_EQ(engine.trickCount(), turn + 1);
        }
        ASSERT_TRUE(engine.isOver());
        EXPECT_FALSE(engine.playHumanCard(0));
        const int total = engine.teamPoints() + engine.opponentPoints();
        EXPECT_LE(total, 100);
        EXPECT_GE(total, 80) << "at most two scoring cards lie unused";
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_TRUE(engine.hand(seat).empty());
        const int bonus = engine.humanSideWon() ? 300 : 0;
        const int perTrick = engine.humanScore() - 10 * engine.teamPoints() - bonus;
        EXPECT_EQ(perTrick % 30, 0);
        EXPECT_LE(perTrick, 30 * 13);
        (engine.humanSideWon() ? won : lost)++;
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}
