// The card table rules.
#include "games/families/card_table/logic/card_table_engine.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

namespace tavlorin::families {

CardTableConfig cardTableForLevel(const CardTableConfig& config, int level)
{
    CardTableConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.05, level);
    if (config.mode == CardTableMode::blackjack21) {
        // Where every hand would have to score, even a player who knew the cards could win only one game in
        // five to fifteen; with two hands to spare some play wins most deals, and the rest are dealt again.
        // A long game meets more losing hands by chance: a remote target of 82 hands leaves no deal in 100
        // winnable with two to spare, and most with a hand to spare for every four needed.
        const int handsNeeded = (scaled.targetScore + CardTableEngine::handPoints - 1) / CardTableEngine::handPoints;
        scaled.hands = std::max(config.hands, handsNeeded + std::max(2, handsNeeded / 4));
        scaled.winnableDeals = true;
    }
    return scaled;
}

std::string rankLabel(int rank)
{
    switch (rank) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(rank);
    }
}

CardTableEngine::CardTableEngine(CardTableConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void CardTableEngine::reset()
{
    score_ = handsPlayed_ = 0;
    won_ = lost_ = false;
    buildDeck();
    if (config_.mode == CardTableMode::rankMatchClear) {
        dealTableau();
        return;
    }
    dealBlackjackRound();
    // A deal some play wins comes within a few shuffles; the bound only keeps a target no hands can reach
    // from shuffling for ever.
    constexpr int maxDeals = 100;
    for (int deals = 1; config_.winnableDeals && deals < maxDeals && !canWin(); ++deals) {
        buildDeck();
        dealBlackjackRound();
    }
}

bool CardTableEngine::canWin() const
{
    // Hits and stands tried on copies of the game, stand first; a position that cannot win is not searched
    // again. The deck, the cards left in it and the cards in the player's hand fix the cards on the table and
    // every card still to come.
    using Position = std::tuple<int, std::size_t, std::size_t, int, int>;
    std::set<Position> lost;
    const auto winnableFrom = [&](const auto& self, const CardTableEngine& game) -> bool {
        if (game.won_)
            return true;
        const int handsLeft = game.config_.hands - game.handsPlayed_;
        if (game.lost_ || game.score_ + handsLeft * handPoints < game.config_.targetScore)
            return false;
        const Position position { game.decksBuilt_, game.stock_.size(), game.playerHand_.size(), game.handsPlayed_, game.score_ };
        if (lost.contains(position))
            return false;
        for (const bool stand : { true, false }) {
            CardTableEngine next = game;
            stand ? next.stand() : next.hit();
            if (self(self, next))
                return true;
        }
        lost.insert(position);
        return false;
    };
    return winnableFrom(winnableFrom, *this);
}

void CardTableEngine::buildDeck()
{
    ++decksBuilt_;
    stock_.clear();
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            stock_.push_back({ rank, suit });
    random_.shuffle(stock_);
}

PlayingCardItem CardTableEngine::takeCard()
{
    if (stock_.empty())
        buildDeck();
    const PlayingCardItem card = stock_.back();
    stock_.pop_back();
    return card;
}

void CardTableEngine::dealBlackjackRound()
{
    if (stock_.size() < 10)
        buildDeck();
    playerHand_.clear();
    playerHand_.push_back(takeCard());
    playerHand_.push_back(takeCard());
    dealerHand_.clear();
    dealerHand_.push_back(takeCard());
    dealerHand_.push_back(takeCard());
}

int CardTableEngine::handTotal(const std::vector<PlayingCardItem>& cards)
{
    int total = 0, softAces = 0;
    for (const PlayingCardItem& card : cards) {
        if (card.rank == 1)
            total += 11, ++softAces;
        else
            total += std::min(card.rank, 10);
    }
    while (total > 21 && softAces > 0)
        total -= 10, --softAces;
    return total;
}

bool CardTableEngine::hit()
{
    if (won_ || lost_ || config_.mode != CardTableMode::blackjack21)
        return false;
    playerHand_.push_back(takeCard());
    if (handTotal(playerHand_) <= 21)
        return true;
    ++handsPlayed_;
    if (handsPlayed_ >= config_.hands - 1)
        lost_ = true;
    else
        dealBlackjackRound();
    return true;
}

bool CardTableEngine::stand()
{
    if (won_ || lost_ || config_.mode != CardTableMode::blackjack21)
        return false;
    while (handTotal(dealerHand_) < 17)
        dealerHand_.push_back(takeCard());
    ++handsPlayed_;
    const int dealer = handTotal(dealerHand_);
    if (!(dealer <= 21 && dealer > handTotal(playerHand_)))
        score_ += handPoints;
    if (score_ >= config_.targetScore)
        won_ = true;
    else if (handsPlayed_ >= config_.hands)
        lost_ = true;
    else
        dealBlackjackRound();
    return true;
}

void CardTableEngine::dealTableau()
{
    tableau_.clear();
    for (int i = 0; i < tableauSize && !stock_.empty(); ++i) {
        tableau_.push_back(stock_.back());
        stock_.pop_back();
    }
    openCard_.reset();
    if (!stock_.empty()) {
        openCard_ = stock_.back();
        stock_.pop_back();
    }
}

bool CardTableEngine::drawStock()
{
    if (won_ || lost_ || config_.mode != CardTableMode::rankMatchClear)
        return false;
    if (stock_.empty()) {
        lost_ = true;
        return false;
    }
    openCard_ = stock_.back();
    stock_.pop_back();
    return true;
}

bool CardTableEngine::ranksMatch(int a, int b)
{
    return std::abs(a - b) <= 1 || (a == 1 && b == 13) || (a == 13 && b == 1);
}

bool CardTableEngine::canTake(int index) const
{
    if (won_ || lost_ || config_.mode != CardTableMode::rankMatchClear || !openCard_ || index < 0
        || index >= int(tableau_.size()) || !tableau_[std::size_t(index)])
        return false;
    return ranksMatch(tableau_[std::size_t(index)]->rank, openCard_->rank);
}

bool CardTableEngine::tapTableau(int index)
{
    if (!canTake(index))
        return false;
    openCard_ = tableau_[std::size_t(index)];
    tableau_[std::size_t(index)].reset();
    score_ += matchPoints;
    if (std::none_of(tableau_.begin(), tableau_.end(), [](const auto& slot) { return slot.has_value(); })) {
        score_ += clearBonus;
        won_ = true;
    }
    return true;
}

} // namespace tavlorin::families
