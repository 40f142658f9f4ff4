// Uno: the deck, matching, the player's action cards and colour choice, the computer's chains, refills with
// fresh ids, the last card, and seeded games played to their end.
#include "games/uno/logic/uno_engine.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavlorin;

namespace {

// Short names for the four colours and for the colour of wild cards.
constexpr UnoColor R = UnoColor::red, B = UnoColor::blue, G = UnoColor::green, Y = UnoColor::yellow, W = UnoColor::wild;

// Number cards carry their face value; act and wild below store -1, since they have none.
UnoCard num(int id, UnoColor color, int number) { return { id, color, UnoKind::number, number }; }
UnoCard act(int id, UnoColor color, UnoKind kind) { return { id, color, kind, -1 }; }
UnoCard wild(int id, bool drawFour = false) { return { id, W, drawFour ? UnoKind::wildDrawFour : UnoKind::wild, -1 }; }

// Plenty of green number cards to draw from.
std::vector<UnoCard> pile(int count, int firstId = 200)
{
    // Green numbers 1 to 9 over and over, with ids from 200 up, above the ids the tests give their
    // own cards.
    std::vector<UnoCard> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(num(firstId + i, G, i % 9 + 1));
    return cards;
}

// Sets of ids compare hands regardless of order and reveal duplicate ids by their size.
std::set<int> ids(const std::vector<UnoCard>& cards)
{
    std::set<int> out;
    for (const UnoCard& c : cards)
        out.insert(c.id);
    return out;
}

} // namespace

TEST(Uno, TheDeckAndTheDeal)
{
    const auto deck = UnoEngine::newDeck();
    // The deck's order is fixed: ids equal positions, each colour takes 25 places with one 0 and
    // two of each other number (red 1 at 1 and 2), skip and draw two sit at 19 and 24 in red, blue
    // begins at 25, and the wild cards fill 100 to 107 with a draw four last.
    ASSERT_EQ(deck.size(), 108u);
    for (int i = 0; i < 108; ++i)
        EXPECT_EQ(deck[std::size_t(i)].id, i);
    EXPECT_EQ(deck[0], num(0, R, 0));
    EXPECT_EQ(deck[1], num(1, R, 1));
    EXPECT_EQ(deck[2], num(2, R, 1));
    EXPECT_EQ(deck[19], act(19, R, UnoKind::skip));
    EXPECT_EQ(deck[24], act(24, R, UnoKind::drawTwo));
    EXPECT_EQ(deck[25], num(25, B, 0));
    EXPECT_EQ(deck[100], wild(100));
    EXPECT_EQ(deck[107], wild(107, true));

    // Two engines with the same seed must deal identically.
    UnoEngine a(11), b(11);
    EXPECT_EQ(a.playerHand().size(), 7u);
    EXPECT_EQ(a.aiHand().size(), 7u);
    // Seven cards to each hand and one to the top of the discard pile.
    EXPECT_EQ(a.drawPile().size(), 108u - 15u);
    // The first top card is never a wild one, so the active colour can simply be its colour.
    EXPECT_FALSE(a.topCard().isWild());
    EXPECT_EQ(a.activeColor(), a.topCard().color);
    EXPECT_EQ(a.playerHand(), b.playerHand());
    EXPECT_EQ(a.topCard(), b.topCard());
    EXPECT_EQ(a.topCard().label() + "/" + a.playerHand().front().label(), "9/9");
}

TEST(Uno, MatchingByColourNumberSymbolOrWild)
{
    UnoEngine engine(1);
    // The arguments are the player's hand, the computer's hand, the top card, the active colour
    // and the draw pile.
    engine.setTable({}, { num(90, R, 1) }, num(1, R, 5), R, pile(10));
    struct Case {
        UnoCard card;
        bool playable;
    };
    // On red 5 a card plays by colour or number, and both wild kinds always play; blue 6 and blue
    // skip match neither.
    const Case onRedFive[] = {
        { num(2, R, 9), true }, { num(3, B, 5), true }, { num(4, B, 6), false }, { act(5, B, UnoKind::skip), false },
        { wild(6), true }, { wild(7, true), true },
    };
    for (const Case& c : onRedFive)
        EXPECT_EQ(engine.canPlay(c.card), c.playable) << c.card.id;
    // On a reverse a reverse of any colour matches, but another symbol or number of a different
    // colour does not.
    engine.setTable({}, { num(90, R, 1) }, act(1, B, UnoKind::reverse), B, pile(10));
    EXPECT_TRUE(engine.canPlay(act(2, Y, UnoKind::reverse)));
    EXPECT_FALSE(engine.canPlay(act(3, Y, UnoKind::skip)));
    EXPECT_FALSE(engine.canPlay(num(4, Y, 5)));
    // A wild card on top is matched only by the active colour or another wild.
    engine.setTable({}, { num(90, R, 1) }, wild(1), Y, pile(10));
    EXPECT_TRUE(engine.canPlay(num(2, Y, 3)));
    EXPECT_FALSE(engine.canPlay(num(3, R, 3)));
    EXPECT_FALSE(engine.canPlay(act(4, R, UnoKind::skip)));
    EXPECT_TRUE(engine.canPlay(wild(5)));
}

TEST(Uno, ThePlayersActionCardsGiveThePlayerTheNextPlay)
{
    struct Case {
        const char* name;
        UnoCard card;
        std::size_t aiCards;
    };
    // aiCards is the computer's hand after the player's card: two more after a draw two, unchanged
    // after a skip or reverse, because the computer never gets to play.
    const Case cases[] = {
        { "draw two", act(10, R, UnoKind::drawTwo), 4 },
        { "skip", act(10, R, UnoKind::skip), 2 },
        { "reverse", act(10, R, UnoKind::reverse), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnoEngine engine(1);
        engine.setTable({ c.card, num(11, B, 4) }, { num(20, R, 2), num(21, R, 3) }, num(1, R, 5), R, pile(10));
        EXPECT_TRUE(engine.playHumanCard(10));
        EXPECT_EQ(engine.aiHand().size(), c.aiCards) << "the computer did not play";
        // Each card the player plays is worth 40.
        EXPECT_EQ(engine.score(), 40);
        EXPECT_EQ(engine.topCard().id, 10);
    }
    // A number card passes the turn: the computer plays its first playable card.
    UnoEngine engine(1);
    // Blue 2 does not match red 7, so the computer plays red 3, its first playable card in hand
    // order.
    engine.setTable({ num(10, R, 7), num(11, B, 4) }, { num(20, B, 2), num(21, R, 3), num(22, R, 4) }, num(1, R, 5), R, pile(10));
    const auto before = engine.playerHand();
    // Both refused plays leave the hand exactly as it was.
    EXPECT_FALSE(engine.playHumanCard(11)) << "blue 4 on red 5";
    EXPECT_FALSE(engine.playHumanCard(99)) << "not in the hand";
    EXPECT_EQ(engine.playerHand(), before);
    EXPECT_TRUE(engine.playHumanCard(10));
    EXPECT_EQ(engine.topCard().id, 21);
    EXPECT_EQ(engine.aiHand().size(), 2u);
}

TEST(Uno, ColourChoiceAfterAWildCard)
{
    UnoEngine engine(1);
    // The player holds a wild draw four, blue 4 and green 4, so after the choice the blue card
    // becomes playable.
    engine.setTable({ wild(10, true), num(11, B, 4), num(12, G, 4) }, { num(20, B, 2), num(21, Y, 3) }, num(1, R, 5), R, pile(10));
    EXPECT_TRUE(engine.playHumanCard(10));
    EXPECT_TRUE(engine.awaitingColor());
    // The four cards are drawn when the wild is played, before any colour is named.
    EXPECT_EQ(engine.aiHand().size(), 6u) << "draw four at once";
    for (const UnoCard& card : engine.playerHand())
        EXPECT_FALSE(engine.canPlay(card)) << "the hand waits for the colour";
    EXPECT_FALSE(engine.drawHuman());
    EXPECT_FALSE(engine.playHumanCard(11));
    // Wild is not a colour that can be named; the refusal leaves the choice open.
    EXPECT_FALSE(engine.chooseWildColor(W));
    EXPECT_TRUE(engine.chooseWildColor(B));
    EXPECT_FALSE(engine.awaitingColor());
    // After a draw four the computer does not play, so its hand stays at 6 and the turn is the
    // player's again.
    EXPECT_EQ(engine.aiHand().size(), 6u) << "after a draw four the player plays again";
    EXPECT_FALSE(engine.chooseWildColor(G)) << "no choice is open";
    EXPECT_TRUE(engine.playHumanCard(11));

    // A plain wild passes the turn after the choice: the computer plays blue 2.
    UnoEngine plain(1);
    plain.setTable({ wild(10), num(11, B, 4) }, { num(20, B, 2), num(21, Y, 3) }, num(1, R, 5), R, pile(10));
    EXPECT_TRUE(plain.playHumanCard(10));
    EXPECT_TRUE(plain.chooseWildColor(B));
    // Here the turn passes after the colour is named, and the computer answers blue with its blue
    // 2.
    EXPECT_EQ(plain.topCard().id, 20);
}

TEST(Uno, TheComputerChainsUpToFivePlays)
{
    UnoEngine engine(1);
    // The computer's hand is ordered so that each card played makes the next one playable.
    engine.setTable({ num(10, R, 7), num(11, B, 1) },
        { act(20, R, UnoKind::skip), act(21, R, UnoKind::reverse), act(22, R, UnoKind::drawTwo), wild(23, true),
            act(24, B, UnoKind::drawTwo), num(25, B, 9), num(26, Y, 1) },
        num(1, R, 5), R, pile(20));
    // Red 7 on red 5 starts the computer's turn; the five plays that follow are traced below.
    EXPECT_TRUE(engine.playHumanCard(10));
    // skip, reverse, draw two (+2), wild draw four (+4, blue chosen: two blue cards), blue draw two (+2): five.
    EXPECT_EQ(engine.topCard().id, 24);
    EXPECT_EQ(engine.activeColor(), B);
    // The player's one remaining card plus the 2, 4 and 2 drawn from the computer's three draw
    // cards.
    EXPECT_EQ(engine.playerHand().size(), 1u + 2 + 4 + 2);
    // The fifth play ends the chain, so blue 9 and yellow 1 stay in the computer's hand although
    // blue 9 would match.
    EXPECT_EQ(ids(engine.aiHand()), (std::set { 25, 26 }));

    // Without a playable card the computer draws exactly one and passes; the player's draw always passes.
    UnoEngine stuck(1);
    // The draw pile is taken from its back: the player gets 31, yellow 9, then the computer,
    // unable to play blue 2 on red 5, gets 30.
    stuck.setTable({ num(10, R, 7), num(11, R, 8) }, { num(20, B, 2) }, num(1, R, 5), R, { num(30, B, 3), num(31, Y, 9) });
    EXPECT_TRUE(stuck.drawHuman());
    EXPECT_EQ(stuck.playerHand().back().id, 31);
    EXPECT_EQ(ids(stuck.aiHand()), (std::set { 20, 30 }));
    // Nobody played, so the top card is still red 5.
    EXPECT_EQ(stuck.topCard().id, 1);
}

// After its wild card the computer names the colour it holds most, on a tie the one it holds first in hand.
TEST(Uno, TheComputersColourAfterAWild)
{
    struct Case {
        const char* name;
        std::vector<UnoCard> aiHand; // the wild first, so it is the card played
        UnoColor expected;
    };
    // Each case leads with the wild so that it is the card the computer plays; the colours after
    // it decide the choice.
    const Case cases[] = {
        { "tie: the earlier card's colour", { wild(20), num(21, Y, 1), num(22, B, 2) }, Y },
        { "tie the other way round", { wild(20), num(21, B, 1), num(22, Y, 2) }, B },
        { "the larger count beats the earlier card", { wild(20), num(21, B, 1), num(22, G, 2), num(23, G, 3) }, G },
        { "wild cards do not count", { wild(20), wild(21), num(22, Y, 2) }, Y },
        { "only wild cards left: red", { wild(20), wild(21, true) }, R },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnoEngine engine(1);
        // Red 7 on red 5 hands the turn to the computer, which plays its leading wild.
        engine.setTable({ num(10, R, 7), num(11, R, 8) }, c.aiHand, num(1, R, 5), R, pile(10));
        ASSERT_TRUE(engine.playHumanCard(10));
        // Only the wild is played: after a plain wild the turn passes back to the player.
        ASSERT_EQ(engine.topCard().id, 20);
        EXPECT_EQ(engine.activeColor(), c.expected);
    }
}

TEST(Uno, AnEmptyDrawPileRefillsWithNumberCardsOfFreshIds)
{
    UnoEngine engine(1);
    // An empty draw pile, so the first draw must refill it.
    engine.setTable({ num(10, R, 7), num(11, R, 8) }, { num(20, B, 2) }, num(1, R, 5), R, {});
    EXPECT_TRUE(engine.drawHuman());
    // 36 new number cards; one to the player, one to the computer (blue 2 does not match red 7... it drew).
    EXPECT_EQ(engine.drawPile().size() + 2, 36u);
    std::set<int> all = ids(engine.drawPile());
    for (const auto* hand : { &engine.playerHand(), &engine.aiHand() })
        for (const UnoCard& card : *hand)
            all.insert(card.id);
    // The 36 new ids and the three cards dealt in the hands (10, 11 and 20) are all distinct.
    EXPECT_EQ(all.size(), 36u + 3);
    for (const UnoCard& card : engine.drawPile()) {
        EXPECT_EQ(card.kind, UnoKind::number);
        EXPECT_GE(card.number, 1);
        // Refill ids start at 108, the first id past the 108-card deck, so they never collide with
        // a card still in play.
        EXPECT_GE(card.id, 108);
        EXPECT_LT(card.id, 108 + 36);
    }
}

TEST(Uno, TheLastCardEndsTheGameAtOnce)
{
    UnoEngine engine(1);
    // The player's only card is a wild draw four, so playing it empties the hand.
    engine.setTable({ wild(10, true) }, { num(20, B, 2), num(21, Y, 3), num(22, Y, 4) }, num(1, R, 5), R, pile(10));
    EXPECT_TRUE(engine.playHumanCard(10));
    EXPECT_TRUE(engine.won());
    // The game ends before any colour is asked for or any penalty cards are drawn.
    EXPECT_FALSE(engine.awaitingColor());
    EXPECT_EQ(engine.aiHand().size(), 3u) << "nobody draws";
    // The total is the 40 for the card played, plus 400 and 90 for the win as the engine scores
    // it.
    EXPECT_EQ(engine.score(), 40 + 400 + 90);
    EXPECT_FALSE(engine.drawHuman());

    UnoEngine losing(1);
    // After red 7 the computer's only card, red 2, matches and ends the game with the player
    // losing.
    losing.setTable({ num(10, R, 7), num(11, G, 1) }, { num(20, R, 2) }, num(1, R, 5), R, pile(10));
    EXPECT_TRUE(losing.playHumanCard(10));
    EXPECT_TRUE(losing.lost());
    // A loss keeps only the 40 earned for the one card played.
    EXPECT_EQ(losing.score(), 40);
    EXPECT_FALSE(losing.playHumanCard(11));
}

TEST(Uno, SeededGamesEndWithUniqueIds)
{
    int won = 0, lost = 0;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        UnoEngine engine(seed);
        int turns = 0;
        while (!engine.won() && !engine.lost()) {
            ASSERT_LT(++turns, 3000);
            if (engine.awaitingColor()) {
                // Any of the first four colour values must be accepted as the named colour.
                ASSERT_TRUE(engine.chooseWildColor(UnoColor(seed % 4)));
                continue;
            }
            bool played = false;
            // The player plays the first playable card in hand order and draws only when none
            // plays.
            for (const UnoCard& card : engine.playerHand())
                if (engine.canPlay(card)) {
                    ASSERT_TRUE(engine.playHumanCard(card.id));
                    played = true;
                    break;
                }
            if (!played) {
                ASSERT_TRUE(engine.drawHuman());
            }
            // Every card in play, counted as the draw pile, the top card and both hands, must have
            // its own id after each turn.
            std::set<int> all = ids(engine.drawPile());
            all.insert(engine.topCard().id);
            std::size_t total = engine.drawPile().size() + 1;
            for (const auto* hand : { &engine.playerHand(), &engine.aiHand() }) {
                total += hand->size();
                for (const UnoCard& card : *hand)
                    all.insert(card.id);
            }
            ASSERT_EQ(all.size(), total) << "two cards share an id";
            // A wild colour is never left active after a choice.
            ASSERT_NE(engine.activeColor(), W);
        }
        (engine.won() ? won : lost) += 1;
    }
    // Both outcomes must occur more than 30 times in the 300 games.
    EXPECT_GT(won, 30);
    EXPECT_GT(lost, 30);
}
