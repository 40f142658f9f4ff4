// The rules of spider solitaire.
#include "games/spider_solitaire/logic/spider_solitaire_engine.h"

namespace tavlorin {

// The constructor repeats these suits 8 / count times: one suit gives eight copies, two give four
// and four give two, so the deck always has 104 cards. A value not listed in the switch falls
// through to all four suits.
std::vector<CardSuit> SpiderSolitaireEngine::suitsFor(games::Difficulty difficulty)
{
    switch (difficulty) {
    case games::Difficulty::easy:
    case games::Difficulty::normal: return { CardSuit::spades };
    case games::Difficulty::hard: return { CardSuit::spades, CardSuit::hearts };
    case games::Difficulty::expert: break;
    }
    return { CardSuit::spades, CardSuit::hearts, CardSuit::clubs, CardSuit::diamonds };
}

SpiderSolitaireEngine::SpiderSolitaireEngine(games::Difficulty difficulty, std::optional<std::uint64_t> seed)
    : difficulty_(difficulty)
{
    const std::vector<CardSuit> suits = suitsFor(difficulty);
    Column deck;
    for (std::size_t copy = 0; copy < 8 / suits.size(); ++copy)
        for (CardSuit suit : suits)
            for (int rank = 1; rank <= 13; ++rank)
                deck.push_back({ { suit, rank, false }, int(deck.size()) });
    SeededRandom random(seed);
    random.shuffle(deck);
    for (int c = 0; c < columnCount; ++c) {
        Column& column = tableau_[std::size_t(c)];
        // The first four columns get six cards and the other six get five, so 54 cards are dealt
        // and 50 remain in the stock, which is five deals of ten.
        for (int n = c < 4 ? 6 : 5; n > 0; --n) {
            column.push_back(deck.back());
            deck.pop_back();
        }
        // Only each column's top card starts face up.
        column.back().card.faceUp = true;
    }
    stock_ = std::move(deck);
}

// The columns and stock are taken as given, with no checks; completed runs and score start at
// zero.
SpiderSolitaireEngine::SpiderSolitaireEngine(
    games::Difficulty difficulty, std::array<Column, columnCount> tableau, Column stock)
    : difficulty_(difficulty)
    , tableau_(std::move(tableau))
    , stock_(std::move(stock))
{
}

bool SpiderSolitaireEngine::isMovableRun(int column, int start) const
{
    if (column < 0 || column >= columnCount)
        return false;
    const Column& pile = tableau_[std::size_t(column)];
    // A run of just the top face-up card is always movable, because the loop below then has
    // nothing to check.
    if (start < 0 || start >= int(pile.size()) || !pile[std::size_t(start)].card.faceUp)
        return false;
    // Each card must be one lower than the card beneath it and of the same suit. For example, 9♠
    // 8♠ 7♠ is movable from the 9, but 9♠ 8♥ is not.
    for (std::size_t i = std::size_t(start) + 1; i < pile.size(); ++i) {
        const PlayingCard &below = pile[i - 1].card, &card = pile[i].card;
        if (!card.faceUp || card.suit != below.suit || card.rank != below.rank - 1)
            return false;
    }
    return true;
}

bool SpiderSolitaireEngine::tryAutoMove(int column, int start)
{
    if (!isMovableRun(column, start))
        return false;
    Column& source = tableau_[std::size_t(column)];
    const PlayingCard head = source[std::size_t(start)].card;
    // A column accepts the run if it is not the source, its top card is face up and one rank above
    // the run's head, and, when sameSuit is set, the top card also matches the head's suit.
    const auto accepts = [&](int c, bool sameSuit) {
        const Column& pile = tableau_[std::size_t(c)];
        if (c == column || pile.empty() || !pile.back().card.faceUp || pile.back().card.rank != head.rank + 1)
            return false;
        return !sameSuit || pile.back().card.suit == head.suit;
    };
    std::optional<int> target;
    // There are three passes in order of preference: same suit, then any suit, then the first
    // empty column other than the source. Within a pass, the lowest-numbered column wins. A king
    // can never match a top card, so only an empty column takes it.
    for (int pass = 0; pass < 3 && !target; ++pass)
        for (int c = 0; c < columnCount && !target; ++c)
            if (pass < 2 ? accepts(c, pass == 0) : (c != column && tableau_[std::size_t(c)].empty()))
                target = c;
    if (!target)
        return false;
    Column& destination = tableau_[std::size_t(*target)];
    // The run is copied before it is erased, because the erase would invalidate the source range
    // being copied.
    destination.insert(destination.end(), source.begin() + start, source.end());
    source.erase(source.begin() + start, source.end());
    // Only the card uncovered by the move scores; only the destination can gain a completed run.
    if (turnTop(column))
        score_ += turnScore;
    checkCompletedRun(*target);
    return true;
}

bool SpiderSolitaireEngine::dealRowFromStock()
{
    // With fewer than ten cards, nothing is dealt and the stock is unchanged.
    if (int(stock_.size()) < columnCount)
        return false;
    for (int c = 0; c < columnCount; ++c) {
        SpiderCard card = stock_.back();
        stock_.pop_back();
        card.card.faceUp = true;
        tableau_[std::size_t(c)].push_back(card);
        // Each column is checked as soon as its card lands, so one deal can complete and score
        // several runs.
        checkCompletedRun(c);
    }
    return true;
}

bool SpiderSolitaireEngine::turnTop(int column)
{
    Column& pile = tableau_[std::size_t(column)];
    if (pile.empty() || pile.back().card.faceUp)
        return false;
    pile.back().card.faceUp = true;
    return true;
}

void SpiderSolitaireEngine::checkCompletedRun(int column)
{
    Column& pile = tableau_[std::size_t(column)];
    // Only the top 13 cards are examined: a face-up king down to an ace of one suit. For example,
    // in a pile of 15 cards the king must sit at index 2.
    if (pile.size() < 13)
        return;
    const std::size_t king = pile.size() - 13;
    const PlayingCard& head = pile[king].card;
    if (!head.faceUp || head.rank != 13)
        return;
    for (std::size_t i = 1; i < 13; ++i) {
        const PlayingCard& card = pile[king + i].card;
        if (!card.faceUp || card.suit != head.suit || card.rank != 13 - int(i))
            return;
    }
    pile.erase(pile.begin() + std::ptrdiff_t(king), pile.end());
    ++completedRuns_;
    score_ += runScore;
    // The card a completed run uncovers turns without points.
    turnTop(column);
}

} // namespace tavlorin
