// Tractor: the level rank, trumps and card power, the deal order, following suit, the computer seats'
// cards, and many seeded deals played to their end.
#include "climbing_helpers.h"
#include "games/tractor/logic/tractor_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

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

// First tricks of chosen deals, the player leading: what each computer seat answers, who takes the trick, and
// where its points go. Suits: 0 spades, 1 hearts, 2 clubs, 3 diamonds; level 4 makes the fives level cards.
TEST(Tractor, CraftedFirstTricks)
{
    struct Case {
        const char* name;
        std::uint64_t seed;
        DdzCard lead;
        std::array<DdzCard, 3> answers; // seats 1, 2 and 3
        int winner;
        int teamPoints, opponentPoints, score;
        bool seatOneCannotFollow;
    };
    const Case cases[] = {
        // Clubs trump. The five of diamonds leads the trumps with 5 points on the table, so every seat plays its
        // highest trump: seat 1's five of spades ties at 700 and the five played first keeps the trick.
        { "the first of two level cards wins", 198, card(5, 3), { card(5, 0), card(14, 2), card(15, 2) }, 0, 10, 0, 130,
            false },
        // A ten led: 10 points on the table, so each seat plays its highest club; the partner's two takes it and
        // its 20 points and 20 × 10 + 30 go to the player's side.
        { "the partner's trick counts for the player's side", 1, card(10, 2), { card(14, 2), card(15, 2), card(13, 2) },
            2, 20, 0, 230, false },
        // No points on the table, so each seat plays its lowest spade; seat 3's ten takes the trick and its 10 points.
        { "an opponent's trick counts for the opponents", 1, card(9, 0), { card(7, 0), card(3, 0), card(10, 0) }, 3, 0,
            10, 0, false },
        // Clubs trump; seat 1 holds no diamond, plays its lowest card for the diamond lead and keeps its hand in
        // that order from then on.
        { "a seat without the led suit sorts its hand", 30, card(12, 3), { card(3, 1), card(3, 3), card(4, 3) }, 0, 0, 0,
            30, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TractorEngine engine(4, c.seed);
        std::array<std::vector<DdzCard>, 4> dealt;
        for (int seat = 0; seat < 4; ++seat)
            dealt[std::size_t(seat)] = engine.hand(seat);
        const auto lead = std::find_if(dealt[0].begin(), dealt[0].end(),
            [&](const DdzCard& x) { return x.rank == c.lead.rank && x.suit == c.lead.suit; });
        ASSERT_NE(lead, dealt[0].end());
        const int led = engine.effectiveSuit(*lead);
        ASSERT_TRUE(engine.playHumanCard(lead->id));
        EXPECT_EQ(engine.trickCount(), 1);
        for (int seat = 1; seat < 4; ++seat) {
            // The seat's card in the first trick: the one that left its hand and is not in the trick under way.
            std::vector<DdzCard> gone;
            for (const DdzCard& x : dealt[std::size_t(seat)]) {
                const auto& held = engine.hand(seat);
                const auto& now = engine.trick()[std::size_t(seat)];
                if (std::none_of(held.begin(), held.end(), [&](const DdzCard& h) { return h.id == x.id; })
                    && !(now && now->id == x.id))
                    gone.push_back(x);
            }
            ASSERT_EQ(gone.size(), 1u) << "seat " << seat;
            const DdzCard& expected = c.answers[std::size_t(seat - 1)];
            EXPECT_EQ(std::pair(gone[0].rank, gone[0].suit), std::pair(expected.rank, expected.suit)) << "seat " << seat;
        }
        EXPECT_EQ(engine.leaderSeat(), c.winner);
        EXPECT_EQ(engine.teamPoints(), c.teamPoints);
        EXPECT_EQ(engine.opponentPoints(), c.opponentPoints);
        EXPECT_EQ(engine.humanScore(), c.score);
        if (c.seatOneCannotFollow) {
            const auto& hand = engine.hand(1);
            EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end(),
                [&](const DdzCard& a, const DdzCard& b) { return engine.cardPower(a, led) < engine.cardPower(b, led); }));
        }
    }
}

TEST(Tractor, SeededDealsFollowSuitAndEndAfterThirteenTricksWithTheScoreAsTaken)
{
    int won = 0, lost = 0, equal = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        TractorEngine engine(int(seed % 20) + 1, seed);
        int teamTricks = 0;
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
            const int teamBefore = engine.teamPoints(), opponentsBefore = engine.opponentPoints();
            ASSERT_TRUE(engine.playHumanCard(pick));
            EXPECT_EQ(engine.trickCount(), turn + 1);
            // The trick's winner leads the next one; its points go to its side only.
            const bool teamTrick = engine.leaderSeat() % 2 == 0;
            teamTricks += teamTrick;
            EXPECT_EQ(teamTrick ? engine.opponentPoints() - opponentsBefore : engine.teamPoints() - teamBefore, 0);
        }
        ASSERT_TRUE(engine.isOver());
        EXPECT_FALSE(engine.playHumanCard(0));
        const int total = engine.teamPoints() + engine.opponentPoints();
        EXPECT_LE(total, 100);
        EXPECT_GE(total, 80) << "at most two scoring cards lie unused";
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_TRUE(engine.hand(seat).empty());
        // Equal points win too; every trick of either partner is worth 30 on top of its points.
        const bool sideWon = engine.teamPoints() >= engine.opponentPoints();
        EXPECT_EQ(engine.humanSideWon(), sideWon);
        EXPECT_EQ(engine.humanScore(), 10 * engine.teamPoints() + 30 * teamTricks + (sideWon ? 300 : 0));
        (sideWon ? won : lost)++;
        equal += engine.teamPoints() == engine.opponentPoints();
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    EXPECT_GT(equal, 0) << "some deal ends with equal points";
}
