// The climbing-card model: every hand type, shapes that form nothing, main ranks and the beats-relation.
#include "shared/cards/climbing_cards.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tavlorin;

namespace {

// Cards from ranks; "16" and "17" are the jokers. Suits cycle so that equal ranks stay distinct cards.
std::vector<DdzCard> climbingHand(std::initializer_list<int> ranks)
{
    // Because id is incremented before the suit is read, suits follow position as (index+1) mod 4,
    // so {5, 5} gets suits 1 and 2; jokers take suit 4. Unlike handOf, the cards keep the given
    // order.
    std::vector<DdzCard> cards;
    int id = 0;
    for (int rank : ranks)
        cards.push_back({ id++, rank, rank >= 16 ? 4 : id % 4 });
    return cards;
}

// The classifier receives the cards in the order the ranks are listed.
DdzCombo comboOf(std::initializer_list<int> ranks) { return evaluateCombo(climbingHand(ranks)); }

} // namespace

TEST(ClimbingCards, ClassifierNamesEveryHandTypeItsMainRankAndLength)
{
    struct Case {
        std::initializer_list<int> ranks;
        DdzHandType type;
        int mainRank;
    };
    // The main rank is the triple's rank in three-with-one and three-with-two, and the top rank in
    // straights and double straights. A rocket is both jokers in either order, and a twelve-card
    // straight from three to ace is still a straight. A two inside a straight or double straight
    // forms nothing, as do two pairs in a row, four with two singles and two triples in a row.
    const Case cases[] = {
        { { 9 }, DdzHandType::single, 9 },
        { { 17 }, DdzHandType::single, 17 },
        { { 15, 15 }, DdzHandType::pair, 15 },
        { { 16, 17 }, DdzHandType::rocket, 17 },
        { { 17, 16 }, DdzHandType::rocket, 17 },
        { { 7, 7, 7 }, DdzHandType::triple, 7 },
        { { 5, 6, 5, 5 }, DdzHandType::tripleOne, 5 },
        { { 3, 13, 13, 3, 13 }, DdzHandType::tripleTwo, 13 },
        { { 10, 11, 12, 13, 14 }, DdzHandType::straight, 14 },
        { { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }, DdzHandType::straight, 14 },
        { { 3, 3, 4, 4, 5, 5 }, DdzHandType::doubleStraight, 5 },
        { { 12, 12, 13, 13, 14, 14, 11, 11 }, DdzHandType::doubleStraight, 14 },
        { { 4, 4, 4, 4 }, DdzHandType::bomb, 4 },
        // Shapes that form nothing.
        { {}, DdzHandType::invalid, 0 },
        { { 16, 15 }, DdzHandType::invalid, 0 },
        { { 8, 9 }, DdzHandType::invalid, 0 },
        { { 8, 8, 9 }, DdzHandType::invalid, 0 },
        { { 5, 5, 6, 6 }, DdzHandType::invalid, 0 },
        { { 3, 4, 5, 6 }, DdzHandType::invalid, 0 },
        { { 11, 12, 13, 14, 15 }, DdzHandType::invalid, 0 },
        { { 3, 3, 4, 4 }, DdzHandType::invalid, 0 },
        { { 3, 3, 5, 5, 6, 6 }, DdzHandType::invalid, 0 },
        { { 14, 14, 15, 15, 13, 13 }, DdzHandType::invalid, 0 },
        { { 9, 9, 9, 9, 3, 4 }, DdzHandType::invalid, 0 },
        { { 5, 5, 5, 6, 6, 6 }, DdzHandType::invalid, 0 },
        { { 5, 5, 5, 6, 7 }, DdzHandType::invalid, 0 },
    };
    for (const Case& c : cases) {
        std::ostringstream name;
        for (int rank : c.ranks)
            name << rank << ' ';
        SCOPED_TRACE(name.str());
        const DdzCombo combo = comboOf(c.ranks);
        EXPECT_EQ(combo.type, c.type);
        EXPECT_EQ(combo.mainRank, c.mainRank);
        // An invalid combo reports length 0 and holds no cards, while a valid one holds every card
        // it was given.
        EXPECT_EQ(combo.length, c.type == DdzHandType::invalid ? 0 : static_cast<int>(c.ranks.size()));
        EXPECT_EQ(combo.cards.size(), static_cast<size_t>(combo.length));
    }
}

TEST(ClimbingCards, ClassifierSortsACopyByTheNaturalOrderAndLeavesTheGivenCardsAlone)
{
    const std::vector<DdzCard> given = { { 0, 3, 2 }, { 1, 17, 4 }, { 2, 3, 0 }, { 3, 3, 1 }, { 4, 15, 3 } };
    // Three threes and a two form three-with-one. The threes come back as ids 2, 3, 0, which are
    // suits 0, 1, 2.
    const DdzCombo combo = evaluateCombo({ given[0], given[2], given[3], given[4] });
    ASSERT_EQ(combo.type, DdzHandType::tripleOne);
    std::vector<int> ids;
    for (const DdzCard& card : combo.cards)
        ids.push_back(card.id);
    EXPECT_EQ(ids, (std::vector<int> { 4, 2, 3, 0 })); // the "2" first, then threes by suit

    std::vector<DdzCard> hand = given;
    // The big joker (id 1) leads the sorted copy, and the three of suit 2 (id 0) ends it.
    sortNatural(hand);
    EXPECT_EQ(hand.front().id, 1);
    EXPECT_EQ(hand.back().id, 0);
    EXPECT_EQ(given[1].id, 1);
}

TEST(ClimbingCards, CardLabelsSymbolsAndInk)
{
    // Rank 15 prints as "2" and the jokers 16 and 17 as "SJ" and "BJ". Suit 1 and the big joker
    // count as red; suit 2 and the small joker do not.
    EXPECT_EQ((DdzCard { 0, 10, 0 }.rankLabel()), "10");
    EXPECT_EQ((DdzCard { 0, 15, 1 }.rankLabel()), "2");
    EXPECT_EQ((DdzCard { 0, 16, 4 }.rankLabel()), "SJ");
    EXPECT_EQ((DdzCard { 0, 17, 4 }.rankLabel()), "BJ");
    EXPECT_EQ((DdzCard { 0, 17, 4 }.suitSymbol()), "★");
    EXPECT_EQ((DdzCard { 0, 5, 3 }.suitSymbol()), "♦");
    EXPECT_TRUE((DdzCard { 0, 17, 4 }.isRed()));
    EXPECT_FALSE((DdzCard { 0, 16, 4 }.isRed()));
    EXPECT_TRUE((DdzCard { 0, 4, 1 }.isRed()));
    EXPECT_FALSE((DdzCard { 0, 4, 2 }.isRed()));
}

TEST(ClimbingCards, BeatsRelationOfKindsLengthsBombsAndTheRocket)
{
    struct Case {
        std::initializer_list<int> play;
        std::initializer_list<int> table;
        bool beats;
    };
    // Kickers do not count here: 666+3 beats 555+ace, and KKK+33 beats QQQ+AA. A pair does not
    // beat a single, and a six-card straight does not beat a five-card one. A bomb beats even the
    // twelve-card straight, and bombs compare by rank. The rocket beats a bomb of twos, and
    // neither that bomb nor a pair of twos beats the rocket.
    const Case cases[] = {
        { { 13, 13, 13, 3, 3 }, { 12, 12, 12, 14, 14 }, true },
        { { 17 }, { 16 }, true },
        { { 16 }, { 15 }, true },
        { { 9 }, { 9 }, false },
        { { 9, 9 }, { 8 }, false },
        { { 4, 5, 6, 7, 8, 9 }, { 3, 4, 5, 6, 7 }, false },
        { { 3, 3, 3, 3 }, { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }, true },
        { { 4, 4, 4, 4 }, { 3, 3, 3, 3 }, true },
        { { 3, 3, 3, 3 }, { 4, 4, 4, 4 }, false },
        { { 16, 17 }, { 15, 15, 15, 15 }, true },
        { { 15, 15, 15, 15 }, { 16, 17 }, false },
        { { 15, 15 }, { 16, 17 }, false },
        { { 15, 15, 15, 14 }, { 4, 4, 4, 4 }, false },
        { { 6, 6, 6, 3 }, { 5, 5, 5, 14 }, true },
    };
    for (const Case& c : cases) {
        const DdzCombo play = comboOf(c.play);
        const DdzCombo table = comboOf(c.table);
        // Every case must classify as valid on both sides, so only the beats-relation is tested
        // here.
        ASSERT_TRUE(play.isValid() && table.isValid());
        EXPECT_EQ(play.canBeat(&table), c.beats) << static_cast<int>(play.type) << " on " << static_cast<int>(table.type);
    }
    // A null table leaves nothing to beat: a valid single may lead, while an empty or invalid
    // combo cannot.
    EXPECT_TRUE(comboOf({ 3 }).canBeat(nullptr));
    EXPECT_FALSE(comboOf({}).canBeat(nullptr));
    EXPECT_FALSE(comboOf({ 8, 9 }).canBeat(nullptr));
}
