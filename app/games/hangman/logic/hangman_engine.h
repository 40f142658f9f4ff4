// The rules of hangman: a secret word from a fixed list, guessed letter by letter; the sixth wrong letter
// loses.
#pragma once

#include "core/random/seeded_random.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace tavlorin {

class HangmanEngine {
public:
    static constexpr int maxMisses = 6;
    static constexpr int letterScore = 60;
    static constexpr int solveBonus = 680;
    static constexpr int missPenalty = 80;
    // The secret words, upper case, in draw order.
    static std::span<const std::string_view> words();

    explicit HangmanEngine(std::uint64_t seed);

    // The next word from the same generator, with nothing guessed.
    void reset();
    // True when the letter (either case) was new and counted, right or wrong.
    bool guess(char letter);

    const std::string& secret() const { return secret_; }
    const std::set<char>& guessed() const { return guessed_; }
    bool isGuessed(char letter) const { return guessed_.contains(letter); }
    bool inSecret(char letter) const { return secret_.find(letter) != std::string::npos; }
    int misses() const { return misses_; }
    int score() const { return score_; }
    bool isWon() const { return won_; }
    bool isLost() const { return lost_; }

private:
    SeededRandom random_;
    std::string secret_;
    std::set<char> guessed_;
    int misses_ = 0;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin
