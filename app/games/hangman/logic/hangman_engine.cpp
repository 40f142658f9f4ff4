// The rules of hangman.
#include "games/hangman/logic/hangman_engine.h"

#include <algorithm>
#include <array>

namespace tavlorin {

// The 24 words come from the included list. The span refers to static storage, so it stays valid.
std::span<const std::string_view> HangmanEngine::words()
{
    static constexpr std::array<std::string_view, 24> list {
#include "hangman_words.inc"
    };
    return list;
}

HangmanEngine::HangmanEngine(std::uint64_t seed)
    : random_(seed)
{
    reset();
}

void HangmanEngine::reset()
{
    // Each reset draws from the same generator, so a seed fixes the order of the words.
    secret_ = std::string(words()[std::size_t(random_.nextInt(int(words().size())))]);
    guessed_.clear();
    misses_ = score_ = 0;
    won_ = lost_ = false;
}

bool HangmanEngine::guess(char letter)
{
    if (won_ || lost_)
        return false;
    // Lower case is folded to upper case, and anything outside A to Z is refused.
    if (letter >= 'a' && letter <= 'z')
        letter = char(letter - 'a' + 'A');
    // A repeated letter fails the insert and is refused without counting.
    if (letter < 'A' || letter > 'Z' || !guessed_.insert(letter).second)
        return false;
    if (inSecret(letter)) {
        score_ += letterScore;
        if (std::all_of(secret_.begin(), secret_.end(), [this](char c) { return guessed_.contains(c); })) {
            // With five distinct letters solved after two misses, the score is 5 × 60 + 680 − 2 ×
            // 80 = 820.
            score_ += solveBonus - missPenalty * misses_;
            won_ = true;
        }
        return true;
    }
    if (++misses_ >= maxMisses)
        lost_ = true;
    return true;
}

} // namespace tavlorin
