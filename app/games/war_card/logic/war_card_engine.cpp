// War against the computer.
#include "games/war_card/logic/war_card_engine.h"

#include <algorithm>
#include <vector>

namespace tavlorin {

// Level 0 gives 10, level 20 gives 15, and level 40 gives 20, which is clamped to 18. Negative
// levels also give 10.
int WarCardEngine::targetRoundsFor(int level) { return std::clamp(10 + level / 4, 10, 18); }

WarCardEngine::WarCardEngine(int level, std::uint64_t seed)
    : random_(seed)
    , targetRounds_(targetRoundsFor(level))
{
    reset();
}

void WarCardEngine::reset()
{
    std::vector<PokerCard> cards = pokerDeck();
    random_.shuffle(cards);
    // The first 26 shuffled cards go to the player and the rest to the computer.
    setDecks({ cards.begin(), cards.begin() + 26 }, { cards.begin() + 26, cards.end() });
}

void WarCardEngine::setDecks(std::deque<PokerCard> player, std::deque<PokerCard> ai)
{
    playerDeck_ = std::move(player);
    aiDeck_ = std::move(ai);
    playerCard_.reset();
    aiCard_.reset();
    playerRounds_ = aiRounds_ = warDepth_ = score_ = 0;
    won_ = lost_ = false;
}

bool WarCardEngine::flip()
{
    if (won_ || lost_)
        return false;
    // A pile that is already empty ends the game without a battle, with equal piles counted as a
    // win. This case still returns true.
    if (playerDeck_.empty() || aiDeck_.empty()) {
        won_ = playerDeck_.size() >= aiDeck_.size();
        lost_ = !won_;
        return true;
    }
    std::vector<PokerCard> pot;
    warDepth_ = 0;
    const auto take = [&pot](std::deque<PokerCard>& deck) {
        pot.push_back(deck.front());
        deck.pop_front();
    };
    while (!playerDeck_.empty() && !aiDeck_.empty()) {
        playerCard_ = playerDeck_.front();
        aiCard_ = aiDeck_.front();
        take(playerDeck_);
        take(aiDeck_);
        if (playerCard_->rank > aiCard_->rank) {
            playerDeck_.insert(playerDeck_.end(), pot.begin(), pot.end());
            ++playerRounds_;
            // Winning a battle scores 60 plus 100 for each war it took; for example, one tie
            // followed by a higher card scores 160. The computer's wins add nothing.
            score_ += warDepth_ * 100 + 60;
            break;
        }
        if (aiCard_->rank > playerCard_->rank) {
            aiDeck_.insert(aiDeck_.end(), pot.begin(), pot.end());
            ++aiRounds_;
            break;
        }
        ++warDepth_;
        // Up to two cards face down each, but always one kept back to turn up.
        for (int i = 0; i < 2; ++i) {
            if (playerDeck_.size() > 1)
                take(playerDeck_);
            if (aiDeck_.size() > 1)
                take(aiDeck_);
        }
    }
    // The win check comes first, so a battle that meets both conditions ends in a win, which adds
    // 300.
    if (playerRounds_ >= targetRounds_ || aiDeck_.empty()) {
        score_ += 300;
        won_ = true;
    } else if (aiRounds_ >= targetRounds_ || playerDeck_.empty())
        lost_ = true;
    return true;
}

} // namespace tavlorin
