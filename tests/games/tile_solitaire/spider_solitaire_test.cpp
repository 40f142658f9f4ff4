// Spider solitaire: the deal by difficulty, movable runs, the choice of destination, completed runs, deals
// from the stock and their scores, and many seeded games played until they are won or stuck.
#include "games/spider_solitaire/logic/spider_solitaire_engine.h"
#include "spider_player.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace tavlorin;
using games::Difficulty;
using Column = SpiderSolitaireEngine::Column;

namespace {

// Cards from text: "K♠" style is awkward to type, so "13s", "12h", "1c", "5d"; a leading "-" means face down.
Column cards(std::initializer_list<const char*> specs)
{
    // The counter is static, so ids keep rising across every call and every test in the binary;
    // cards built by separate calls, such as each card of run(), never share an id, and tests
    // compare ids only with what the engine reports.
    static int nextId = 0;
    Column column;
    for (std::string spec : specs) {
        // A leading '-' marks the card face down and is stripped first, so "-5d" is read as the
        // five of diamonds, face down.
        const bool down = spec.front() == '-';
        if (down)
            spec.erase(0, 1);
        // The last character picks the suit, and any letter other than s, h or c falls to
        // diamonds; std::stoi reads the rest as the rank, so "13s" is the king of spades and "1c"
        // the ace of clubs.
        const char suit = spec.back();
        const CardSuit s = suit == 's' ? CardSuit::spades : suit == 'h' ? CardSuit::hearts : suit == 'c' ? CardSuit::clubs : CardSuit::diamonds;
        column.push_back({ { s, std::stoi(spec.substr(0, spec.size() - 1)), !down }, nextId++ });
    }
    return column;
}

// A king-to-ace run of spades from `from` down to `to`.
Column run(int from, int to, char suit = 's')
{
    Column column;
    // The rank runs from `from` down to `to` inclusive, each card face up and drawn with a fresh
    // id. run(13, 2) gives twelve cards, king to two, so one more ace completes it.
    for (int rank = from; rank >= to; --rank)
        column.push_back(cards({ (std::to_string(rank) + suit).c_str() })[0]);
    return column;
}

Column join(Column a, const Column& b)
{
    // b goes after a, so join(cards({"-4h"}), run(13, 2)) leaves the face-down card beneath the
    // run.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int cardsIn(const SpiderSolitaireEngine& engine)
{
    // Completed runs leave the table and the stock, so tests add 13 per completed run to this
    // count to check that all 104 cards are kept.
    int total = int(engine.stock().size());
    for (const Column& column : engine.tableau())
        total += int(column.size());
    return total;
}
} // namespace

TEST(SpiderSolitaire, TheDealLaysFiftyFourCardsAndKeepsFiftyInTheStockWithTheSuitsOfTheDifficulty)
{
    struct Case {
        Difficulty difficulty;
        std::map<CardSuit, int> suits;
    };
    // easy and normal both deal one suit, hard two suits of 52 and expert four of 26; each
    // difficulty deals 104 cards in all.
    const Case cases[] = {
        { Difficulty::easy, { { CardSuit::spades, 104 } } },
        { Difficulty::normal, { { CardSuit::spades, 104 } } },
        { Difficulty::hard, { { CardSuit::spades, 52 }, { CardSuit::hearts, 52 } } },
        { Difficulty::expert, { { CardSuit::spades, 26 }, { CardSuit::hearts, 26 }, { CardSuit::clubs, 26 }, { CardSuit::diamonds, 26 } } },
    };
    for (const Case& c : cases) {
        // Seed 21 dealt twice must give the same layout, and seed 22 must give another.
        SpiderSolitaireEngine engine(c.difficulty, 21), twin(c.difficulty, 21), other(c.difficulty, 22);
        std::map<CardSuit, int> suits;
        std::set<int> ids;
        for (int col = 0; col < 10; ++col) {
            const Column& column = engine.tableau()[std::size_t(col)];
            // Columns 0 to 3 hold six cards and 4 to 9 five: 4×6 + 6×5 = 54 dealt, leaving 50 in
            // the stock, which is five deals of ten.
            ASSERT_EQ(int(column.size()), col < 4 ? 6 : 5);
            for (std::size_t i = 0; i < column.size(); ++i)
                EXPECT_EQ(column[i].card.faceUp, i + 1 == column.size());
        }
        EXPECT_EQ(engine.stock().size(), 50u);
        EXPECT_EQ(engine.dealsLeft(), 5);
        for (const Column* pile : { &engine.stock() })
            for (const SpiderCard& card : *pile)
                EXPECT_FALSE(card.card.faceUp);
        for (const Column& column : engine.tableau())
            for (const SpiderCard& card : column) {
                ++suits[card.card.suit];
                ids.insert(card.id);
            }
        for (const SpiderCard& card : engine.stock()) {
            ++suits[card.card.suit];
            ids.insert(card.id);
        }
        EXPECT_EQ(suits, c.suits);
        // 104 distinct ids in the set means every card's id is unique.
        EXPECT_EQ(ids.size(), 104u);
        EXPECT_EQ(engine.tableau(), twin.tableau()) << "one seed, one deal";
        EXPECT_EQ(engine.stock(), twin.stock());
        EXPECT_NE(engine.tableau(), other.tableau());
        EXPECT_EQ(engine.score(), 0);
        EXPECT_EQ(engine.completedRuns(), 0);
    }
}

TEST(SpiderSolitaire, MovableRunsAreFaceUpAndDescendInOneSuit)
{
    std::array<Column, 10> tableau;
    tableau[0] = cards({ "-9s", "8s", "7s", "6s" });
    tableau[1] = cards({ "8s", "7h", "6h" });
    tableau[2] = cards({ "8s", "6s" });
    SpiderSolitaireEngine engine(Difficulty::hard, tableau, {});
    // Column 0 fails at start 0 only because its 9 is face down. Column 1 breaks suit between 8s
    // and 7h. Column 2 skips a rank between 8s and 6s. Start 4 is past the end, column 3 is empty,
    // and -1 and 10 are out of range, so each of these reports false.
    const struct {
        int column, start;
        bool movable;
    } cases[] = { { 0, 0, false }, { 0, 1, true }, { 0, 3, true }, { 1, 0, false }, { 1, 1, true }, { 2, 0, false },
        { 2, 1, true }, { 0, 4, false }, { 0, -1, false }, { 3, 0, false }, { 10, 0, false }, { -1, 0, false } };
    for (const auto& c : cases)
        EXPECT_EQ(engine.isMovableRun(c.column, c.start), c.movable) << c.column << "," << c.start;
    // A refused move must leave the tableau as it was.
    const auto before = engine.tableau();
    EXPECT_FALSE(engine.tryAutoMove(0, 0)) << "a face-down card";
    EXPECT_FALSE(engine.tryAutoMove(1, 0)) << "not one suit";
    EXPECT_EQ(engine.tableau(), before);
}

// Ten columns: the given ones, the rest a lone face-up ace of diamonds that takes nothing.
std::array<Column, 10> table(std::initializer_list<std::pair<int, Column>> columns)
{
    std::array<Column, 10> tableau;
    for (auto& column : tableau)
        column = cards({ "1d" });
    // Later entries replace the filler at their index, and an empty Column here leaves that column
    // empty.
    for (const auto& [index, column] : columns)
        tableau[std::size_t(index)] = column;
    return tableau;
}

TEST(SpiderSolitaire, ARunGoesToItsSuitFirstThenAnySuitThenAnEmptyColumnAndTurningScoresTen)
{
    struct Case {
        const char* name;
        std::array<Column, 10> tableau;
        int column, start, destination, score;
    };
    // In the first case 4s could go onto 5h in column 1 or 5s in column 3; the same suit wins
    // despite the higher index, and uncovering -3d scores 10. In the case with a face-down top,
    // -5s is skipped and 5h in column 2 takes the card.
    const Case cases[] = {
        { "its suit over a lower column of another suit", table({ { 0, cards({ "-3d", "4s" }) }, { 1, cards({ "5h" }) }, { 3, cards({ "5s" }) } }), 0, 1, 3, 10 },
        { "any suit when its suit is nowhere", table({ { 0, cards({ "4s" }) }, { 1, cards({ "9h" }) }, { 2, cards({ "5h" }) } }), 0, 0, 2, 0 },
        { "an empty column when nothing is one higher", table({ { 0, cards({ "-2c", "7s" }) }, { 1, {} }, { 2, {} } }), 0, 1, 1, 10 },
        { "a king run only to an empty column", table({ { 0, cards({ "-3c", "13s", "12s" }) }, { 1, cards({ "5h" }) }, { 2, {} } }), 0, 1, 2, 10 },
        { "a king run with no empty column", table({ { 0, cards({ "13s" }) } }), 0, 0, -1, 0 },
        { "a whole column to an empty one", table({ { 0, cards({ "6s", "5s" }) }, { 1, {} } }), 0, 0, 1, 0 },
        { "never onto a face-down top", table({ { 0, cards({ "4s" }) }, { 1, cards({ "-5s" }) }, { 2, cards({ "5h" }) } }), 0, 0, 2, 0 },
        { "no column takes it", table({ { 0, cards({ "4s" }) } }), 0, 0, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpiderSolitaireEngine engine(Difficulty::expert, c.tableau, {});
        // The moving cards are copied before the move so the destination's tail can be compared
        // with them afterwards.
        const Column moving(c.tableau[std::size_t(c.column)].begin() + c.start, c.tableau[std::size_t(c.column)].end());
        ASSERT_EQ(engine.tryAutoMove(c.column, c.start), c.destination >= 0);
        if (c.destination < 0) {
            EXPECT_EQ(engine.tableau(), c.tableau) << "a refusal changes nothing";
            continue;
        }
        const Column& destination = engine.tableau()[std::size_t(c.destination)];
        // The last moving.size() cards of the destination must equal the run in order, ids
        // included.
        EXPECT_EQ(Column(destination.end() - std::ptrdiff_t(moving.size()), destination.end()), moving);
        EXPECT_EQ(engine.tableau()[std::size_t(c.column)].size(), std::size_t(c.start));
        EXPECT_EQ(engine.score(), c.score);
        // Any card left behind must now be face up.
        if (!engine.tableau()[std::size_t(c.column)].empty()) {
            EXPECT_TRUE(engine.tableau()[std::size_t(c.column)].back().card.faceUp);
        }
    }
}

TEST(SpiderSolitaire, ACompletedRunLeavesScoresTwoHundredAndTurnsTheNextCardForNothing)
{
    // The ace from column 1 lands on K..2 of spades and completes thirteen cards, which leave the
    // table for 200. The -4h underneath turns up, but the score stays 200 rather than 210.
    SpiderSolitaireEngine byMove(Difficulty::normal, table({ { 0, join(cards({ "-4h" }), run(13, 2)) }, { 1, cards({ "1s" }) } }), {});
    ASSERT_TRUE(byMove.tryAutoMove(1, 0));
    EXPECT_EQ(byMove.completedRuns(), 1);
    EXPECT_EQ(byMove.score(), 200);
    EXPECT_EQ(byMove.tableau()[0], (Column { { { CardSuit::hearts, 4, true }, byMove.tableau()[0][0].id } }));
    EXPECT_TRUE(byMove.tableau()[1].empty());

    // A run of mixed suits is not complete.
    SpiderSolitaireEngine mixed(Difficulty::hard, table({ { 0, join(run(13, 3), cards({ "2h" })) }, { 1, cards({ "1h" }) } }), {});
    ASSERT_TRUE(mixed.tryAutoMove(1, 0));
    EXPECT_EQ(mixed.completedRuns(), 0);
    EXPECT_EQ(mixed.tableau()[0].size(), 13u);

    // A deal completes runs too; the stock's last card goes to column 0.
    Column stock = cards({ "-5d", "-5d", "-5d", "-5d", "-5d", "-5d", "-5d", "-5d", "-5d", "-1s" });
    SpiderSolitaireEngine byDeal(Difficulty::normal, table({ { 0, join(cards({ "-9d" }), run(13, 2)) } }), stock);
    ASSERT_TRUE(byDeal.dealRowFromStock());
    EXPECT_EQ(byDeal.completedRuns(), 1);
    EXPECT_EQ(byDeal.score(), 200);
    EXPECT_EQ(byDeal.tableau()[0].size(), 1u);
    EXPECT_TRUE(byDeal.tableau()[0][0].card.faceUp);
    for (int c = 1; c < 10; ++c)
        EXPECT_EQ(byDeal.tableau()[std::size_t(c)].back().card, (PlayingCard { CardSuit::diamonds, 5, true }));
    // One deal of ten has used the whole stock, so a second deal is refused.
    EXPECT_FALSE(byDeal.dealRowFromStock()) << "the stock is empty";
}

TEST(SpiderSolitaire, DealsRunOutAfterFiveAndTheEighthRunWins)
{
    // Five deals of ten use the whole stock of 50. The total checked afterwards also covers runs
    // that a deal completes.
    SpiderSolitaireEngine engine(Difficulty::easy, 3);
    for (int deal = 5; deal > 0; --deal) {
        EXPECT_EQ(engine.dealsLeft(), deal);
        ASSERT_TRUE(engine.dealRowFromStock());
    }
    EXPECT_EQ(engine.dealsLeft(), 0);
    EXPECT_FALSE(engine.dealRowFromStock());
    EXPECT_EQ(cardsIn(engine) + 13 * engine.completedRuns(), 104);

    std::array<Column, 10> tableau;
    // Columns 0 to 7 each hold K..2 of spades, and 8 and 9 are empty. The stock's eight aces are
    // its last cards, so they go to columns 0 to 7 and the two fives to 8 and 9, completing eight
    // runs worth 8 × 200 = 1600.
    for (int c = 0; c < 8; ++c)
        tableau[std::size_t(c)] = run(13, 2);
    Column aces = cards({ "-5d", "-5d" });
    for (int c = 0; c < 8; ++c)
        aces.push_back(cards({ "-1s" })[0]);
    SpiderSolitaireEngine winning(Difficulty::normal, tableau, aces);
    EXPECT_FALSE(winning.isWon());
    ASSERT_TRUE(winning.dealRowFromStock());
    EXPECT_EQ(winning.completedRuns(), 8);
    EXPECT_TRUE(winning.isWon());
    EXPECT_EQ(winning.score(), 1600);
}

TEST(SpiderSolitaire, SeededGamesPlayedByEngineCallsEndWonOrStuckWithEveryCardKept)
{
    int won = 0;
    for (Difficulty difficulty : games::everyDifficulty)
        for (std::uint64_t seed = 0; seed < 25; ++seed) {
            SpiderSolitaireEngine engine(difficulty, seed);
            players::SpiderPlayer player(engine);
            int step = 0;
            // The player never returns to a position it has met, so a game must end well before
            // the 2000-step cap; reaching the cap fails at the ASSERT_LT below.
            for (; step < 2000 && !engine.isWon(); ++step) {
                // Make the player's move if it has one, otherwise deal; a refused deal means the
                // game is stuck.
                if (const auto move = player.nextMove(engine))
                    ASSERT_TRUE(engine.tryAutoMove(move->first, move->second));
                else if (!engine.dealRowFromStock())
                    break;
                ASSERT_EQ(cardsIn(engine) + 13 * engine.completedRuns(), 104);
                // Turning scores 10 and a completed run 200, so the score stays a multiple of ten.
                ASSERT_EQ(engine.score() % 10, 0);
            }
            ASSERT_LT(step, 2000) << "every game ends, won or stuck";
            won += engine.isWon();
            if (engine.isWon()) {
                EXPECT_GE(engine.score(), 1600);
            }
        }
    // Wins are counted over every difficulty and seed together.
    EXPECT_GT(won, 0) << "the one-suit deals are won now and then";
}
