// The card table rules.
#include "games/families/card_table/logic/card_table_engine.h"

#include <algorithm>
#include <cstdlib>

namespace tavlorin::families {

CardTableConfig cardTableForLevel(const CardTableConfig& config, int level)
{
    CardTableConfig scaled = config;
    scaled.targetScore = scaledTarget(config.targetScore, 0.05, level);
    // From the level whose target passes what every hand scored would bring, one more hand comes with each
    // further 150 points, so the target stays within reach and every hand still has to score.
    if (config.mode == CardTableMode::blackjack21)
        scaled.hands = std::max(config.hands, (scaled.targetScore + CardTableEngine::handPoints - 1) / CardTableEngine::handPoints);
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
    if (config_.mode == CardTableMode::blackjack21)
        dealBlackjackRound();
    else
        dealTableau();
}

void CardTableEngine::buildDeck()
{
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
