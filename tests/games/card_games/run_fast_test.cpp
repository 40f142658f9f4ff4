// Run fast and the shared climbing round: the 48-card deal and its starting seat, compulsory beating, the
// computer's search on crafted tables, and many seeded deals played to their end through the engine.
#include "climbing_helpers.h"
#include "games/run_fast/logic/run_fast_engine.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

using namespace tavlorin;
using namespace tavlorin::cardtest;

TEST(RunFast, TheDeckAndOneSeedsDealWithTheThreeOfSpadesStarting)
{
    // A 48-card deck: deck[44] is an ace, deck[46] has suit 2, and the last card, id 47, is rank
    // 15 of suit 0.
    const std::vector<DdzCard> deck = RunFastEngine::deck();
    ASSERT_EQ(deck.size(), 48u);
    EXPECT_EQ(deck[44].rank, 14);
    EXPECT_EQ(deck[46].suit, 2) << "no ace of diamonds";
    EXPECT_EQ(std::tuple(deck[47].id, deck[47].rank, deck[47].suit), std::tuple(47, 15, 0));

    // For each seed the holder of rank 3 of suit 0 is looked for. It stays -1 when a computer has
    // already played that card, which leads to the else branch.
    for (std::uint64_t seed : { 1u, 2u, 3u, 42u, 77u }) {
        RunFastEngine engine(seed), again(seed);
        std::vector<int> ids;
        int holder = -1;
        for (int seat = 0; seat < 3; ++seat)
            for (const DdzCard& card : engine.hand(seat)) {
                ids.push_back(card.id);
                if (card.rank == 3 && card.suit == 0)
                    holder = seat;
            }
        EXPECT_EQ(idsOf(engine.hand(0)), idsOf(again.hand(0)));
        // Played is the number of the 48 cards that are no longer in any hand.
        const int played = 48 - int(ids.size());
        if (holder == 0) {
            EXPECT_EQ(played, 0);
            EXPECT_EQ(engine.currentSeat(), 0);
        } else {
            // A computer holder has played already; it is the player's turn now.
            EXPECT_GT(played, 0);
            // A last play made by seat 1 or 2 shows that a computer opened before handing the turn
            // to the player.
            EXPECT_EQ(engine.lastPlaySeat() >= 1, true);
            EXPECT_EQ(engine.currentSeat(), 0);
        }
    }
    // Seed 42 gives the player three aces down to the three of spades, so the player starts.
    RunFastEngine pinned(42);
    EXPECT_EQ(pinned.currentSeat(), 0);
    // When the player holds the starting card, the table is still empty.
    EXPECT_FALSE(pinned.lastCombo());
    // The player's whole pinned hand of 16 cards, which is 48 / 3, in its held order.
    EXPECT_EQ(idsOf(pinned.hand(0)), (std::vector<int> { 44, 45, 46, 43, 35, 28, 29, 24, 26, 23, 16, 18, 13, 15, 6, 0 }));
}

TEST(RunFast, TheSearchLeadsPairsAnswersEveryKindAndFallsBackToABomb)
{
    struct Case {
        const char* name;
        std::vector<DdzCard> hand;
        std::vector<DdzCard> table; // empty: a free lead
        std::vector<int> expected; // ranks; empty: pass
    };
    const Case cases[] = {
        { "leads the pair, not the threes", handOf({ 3, 3, 3, 4, 4, 9 }), {}, { 4, 4 } },
        { "leads the lowest single", handOf({ 5, 9, 13 }), {}, { 5 } },
        { "single", handOf({ 5, 9, 13 }), handOf({ 8 }, 40), { 9 } },
        { "pair", handOf({ 5, 5, 9, 10, 10 }), handOf({ 6, 6 }, 40), { 10, 10 } },
        { "three with one, as dou dizhu answers it", handOf({ 4, 9, 9, 9, 12 }), handOf({ 7, 7, 7, 3 }, 40), { 4, 9, 9, 9 } },
        { "three with a pair", handOf({ 4, 4, 11, 11, 11 }), handOf({ 7, 7, 7, 3, 3 }, 40), { 4, 4, 11, 11, 11 } },
        { "straight", handOf({ 6, 7, 8, 9, 10, 11 }), handOf({ 5, 6, 7, 8, 9 }, 40), { 6, 7, 8, 9, 10 } },
        { "double straight", handOf({ 5, 5, 6, 6, 7, 7 }), handOf({ 4, 4, 5, 5, 6, 6 }, 40), { 5, 5, 6, 6, 7, 7 } },
        { "a bomb when nothing of the kind", handOf({ 4, 8, 8, 8, 8 }), handOf({ 14 }, 40), { 8, 8, 8, 8 } },
        { "a higher bomb", handOf({ 9, 9, 9, 9 }), handOf({ 8, 8, 8, 8 }, 40), { 9, 9, 9, 9 } },
        { "passes on a bomb it cannot beat", handOf({ 4, 5, 15 }), handOf({ 8, 8, 8, 8 }, 40), {} },
        { "passes without an answer", handOf({ 4, 5 }), handOf({ 6, 6 }, 40), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DdzCombo table = evaluateCombo(c.table);
        // Unlike the dou dizhu test, the free lead is chosen by the table being empty, not by the
        // combo being valid.
        const auto play = RunFastEngine::findPlay(c.hand, c.table.empty() ? nullptr : &table);
        if (c.expected.empty()) {
            EXPECT_FALSE(play);
            continue;
        }
        ASSERT_TRUE(play);
        EXPECT_EQ(ranksOf(play->cards), c.expected);
        EXPECT_TRUE(play->canBeat(c.table.empty() ? nullptr : &table));
    }
}

TEST(ClimbingRound, PassesClearTheTableForTheSeatThatMadeTheLastPlayAndAnEmptyHandWins)
{
    // The same round is checked with three and with four seats, since the clearing depends on
    // seats - 1 passes.
    for (int seats : { 3, 4 }) {
        SCOPED_TRACE(seats);
        ClimbingRound round(seats);
        std::vector<std::vector<DdzCard>> hands;
        for (int seat = 0; seat < seats; ++seat)
            hands.push_back(handOf({ 5, 9 }, seat * 10));
        round.deal(hands, 0);
        EXPECT_FALSE(round.comboToBeat());
        // Seat 0 leads the last card of its hand as a single, which leaves it one card.
        round.play(0, evaluateCombo({ round.hand(0).back() }));
        EXPECT_TRUE(round.facesPlay(1));
        EXPECT_FALSE(round.facesPlay(0));
        // Each other seat faces the single and passes; after the last pass the table clears and
        // the turn goes back to seat 0.
        for (int seat = 1; seat < seats; ++seat) {
            EXPECT_TRUE(round.comboToBeat());
            round.pass(seat);
        }
        EXPECT_EQ(round.currentSeat(), 0);
        EXPECT_FALSE(round.lastCombo()) << "cleared after " << seats - 1 << " passes";
        EXPECT_FALSE(round.comboToBeat());
        // Seat 0 plays its only remaining card, which empties its hand and ends the round with
        // seat 0 as the winner.
        round.play(0, evaluateCombo(round.hand(0)));
        EXPECT_TRUE(round.isOver());
        EXPECT_EQ(round.winnerSeat(), 0);
    }
}

TEST(RunFast, SeededDealsPlayedThroughTheEngineEndWithTheDeckWholeAndBeatingCompulsory)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        RunFastEngine engine(seed);
        // The ledger checks the three hands against the 48-card deck before the first turn and
        // after every turn.
        DeckLedger ledger(48);
        ASSERT_TRUE(ledger.check({ &engine.hand(0), &engine.hand(1), &engine.hand(2) }));
        int playedByPlayer = 0;
        // The 100-turn cap keeps the loop finite; the assertion after the loop then reports a deal
        // that did not end.
        for (int turn = 0; turn < 100 && !engine.isOver(); ++turn) {
            ASSERT_EQ(engine.currentSeat(), 0) << "never stuck on a computer seat";
            const auto hint = engine.findHintForHuman();
            // The player may pass exactly when facing a play without an answer.
            EXPECT_EQ(engine.humanCanPass(), !hint && engine.comboToBeat());
            if (hint) {
                EXPECT_FALSE(engine.passHuman());
                const std::size_t before = engine.hand(0).size();
                ASSERT_TRUE(engine.playHuman(idSet(*hint)));
                // Counts the cards that left the player's hand, for the score check at the end.
                playedByPlayer += int(before - engine.hand(0).size());
            } else {
                ASSERT_TRUE(engine.passHuman());
            }
            ASSERT_TRUE(ledger.check({ &engine.hand(0), &engine.hand(1), &engine.hand(2) }));
        }
        ASSERT_TRUE(engine.isOver()) << "the deal ended";
        // After the end, there is no hint and both playing and passing are refused.
        EXPECT_EQ(engine.findHintForHuman(), std::nullopt);
        EXPECT_FALSE(engine.playHuman({ 0 }));
        EXPECT_FALSE(engine.passHuman());
        if (engine.winnerSeat() == 0) {
            ++won;
            // A win scores 30 per card the player played, 40 per card left in the two computer
            // hands, and 250 more. For example, 10 played cards with 5 + 7 cards left give 300 +
            // 480 + 250 = 1030.
            EXPECT_EQ(engine.humanScore(), 30 * playedByPlayer + 40 * int(engine.hand(1).size() + engine.hand(2).size()) + 250);
        } else {
            ++lost;
            // A loss keeps only the 30 per card the player played.
            EXPECT_EQ(engine.humanScore(), 30 * playedByPlayer);
        }
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
}
