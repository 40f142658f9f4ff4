// Dou dizhu: the seeded deal, the bidding, the computer's search on crafted tables, and many seeded deals
// played to their end through the engine.
#include "climbing_helpers.h"
#include "games/dou_dizhu/logic/dou_dizhu_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

using namespace tavlorin;
using namespace tavlorin::cardtest;

namespace {

// Gathers the card ids of all hands, seat 0 first and each hand in its held order, without the
// bottom cards; the comparisons below rely on that fixed order, so equal results mean the same
// cards in the same places.
std::vector<int> allIds(const DouDizhuEngine& engine)
{
    std::vector<int> ids;
    for (int seat = 0; seat < DouDizhuEngine::seats; ++seat)
        for (const DdzCard& card : engine.hand(seat))
            ids.push_back(card.id);
    return ids;
}

} // namespace

TEST(DouDizhu, OneSeedDealsOneDealOfTheWholeDeckInNaturalOrder)
{
    // a and b share a seed and must deal alike; c differs by one in its seed and must not.
    DouDizhuEngine a(42), b(42), c(43);
    std::vector<int> ids = allIds(a);
    // The three bottom cards together with the 3 × 17 hand cards make up the whole deck.
    for (const DdzCard& card : a.bottomCards())
        ids.push_back(card.id);
    std::sort(ids.begin(), ids.end());
    // Comparing the sorted ids with 0 to 53 proves that every card was dealt exactly once, with
    // none doubled or missing.
    std::vector<int> deck(54);
    std::iota(deck.begin(), deck.end(), 0);
    EXPECT_EQ(ids, deck);
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_EQ(a.hand(seat).size(), 17u);
        EXPECT_TRUE(std::is_sorted(a.hand(seat).begin(), a.hand(seat).end(),
            [](const DdzCard& x, const DdzCard& y) { return x.compareTo(y) < 0; }));
        // Natural order: ranks 3 to 15 take four ids each, one per suit, and ranks 16 and 17 take
        // the last two ids. For example, rank 5 of suit 2 gives (5 - 3) × 4 + 2 = 10.
        for (const DdzCard& card : a.hand(seat))
            EXPECT_EQ(card.id, card.rank <= 15 ? (card.rank - 3) * 4 + card.suit : card.rank == 16 ? 52 : 53);
    }
    EXPECT_EQ(allIds(a), allIds(b));
    EXPECT_NE(allIds(a), allIds(c));
    // A new deal waits in the bidding with seat 0 to act, so any play is refused until the bidding
    // ends.
    EXPECT_EQ(a.phase(), DdzPhase::bidding);
    EXPECT_EQ(a.currentSeat(), 0);
    EXPECT_FALSE(a.playHumanCards({ a.hand(0).back().id })) << "no play while bidding";

    // The reset draws the next deal from the same generator without seeding it again, so a no
    // longer matches b.
    a.reset();
    EXPECT_NE(allIds(a), allIds(b)) << "a reset continues the generator";
}

TEST(DouDizhu, BiddingGivesTheBottomToTheLandlordAndTheStrongerComputerTakesItWhenThePlayerDeclines)
{
    // These pin handStrength's results on two fixed hands; the declined bidding below compares
    // these values.
    EXPECT_EQ(DouDizhuEngine::handStrength(handOf({ 15, 15, 15, 15, 16, 17, 3 })), 18);
    EXPECT_EQ(DouDizhuEngine::handStrength(handOf({ 14, 14, 13 })), 2);

    DouDizhuEngine called(7);
    // The bottom is copied before the call so it can be looked for in the landlord's hand
    // afterwards.
    const auto bottom = called.bottomCards();
    // Calling makes seat 0 the landlord, and its hand grows from 17 to 20 cards; the bottom still
    // reports its three cards.
    called.callLandlord(true);
    EXPECT_EQ(called.landlordSeat(), 0);
    EXPECT_EQ(called.hand(0).size(), 20u);
    EXPECT_EQ(called.bottomCards().size(), 3u);
    for (const DdzCard& card : bottom)
        EXPECT_TRUE(std::any_of(called.hand(0).begin(), called.hand(0).end(), [&](const DdzCard& c) { return c.id == card.id; }));
    EXPECT_EQ(called.currentSeat(), 0);
    EXPECT_FALSE(called.humanMayPass()) << "the landlord leads";
    // A second call after the bidding is over changes nothing.
    called.callLandlord(false);
    EXPECT_EQ(called.landlordSeat(), 0) << "the bidding is over";

    // When the player declines, seat 2 becomes landlord only if its strength is strictly higher.
    // On a tie, for example 9 and 9, seat 1 takes the bottom.
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        DouDizhuEngine declined(seed);
        const int s1 = DouDizhuEngine::handStrength(declined.hand(1)), s2 = DouDizhuEngine::handStrength(declined.hand(2));
        declined.callLandlord(false);
        ASSERT_EQ(declined.landlordSeat(), s2 > s1 ? 2 : 1) << seed;
        // The computers acted at once and stopped at the player's turn.
        EXPECT_EQ(declined.currentSeat(), 0);
        EXPECT_LT(declined.hand(declined.landlordSeat()).size(), 20u) << "the landlord led";
    }
}

TEST(DouDizhu, TheComputerSearchOnCraftedTables)
{
    // The expected ranks are listed in the order ranksOf gives them, so a triple with one reads
    // kicker first, as in {4, 5, 5, 5}.
    struct Case {
        const char* what;
        std::initializer_list<int> hand;
        std::initializer_list<int> table; // empty: a free lead
        std::vector<int> expected; // empty: pass
    };
    const Case cases[] = {
        { "leads the lowest triple with the lowest single", { 5, 5, 5, 9, 4, 7, 7 }, {}, { 4, 5, 5, 5 } },
        { "leads a triple alone without singles", { 5, 5, 5, 7, 7 }, {}, { 5, 5, 5 } },
        { "leads the lowest pair", { 8, 8, 3, 3, 3, 3, 14 }, {}, { 8, 8 } },
        { "leads a bomb one card at a time", { 6, 6, 6, 6 }, {}, { 6 } },
        { "beats a single with the next rank", { 3, 9, 10, 15 }, { 9 }, { 10 } },
        { "breaks a triple for a pair", { 4, 12, 12, 12 }, { 11, 11 }, { 12, 12 } },
        { "triple with one", { 4, 9, 9, 9, 14 }, { 8, 8, 8, 3 }, { 4, 9, 9, 9 } },
        { "triple with two", { 4, 4, 9, 9, 9, 14 }, { 8, 8, 8, 3, 3 }, { 4, 4, 9, 9, 9 } },
        { "straight of the same length", { 5, 6, 7, 8, 9, 10, 11 }, { 4, 5, 6, 7, 8 }, { 5, 6, 7, 8, 9 } },
        { "no straight past the ace", { 11, 12, 13, 14, 15 }, { 10, 11, 12, 13, 14 }, {} },
        { "double straight", { 6, 6, 7, 7, 8, 8, 9 }, { 3, 3, 4, 4, 5, 5 }, { 6, 6, 7, 7, 8, 8 } },
        { "a bomb on a single when no higher single", { 4, 4, 4, 4, 5 }, { 15 }, { 4, 4, 4, 4 } },
        { "a higher bomb on a bomb", { 8, 8, 8, 8 }, { 7, 7, 7, 7 }, { 8, 8, 8, 8 } },
        { "the rocket on a bomb", { 3, 16, 17 }, { 15, 15, 15, 15 }, { 16, 17 } },
        { "nothing beats the rocket", { 15, 15, 15, 15 }, { 16, 17 }, {} },
        { "passes without an answer", { 3, 4 }, { 15, 15 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DdzCard> hand = handOf(c.hand);
        // An empty table evaluates to an invalid combo, which is passed on as nullptr to mean a
        // free lead.
        const DdzCombo table = evaluateCombo(handOf(c.table));
        const auto play = DouDizhuEngine::findLegalPlay(hand, table.isValid() ? &table : nullptr);
        if (c.expected.empty()) {
            EXPECT_FALSE(play.has_value());
            continue;
        }
        ASSERT_TRUE(play.has_value());
        EXPECT_EQ(ranksOf(play->cards), c.expected);
        // The search's answer must also pass canBeat against the same table, so the two checks
        // agree.
        EXPECT_TRUE(play->canBeat(table.isValid() ? &table : nullptr));
    }
}

// The player calls on even seeds, plays the hint or passes (and on every third turn passes when it may),
// so both sides win in turn; every deal must end, keep the deck whole and score as played.
TEST(DouDizhu, SeededDealsPlayedThroughTheEngineAllEndWithTheDeckWholeAndTheScoreAsPlayed)
{
    int playerWins = 0, playerLosses = 0, partnerWins = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        DouDizhuEngine engine(seed);
        // The player calls on even seeds and declines on odd ones, so both the landlord's and the
        // farmers' sides get played.
        engine.callLandlord(seed % 2 == 0);
        int expectedScore = 0, turns = 0;
        std::set<int> played;
        // After each action of the player, the ids that were held before it and are now in no hand
        // are recorded as played. These include the computers' replies up to the player's next
        // turn.
        const auto noteGone = [&](const std::set<int>& before) {
            const std::vector<int> after = allIds(engine);
            for (int id : before)
                if (std::find(after.begin(), after.end(), id) == after.end())
                    played.insert(id);
        };
        {
            // Once the bidding is over all 54 cards sit in hands, so any id missing here was
            // played by a computer landlord's opening.
            const std::vector<int> start = allIds(engine);
            for (int id = 0; id < 54; ++id)
                if (std::find(start.begin(), start.end(), id) == start.end())
                    played.insert(id); // the landlord's first plays before the player's turn
        }
        while (engine.phase() == DdzPhase::playing) {
            // The cap turns a game that never ends into a failure rather than a hang.
            ASSERT_LT(++turns, 200) << "stuck";
            ASSERT_EQ(engine.currentSeat(), 0);
            // Cards leave hands for good, and the hands with the played cards are the whole deck.
            const std::vector<int> held = allIds(engine);
            for (int id : held)
                ASSERT_FALSE(played.count(id));
            // Held and played cards together must always total 54, so no card vanishes and none
            // comes back.
            ASSERT_EQ(held.size() + played.size(), 54u);
            const std::set<int> before(held.begin(), held.end());
            const auto hint = engine.findHintForHuman();
            // The player passes when passing is allowed and there is either no hint or the turn
            // count is a multiple of three, for example turns 3, 6 and 9.
            if (engine.humanMayPass() && (!hint || turns % 3 == 0)) {
                ASSERT_TRUE(engine.passHuman());
                noteGone(before);
                continue;
            }
            // When passing is not allowed, the player has a free lead, and a hint must exist.
            ASSERT_TRUE(hint.has_value()) << "a free lead always has a play";
            std::set<int> selected;
            for (const DdzCard& card : *hint)
                selected.insert(card.id);
            const DdzCombo combo = evaluateCombo(*hint);
            ASSERT_TRUE(engine.playHumanCards(selected));
            // Each play adds 25 per unit of the combo's length, and a bomb or a rocket adds 150
            // more. For example, a length of 3 adds 75.
            expectedScore += 25 * combo.length + (combo.type == DdzHandType::bomb || combo.type == DdzHandType::rocket ? 150 : 0);
            noteGone(before);
            // Sending the same ids again is refused because they have already left the hand.
            EXPECT_FALSE(engine.playHumanCards(selected)) << "the cards left the hand";
        }
        ASSERT_EQ(engine.phase(), DdzPhase::finished);
        const int winner = engine.winnerSeat(), landlord = engine.landlordSeat();
        EXPECT_TRUE(engine.hand(winner).empty());
        // The farmers win together: either farmer emptying a hand wins for both.
        const bool sideWon = landlord == 0 ? winner == 0 : winner != landlord;
        EXPECT_EQ(engine.humanSideWon(), sideWon);
        // The score is the sum of the player's plays, plus 500 for the side's win.
        EXPECT_EQ(engine.humanScore(), expectedScore + (sideWon ? 500 : 0));
        EXPECT_FALSE(engine.passHuman());
        (sideWon ? playerWins : playerLosses)++;
        // Counts the farmer wins where the other farmer, not the player, emptied a hand.
        partnerWins += landlord != 0 && winner != 0 && winner != landlord;
        std::vector<int> left = allIds(engine);
        std::sort(left.begin(), left.end());
        EXPECT_TRUE(std::adjacent_find(left.begin(), left.end()) == left.end()) << "no card doubled";
    }
    // All three counters must be positive over the 300 seeds, so the loop reaches wins, losses and
    // partner wins.
    EXPECT_GT(playerWins, 0);
    EXPECT_GT(playerLosses, 0);
    EXPECT_GT(partnerWins, 0) << "some deal is won by the other farmer";
}
