// Word guess rules.
#include "games/families/word_guess/logic/word_guess_engine.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tavlorin::families {
namespace {
    struct BankWord {
        const char* bank;
        const char* word;
    };
    constexpr BankWord bankWords[] {
#include "word_guess_words.inc"
    };

    std::vector<std::string> bankOf(std::string_view name)
    {
        std::vector<std::string> words;
        for (const BankWord& entry : bankWords)
            if (name == entry.bank)
                words.emplace_back(entry.word);
        return words;
    }

    std::string upper(std::string text)
    {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
}

const std::vector<std::string>& fiveLetterWordBank()
{
    static const std::vector<std::string> words = bankOf("fiveLetterWordBank");
    return words;
}

const std::vector<std::string>& sixLetterWordBank()
{
    static const std::vector<std::string> words = bankOf("sixLetterWordBank");
    return words;
}

WordGuessEngine::WordGuessEngine(WordGuessConfig config, std::uint64_t seed)
    : config_(std::move(config))
    , random_(seed)
{
    reset();
}

void WordGuessEngine::reset()
{
    // An empty bank would leave nothing to draw; one empty word keeps the engine whole, and its game can
    // only be lost.
    const auto& bank = config_.wordBank;
    secret_ = bank.empty() ? std::string() : upper(bank[std::size_t(random_.nextInt(int(bank.size())))]);
    guesses_.clear();
    currentGuess_.clear();
    score_ = 0;
    won_ = lost_ = false;
}

bool WordGuessEngine::addLetter(char letter)
{
    if (ended() || int(currentGuess_.size()) >= wordLength())
        return false;
    currentGuess_ += char(std::toupper(static_cast<unsigned char>(letter)));
    return true;
}

bool WordGuessEngine::backspace()
{
    if (ended() || currentGuess_.empty())
        return false;
    currentGuess_.pop_back();
    return true;
}

bool WordGuessEngine::submit()
{
    if (ended() || int(currentGuess_.size()) != wordLength())
        return false;
    guesses_.push_back(std::exchange(currentGuess_, std::string()));
    if (guesses_.back() == secret_) {
        score_ = (config_.maxAttempts - int(guesses_.size()) + 1) * 150;
        won_ = true;
    } else if (int(guesses_.size()) >= config_.maxAttempts) {
        lost_ = true;
    }
    return true;
}

int WordGuessEngine::letterState(const std::string& guess, int position) const
{
    if (position < 0 || position >= int(guess.size()))
        return absent;
    const auto exactAt = [&](int at) { return at < wordLength() && secret_[std::size_t(at)] == guess[std::size_t(at)]; };
    const char letter = guess[std::size_t(position)];
    if (exactAt(position))
        return exact;
    // The copies of the letter the word holds beyond its exact matches go to the guess's other copies from
    // the left; a copy beyond them is absent, or the player would look for a second one.
    int spare = int(std::count(secret_.begin(), secret_.end(), letter));
    for (int at = 0; at < int(guess.size()); ++at)
        if (guess[std::size_t(at)] == letter && (exactAt(at) || at < position))
            --spare;
    return spare > 0 ? present : absent;
}

} // namespace tavlorin::families
