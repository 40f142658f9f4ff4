// The colour-matching shedding game.
#include "games/uno/logic/uno_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {

namespace {
    constexpr std::array<UnoColor, 4> colours { UnoColor::red, UnoColor::blue, UnoColor::green, UnoColor::yellow };
}

std::string UnoCard::label() const
{
    switch (kind) {
    case UnoKind::number:
        return std::to_string(number);
    case UnoKind::skip:
        return "⊘";
    case UnoKind::reverse:
        return "⇄";
    case UnoKind::drawTwo:
        return "+2";
    case UnoKind::wild:
        return "★";
    case UnoKind::wildDrawFour:
        return "+4";
    }
    return {};
}

UnoEngine::UnoEngine(std::uint64_t seed)
    : random_(seed)
{
    reset();
}

// Each colour gives one 0, two of each number 1 to 9 and two each of skip, reverse and draw two,
// which is 25 cards. Four colours make 100, and four wilds plus four wild draw fours bring the
// deck to 108, with ids 0..107 in the order built.
std::vector<UnoCard> UnoEngine::newDeck()
{
    std::vector<UnoCard> deck;
    int id = 0;
    for (UnoColor colour : colours) {
        for (int number = 0; number <= 9; ++number) {
            deck.push_back({ id++, colour, UnoKind::number, number });
            if (number > 0)
                deck.push_back({ id++, colour, UnoKind::number, number });
        }
        for (int twice = 0; twice < 2; ++twice)
            for (UnoKind kind : { UnoKind::skip, UnoKind::reverse, UnoKind::drawTwo })
                deck.push_back({ id++, colour, kind, -1 });
    }
    for (int i = 0; i < 4; ++i) {
        deck.push_back({ id++, UnoColor::wild, UnoKind::wild, -1 });
        deck.push_back({ id++, UnoColor::wild, UnoKind::wildDrawFour, -1 });
    }
    return deck;
}

// Clears all state, then deals handSize cards to each side in turn from the end of the shuffled
// pile, the player first.
void UnoEngine::reset()
{
    drawPile_.clear();
    playerHand_.clear();
    aiHand_.clear();
    score_ = 0;
    won_ = lost_ = awaitingColor_ = false;
    // Ids 0..107 belong to the new deck, so refill cards are numbered after them.
    nextId_ = 108;
    drawPile_ = newDeck();
    random_.shuffle(drawPile_);
    for (int i = 0; i < handSize; ++i) {
        playerHand_.push_back(drawPile_.back());
        drawPile_.pop_back();
        aiHand_.push_back(drawPile_.back());
        drawPile_.pop_back();
    }
    // The first card from the front of the pile that is not wild starts the discard. Only a pile
    // holding nothing but wilds falls back to its front card, and then red is taken as the active
    // colour.
    auto start = std::find_if(drawPile_.begin(), drawPile_.end(), [](const UnoCard& c) { return !c.isWild(); });
    if (start == drawPile_.end())
        start = drawPile_.begin();
    topCard_ = *start;
    drawPile_.erase(start);
    activeColor_ = topCard_.isWild() ? UnoColor::red : topCard_.color;
}

void UnoEngine::setTable(std::vector<UnoCard> playerHand, std::vector<UnoCard> aiHand, UnoCard top, UnoColor active,
    std::vector<UnoCard> drawPile)
{
    playerHand_ = std::move(playerHand);
    aiHand_ = std::move(aiHand);
    topCard_ = top;
    activeColor_ = active;
    drawPile_ = std::move(drawPile);
    score_ = 0;
    won_ = lost_ = awaitingColor_ = false;
    // Refill ids must start past every id on the given table and never below 108; for example,
    // cards up to id 150 make the next refill card 151.
    nextId_ = std::max(108, highestId() + 1);
}

int UnoEngine::highestId() const
{
    // The top card counts too, so its id is never handed out again.
    int highest = topCard_.id;
    for (const auto* pile : { &drawPile_, &playerHand_, &aiHand_ })
        for (const UnoCard& card : *pile)
            highest = std::max(highest, card.id);
    return highest;
}

// Wild cards and cards of the active colour always match. Otherwise a number card needs a number
// card on top with the same value, and an action card needs the same kind on top. After a wild the
// active colour can differ from the top card's colour: with red chosen on a wild, a blue 5 is
// refused and any red card is accepted.
bool UnoEngine::matches(const UnoCard& card) const
{
    if (card.isWild() || card.color == activeColor_)
        return true;
    if (card.kind == UnoKind::number)
        return topCard_.kind == UnoKind::number && card.number == topCard_.number;
    return !card.isWild() && card.kind == topCard_.kind;
}

// Nothing may be played once the game has ended or while a wild's colour is still to be chosen.
bool UnoEngine::canPlay(const UnoCard& card) const { return !won_ && !lost_ && !awaitingColor_ && matches(card); }

void UnoEngine::drawCards(std::vector<UnoCard>& hand, int count)
{
    for (int i = 0; i < count; ++i) {
        // An empty pile is refilled with 36 new number cards, 1 to 9 in each colour, numbered on
        // from nextId_ and shuffled, so a draw always has a card to take.
        if (drawPile_.empty()) {
            for (UnoColor colour : colours)
                for (int number = 1; number <= 9; ++number)
                    drawPile_.push_back({ nextId_++, colour, UnoKind::number, number });
            random_.shuffle(drawPile_);
        }
        // Cards are taken from the end of the pile.
        hand.push_back(drawPile_.back());
        drawPile_.pop_back();
    }
}

bool UnoEngine::playHumanCard(int id)
{
    const auto it = std::find_if(playerHand_.begin(), playerHand_.end(), [id](const UnoCard& c) { return c.id == id; });
    if (it == playerHand_.end() || !canPlay(*it))
        return false;
    const UnoCard card = *it;
    playerHand_.erase(it);
    topCard_ = card;
    score_ += playScore;
    // The empty hand is checked before the card's effect, so a last wild asks for no colour and a
    // last wild draw four makes the computer draw nothing. For example, with the computer holding
    // three cards the final play adds 40 + 400 + 3 × 30 = 530.
    if (playerHand_.empty()) {
        score_ += winBonus + perAiCardScore * int(aiHand_.size());
        won_ = true;
        return true;
    }
    // A wild waits for chooseWildColor before anything else happens, and a wild draw four makes
    // the computer draw four at once.
    if (card.isWild()) {
        awaitingColor_ = true;
        if (card.kind == UnoKind::wildDrawFour)
            drawCards(aiHand_, 4);
        return true;
    }
    activeColor_ = card.color;
    // Draw two, skip and reverse all keep the turn with the player, and draw two also makes the
    // computer draw two. Only a number card hands the turn to the computer.
    switch (card.kind) {
    case UnoKind::drawTwo:
        drawCards(aiHand_, 2);
        break;
    case UnoKind::skip:
    case UnoKind::reverse:
        break;
    default:
        aiTurn();
    }
    return true;
}

bool UnoEngine::chooseWildColor(UnoColor color)
{
    // Wild is not a colour that can be chosen.
    if (!awaitingColor_ || color == UnoColor::wild)
        return false;
    activeColor_ = color;
    awaitingColor_ = false;
    // After a plain wild the computer moves next. After a wild draw four the turn stays with the
    // player.
    if (topCard_.kind != UnoKind::wildDrawFour)
        aiTurn();
    return true;
}

bool UnoEngine::drawHuman()
{
    if (won_ || lost_ || awaitingColor_)
        return false;
    // Drawing one card always passes the turn, and the drawn card is not played straight away.
    drawCards(playerHand_, 1);
    aiTurn();
    return true;
}

void UnoEngine::aiTurn()
{
    // The computer plays the first matching card in hand order, up to maxAiPlays cards in one
    // turn. With no match it draws one card and the turn ends. A number card or a plain wild ends
    // the turn. A wild draw four, skip, reverse or draw two lets it play again, and the two draw
    // cards make the player draw first.
    for (int play = 0; play < maxAiPlays && !won_ && !lost_; ++play) {
        const auto it = std::find_if(aiHand_.begin(), aiHand_.end(), [this](const UnoCard& c) { return matches(c); });
        if (it == aiHand_.end()) {
            drawCards(aiHand_, 1);
            return;
        }
        const UnoCard card = *it;
        aiHand_.erase(it);
        topCard_ = card;
        // The computer emptying its hand means the player has lost.
        if (aiHand_.empty()) {
            lost_ = true;
            return;
        }
        if (card.isWild()) {
            activeColor_ = bestAiColor();
            if (card.kind == UnoKind::wild)
                return;
            drawCards(playerHand_, 4);
            continue;
        }
        activeColor_ = card.color;
        if (card.kind == UnoKind::number)
            return;
        if (card.kind == UnoKind::drawTwo)
            drawCards(playerHand_, 2);
    }
}

// Picks the colour the computer holds most cards of, ignoring wilds. Ties go to the colour whose
// first card comes earliest in the hand: blue, red, red, blue gives two each, and blue wins
// because it was seen at index 0. With no coloured cards the answer is red.
UnoColor UnoEngine::bestAiColor() const
{
    std::array<int, 4> counts {};
    // The start value is larger than any hand index, so the first card of each colour always
    // replaces it.
    std::array<int, 4> first { 1 << 30, 1 << 30, 1 << 30, 1 << 30 };
    for (std::size_t i = 0; i < aiHand_.size(); ++i) {
        const UnoCard& card = aiHand_[i];
        if (card.isWild())
            continue;
        const int c = int(card.color);
        ++counts[std::size_t(c)];
        first[std::size_t(c)] = std::min(first[std::size_t(c)], int(i));
    }
    int best = -1;
    for (int c = 0; c < 4; ++c) {
        if (counts[std::size_t(c)] == 0)
            continue;
        if (best < 0 || counts[std::size_t(c)] > counts[std::size_t(best)]
            || (counts[std::size_t(c)] == counts[std::size_t(best)] && first[std::size_t(c)] < first[std::size_t(best)]))
            best = c;
    }
    // An index maps back to UnoColor because the four colours are its first four values.
    return best < 0 ? UnoColor::red : UnoColor(best);
}

} // namespace tavlorin
