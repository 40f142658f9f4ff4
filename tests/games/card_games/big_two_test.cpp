// Big two: card power, valid sets and the beats-relation, the deal and its starting seat, the computer's
// search on crafted tables, and many seeded deals played to their end through the engine.
#include "climbing_helpers.h"
#include "games/big_two/logic/big_two_engine.h"

#include <gtest/gtest.h>

using namespace tavlorin;
using namespace tavlorin::cardtest;

namespace {


} // namespace

TEST(BigTwo, CardPowerSetsAndTheirTopCards)
{
    // The three cases fit power = 4 × rank + (3 − suit): 4×3+0 = 12, 4×15+3 = 63 and 4×8+2 = 34.
    // So rank decides first, and within a rank suit 0 ranks above suit 3.
    EXPECT_EQ(BigTwoEngine::cardPower(card(3, 3)), 12) << "three of diamonds lowest";
    EXPECT_EQ(BigTwoEngine::cardPower(card(15, 0)), 63) << "two of spades highest";
    EXPECT_EQ(BigTwoEngine::cardPower(card(8, 1)), 34);

    struct Case {
        const char* name;
        std::vector<DdzCard> cards;
        bool valid;
    };
    // Here one, two or three of a rank count as sets, as do a five-card straight without a two and
    // three with a pair. Four of a rank, a two-rank pair, a flush, four with one and the empty
    // hand are rejected.
    const Case sets[] = {
        { "single", { card(9, 0) }, true },
        { "pair", { card(9, 0, 1), card(9, 2, 2) }, true },
        { "three", { card(9, 0, 1), card(9, 2, 2), card(9, 3, 3) }, true },
        { "two ranks", { card(9, 0, 1), card(10, 2, 2) }, false },
        { "four of a rank", handOf({ 9, 9, 9, 9 }), false },
        { "straight", handOf({ 10, 11, 12, 13, 14 }), true },
        { "straight with a two", handOf({ 11, 12, 13, 14, 15 }), false },
        { "three with a pair", handOf({ 13, 13, 13, 15, 15 }), true },
        { "flush is no set", { card(3, 1, 1), card(5, 1, 2), card(8, 1, 3), card(10, 1, 4), card(12, 1, 5) }, false },
        { "four with one", handOf({ 9, 9, 9, 9, 4 }), false },
        { "empty", {}, false },
    };
    for (const Case& c : sets)
        EXPECT_EQ(BigTwoEngine::isValidSet(c.cards), c.valid) << c.name;
}

TEST(BigTwo, TheSearchAnswersByTopPowerAndNeverPlaysFiveCards)
{
    struct Case {
        const char* name;
        std::vector<DdzCard> hand;
        std::vector<DdzCard> table;
        std::vector<int> expectedIds; // empty: pass
    };
    // The expected answers are the lowest cards that beat. In "a single by power" the table's
    // eight has power 33, so the eight of power 32 is too low and the eight of power 34 is chosen
    // over the queen (51). In the pair case the table's top is 22, so the answer must hold the
    // five of power 23. The lead is the three of diamonds alone, not the pair of threes.
    const Case cases[] = {
        { "leads its lowest card", { card(9, 0, 1), card(3, 2, 2), card(3, 3, 3) }, {}, { 3 } },
        { "a single by power", { card(8, 3, 1), card(8, 1, 2), card(12, 0, 3) }, { card(8, 2, 40) }, { 2 } },
        { "hearts and spades of eights beat diamonds and clubs", { card(8, 0, 1), card(8, 1, 2) },
            { card(8, 3, 40), card(8, 2, 41) }, { 2, 1 } },
        { "the pair's highest cards", { card(5, 3, 1), card(5, 2, 2), card(5, 0, 3), card(4, 0, 4), card(4, 1, 5) },
            { card(5, 1, 40), card(5, 3, 41) }, { 2, 3 } },
        { "passes without a higher single", { card(4, 0, 1) }, { card(15, 3, 40) }, {} },
        { "passes on five cards", handOf({ 10, 11, 12, 13, 14, 15, 15, 15 }), handOf({ 3, 4, 5, 6, 7 }, 40), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto play = BigTwoEngine::findPlay(c.hand, c.table);
        // An empty expectation means the search returns nothing, a pass. The last case passes with
        // a ten-to-ace straight in hand.
        if (c.expectedIds.empty()) {
            EXPECT_FALSE(play);
            continue;
        }
        ASSERT_TRUE(play);
        // Ids are compared as sets, so the order in which the search returns the cards does not
        // matter.
        EXPECT_EQ(idSet(*play), std::set<int>(c.expectedIds.begin(), c.expectedIds.end()));
    }
}

TEST(BigTwo, TheDealStartsAtTheThreeOfDiamondsAndFiveCardPlaysClearTheTableBackToThePlayer)
{
    int fiveCardChecks = 0, singleChecks = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // Right after construction seat 0 is expected to be current, even when a computer seat
        // holds the three of diamonds.
        BigTwoEngine engine(seed);
        int holder = -1;
        std::size_t dealt = 0;
        for (int seat = 0; seat < 4; ++seat) {
            dealt += engine.hand(seat).size();
            const auto& hand = engine.hand(seat);
            EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end(),
                [](const DdzCard& a, const DdzCard& b) { return BigTwoEngine::cardPower(a) > BigTwoEngine::cardPower(b); }));
            for (const DdzCard& c : hand)
                if (c.rank == 3 && c.suit == 3)
                    holder = seat;
        }
        EXPECT_EQ(engine.currentSeat(), 0);
        // When the player holds the three of diamonds nothing has been played yet, so all 4 × 13 =
        // 52 cards are still in hands.
        if (holder == 0)
            EXPECT_EQ(dealt, 52u);
        else
            EXPECT_LT(dealt, 52u) << "a computer holder has led already";
        // A single on the table takes only a higher single, however strong a larger set would be.
        if (const auto toBeat = engine.lastPlay(); holder != 0 && BigTwoEngine::cardPower(toBeat.at(0)) < 59) {
            ASSERT_EQ(toBeat.size(), 1u);
            EXPECT_TRUE(engine.canBeat({ card(15, 0) }));
            for (const auto& larger : { handOf({ 3, 4, 5, 6, 7 }), handOf({ 10, 11, 12, 13, 14 }), handOf({ 15, 15 }) })
                EXPECT_FALSE(engine.canBeat(larger)) << larger.size() << " cards on a single";
            ++singleChecks;
        }
        // A five-card set of the player: the three computer seats pass and the player leads again.
        const auto& hand = engine.hand(0);
        // Windows of five adjacent cards of the power-sorted hand are tried only while the table
        // is empty, i.e. when the player leads. The first window that forms a valid set is played.
        for (std::size_t i = 0; i + 5 <= hand.size() && !engine.lastPlay().size(); ++i) {
            std::vector<DdzCard> five(hand.begin() + std::ptrdiff_t(i), hand.begin() + std::ptrdiff_t(i) + 5);
            if (!BigTwoEngine::isValidSet(five))
                continue;
            // The computer search never plays five cards, so all three computers pass and the
            // table clears. The player must then lead again, so passing is refused.
            ASSERT_TRUE(engine.playHuman(idSet(five)));
            EXPECT_EQ(engine.currentSeat(), 0);
            EXPECT_TRUE(engine.lastPlay().empty());
            EXPECT_FALSE(engine.humanMayPass());
            ++fiveCardChecks;
            break;
        }
    }
    // Both branches must have been reached in some of the 40 deals, else the checks above proved
    // nothing.
    EXPECT_GT(fiveCardChecks, 0);
    EXPECT_GT(singleChecks, 0);
    // Seed 42 is pinned to an exact deal, so the same seed must keep producing the same shuffle.
    BigTwoEngine pinned(42);
    EXPECT_EQ(idsOf(pinned.hand(0)), (std::vector<int> { 46, 40, 36, 39, 28, 25, 26, 27, 22, 12, 4, 6, 0 }));
    // Four consecutive ranks form no set, so they beat nothing, whatever lies on the table.
    EXPECT_FALSE(BigTwoEngine(42).canBeat(handOf({ 3, 4, 5, 6 })));
}

TEST(BigTwo, SeededDealsPlayedThroughTheEngineEndWithTheDeckWhole)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        BigTwoEngine engine(seed);
        DeckLedger ledger(52);
        int playedByPlayer = 0;
        // The 200-turn cap ends a game that never finishes; the assertion after the loop then
        // fails.
        for (int turn = 0; turn < 200 && !engine.isOver(); ++turn) {
            ASSERT_EQ(engine.currentSeat(), 0) << "never stuck on a computer seat";
            // A hint must be a legal play. playedByPlayer adds the number of cards it takes from
            // the player's hand.
            if (const auto hint = engine.findHintForHuman()) {
                ASSERT_TRUE(engine.canBeat(*hint));
                ASSERT_TRUE(engine.playHuman(idSet(*hint)));
                playedByPlayer += int(hint->size());
            } else {
                // The test requires that whenever no hint is found, passing is allowed.
                ASSERT_TRUE(engine.humanMayPass());
                ASSERT_TRUE(engine.passHuman());
            }
            // After every turn no card may sit in two hands, and a card that has left the hands
            // must never return.
            ASSERT_TRUE(ledger.check({ &engine.hand(0), &engine.hand(1), &engine.hand(2), &engine.hand(3) }));
        }
        ASSERT_TRUE(engine.isOver());
        // A finished game refuses any further move.
        EXPECT_FALSE(engine.passHuman());
        const bool playerWon = engine.winnerSeat() == 0;
        (playerWon ? won : lost)++;
        // The score is 35 per card the player played plus 450 for a win. Playing all 13 cards and
        // winning gives 35×13+450 = 905.
        EXPECT_EQ(engine.humanScore(), 35 * playedByPlayer + (playerWon ? 450 : 0));
    }
    // Across 300 deals the player must both win and lose at least once.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}
