// The hand-built games whose level sets the length of the task can be won on every level's deal and every
// daily seed checked, by a player who knows the answer: the hidden word's letters, Simon's sequence, the
// chimp's numbers in order, and each word quiz's right option (offered once among four different ones).
#include "games/chimp_memory/logic/chimp_memory_engine.h"
#include "games/chinese_idiom/logic/chinese_idiom_engine.h"
#include "games/hangman/logic/hangman_engine.h"
#include "games/simon_sequence/logic/simon_sequence_engine.h"
#include "games/texas_holdem/logic/texas_holdem_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tavlorin;
using namespace tavlorin::winnability;

namespace {

TEST(Winnability, EveryHangmanWordIsSpeltFromItsOwnLetters)
{
    for (const Deal& deal : dealsOf("hangman_classic")) {
        SCOPED_TRACE(deal.name);
        HangmanEngine engine(deal.seed);
        const std::string secret = engine.secret();
        ASSERT_FALSE(secret.empty());
        for (const char letter : secret) {
            ASSERT_TRUE(letter >= 'A' && letter <= 'Z') << secret << " holds a letter no key types";
            if (!engine.isGuessed(letter)) {
                ASSERT_TRUE(engine.guess(letter));
            }
        }
        EXPECT_TRUE(engine.isWon());
        EXPECT_EQ(engine.misses(), 0);
    }
}

TEST(Winnability, EverySimonAndChimpLevelFallsToAPerfectMemory)
{
    for (const Deal& deal : dealsOf("simon_sequence")) {
        SCOPED_TRACE("simon " + deal.name);
        SimonSequenceEngine engine(deal.level, deal.seed);
        // Each round repeats the whole sequence shown, which then grows by one.
        for (int round = 0; round < 100 && !engine.isWon() && !engine.isLost(); ++round) {
            const std::vector<int> shown = engine.sequence();
            for (const int pad : shown)
                ASSERT_NE(engine.tapPad(pad), SimonSequenceEngine::Tap::wrong);
        }
        EXPECT_TRUE(engine.isWon()) << "a sequence of " << engine.targetLength() << " was never completed";
    }
    for (const Deal& deal : dealsOf("chimp_memory_test")) {
        SCOPED_TRACE("chimp " + deal.name);
        ChimpMemoryEngine engine(deal.level, deal.seed);
        for (int number = 1; number <= engine.numberCount(); ++number) {
            const auto cell = std::find(engine.grid().begin(), engine.grid().end(), number);
            ASSERT_NE(cell, engine.grid().end()) << "number " << number << " is not on the grid";
            ASSERT_TRUE(engine.tapCell(int(cell - engine.grid().begin())));
        }
        EXPECT_TRUE(engine.completed());
    }
}

TEST(Winnability, EveryChineseWordQuizLevelFallsToRightAnswers)
{
    for (const auto& [gameId, mode] : { std::pair { "idiom_chain", ChineseWordMode::idiomChain },
             { "idiom_guess", ChineseWordMode::idiomGuess }, { "poetry_fill_in", ChineseWordMode::poetryFill } })
        for (const Deal& deal : dealsOf(gameId)) {
            SCOPED_TRACE(std::string(gameId) + " " + deal.name);
            ChineseIdiomEngine engine(mode, deal.seed, ChineseIdiomEngine::questionsForLevel(deal.level));
            while (!engine.isWon() && !engine.isLost()) {
                const ChineseWordQuestion& question = engine.current();
                const std::set<std::string> options(question.options.begin(), question.options.end());
                ASSERT_EQ(options.size(), 4u) << question.prompt << ": two options read the same";
                ASSERT_TRUE(engine.answer(question.answerIndex));
            }
            EXPECT_TRUE(engine.isWon());
        }
}

TEST(Winnability, EveryHoldemLevelsChipTargetFallsToAPlayerWhoKnowsTheCards)
{
    for (const Deal& deal : dealsOf("texas_holdem_offline")) {
        SCOPED_TRACE(deal.name);
        TexasHoldemEngine engine(deal.seed, TexasHoldemEngine::targetChipsFor(deal.level));
        // Raise every street on a winning hand, check a tie through, fold a losing one at once; the board is
        // the next five cards off the end of the deck.
        for (int hand = 0; hand < 1000 && !engine.isOver(); ++hand) {
            const std::vector<PokerCard>& deck = engine.deck();
            std::vector<PokerCard> player = engine.playerHole(), ai = engine.aiHole();
            for (std::size_t i = 1; i <= 5; ++i) {
                player.push_back(deck[deck.size() - i]);
                ai.push_back(deck[deck.size() - i]);
            }
            const int order = TexasHoldemEngine::evaluateBest7(player).compareTo(TexasHoldemEngine::evaluateBest7(ai));
            if (order < 0) {
                ASSERT_TRUE(engine.fold());
            }
            while (engine.street() != HoldemStreet::showdown)
                ASSERT_TRUE(order > 0 ? engine.raiseBet() : engine.checkOrCall());
            engine.dealNextHand();
        }
        ASSERT_TRUE(engine.won());
        EXPECT_GE(engine.playerChips(), engine.targetChips()) << "the shown target was never reached";
    }
}

} // namespace
