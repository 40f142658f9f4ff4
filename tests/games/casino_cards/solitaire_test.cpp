// Klondike by taps: the deal, the stock, the placing rules, where a tapped card goes, the scores, and many
// seeded games played by engine calls.
#include "games/solitaire/logic/solitaire_engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

using namespace tavlorin;
using games::Difficulty;

namespace {

// "QH" is the queen of hearts face up, "?QH" face down; "10S" the ten of spades.
PlayingCard card(const std::string& text)
{
    // A leading '?' marks the card face down and is stripped before parsing, e.g. "?10S" gives
    // body "10S", rank "10", suit 'S', rank 10, faceUp false.
    const bool down = text[0] == '?';
    const std::string body = down ? text.substr(1) : text;
    const std::string rank = body.substr(0, body.size() - 1);
    static const std::string suits = "SHCD", ranks[] = { "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K" };
    // A rank text not in the table leaves r at 0.
    int r = 0;
    for (int i = 0; i < 13; ++i)
        if (ranks[i] == rank)
            r = i + 1;
    // The suit is the index of the last character in "SHCD".
    return { CardSuit(suits.find(body.back())), r, !down };
}

using Piles = std::vector<std::vector<std::string>>;

// A position from the listed piles; every card not listed lies face down in the stock.
SolitaireEngine position(const Piles& tableau, const std::vector<std::string>& waste = {}, const Piles& foundations = {},
    Difficulty difficulty = Difficulty::easy)
{
    // Records each listed card's index so that the stock is built only from the cards left over.
    std::set<int> used;
    const auto pile = [&](const std::vector<std::string>& texts) {
        auto json = nlohmann::json::array();
        for (const auto& text : texts) {
            used.insert(card(text).index());
            json.push_back(cardToJson(card(text)));
        }
        return json;
    };
    nlohmann::json state;
    state["difficulty"] = std::string(games::difficultyName(difficulty));
    state["waste"] = pile(waste);
    state["tableau"] = nlohmann::json::array();
    // Always writes seven columns and four foundations, filling any not given with empty piles.
    for (int c = 0; c < 7; ++c)
        state["tableau"].push_back(pile(c < int(tableau.size()) ? tableau[std::size_t(c)] : std::vector<std::string> {}));
    state["foundations"] = nlohmann::json::array();
    for (int f = 0; f < 4; ++f)
        state["foundations"].push_back(pile(f < int(foundations.size()) ? foundations[std::size_t(f)] : std::vector<std::string> {}));
    auto stock = nlohmann::json::array();
    // The stock keeps standardDeck's order with the listed cards removed.
    for (const PlayingCard& c : standardDeck())
        if (!used.count(c.index()))
            stock.push_back(cardToJson(c));
    state["stock"] = stock;
    state["score"] = 0;
    auto engine = SolitaireEngine::fromJson(state);
    // A failed parse is reported here.
    EXPECT_TRUE(engine.has_value());
    return *engine;
}

// Label as rank text plus suit sign, e.g. "7♥".
std::string text(const PlayingCard& c) { return c.rankLabel() + suitSign(c.suit); }

// Counts the cards in every pile; with seen given, a card held twice makes seen smaller than the
// returned total.
int cardCount(const SolitaireEngine& engine, std::set<int>* seen = nullptr)
{
    int total = 0;
    const auto add = [&](const CardPile& pile) {
        for (const PlayingCard& c : pile) {
            ++total;
            if (seen)
                seen->insert(c.index());
        }
    };
    add(engine.stock());
    add(engine.waste());
    for (const auto& pile : engine.foundations())
        add(pile);
    for (const auto& pile : engine.tableau())
        add(pile);
    return total;
}

} // namespace

TEST(Solitaire, ASeedDealsTheSameTableauWithOnlyTheColumnTopsFaceUp)
{
    // a and b share a seed and must deal alike; c differs only in seed and must give a different
    // state.
    const SolitaireEngine a(Difficulty::normal, 2026), b(Difficulty::normal, 2026), c(Difficulty::normal, 2027);
    std::string tops;
    for (int column = 0; column < 7; ++column) {
        const auto& pile = a.tableau()[std::size_t(column)];
        // Column c holds c+1 cards, so the tableau takes 1+2+…+7 = 28 cards and 24 stay in the
        // stock.
        ASSERT_EQ(pile.size(), std::size_t(column + 1));
        for (std::size_t i = 0; i < pile.size(); ++i)
            EXPECT_EQ(pile[i].faceUp, i + 1 == pile.size());
        tops += text(pile.back()) + " ";
        EXPECT_EQ(pile, b.tableau()[std::size_t(column)]);
    }
    EXPECT_EQ(tops, "2♣ 9♣ 4♣ 6♠ J♥ 5♠ J♣ ");
    EXPECT_EQ(a.stock().size(), 24u);
    EXPECT_NE(a.toJson(), c.toJson());
    std::set<int> seen;
    EXPECT_EQ(cardCount(a, &seen), 52);
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(a.score(), 0);
}

TEST(Solitaire, TheStockTurnsOneOrThreeByDifficultyAndTheWasteTurnsBackInTheSameOrder)
{
    // Cards turned per draw: one on easy and normal, three on hard and expert.
    for (const auto& [difficulty, count] : { std::pair(Difficulty::easy, 1), std::pair(Difficulty::normal, 1),
             std::pair(Difficulty::hard, 3), std::pair(Difficulty::expert, 3) }) {
        SolitaireEngine engine(difficulty, 5);
        const CardPile stock = engine.stock();
        std::vector<int> firstPass;
        while (!engine.stock().empty()) {
            const std::size_t before = engine.waste().size();
            EXPECT_TRUE(engine.drawFromStock());
            // 24 is a multiple of three, so every turn turns the full count.
            EXPECT_EQ(engine.waste().size() - before, std::size_t(count));
            EXPECT_TRUE(engine.waste().back().faceUp);
            firstPass.push_back(engine.waste().back().index());
        }
        // The last card turned is the stock's front, so draws take cards from the back of the
        // stock.
        EXPECT_EQ(engine.waste().back().index(), stock.front().index());
        // A draw on an empty stock moves the whole waste back, and the stock must then match its
        // starting order exactly.
        EXPECT_TRUE(engine.drawFromStock()); // turns the waste back
        EXPECT_TRUE(engine.waste().empty());
        EXPECT_EQ(engine.stock(), stock);
        std::vector<int> secondPass;
        while (!engine.stock().empty()) {
            engine.drawFromStock();
            secondPass.push_back(engine.waste().back().index());
        }
        EXPECT_EQ(secondPass, firstPass);
        EXPECT_EQ(engine.score(), 0) << "no score for drawing or turning over";
    }
    // With one or two cards left a three-card turn turns what is left.
    SolitaireEngine hard(Difficulty::hard, 5);
    // Seven three-card turns take 21 of the 24 cards, leaving 3.
    for (int i = 0; i < 7; ++i)
        hard.drawFromStock();
    EXPECT_EQ(hard.stock().size(), 3u);
    auto state = hard.toJson();
    // Moves the first stock card, face up, onto the waste: stock 2 and waste 22, so a single
    // three-card turn takes both and the waste reaches 24 while all 52 cards are still held once.
    state["stock"].erase(0);
    state["waste"].push_back(nlohmann::ordered_json(cardToJson({ hard.stock().front().suit, hard.stock().front().rank, true })));
    auto two = SolitaireEngine::fromJson(state);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->drawFromStock());
    EXPECT_TRUE(two->stock().empty());
    EXPECT_EQ(two->waste().size(), 24u);
    // Both empty: nothing moves.
    auto empty = position({ { "AS" } }, {}, {});
    auto emptyState = empty.toJson();
    auto all = emptyState["stock"];
    emptyState["stock"] = nlohmann::json::array();
    emptyState["foundations"][1] = all;
    auto bare = SolitaireEngine::fromJson(emptyState);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->drawFromStock());
}

TEST(Solitaire, PlacingRules)
{
    // Column 0 is empty, column 1 has 8S face up, column 2 has 8D face down, column 3 has 8H;
    // foundation 0 holds AH 2H and foundation 1 is empty.
    const SolitaireEngine engine = position({ {}, { "8S" }, { "?8D" }, { "8H" } }, {}, { { "AH", "2H" }, {} });
    struct Case {
        const char* card;
        int column, foundation;
        bool tableau, onFoundation;
    };
    const Case cases[] = {
        { "KC", 0, 1, true, false }, // king onto an empty column; not onto an empty foundation
        { "QC", 0, 1, false, false },
        { "7H", 1, 0, true, false }, // red on black, one lower
        { "7D", 1, 0, true, false },
        { "7C", 1, 0, false, false }, // same colour
        { "6H", 1, 0, false, false }, // two lower
        { "7C", 2, 0, false, false }, // onto a face-down card
        { "7S", 3, 0, true, false },
        { "3H", 3, 0, false, true }, // same suit one higher
        { "3D", 3, 0, false, false },
        { "4H", 3, 0, false, false },
        { "AD", 0, 1, false, true }, // any ace onto an empty foundation
        { "AD", 0, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(engine.canMoveToTableau(card(c.card), c.column), c.tableau);
        EXPECT_EQ(engine.canMoveToFoundation(card(c.card), c.foundation), c.onFoundation);
    }
    // Column and foundation indices out of range are refused.
    EXPECT_FALSE(engine.canMoveToTableau(card("KC"), 7));
    EXPECT_FALSE(engine.canMoveToFoundation(card("AC"), -1));
}

TEST(Solitaire, TapsMoveToTheFirstPlaceThatTakesTheCardAndScore)
{
    // The waste's ace goes to foundation 0 whatever its suit; a waste card to a column scores 20.
    auto engine = position({ { "8S" }, { "9C" } }, { "7H", "AH" });
    EXPECT_TRUE(engine.tryAutoMoveWaste());
    EXPECT_EQ(engine.foundations()[0].back().index(), card("AH").index());
    EXPECT_EQ(engine.score(), 100);
    EXPECT_TRUE(engine.tryAutoMoveWaste());
    EXPECT_EQ(engine.tableau()[0].back().index(), card("7H").index());
    EXPECT_EQ(engine.score(), 120);
    EXPECT_FALSE(engine.tryAutoMoveWaste()) << "empty waste";

    // A single card fitting a foundation and a column goes to the foundation, turning up the card below.
    auto both = position({ { "?5C", "2H" }, { "3S" } }, {}, { { "AH" } });
    // 2H fits both foundation 0 and column 1's 3S; the foundation wins, giving 100 plus 15 for the
    // 5C turned face up, which is 115.
    EXPECT_TRUE(both.tryAutoMoveTableau(0, 1));
    EXPECT_EQ(both.foundations()[0].size(), 2u);
    EXPECT_TRUE(both.tableau()[0].back().faceUp);
    EXPECT_EQ(both.score(), 115);

    // A run from the middle goes to the first other column taking its head, never to a foundation.
    auto run = position({ { "?10C", "8C", "7H" }, { "KS" }, { "9H" }, { "9D" } }, {}, { { "AS", "2S", "3S", "4S", "5S", "6S" } });
    const auto refusedState = run.toJson();
    // Each of these taps points at a face-down card, past the top, or out of range, and must leave
    // the state unchanged.
    EXPECT_FALSE(run.tryAutoMoveTableau(0, 0)) << "face down";
    EXPECT_FALSE(run.tryAutoMoveTableau(0, 3)) << "past the top";
    EXPECT_FALSE(run.tryAutoMoveTableau(0, -1));
    EXPECT_FALSE(run.tryAutoMoveTableau(9, 0));
    EXPECT_EQ(run.toJson(), refusedState) << "a refused tap changes nothing";
    EXPECT_TRUE(run.tryAutoMoveTableau(0, 1));
    EXPECT_EQ(run.tableau()[2].size(), 3u);
    EXPECT_EQ(text(run.tableau()[2].back()), "7♥");
    EXPECT_EQ(run.score(), 25 + 15) << "move and the turned-up nine";
    // 7H is not a spade, and none of 10C, KS or 9D takes it.
    EXPECT_FALSE(run.tryAutoMoveTableau(2, 2)) << "7♥ fits neither the spades nor a column";
}

TEST(Solitaire, AKingRunJumpsToTheFirstOtherEmptyColumnAndBack)
{
    auto engine = position({ { "KS", "QH" }, {}, {}, { "5C" } });
    // From column 0 the run lands in column 1, the first empty column; from column 1 it returns to
    // column 0 rather than going on to column 2, and the two moves score 25 each, giving 50.
    EXPECT_TRUE(engine.tryAutoMoveTableau(0, 0));
    EXPECT_EQ(engine.tableau()[1].size(), 2u);
    EXPECT_TRUE(engine.tableau()[0].empty());
    EXPECT_TRUE(engine.tryAutoMoveTableau(1, 0));
    EXPECT_EQ(engine.tableau()[0].size(), 2u) << "back to the first empty column";
    EXPECT_EQ(engine.score(), 50);
}

TEST(Solitaire, ASavedPositionMustHoldEachCardOnce)
{
    const SolitaireEngine engine(Difficulty::hard, 3);
    auto state = engine.toJson();
    ASSERT_TRUE(SolitaireEngine::fromJson(state));
    // A saved state must load and save back unchanged, while a duplicated card, a missing card, a
    // rank of 14 or a non-object must be refused.
    EXPECT_EQ(SolitaireEngine::fromJson(state)->toJson(), state);
    auto doubled = state;
    doubled["stock"][0] = doubled["stock"][1];
    EXPECT_FALSE(SolitaireEngine::fromJson(doubled));
    auto shortOne = state;
    shortOne["stock"].erase(0);
    EXPECT_FALSE(SolitaireEngine::fromJson(shortOne));
    auto badRank = state;
    badRank["stock"][0]["rank"] = 14;
    EXPECT_FALSE(SolitaireEngine::fromJson(badRank));
    EXPECT_FALSE(SolitaireEngine::fromJson(nlohmann::json::array()));
}

TEST(Solitaire, SeededGamesPlayedByTapsEndAndKeepEveryCard)
{
    int won = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Odd seeds play easy (one card a turn) and even seeds play hard (three).
        SolitaireEngine engine(seed % 2 ? Difficulty::easy : Difficulty::hard, seed);
        int idleDraws = 0, lastScore = 0, moves = 0;
        // A game ends when it is won or when more than 30 draws in a row make no move.
        while (!engine.isWon() && idleDraws <= 30) {
            // The 5000-step cap fails a seed whose play never settles.
            ASSERT_LT(++moves, 5000) << "seed " << seed;
            bool moved = false;
            // Tops to the foundations, then the heads of the face-up runs (a king already at the bottom would only
            // jump between empty columns), then the waste, then the stock.
            for (int c = 0; c < 7 && !moved; ++c) {
                const auto& pile = engine.tableau()[std::size_t(c)];
                for (int f = 0; f < 4 && !moved && !pile.empty(); ++f)
                    if (engine.canMoveToFoundation(pile.back(), f))
                        moved = engine.tryAutoMoveTableau(c, int(pile.size()) - 1);
            }
            for (int c = 0; c < 7 && !moved; ++c) {
                const auto& pile = engine.tableau()[std::size_t(c)];
                int head = 0;
                while (head < int(pile.size()) && !pile[std::size_t(head)].faceUp)
                    ++head;
                // A face-up king already at index 0 is skipped, since moving it would only shuttle
                // it between empty columns and reset idleDraws forever.
                if (head < int(pile.size()) && (head > 0 || pile[std::size_t(head)].rank != 13))
                    moved = engine.tryAutoMoveTableau(c, head);
            }
            if (!moved)
                moved = engine.tryAutoMoveWaste();
            if (!moved) {
                engine.drawFromStock();
                ++idleDraws;
            } else
                idleDraws = 0;
            // The score may only rise, whatever move or draw was made.
            ASSERT_GE(engine.score(), lastScore) << "nothing is ever subtracted";
            lastScore = engine.score();
        }
        std::set<int> seen;
        ASSERT_EQ(cardCount(engine, &seen), 52);
        ASSERT_EQ(seen.size(), 52u);
        if (engine.isWon()) {
            ++won;
            // A won game has placed all 52 cards on foundations, each placing worth 100.
            EXPECT_GE(engine.score(), 52 * 100);
        }
    }
    // This greedy tapping must win at least one of the 200 seeds.
    EXPECT_GT(won, 0);
}
