// The rules of memory match, the chimp test and Simon sequence: deals and sizes, right and wrong moves,
// flawless scores and the ends.
#include "games/chimp_memory/logic/chimp_memory_engine.h"
#include "games/memory_match/logic/memory_match_engine.h"
#include "games/simon_sequence/logic/simon_sequence_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tavlorin;
using games::Difficulty;

namespace {

// Collects each card's pairId in deal order, so two deals compare as plain vectors and a golden
// deal can be written out as a list.
std::vector<int> pairIds(const MemoryMatchEngine& engine)
{
    std::vector<int> ids;
    for (const MemoryCardItem& card : engine.cards())
        ids.push_back(card.pairId);
    return ids;
}

// The other card of `index`'s pair.
int partnerOf(const MemoryMatchEngine& engine, int index)
{
    // Finds the card with the same pairId as the card at index but a different id, or returns -1
    // if there is none; indexing cards by index relies on each id equalling its position, which
    // the deal test checks.
    const auto& cards = engine.cards();
    for (const MemoryCardItem& card : cards)
        if (card.id != index && card.pairId == cards[std::size_t(index)].pairId)
            return card.id;
    return -1;
}

// Returns the grid position of number; if it is absent the result equals the grid size. Passing 0
// finds the first empty cell.
int indexOf(const ChimpMemoryEngine& engine, int number)
{
    const auto& grid = engine.grid();
    return int(std::find(grid.begin(), grid.end(), number) - grid.begin());
}

} // namespace

TEST(MemoryMatch, DealsPairsOfTheLayoutAndASeedRepeats)
{
    // Each row holds difficulty, rows, columns and the score of a flawless game; easy is 3 by 4,
    // so 12 cards in 6 pairs.
    const std::tuple<Difficulty, int, int, int> layouts[] { { Difficulty::easy, 3, 4, 1200 }, { Difficulty::normal, 4, 4, 1920 },
        { Difficulty::hard, 4, 5, 2800 }, { Difficulty::expert, 6, 6, 7920 } };
    for (const auto& [difficulty, rows, columns, flawless] : layouts) {
        MemoryMatchEngine engine(difficulty, 99);
        ASSERT_EQ(int(engine.cards().size()), rows * columns);
        std::map<int, int> counts;
        for (const MemoryCardItem& card : engine.cards()) {
            // The pointer difference is the card's position in the vector, so each id must equal
            // its index.
            EXPECT_EQ(card.id, &card - engine.cards().data());
            EXPECT_FALSE(card.revealed || card.matched);
            ++counts[card.pairId];
        }
        // For 12 cards, 6 distinct pairIds whose largest is 5 means the ids are exactly 0 to 5.
        EXPECT_EQ(int(counts.size()), rows * columns / 2) << "the first pairs-many symbols";
        EXPECT_EQ(counts.rbegin()->first, rows * columns / 2 - 1);
        EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](auto c) { return c.second == 2; }));
        // A fresh engine with the same difficulty and seed 99 must deal the same order.
        EXPECT_EQ(pairIds(engine), pairIds(MemoryMatchEngine(difficulty, 99)));

        // A flawless game: every card is turned next to its partner.
        for (int i = 0; i < int(engine.cards().size()); ++i) {
            // Cards already matched as the partner of an earlier card are skipped.
            if (engine.cards()[std::size_t(i)].matched)
                continue;
            // The first card of a turn is only accepted, with no match, mismatch or win flag.
            ASSERT_EQ(engine.flip(i), (MemoryFlipResult { true, false, false, false }));
            const MemoryFlipResult last = engine.flip(partnerOf(engine, i));
            ASSERT_TRUE(last.accepted && last.matched);
            // The win flag may turn on only on the flip that completes the last pair.
            EXPECT_EQ(last.won, engine.isWon());
        }
        EXPECT_TRUE(engine.isWon());
        EXPECT_EQ(engine.score(), flawless);
        // Once won, a flip is refused but still reports the win.
        EXPECT_EQ(engine.flip(0), (MemoryFlipResult { false, false, false, true })) << "nothing after the win";
    }
    // The golden deal of seed 7 at easy: a change to the generator or the shuffle shows here.
    EXPECT_EQ(pairIds(MemoryMatchEngine(Difficulty::easy, 7)), (std::vector<int> { 5, 5, 2, 0, 3, 2, 4, 1, 4, 3, 0, 1 }));
}

TEST(MemoryMatch, MismatchHoldsTheTurnAndResetsTheStreak)
{
    MemoryMatchEngine engine(Difficulty::easy, 7);
    const auto ids = pairIds(engine);
    // In the seed 7 deal, b is the first card whose pairId differs from card 0's, so a and b are a
    // sure mismatch.
    const int a = 0, b = int(std::find_if(ids.begin() + 1, ids.end(), [&](int id) { return id != ids[0]; }) - ids.begin());

    // Indexes outside 0 to 11 give a default result with no field set.
    EXPECT_EQ(engine.flip(-1), MemoryFlipResult {});
    EXPECT_EQ(engine.flip(12), MemoryFlipResult {});
    ASSERT_TRUE(engine.flip(a).accepted);
    EXPECT_EQ(engine.flip(a), MemoryFlipResult {}) << "the same face-up card twice";
    EXPECT_EQ(engine.flip(b), (MemoryFlipResult { true, false, true, false }));
    EXPECT_TRUE(engine.showsMismatch());
    const int third = partnerOf(engine, a);
    // While two mismatched cards are up, a third flip is refused and that card stays face-down.
    EXPECT_FALSE(engine.flip(third).accepted) << "no third card while the mismatch shows";
    EXPECT_FALSE(engine.cards()[std::size_t(third)].revealed);
    // hideMismatch turns both cards face-down; play continues only after it.
    engine.hideMismatch();
    EXPECT_FALSE(engine.cards()[std::size_t(a)].revealed || engine.cards()[std::size_t(b)].revealed);

    // Three matches in a row add 100, 140, 180; a mismatch between sets the next back to 100.
    int score = 0;
    std::vector<int> gains;
    // Matches pairs in index order until three gains are recorded, each gain being the score delta
    // of one matched pair.
    for (int i = 0; i < 12 && gains.size() < 3; ++i) {
        if (engine.cards()[std::size_t(i)].matched)
            continue;
        engine.flip(i);
        engine.flip(partnerOf(engine, i));
        gains.push_back(engine.score() - score);
        score = engine.score();
    }
    // Each match in an unbroken run adds 40 more than the one before.
    EXPECT_EQ(gains, (std::vector<int> { 100, 140, 180 }));
    EXPECT_EQ(engine.streak(), 3);
    const auto& cards = engine.cards();
    const auto unmatched = [](const MemoryCardItem& card) { return !card.matched; };
    // first is the lowest unmatched card and other the first unmatched card from a different pair;
    // the assert makes sure such a card was found.
    const int first = int(std::find_if(cards.begin(), cards.end(), unmatched) - cards.begin());
    const int other = int(std::find_if(cards.begin(), cards.end(), [&](const MemoryCardItem& card) {
        return !card.matched && card.pairId != cards[std::size_t(first)].pairId;
    }) - cards.begin());
    ASSERT_LT(other, int(cards.size()));
    engine.flip(first);
    engine.flip(other);
    engine.hideMismatch();
    // The mismatch sets the streak to 0, so the next match earns the base 100 again.
    EXPECT_EQ(engine.streak(), 0);
    engine.flip(first);
    engine.flip(partnerOf(engine, first));
    EXPECT_EQ(engine.score() - score, 100);
}

TEST(ChimpMemory, NumberCountFollowsTheLevel)
{
    // Each pair is a level and its expected count, placed at the steps: level 3 gives 5 and level
    // 4 gives 6, while levels 24 to 30 all give 11.
    const std::pair<int, int> cases[] { { 1, 5 }, { 3, 5 }, { 4, 6 }, { 7, 6 }, { 8, 7 }, { 12, 8 }, { 16, 9 }, { 20, 10 },
        { 23, 10 }, { 24, 11 }, { 28, 11 }, { 30, 11 } };
    for (const auto& [level, count] : cases) {
        ChimpMemoryEngine engine(level, 5);
        EXPECT_EQ(engine.numberCount(), count) << "level " << level;
        std::vector<int> numbers;
        // Zero marks an empty cell; the sorted nonzero values must be count values topped by count
        // with no repeats, so exactly 1 to count.
        for (int n : engine.grid())
            if (n)
                numbers.push_back(n);
        std::sort(numbers.begin(), numbers.end());
        ASSERT_EQ(int(numbers.size()), count);
        EXPECT_EQ(numbers.back(), count);
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    }
    // The same level and seed must give the same grid.
    EXPECT_EQ(ChimpMemoryEngine(9, 31).grid(), ChimpMemoryEngine(9, 31).grid());
    // 25 cells hold the expected grid of level 1, seed 7.
    const std::array<int, 25> golden { 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 5, 1, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(ChimpMemoryEngine(1, 7).grid(), golden);
}

TEST(ChimpMemory, InOrderWinsAndOneWrongNumberLoses)
{
    const std::pair<int, int> flawless[] { { 1, 700 }, { 8, 860 }, { 30, 1180 } };
    for (const auto& [level, score] : flawless) {
        ChimpMemoryEngine engine(level, 11);
        for (int n = 1; n <= engine.numberCount(); ++n) {
            // Each correct tap returns true, and from the first one on the numbers are hidden.
            ASSERT_TRUE(engine.tapCell(indexOf(engine, n)));
            EXPECT_TRUE(engine.hidden());
        }
        EXPECT_TRUE(engine.completed());
        EXPECT_EQ(engine.score(), score);
        // After the last number nextNumber sits one past the count, and further taps are refused.
        EXPECT_EQ(engine.nextNumber(), engine.numberCount() + 1);
        EXPECT_FALSE(engine.tapCell(0));
    }

    ChimpMemoryEngine early(1, 11);
    const auto before = early.grid();
    // Tapping 2 before 1 fails at once: no points, the grid unchanged and the numbers never
    // hidden.
    EXPECT_FALSE(early.tapCell(indexOf(early, 2)));
    EXPECT_TRUE(early.failed());
    EXPECT_FALSE(early.hidden()) << "the numbers were never hidden";
    EXPECT_EQ(early.score(), 0);
    EXPECT_EQ(early.grid(), before) << "the board is left as it was";
    EXPECT_FALSE(early.tapCell(indexOf(early, 1))) << "nothing after the loss";

    ChimpMemoryEngine engine(1, 11);
    // An empty cell returns false without failing the round.
    EXPECT_FALSE(engine.tapCell(indexOf(engine, 0))) << "an empty cell";
    EXPECT_FALSE(engine.failed());
    engine.tapCell(indexOf(engine, 1));
    engine.tapCell(indexOf(engine, 2));
    // Skipping 3 fails the round, yet the points of the two correct taps, 160 at level 1, are
    // kept.
    EXPECT_FALSE(engine.tapCell(indexOf(engine, 4)));
    EXPECT_TRUE(engine.failed());
    EXPECT_EQ(engine.score(), 160);

    // reset starts a new round at the same level with five numbers, next number 1 and no score.
    engine.reset();
    EXPECT_EQ(std::make_tuple(engine.nextNumber(), engine.hidden(), engine.failed(), engine.score()), std::make_tuple(1, false, false, 0));
    EXPECT_EQ(std::count_if(engine.grid().begin(), engine.grid().end(), [](int n) { return n > 0; }), 5);
}

TEST(SimonSequence, TargetFollowsTheLevelAndEachRoundAppendsOnePad)
{
    // Level and targetLength pairs: levels 1 and 2 give 6, 26 gives 14, and 27 onward give 15.
    const std::pair<int, int> targets[] { { 1, 6 }, { 2, 6 }, { 3, 7 }, { 5, 7 }, { 6, 8 }, { 26, 14 }, { 27, 15 }, { 30, 15 } };
    for (const auto& [level, target] : targets)
        EXPECT_EQ(SimonSequenceEngine(level, 1).targetLength(), target) << "level " << level;

    SimonSequenceEngine engine(1, 2024);
    EXPECT_EQ(engine.sequence(), SimonSequenceEngine(1, 2024).sequence());
    EXPECT_EQ(engine.sequence(), (std::vector<int> { 1, 2 })) << "the golden start of seed 2024";
    const std::vector<int> earlier = engine.sequence();
    // A correct tap that does not end the round returns ignoredOrContinues and here adds 40.
    EXPECT_EQ(engine.tapPad(earlier[0]), SimonSequenceEngine::Tap::ignoredOrContinues);
    EXPECT_EQ(engine.score(), 40);
    // The last correct tap completes the round: one pad is appended after the old ones, which stay
    // as the prefix, and input starts again at index 0.
    EXPECT_EQ(engine.tapPad(earlier[1]), SimonSequenceEngine::Tap::roundComplete);
    ASSERT_EQ(engine.sequence().size(), 3u);
    EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(), engine.sequence().begin()));
    EXPECT_EQ(engine.inputIndex(), 0);

    // Adding one modulo 4 always gives a value different from the expected first pad.
    const int wrong = (engine.sequence()[0] + 1) % 4;
    EXPECT_EQ(engine.tapPad(wrong), SimonSequenceEngine::Tap::wrong);
    EXPECT_TRUE(engine.isLost());
    EXPECT_EQ(engine.score(), 80) << "a wrong pad keeps the score";
    // After a loss taps are ignored and the score stays at 80.
    EXPECT_EQ(engine.tapPad(engine.sequence()[0]), SimonSequenceEngine::Tap::ignoredOrContinues);
    EXPECT_EQ(engine.score(), 80);
}

TEST(SimonSequence, AFlawlessGameScoresByItsTarget)
{
    // Each pair is a level and the score of a flawless game at it.
    for (const auto& [level, score] : { std::pair { 1, 1100 }, std::pair { 30, 5060 } }) {
        SimonSequenceEngine engine(level, 8);
        while (!engine.isWon()) {
            const auto sequence = engine.sequence();
            // Taps the rest of the sequence from inputIndex, which is 0 after each round, so each
            // pass completes one round.
            for (std::size_t i = engine.inputIndex(); i < sequence.size(); ++i)
                engine.tapPad(sequence[i]);
            // The sequence must never grow past targetLength while play goes on.
            ASSERT_LE(int(engine.sequence().size()), engine.targetLength());
        }
        EXPECT_EQ(engine.score(), score);
        EXPECT_EQ(int(engine.sequence().size()), engine.targetLength());
        engine.reset();
        // reset deals a new sequence of two pads and clears score, win and input position.
        EXPECT_EQ(engine.sequence().size(), 2u);
        EXPECT_EQ(std::make_tuple(engine.score(), engine.isWon(), engine.inputIndex()), std::make_tuple(0, false, 0));
    }
}
