// Word guess: find the hidden word of the bank in a limited number of typed guesses, each letter of a guess
// coloured by where it stands against the word. Any string of letters of the right length counts as a guess.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavlorin::families {

// The two banks the catalogue entries draw from, in their stored order.
const std::vector<std::string>& fiveLetterWordBank();
const std::vector<std::string>& sixLetterWordBank();

struct WordGuessConfig {
    std::vector<std::string> wordBank = fiveLetterWordBank();
    int maxAttempts = 6;
    std::uint32_t accentColor = 0xFF16A34A;
};

class WordGuessEngine {
public:
    enum LetterState { absent = 0, present = 1, exact = 2 };

    WordGuessEngine(WordGuessConfig config, std::uint64_t seed);

    // Draws a new word from the generator running on and clears the game.
    void reset();
    // Each refused (after the end, or a full guess) and reports whether it was taken.
    bool addLetter(char letter);
    bool backspace();
    // Takes the typed guess when it has the word's length; true when it was taken.
    bool submit();
    // Exact where the word has the letter there; present only while the word still holds a copy of it
    // after its exact matches and the guess's earlier present copies; absent otherwise.
    int letterState(const std::string& guess, int position) const;

    const WordGuessConfig& config() const { return config_; }
    const std::string& secret() const { return secret_; }
    int wordLength() const { return int(secret_.size()); }
    const std::vector<std::string>& guesses() const { return guesses_; }
    const std::string& currentGuess() const { return currentGuess_; }
    int score() const { return score_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool ended() const { return won_ || lost_; }

private:
    WordGuessConfig config_;
    SeededRandom random_;
    std::string secret_;
    std::vector<std::string> guesses_;
    std::string currentGuess_;
    int score_ = 0;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
