// The rules of the colour-matching shedding game against one computer player: match the top card by colour,
// number or symbol, wild cards choose the colour, action cards make the other side draw or lose its turn.
#pragma once

#include "core/random/seeded_random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavlorin {

enum class UnoColor { red, blue, green, yellow, wild };
enum class UnoKind { number, skip, reverse, drawTwo, wild, wildDrawFour };

struct UnoCard {
    int id = 0;
    UnoColor color = UnoColor::red;
    UnoKind kind = UnoKind::number;
    int number = -1; // 0..9 for number cards

    bool isWild() const { return kind == UnoKind::wild || kind == UnoKind::wildDrawFour; }
    // The number, "⊘" skip, "⇄" reverse, "+2", "★" wild, "+4".
    std::string label() const;
    bool operator==(const UnoCard&) const = default;
};

class UnoEngine {
public:
    static constexpr int maxAiPlays = 5, handSize = 7, playScore = 40, winBonus = 400, perAiCardScore = 30;

    explicit UnoEngine(std::uint64_t seed);

    // The 108 cards of a new game, ids 0..107.
    static std::vector<UnoCard> newDeck();

    // A new game with the same generator.
    void reset();
    bool canPlay(const UnoCard& card) const;
    // False (and nothing changes) when there is no such card in the hand or it may not be played now.
    bool playHumanCard(int id);
    bool chooseWildColor(UnoColor color);
    bool drawHuman();

    const std::vector<UnoCard>& drawPile() const { return drawPile_; }
    const std::vector<UnoCard>& playerHand() const { return playerHand_; }
    const std::vector<UnoCard>& aiHand() const { return aiHand_; }
    const UnoCard& topCard() const { return topCard_; }
    UnoColor activeColor() const { return activeColor_; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool awaitingColor() const { return awaitingColor_; }

    // A table to play on (tests): hands, top card, active colour and draw pile (drawn from its end).
    void setTable(std::vector<UnoCard> playerHand, std::vector<UnoCard> aiHand, UnoCard top, UnoColor active,
        std::vector<UnoCard> drawPile);

private:
    bool matches(const UnoCard& card) const;
    void aiTurn();
    UnoColor bestAiColor() const;
    void drawCards(std::vector<UnoCard>& hand, int count);
    int highestId() const;

    SeededRandom random_;
    std::vector<UnoCard> drawPile_, playerHand_, aiHand_;
    UnoCard topCard_;
    UnoColor activeColor_ = UnoColor::red;
    int score_ = 0;
    bool won_ = false, lost_ = false, awaitingColor_ = false;
    // Refill cards are numbered on from the highest id ever given out, so no two cards share an id.
    int nextId_ = 108;
};

} // namespace tavlorin
