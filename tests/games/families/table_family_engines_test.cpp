// Rules of the card table, dice board and party duel families on crafted piles and fixed seeds.
#include "games/families/card_table/logic/card_table_engine.h"
#include "games/families/dice_board/logic/dice_board_engine.h"
#include "games/families/party_duel/logic/party_duel_engine.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavlorin;
using namespace tavlorin::families;

namespace {

using Cards = std::vector<PlayingCardItem>;
// Suit defaults to 0, so card(10) and card(10, 0) are the same card.
PlayingCardItem card(int rank, int suit = 0) { return { rank, suit }; }
// A stock from which `draws` come in order (the stock draws from its end), over a cushion of 20 fives.
Cards stockDrawing(Cards draws)
{
    // The stock draws from its end, so the draws go on reversed: {A, B} yields twenty fives, then
    // B, then A, and A comes first. The twenty fives keep the stock at 20 cards or more, above the
    // fewer-than-ten renewal.
    Cards stock(20, card(5, 3));
    stock.insert(stock.end(), draws.rbegin(), draws.rend());
    return stock;
}

CardTableEngine blackjack(int target = 600, std::uint64_t seed = 7)
{
    // Blackjack with a target of 600 and seed 7 unless a test asks for others.
    return CardTableEngine({ .mode = CardTableMode::blackjack21, .targetScore = target }, seed);
}

} // namespace

// ---- card table: blackjack ------------------------------------------------------------------------------

TEST(CardTable, HandTotalsCountAcesElevenUntilTheyWouldBust)
{
    // Aces count 11 until that would pass 21. A+K+9 is 30 with 11, so the ace drops to 1 for 20.
    // A+A+9 is 11+1+9 = 21, and four aces are 11+1+1+1 = 14. Kings and queens count 10, so Q+J+2
    // busts at 22 with no ace to lower.
    const struct {
        Cards cards;
        int total;
    } cases[] {
        { { card(1), card(13), card(9) }, 20 },
        { { card(1), card(1), card(9) }, 21 },
        { { card(1), card(6) }, 17 },
        { { card(12), card(11), card(2) }, 22 },
        { { card(1), card(1), card(1), card(1) }, 14 },
        { {}, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardTableEngine::handTotal(c.cards), c.total);
}

TEST(CardTable, AFreshDealLeavesTheStockAsTheRulesSay)
{
    const CardTableEngine bj = blackjack();
    // Two cards each from 52 leave 48.
    EXPECT_EQ(bj.stock().size(), 48u);
    EXPECT_EQ(bj.playerHand().size(), 2u);
    EXPECT_EQ(bj.dealerHand().size(), 2u);
    CardTableEngine match({ .mode = CardTableMode::rankMatchClear }, 7);
    // 18 tableau slots, one open card and a stock of 33 add up to 52.
    EXPECT_EQ(match.tableau().size(), 18u);
    EXPECT_TRUE(match.openCard().has_value());
    EXPECT_EQ(match.stock().size(), 33u);
    // Every card of the deck once.
    std::set<std::pair<int, int>> seen;
    for (const auto& c : match.stock())
        seen.insert({ c.rank, c.suit });
    for (const auto& slot : match.tableau())
        seen.insert({ slot->rank, slot->suit });
    seen.insert({ match.openCard()->rank, match.openCard()->suit });
    // 52 distinct rank and suit pairs across stock, tableau and open card mean no card is dealt
    // twice.
    EXPECT_EQ(seen.size(), 52u);
    // Seeded: the same seed deals the same, a reset deals on from the generator.
    CardTableEngine again({ .mode = CardTableMode::rankMatchClear }, 7);
    EXPECT_EQ(again.tableau(), match.tableau());
    again.reset();
    // The reset does not reseed, so the second deal for the same seed differs from its first.
    EXPECT_NE(again.tableau(), match.tableau());
}

TEST(CardTable, TheDealerDrawsToSeventeenAndTheHandScoresAsTheRulesSay)
{
    // In each case the player stands. `dealerCards` is the dealer's hand size when play stops, and
    // `score` is 150 for a won hand and 0 for a lost one.
    const struct {
        const char* name;
        Cards player, dealer, draws;
        int dealerCards, score;
    } cases[] {
        { "equal totals go to the player", { card(10), card(8) }, { card(10), card(8) }, {}, 2, 150 },
        { "a dealer bust scores", { card(10), card(2) }, { card(10), card(6) }, { card(9) }, 3, 150 },
        { "a dealer above the player wins", { card(10), card(7) }, { card(10), card(9) }, {}, 2, 0 },
        { "soft seventeen stands", { card(10), card(6) }, { card(1), card(6) }, { card(2) }, 2, 0 },
        { "draws while below seventeen", { card(10), card(10) }, { card(2), card(3) }, { card(1), card(1), card(13) }, 4, 150 },
    };
    // The soft seventeen A+6 stands, so its 2 stays in the stock. In the last case the dealer goes
    // 2+3 = 5, then the ace as 11 to 16, then the next ace as 1 to 17, and stops with four cards,
    // leaving the king.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CardTableEngine e = blackjack();
        e.setHands(c.player, c.dealer);
        e.setStock(stockDrawing(c.draws));
        const Cards dealerBefore = c.dealer;
        ASSERT_TRUE(e.stand());
        EXPECT_EQ(e.score(), c.score);
        EXPECT_EQ(e.handsPlayed(), 1);
        // The next round is dealt at once: two fresh cards each.
        EXPECT_EQ(e.dealerHand().size(), 2u);
        // The stock started at 20 plus the draws, lost the dealer's extra cards and then four for
        // the new deal: the last case gives 20 + 3 − 2 − 4 = 17.
        EXPECT_EQ(e.stock().size(), 20u + c.draws.size() - std::size_t(c.dealerCards - 2) - 4u);
    }
}

TEST(CardTable, BustsAndStandsEndTheGameAtTheHandLimits)
{
    // A bust on hands one to five deals the next hand; on the sixth it loses.
    CardTableEngine e = blackjack();
    for (int hand = 1; hand <= 6; ++hand) {
        // Each hand the player holds 20, and the king drawn makes 30.
        e.setHands({ card(10), card(10) }, { card(10), card(7) });
        e.setStock(stockDrawing({ card(13) }));
        ASSERT_TRUE(e.hit());
        EXPECT_EQ(e.handsPlayed(), hand);
        // Only the sixth bust ends the game.
        EXPECT_EQ(e.lost(), hand == 6) << hand;
    }
    EXPECT_EQ(e.playerHand().size(), 3u) << "the losing hand stays on the table";
    // After the loss, hit and stand are both refused and no further hand is counted.
    EXPECT_FALSE(e.hit());
    EXPECT_FALSE(e.stand());
    EXPECT_EQ(e.handsPlayed(), 6);

    // A hit that stays at 21 or less changes no count.
    CardTableEngine soft = blackjack();
    soft.setHands({ card(1), card(5) }, { card(10), card(7) });
    soft.setStock(stockDrawing({ card(10) }));
    // Ace and 5 make a soft 16; the 10 turns the ace to 1, which keeps the total at 16.
    ASSERT_TRUE(soft.hit());
    EXPECT_EQ(soft.handsPlayed(), 0);
    EXPECT_EQ(CardTableEngine::handTotal(soft.playerHand()), 16);

    // Standing on the sixth hand deals a seventh; losing the seventh stand loses the game.
    CardTableEngine seven = blackjack();
    // setProgress takes the score and the hands played: five hands done, nothing scored.
    seven.setProgress(0, 5);
    seven.setHands({ card(10), card(7) }, { card(10), card(9) });
    seven.setStock(stockDrawing({}));
    // 17 against 19 loses the sixth hand but still deals a seventh.
    ASSERT_TRUE(seven.stand());
    EXPECT_FALSE(seven.lost());
    seven.setHands({ card(10), card(7) }, { card(10), card(9) });
    ASSERT_TRUE(seven.stand());
    // The same loss on the seventh hand ends the game with seven hands counted.
    EXPECT_TRUE(seven.lost());
    EXPECT_EQ(seven.handsPlayed(), 7);

    // A stand that reaches the target wins at once.
    CardTableEngine win = blackjack(450);
    // 300 plus one won hand at 150 reaches the target of 450 exactly.
    win.setProgress(300, 2);
    win.setHands({ card(10), card(9) }, { card(10), card(8) });
    win.setStock(stockDrawing({}));
    ASSERT_TRUE(win.stand());
    EXPECT_TRUE(win.won());
    EXPECT_EQ(win.score(), 450);
    EXPECT_EQ(win.dealerHand().size(), 2u) << "the last hands stay";
}

TEST(CardTable, AShortStockIsRenewedBeforeTheNextRoundAndMidHand)
{
    CardTableEngine e = blackjack();
    e.setHands({ card(10), card(8) }, { card(10), card(9) });
    // Nine cards is below ten; the dealer stands on 19 without drawing from them.
    e.setStock(Cards(9, card(4)));
    ASSERT_TRUE(e.stand());
    EXPECT_EQ(e.stock().size(), 48u) << "fewer than 10 cards: a new deck of 52 before the deal";
    CardTableEngine empty = blackjack();
    empty.setHands({ card(2), card(3) }, { card(10), card(9) });
    empty.setStock({});
    // An empty stock is renewed for the hit itself: 52 less the card drawn leaves 51.
    ASSERT_TRUE(empty.hit());
    EXPECT_EQ(empty.playerHand().size(), 3u);
    EXPECT_EQ(empty.stock().size(), 51u);
}

TEST(CardTable, LevelsScaleTheTargetAndModesRefuseTheOthersMoves)
{
    // The targets fit 5% of the base per level above the first, rounded: 600 × 1.05 = 630, 600 ×
    // 2.45 = 1470 at level 30, and 450 × 1.05 = 472.5 shown as 473.
    EXPECT_EQ(cardTableForLevel({ .targetScore = 600 }, 2).targetScore, 630);
    EXPECT_EQ(cardTableForLevel({ .targetScore = 600 }, 16).targetScore, 1050);
    EXPECT_EQ(cardTableForLevel({ .targetScore = 600 }, 30).targetScore, 1470);
    EXPECT_EQ(cardTableForLevel({ .targetScore = 450 }, 2).targetScore, 473);
    // Blackjack keeps its seven hands while two of them may be lost, then adds one per 150.
    for (const auto& [level, hands] : { std::pair { 1, 7 }, { 6, 7 }, { 7, 8 }, { 11, 8 }, { 12, 9 }, { 17, 10 }, { 30, 12 } })
        EXPECT_EQ(cardTableForLevel({ .targetScore = 600 }, level).hands, hands) << level;
    // The blackjack hand counts fit the wins needed plus two. Level 7's target of 780 needs six
    // hands at 150, so eight; level 30's 1470 needs ten, so twelve. Rank match clear stays at 7
    // even at level 30.
    EXPECT_EQ(cardTableForLevel({ .mode = CardTableMode::rankMatchClear, .targetScore = 600 }, 30).hands, 7);
    // Level 17 gives a target of 1080 and ten hands; from 900 after six hands, each won stand adds
    // 150.
    CardTableEngine eight(cardTableForLevel({ .targetScore = 600 }, 17), 5);
    eight.setProgress(900, 6);
    eight.setHands({ card(10), card(9) }, { card(10), card(8) });
    eight.setStock(stockDrawing({}));
    ASSERT_TRUE(eight.stand());
    EXPECT_FALSE(eight.lost()) << "a seventh scored hand leaves an eighth to play";
    eight.setHands({ card(10), card(9) }, { card(10), card(8) });
    ASSERT_TRUE(eight.stand());
    EXPECT_TRUE(eight.won());
    // 900 + 150 + 150 = 1200 passes 1080 and wins.
    EXPECT_EQ(eight.score(), 1200);
    CardTableEngine bj = blackjack();
    // Blackjack refuses the rank-match moves and does not lose because of them; rank match clear
    // likewise refuses hit and stand.
    EXPECT_FALSE(bj.drawStock());
    EXPECT_FALSE(bj.tapTableau(0));
    EXPECT_FALSE(bj.lost());
    CardTableEngine match({ .mode = CardTableMode::rankMatchClear }, 3);
    EXPECT_FALSE(match.hit());
    EXPECT_FALSE(match.stand());
    EXPECT_EQ(match.handsPlayed(), 0);
}

// ---- card table: rank match clear -----------------------------------------------------------------------

TEST(CardTable, RankMatchTakesNeighboursAndWrapsAceAndKing)
{
    // A tapped card is taken when its rank equals the open card's or differs from it by one, with
    // ace and king counting as neighbours; 1 on 12 and 2 on 13 wrap no further.
    const struct {
        int tapped, open;
        bool taken;
    } cases[] { { 13, 1, true }, { 1, 13, true }, { 7, 7, true }, { 6, 7, true }, { 8, 7, true }, { 1, 12, false },
        { 2, 13, false }, { 5, 7, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tapped) + " on " + std::to_string(c.open));
        CardTableEngine e({ .mode = CardTableMode::rankMatchClear }, 1);
        e.setTableau({ card(c.tapped, 1), card(4) }, card(c.open));
        EXPECT_EQ(e.tapTableau(0), c.taken);
        // A take scores 50, empties the slot and makes the tapped card the open one.
        EXPECT_EQ(e.score(), c.taken ? 50 : 0);
        EXPECT_EQ(e.tableau()[0].has_value(), !c.taken);
        EXPECT_EQ(e.openCard()->rank, c.taken ? c.tapped : c.open);
    }
}

TEST(CardTable, ClearingTheTableauWinsAndDrawingOnAnEmptyStockLoses)
{
    CardTableEngine e({ .mode = CardTableMode::rankMatchClear }, 1);
    std::vector<std::optional<PlayingCardItem>> tableau;
    for (int i = 0; i < 18; ++i)
        tableau.push_back(card(i % 2 == 0 ? 6 : 5));
    e.setTableau(tableau, card(5));
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(e.tapTableau(i));
    EXPECT_FALSE(e.tapTableau(0)) << "an empty slot";
    EXPECT_FALSE(e.won());
    ASSERT_TRUE(e.tapTableau(17));
    EXPECT_TRUE(e.won());
    // Eighteen takes at 50 make 900; clearing the tableau brings the score to 1200.
    EXPECT_EQ(e.score(), 1200);
    EXPECT_FALSE(e.drawStock());

    CardTableEngine draw({ .mode = CardTableMode::rankMatchClear }, 1);
    // A lone ace under an open 7, with a stock of one 9.
    draw.setTableau({ card(1) }, card(7));
    draw.setStock({ card(9, 2) });
    ASSERT_TRUE(draw.drawStock());
    EXPECT_EQ(draw.openCard(), card(9, 2));
    EXPECT_FALSE(draw.lost()) << "an empty stock with no match waits for Draw";
    EXPECT_FALSE(draw.drawStock());
    // With the stock empty and still no match, the refused Draw is what loses.
    EXPECT_TRUE(draw.lost());
    EXPECT_FALSE(draw.tapTableau(0));
}

// ---- dice board -----------------------------------------------------------------------------------------

TEST(DiceBoard, ThrowsScoreTheirFacesBonusesAndBusts)
{
    // Plain sums score as they are, as 1+2 = 3 and 2+2+5 = 9. 3+3 scores 16, and 4+4+4 and
    // 6+6+6+6+2 score 10 and 25 over their sums. −1 marks a bust, as for 1+1 and 1+1+1, while
    // 1+1+2 scores its sum of 4 and a single 1 scores 1.
    const struct {
        std::vector<int> faces;
        int points;
    } cases[] { { { 4 }, 4 }, { { 1 }, 1 }, { { 3, 3 }, 16 }, { { 1, 1 }, -1 }, { { 1, 2 }, 3 }, { { 4, 4, 4 }, 37 },
        { { 2, 2, 5 }, 9 }, { { 1, 1, 1 }, -1 }, { { 1, 1, 2 }, 4 }, { { 6, 6, 6, 6, 2 }, 51 } };
    for (const auto& c : cases)
        EXPECT_EQ(DiceBoardEngine::throwPoints(c.faces), c.points);
}

TEST(DiceBoard, RollsBanksAndTheComputerFollowTheRules)
{
    // Over many seeds: a roll adds its throw's points or busts and hands over to the computer.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        DiceBoardEngine e({ .diceCount = 2, .targetPoints = 1000 }, seed);
        const int before = e.turnPoints();
        ASSERT_TRUE(e.roll());
        const int points = DiceBoardEngine::throwPoints(e.dice());
        // A negative throw is a bust: the turn's points are lost and the computer takes its turn
        // at once.
        if (points < 0) {
            EXPECT_EQ(e.turnPoints(), 0);
            EXPECT_GE(e.aiPoints(), 2) << "the computer played";
        } else {
            EXPECT_EQ(e.turnPoints(), before + points);
            EXPECT_EQ(e.aiPoints(), 0);
        }
        // rolls counts the player's roll whether it scored or busted.
        EXPECT_EQ(e.rolls(), 1);
    }
    DiceBoardEngine e({ .diceCount = 3, .targetPoints = 80 }, 5);
    // Before any roll the dice read all ones.
    EXPECT_EQ(e.dice(), std::vector<int>({ 1, 1, 1 }));
    EXPECT_FALSE(e.bank()) << "nothing at stake";
    EXPECT_EQ(e.aiPoints(), 0) << "and the computer did not play";
    // setPoints takes the turn, banked and computer points: 30 at stake and nothing banked.
    e.setPoints(30, 0, 0);
    ASSERT_TRUE(e.bank());
    EXPECT_EQ(e.bankedPoints(), 30);
    // The score reads ten times the banked points.
    EXPECT_EQ(e.score(), 300);
    EXPECT_EQ(e.turnPoints(), 0);
    // The computer's turn after the bank, with three dice, leaves it between 3 and 18.
    EXPECT_GE(e.aiPoints(), 3);
    EXPECT_LE(e.aiPoints(), 18);
}

TEST(DiceBoard, ReachingTheTargetWinsOrLosesTheGame)
{
    DiceBoardEngine win({ .diceCount = 2, .targetPoints = 80 }, 9);
    // Banking 25 onto 60 makes 85, past 80; 850 plus 300 for the win gives 1150.
    win.setPoints(25, 60, 70);
    ASSERT_TRUE(win.bank());
    EXPECT_TRUE(win.won());
    EXPECT_EQ(win.score(), 1150);
    EXPECT_EQ(win.aiPoints(), 70) << "the computer does not roll after a win";
    EXPECT_FALSE(win.roll());
    EXPECT_FALSE(win.bank());

    DiceBoardEngine lose({ .diceCount = 5, .targetPoints = 80 }, 9);
    // The computer starts at 79, one short of the target, and its turn after the bank ends the
    // game as a loss.
    lose.setPoints(10, 0, 79);
    ASSERT_TRUE(lose.bank());
    EXPECT_TRUE(lose.lost());
    // Ten banked points read as 100.
    EXPECT_EQ(lose.score(), 100);
    lose.reset();
    EXPECT_EQ(lose.aiPoints(), 0);
    // Reset puts all five dice back to ones and clears the computer's points.
    EXPECT_EQ(lose.dice(), std::vector<int>(5, 1));
    EXPECT_FALSE(lose.lost());

    // The same rounded 5% per level as the card table: 80 × 2.45 = 196, and 150 × 1.05 = 157.5
    // shown as 158.
    EXPECT_EQ(diceBoardForLevel({ .targetPoints = 80 }, 2).targetPoints, 84);
    EXPECT_EQ(diceBoardForLevel({ .targetPoints = 80 }, 30).targetPoints, 196);
    EXPECT_EQ(diceBoardForLevel({ .targetPoints = 150 }, 2).targetPoints, 158);
    EXPECT_EQ(diceBoardForLevel({ .targetPoints = 150 }, 30).targetPoints, 368);
}

// ---- party duel -----------------------------------------------------------------------------------------

TEST(PartyDuel, TheFirstToTheTargetWinsAndLaterTapsCountNothing)
{
    PartyDuelEngine e({ .mode = PartyMode::splitDuel2P, .targetPoints = 25 }, 1);
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(e.tapP1());
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(e.tapP2());
    // P1 stops at 17 and P2 at 24, so there is no winner until P2's 25th tap reaches the target.
    EXPECT_EQ(e.winner(), 0);
    ASSERT_TRUE(e.tapP2());
    EXPECT_EQ(e.winner(), 2);
    // After a winner both taps are refused and the points stay as they are.
    EXPECT_FALSE(e.tapP1());
    EXPECT_FALSE(e.tapP2());
    EXPECT_EQ(e.p1Points(), 17);
    EXPECT_EQ(e.p2Points(), 25);
    // The wheel spin is refused in duel mode.
    EXPECT_FALSE(e.spinParty());
    e.reset();
    EXPECT_EQ(e.winner(), 0);
    EXPECT_EQ(e.p2Points(), 0);
}

TEST(PartyDuel, TheWheelScoresFiftyASpinAndShowsTheChineseListInOrder)
{
    ASSERT_EQ(partyPrompts().size(), 10u);
    ASSERT_EQ(chineseWheelPrompts().size(), 8u);
    PartyDuelEngine e({ .mode = PartyMode::partyWheel }, 4);
    // The wheel refuses duel taps.
    EXPECT_FALSE(e.tapP1());
    std::set<std::string> drawn;
    tavlorin::SeededRandom draws(4); // one uniform draw over the list per spin
    for (int spin = 1; spin <= 40; ++spin) {
        ASSERT_TRUE(e.spinParty());
        EXPECT_EQ(e.p1Points(), spin * 50);
        // The engine's generator starts from the same seed 4 and makes one nextInt(10) draw per
        // spin, so the twin generator predicts each prompt.
        EXPECT_EQ(e.currentPrompt(), partyPrompts()[std::size_t(draws.nextInt(10))]) << spin;
        drawn.insert(e.currentPrompt());
        EXPECT_EQ(e.promptText(false), e.currentPrompt());
        // The Chinese text walks its eight entries in order, whatever prompt was drawn: spin 9
        // shows the first entry again.
        EXPECT_EQ(e.promptText(true), chineseWheelPrompts()[std::size_t((spin - 1) % 8)]);
    }
    EXPECT_GT(drawn.size(), 5u) << "draws spread over the list";
    PartyDuelEngine single({ .mode = PartyMode::partyWheel, .prompts = { "Only one" } }, 4);
    single.spinParty();
    single.spinParty();
    // With one custom prompt, every spin shows it.
    EXPECT_EQ(single.currentPrompt(), "Only one");
    single.reset();
    // Reset clears the spin count and the points.
    EXPECT_EQ(single.spinCount(), 0);
    EXPECT_EQ(single.p1Points(), 0);
}
