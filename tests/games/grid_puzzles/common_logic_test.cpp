// The pieces the rules engines share: the seeded generator, difficulty names and saved-field reading.
#include "core/random/seeded_random.h"
#include "games/common/logic/difficulty.h"
#include "games/common/logic/save_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace tavlorin::games;
using tavlorin::SeededRandom;
using nlohmann::json;

TEST(SeededRandom, IsSplitMix64)
{
    // The reference outputs of SplitMix64 from state 0: a daily seed must deal the same board everywhere.
    SeededRandom random(0);
    // These three values pin the generator's first outputs from seed 0, so any change to it fails
    // here.
    EXPECT_EQ(random.nextRaw(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.nextRaw(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.nextRaw(), 0x06C45D188009454FULL);
}

TEST(SeededRandom, DrawsStayInRangeAndCoverIt)
{
    SeededRandom random(7);
    std::set<int> seen;
    // 2000 draws from seed 7 must stay in range and must between them hit all nine values from 0
    // to 8.
    for (int i = 0; i < 2000; ++i) {
        const int value = random.nextInt(9);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 9);
        seen.insert(value);
        const double fraction = random.nextDouble();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
    }
    EXPECT_EQ(seen.size(), 9u);
    // One possible value always gives 0, and zero possible values throws.
    EXPECT_EQ(random.nextInt(1), 0);
    EXPECT_THROW(random.nextInt(0), std::invalid_argument);
}

TEST(SeededRandom, ShuffleIsAPermutationFixedBySeed)
{
    std::vector<int> first(20);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    SeededRandom(99).shuffle(first);
    SeededRandom(99).shuffle(second);
    // The same seed must give the same order, and the lowest and highest values plus 20 distinct
    // entries make it a permutation of 0 to 19.
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[0], 0);
    EXPECT_EQ(sorted[19], 19);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 20u);
    std::vector<int> other(20);
    std::iota(other.begin(), other.end(), 0);
    SeededRandom(100).shuffle(other);
    // Checked only for these two seeds: their orders differ.
    EXPECT_NE(first, other);
}

TEST(Difficulty, NamesRoundTrip)
{
    for (auto difficulty : { Difficulty::easy, Difficulty::normal, Difficulty::hard, Difficulty::expert })
        EXPECT_EQ(difficultyFromName(difficultyName(difficulty)), difficulty);
    EXPECT_EQ(difficultyName(Difficulty::expert), "expert");
    // Names are case-sensitive, and an empty name matches no difficulty.
    EXPECT_FALSE(difficultyFromName("Normal"));
    EXPECT_FALSE(difficultyFromName(""));
}

TEST(SaveReading, TypesAreStrict)
{
    const json save = {
        { "int", 3 },
        { "negative", -4 },
        { "float", 3.0 },
        { "bool", true },
        { "text", "3" },
        { "huge", 4294967296LL },
        { "null", nullptr },
        { "ints", { 1, 2, 3 } },
        { "mixed", { 1, 2.5 } },
        { "bools", { true, false } },
        { "difficulty", "hard" },
    };
    EXPECT_EQ(savedInt(save, "int"), 3);
    EXPECT_EQ(savedInt(save, "negative"), -4);
    // Int reading is strict: 3.0, true, "3", 2^32, which does not fit an int, null and a missing
    // key all give no value.
    for (const char* key : { "float", "bool", "text", "huge", "null", "missing" })
        EXPECT_FALSE(savedInt(save, key)) << key;
    // The fallback applies only when the field is missing or null; a field of the wrong type still
    // gives no value.
    EXPECT_EQ(savedIntOr(save, "missing", 7), 7);
    EXPECT_EQ(savedIntOr(save, "null", 7), 7);
    EXPECT_FALSE(savedIntOr(save, "text", 7));
    // An int field is accepted where a double is asked for, but a bool is not.
    EXPECT_EQ(savedDouble(save, "int"), 3.0);
    EXPECT_FALSE(savedDouble(save, "bool"));
    EXPECT_EQ(savedBoolOr(save, "missing", false), false);
    EXPECT_EQ(savedBoolOr(save, "bool", false), true);
    EXPECT_FALSE(savedBoolOr(save, "int", false));
    EXPECT_EQ(savedIntList(save, "ints"), (std::vector<int> { 1, 2, 3 }));
    // One element of the wrong type refuses the whole list, and a list of bools is not read as
    // ints.
    EXPECT_FALSE(savedIntList(save, "mixed"));
    EXPECT_FALSE(savedIntList(save, "bools"));
    EXPECT_EQ(savedBoolList(save, "bools"), (std::vector<bool> { true, false }));
    EXPECT_FALSE(savedBoolList(save, "ints"));
    EXPECT_TRUE(savedDifficultyIs(save, Difficulty::hard));
    EXPECT_FALSE(savedDifficultyIs(save, Difficulty::normal));
    // A save that is not an object matches no difficulty and yields no fields.
    EXPECT_FALSE(savedDifficultyIs(json::array(), Difficulty::hard));
    EXPECT_FALSE(savedInt(json::array({ 1 }), "int"));
}
