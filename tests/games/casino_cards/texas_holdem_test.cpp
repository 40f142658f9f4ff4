// Texas hold'em: the hand evaluator on every category with its ties and kickers, betting, folding, split
// pots, the chip target, and seeded games played to their end.
#include "games/texas_holdem/logic/texas_holdem_engine.h"

#include <gtest/gtest.h>

#include <string>

using namespace tavlorin;

namespace {

// "AS KH 10D 2C": rank then suit letter.
std::vector<PokerCard> cards(const std::string& text)
{
    std::vector<PokerCard> out;
    std::size_t at = 0;
    while (at < text.size()) {
        // find returns npos for the last token, so the min clamps end to the text's size and the
        // substr below still takes that whole last token.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string token = text.substr(at, end - at);
        // Skips the single space after the token; after the last token at becomes size + 1, which
        // ends the loop, so cards must be separated by exactly one space.
        at = end + 1;
        // Everything but the final suit letter is the rank, so "10D" yields "10" and "AS" yields
        // "A".
        const std::string rank = token.substr(0, token.size() - 1);
        // Aces count as 14, above the king, so a low ace in the wheel must be handled by the
        // evaluator, not the parser; every other rank string goes through std::stoi.
        const int r = rank == "A" ? 14 : rank == "K" ? 13 : rank == "Q" ? 12 : rank == "J" ? 11 : std::stoi(rank);
        // The suit is the letter's position in "SHCD": spades 0, hearts 1, clubs 2, diamonds 3.
        out.push_back({ r, int(std::string("SHCD").find(token.back())) });
    }
    return out;
}

PokerHandScore best(const std::string& text) { return TexasHoldemEngine::evaluateBest7(cards(text)); }

} // namespace

TEST(TexasHoldem, EveryHandCategoryWithItsTieBreakingRanks)
{
    // category is the engine's number for the hand type, as the table below uses it, from 0 for
    // high card to 8 for a straight flush; ranks is the ordered list compared when two hands share
    // a category.
    struct Case {
        const char* hand;
        int category;
        std::vector<int> ranks;
    };
    // Straights and straight flushes report only their top card, with the wheel A-2-3-4-5
    // reporting 5. Made groups come first, larger group first, and kickers follow in descending
    // order.
    const Case cases[] = {
        { "9H 10H JH QH KH", 8, { 13 } },
        { "AD 2D 3D 4D 5D", 8, { 5 } },
        { "7S 7H 7C 7D 2S", 7, { 7, 2 } },
        { "3S 3H 3C 9D 9S", 6, { 3, 9 } },
        { "2C 9C JC 4C KC", 5, { 13, 11, 9, 4, 2 } },
        { "10S JH QC KD AS", 4, { 14 } },
        { "AS 2H 3C 4D 5S", 4, { 5 } },
        { "QS QH QC 2D 9S", 3, { 12, 9, 2 } },
        { "4S 4H 9C 9D KS", 2, { 9, 4, 13 } },
        { "8S 8H AC 3D 5S", 1, { 8, 14, 5, 3 } },
        { "2S 7H 9C JD KS", 0, { 13, 11, 9, 7, 2 } },
        { "KS AH 2C 3D 4S", 0, { 14, 13, 4, 3, 2 } }, // no wrap-around straight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        const PokerHandScore score = TexasHoldemEngine::evaluate5(cards(c.hand));
        EXPECT_EQ(score.category, c.category);
        EXPECT_EQ(score.ranks, c.ranks);
    }
}

TEST(TexasHoldem, ComparisonsOfBestFiveOfSeven)
{
    struct Case {
        const char* better;
        const char* worse;
    };
    const Case cases[] = {
        { "2S 3H 4C 5D 6S KH KD", "AS 2H 3C 4D 5S KC QD" }, // six-high straight beats the wheel
        { "AS KH QC JD 10S 2H 3D", "KS QH JC 10D 9S 2C 3S" },
        { "3S 3H 3C 9D 9S 2H 4D", "2C 9C JC 4C KC 5H 6D" }, // full house over flush
        { "2C 9C JC 4C KC 5H 6D", "5S 6H 7C 8D 9S 2H 2D" }, // flush over straight
        { "KS KH 2C 2D 9S 3H 4D", "QS QH JC JD AS 3C 4S" }, // higher pair first
        { "KS KH 5C 5D 2S 3H 7D", "KC KD 4C 4D AS 3C 7S" }, // then the lower pair
        { "KS KH 5C 5D QS 3H 2D", "KC KD 5H 5S JS 3C 2S" }, // then the kicker
        { "AS AH 9C 8D 2S 3H 4D", "AC AD 9H 7D 2C 3S 5D" }, // pair kickers in order
        { "7S 7H 7C 7D 2S 3H AH", "7S 7H 7C 7D 2S 3H KH" }, // quad kicker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.better) + " > " + c.worse);
        // Both directions are checked, so compareTo must be antisymmetric and not merely positive
        // for the better hand.
        EXPECT_GT(best(c.better).compareTo(best(c.worse)), 0);
        EXPECT_LT(best(c.worse).compareTo(best(c.better)), 0);
    }
    // Only the best five cards count (A K Q J 9), so the differing suits and the unused 2 and 3
    // give an exact tie.
    EXPECT_EQ(best("AS KH QC JD 9S 2H 3D").compareTo(best("AC KD QH JS 9D 2C 3S")), 0);
    EXPECT_EQ(best("AS KH").category, 0);
    // With two cards the evaluator still answers: high-card category and a ranks list of exactly {
    // 2 }.
    EXPECT_EQ(best("AS KH").ranks, std::vector { 2 }) << "fewer than five cards";
    // Seven hearts from 8 to A hold straight flushes topped by Q, K and A; the ace-high one must
    // be chosen.
    EXPECT_EQ(best("9H 10H JH QH KH AH 8H").ranks, std::vector { 14 }) << "the best of several straight flushes";
}

TEST(TexasHoldem, BlindsStreetsRaisesAndARefusedActionAtTheShowdown)
{
    // Seed 7 and a target of 1400, the value targetChipsFor gives level 1.
    TexasHoldemEngine engine(7, 1400);
    // Each side starts from 1000 of the 2000 chips in play and posts 50, so each holds 950 and the
    // pot is 100.
    EXPECT_EQ(engine.playerChips(), 950);
    EXPECT_EQ(engine.aiChips(), 950);
    EXPECT_EQ(engine.pot(), 100);
    // Four hole cards are gone from the 52-card deck.
    EXPECT_EQ(engine.deck().size(), 48u);
    // A raise pre-flop is answered and closes the street: the pot doubles to 200 and the three
    // flop cards come out.
    EXPECT_TRUE(engine.raiseBet());
    EXPECT_EQ(engine.street(), HoldemStreet::flop);
    EXPECT_EQ(engine.board().size(), 3u);
    EXPECT_EQ(engine.pot(), 200);
    EXPECT_TRUE(engine.checkOrCall());
    EXPECT_EQ(engine.board().size(), 4u);
    EXPECT_TRUE(engine.raiseBet());
    EXPECT_EQ(engine.board().size(), 5u);
    EXPECT_EQ(engine.street(), HoldemStreet::river);
    EXPECT_TRUE(engine.checkOrCall());
    EXPECT_EQ(engine.street(), HoldemStreet::showdown);
    ASSERT_TRUE(engine.playerBest() && engine.aiBest());
    // At the showdown the pot is paid out in full, and no chips are made or lost.
    EXPECT_EQ(engine.pot(), 0);
    EXPECT_EQ(engine.playerChips() + engine.aiChips(), 2000);
    // Every action is refused at the showdown, repeated three times, and the player's chips never
    // move.
    for (int i = 0; i < 3; ++i) {
        const int chips = engine.playerChips();
        EXPECT_FALSE(engine.fold());
        EXPECT_FALSE(engine.raiseBet());
        EXPECT_FALSE(engine.checkOrCall());
        EXPECT_EQ(engine.playerChips(), chips);
    }
    // A new hand returns to pre-flop and clears the previous hand's evaluation.
    engine.dealNextHand();
    EXPECT_EQ(engine.street(), HoldemStreet::preFlop);
    EXPECT_FALSE(engine.playerBest());
}

TEST(TexasHoldem, ShortStacksFoldsAndSplitPots)
{
    // A player with 30 chips posts them all; a raise moves nothing but the hand goes on to the showdown.
    TexasHoldemEngine engine(1, 1400);
    const auto deck = cards("2C 3C 4D 9S 10H JD QS KC"); // dealt from the end: KC QS JD flop, 10H turn, 9S river
    // The arguments are the player's chips, the computer's chips, the player's hole cards, the
    // computer's hole cards, then the deck; 30 + 1970 keeps 2000 in play.
    engine.setHand(30, 1970, cards("AS AH"), cards("2S 3H"), deck);
    EXPECT_EQ(engine.playerChips(), 0);
    // The player's 30 and the computer's 50 make the pot of 80.
    EXPECT_EQ(engine.pot(), 80);
    EXPECT_TRUE(engine.raiseBet());
    EXPECT_EQ(engine.pot(), 80);
    EXPECT_EQ(engine.board().size(), 3u);
    engine.checkOrCall();
    engine.checkOrCall();
    engine.checkOrCall();
    EXPECT_EQ(engine.street(), HoldemStreet::showdown);
    EXPECT_EQ(engine.playerBest()->category, 4) << "A-K-Q-J-10";
    // The ace-high straight beats the computer's K-high board straight, so the whole pot of 80
    // goes to the player.
    EXPECT_EQ(engine.playerChips(), 80);
    EXPECT_FALSE(engine.lost()) << "won the showdown and goes on";

    // Zero chips after the blind and a fold: lost at once; the computer's cards are not evaluated.
    engine.setHand(40, 1960, cards("AS AH"), cards("2S 3H"), deck);
    EXPECT_TRUE(engine.fold());
    EXPECT_TRUE(engine.lost());
    EXPECT_FALSE(engine.playerBest());
    EXPECT_FALSE(engine.aiBest());
    // The computer regains the 40 it did not hold: 1960 + 40 = 2000.
    EXPECT_EQ(engine.aiChips(), 2000);

    // A tie splits the pot; the computer takes the odd chip.
    engine.setHand(25, 1000, cards("2S 3H"), cards("2D 3C"), cards("4D 5C 6S 9S 10H JD QS KC"));
    EXPECT_EQ(engine.pot(), 75);
    for (int i = 0; i < 4; ++i)
        engine.checkOrCall();
    EXPECT_EQ(engine.playerBest()->compareTo(*engine.aiBest()), 0);
    // The 75 are split 37 to the player and 38 to the computer, which had 950 left after its 50
    // blind.
    EXPECT_EQ(engine.playerChips(), 37);
    EXPECT_EQ(engine.aiChips(), 950 + 38);
}

TEST(TexasHoldem, TheChipTargetAndTheComputersLastChipWinAtOnce)
{
    TexasHoldemEngine engine(1, 1400);
    // The player's ace makes A-K-Q-J-10 against the board's K-high straight, so the player takes
    // the blinds' pot of 100: 1310 + 100 = 1410, which reaches the target of 1400.
    engine.setHand(1360, 600, cards("AS AH"), cards("2S 3H"), cards("2C 3C 4D 9S 10H JD QS KC"));
    for (int i = 0; i < 4; ++i)
        engine.checkOrCall();
    EXPECT_TRUE(engine.won());
    EXPECT_EQ(engine.playerChips(), 1410);
    // Once the game is won every action is refused.
    EXPECT_FALSE(engine.checkOrCall());

    // The level's target grows to the chips in play and stops there.
    for (const auto& [level, target] : { std::pair { 1, 1400 }, { 6, 1900 }, { 7, 2000 }, { 8, 2000 }, { 30, 2000 } })
        EXPECT_EQ(TexasHoldemEngine::targetChipsFor(level), target) << "level " << level;

    // Above the chips in play only bankrupting the computer wins.
    TexasHoldemEngine high(1, 4300);
    // The computer's 50 all go into its blind, so it holds nothing while the hand plays on.
    high.setHand(1950, 50, cards("AS AH"), cards("2S 3H"), cards("2C 3C 4D 9S 10H JD QS KC"));
    EXPECT_EQ(high.aiChips(), 0);
    for (int i = 0; i < 4; ++i)
        high.raiseBet();
    EXPECT_TRUE(high.won());
    EXPECT_EQ(high.playerChips(), 2000);
    // reset starts a fresh game: the win is cleared and both sides are back at 950 after new
    // blinds.
    high.reset();
    EXPECT_FALSE(high.won());
    EXPECT_EQ(high.playerChips(), 950);
    EXPECT_EQ(high.aiChips(), 950);
}

TEST(TexasHoldem, SeededGamesEndAndKeepChipsAndCards)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        // The level cycles through 1 to 10 with the seed, so every target from 1400 up to the 2000
        // cap is played.
        TexasHoldemEngine engine(seed, TexasHoldemEngine::targetChipsFor(int(seed % 10) + 1));
        // A second generator from the same seed picks the actions, so every run of one seed plays
        // the same game.
        SeededRandom choice(seed);
        int actions = 0;
        while (!engine.isOver()) {
            // Bounds the game so an engine that never ends fails the test instead of hanging it.
            ASSERT_LT(++actions, 20000);
            if (engine.street() == HoldemStreet::showdown) {
                engine.dealNextHand();
                continue;
            }
            const int pick = choice.nextInt(10);
            // About one in ten actions folds, five in ten raise and four in ten call; outside the
            // showdown each of them must be accepted.
            ASSERT_TRUE(pick < 1 ? engine.fold() : pick < 6 ? engine.raiseBet() : engine.checkOrCall());
            // Chips are conserved after every action, counting what sits in the pot.
            ASSERT_EQ(engine.playerChips() + engine.aiChips() + engine.pot(), 2000);
            // Deck, board and the four hole cards account for all 52 cards, so no card is lost or
            // duplicated.
            ASSERT_EQ(engine.deck().size() + engine.board().size() + 4, 52u);
        }
        (engine.won() ? won : lost) += 1;
    }
    // Both outcomes must occur more than 10 times in the 150 games.
    EXPECT_GT(won, 10);
    EXPECT_GT(lost, 10);
}
