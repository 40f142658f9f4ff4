// The card table rules.
#include "games/families/card_table/logic/card_table_engine.h"

#include <algorithm>
#include <cstdlib>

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
    positionsSearched_ = 0;
    // A deal some play wins comes within a few shuffles (at the remote limit, 36 at most over 20,000 seeds);
    // the bound only keeps a target no hands can reach from shuffling for ever. A check looks at each place a
    // hand can be dealt from once, so even a hundred of them stay far below a frame's time.
    constexpr int maxDeals = 100;
    for (int deals = 1; config_.winnableDeals && deals < maxDeals && !canWin(); ++deals) {
        buildDeck();
        dealBlackjackRound();
    }
}

namespace {

    std::vector<PlayingCardItem> shuffledDeck(SeededRandom& random)
    {
        std::vector<PlayingCardItem> deck;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank)
                deck.push_back({ rank, suit });
        random.shuffle(deck);
        return deck;
    }

    // The cards a game draws from here on: the stock as it stands, then the decks its generator will shuffle
    // next, each made when a draw first reaches it. Every line of play meets the same run of cards.
    class Shoe {
    public:
        // A place in the run: the deck (0 the stock) and the cards left in it, drawn from its end.
        struct Place {
            int deck = 0;
            std::size_t left = 0;
        };

        Shoe(std::vector<PlayingCardItem> stock, SeededRandom random)
            : random_(random)
        {
            decks_.push_back(std::move(stock));
        }

        Place start() const { return { 0, decks_.front().size() }; }
        // The places numbered in the order the cards are drawn.
        std::size_t indexOf(Place place) const
        {
            const std::size_t stock = decks_.front().size();
            return place.deck == 0 ? stock - place.left : stock + 1 + std::size_t(place.deck - 1) * 53 + 52 - place.left;
        }
        Place placeAt(std::size_t index) const
        {
            const std::size_t stock = decks_.front().size();
            if (index <= stock)
                return { 0, stock - index };
            return { int((index - stock - 1) / 53) + 1, 52 - (index - stock - 1) % 53 };
        }

        PlayingCardItem take(Place& place)
        {
            if (place.left == 0)
                place = { place.deck + 1, 52 };
            while (int(decks_.size()) <= place.deck)
                decks_.push_back(shuffledDeck(random_));
            --place.left;
            return decks_[std::size_t(place.deck)][place.left];
        }
        // A hand is dealt from a new deck when fewer than ten cards are left.
        static void beforeDeal(Place& place)
        {
            if (place.left < 10)
                place = { place.deck + 1, 52 };
        }

    private:
        SeededRandom random_;
        std::vector<std::vector<PlayingCardItem>> decks_;
    };

    // A hand's total kept as cards come: an ace counts 11 while that keeps the total within 21.
    struct RunningTotal {
        int hard = 0;
        bool ace = false;
        void add(const PlayingCardItem& card) { hard += std::min(card.rank, 10), ace = ace || card.rank == 1; }
        int total() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }
    };

    RunningTotal runningTotalOf(const std::vector<PlayingCardItem>& cards)
    {
        RunningTotal total;
        for (const PlayingCardItem& card : cards)
            total.add(card);
        return total;
    }

    // How a hand can end: a stand after some hits, which scores or not, or the hit that busts; and where the
    // next hand is dealt from.
    struct HandEnd {
        Shoe::Place next;
        bool bust;
        bool scores;
    };

    void findHandEnds(Shoe& shoe, Shoe::Place place, RunningTotal player, const RunningTotal& dealer, std::vector<HandEnd>& ends)
    {
        ends.clear();
        for (;;) {
            Shoe::Place afterDealer = place;
            RunningTotal dealerTotal = dealer;
            while (dealerTotal.total() < 17)
                dealerTotal.add(shoe.take(afterDealer));
            const int dealt = dealerTotal.total();
            ends.push_back({ afterDealer, false, !(dealt <= 21 && dealt > player.total()) });
            player.add(shoe.take(place));
            if (player.total() > 21) {
                ends.push_back({ place, true, false });
                return;
            }
        }
    }

    // For each place a hand may be dealt from and each count of hands lost on the way, the counts of hands won
    // that come with it, as bits.
    class Reached {
    public:
        Reached(int maxLosses, int winsNeeded)
            : losses_(std::size_t(maxLosses) + 1)
            , words_(std::size_t(winsNeeded + 63) / 64)
        {
        }
        std::uint64_t* at(std::size_t place, int losses)
        {
            const std::size_t stride = losses_ * words_;
            if (bits_.size() < (place + 1) * stride)
                bits_.resize((place + 1) * stride);
            return bits_.data() + place * stride + std::size_t(losses) * words_;
        }
        std::size_t places() const { return bits_.size() / (losses_ * words_); }
        std::size_t words() const { return words_; }

    private:
        std::size_t losses_;
        std::size_t words_;
        std::vector<std::uint64_t> bits_;
    };

} // namespace

bool CardTableEngine::canWin()
{
    if (won_ || lost_)
        return won_;
    // The hands are played through in the order of the cards they are dealt from. How a hand can end depends
    // on where it is dealt from alone, and whether the game goes on after it on the hands won and lost before:
    // so each place is played once, for every count of hands lost on the way with every count of hands won
    // that comes with it.
    const int winsNeeded = (config_.targetScore - score_ + handPoints - 1) / handPoints;
    // More hands lost than this leaves too few to score the rest.
    const int maxLosses = config_.hands - handsPlayed_ - winsNeeded;
    if (winsNeeded <= 0 || maxLosses < 0)
        return winsNeeded <= 0;
    Shoe shoe(stock_, random_);
    Reached reached(maxLosses, winsNeeded);
    const std::size_t words = reached.words();
    std::vector<HandEnd> ends;
    // Whether one of the hand's ends wins the game from `wins`; the rest are carried to the next hand.
    const auto follow = [&](int losses, const std::uint64_t* wins) {
        const auto has = [&](int count) { return wins[std::size_t(count / 64)] >> (count % 64) & 1; };
        const int played = handsPlayed_ + losses;
        for (const HandEnd& end : ends) {
            if (end.scores && has(winsNeeded - 1))
                return true;
            const int lost = losses + (end.scores ? 0 : 1);
            if (lost > maxLosses)
                continue;
            // A bust ends the game from the hand before the last on, any other hand from the last on; the
            // counts of wins carried on are those below both that and the count that wins.
            const int bound = std::min(winsNeeded - int(end.scores), config_.hands - (end.bust ? 2 : 1) - played);
            std::uint64_t* next = reached.at(shoe.indexOf(end.next), lost);
            for (std::size_t w = 0; w < words && int(64 * w) < bound; ++w) {
                const int kept = bound - int(64 * w);
                const std::uint64_t word = kept >= 64 ? wins[w] : wins[w] & ((std::uint64_t(1) << kept) - 1);
                next[w] |= end.scores ? word << 1 : word;
                if (end.scores && w + 1 < words)
                    next[w + 1] |= word >> 63;
            }
        }
        return false;
    };
    findHandEnds(shoe, shoe.start(), runningTotalOf(playerHand_), runningTotalOf(dealerHand_), ends);
    positionsSearched_ += int(ends.size());
    std::vector<std::uint64_t> none(words);
    none[0] = 1;
    if (follow(0, none.data()))
        return true;
    std::vector<std::uint64_t> wins(words);
    for (std::size_t index = 0; index < reached.places(); ++index) {
        bool dealt = false;
        for (int losses = 0; losses <= maxLosses; ++losses) {
            // A copy, as carrying the ends on may grow the table.
            std::copy_n(reached.at(index, losses), words, wins.begin());
            if (std::all_of(wins.begin(), wins.end(), [](std::uint64_t word) { return word == 0; }))
                continue;
            if (!dealt) {
                Shoe::Place place = shoe.placeAt(index);
                Shoe::beforeDeal(place);
                RunningTotal player, dealer;
                player.add(shoe.take(place));
                player.add(shoe.take(place));
                dealer.add(shoe.take(place));
                dealer.add(shoe.take(place));
                findHandEnds(shoe, place, player, dealer, ends);
                positionsSearched_ += int(ends.size());
                dealt = true;
            }
            if (follow(losses, wins.data()))
                return true;
        }
    }
    return false;
}

void CardTableEngine::buildDeck()
{
    ++decksBuilt_;
    stock_ = shuffledDeck(random_);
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
