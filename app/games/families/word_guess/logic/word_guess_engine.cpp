// Word guess rules.
#include "games/families/word_guess/logic/word_guess_engine.h"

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
    const char letter = guess[std::size_t(position)];
    if (position < wordLength() && secret_[std::size_t(position)] == letter)
        return exact;
    return secret_.find(letter) != std::string::npos ? present : absent;
}

} // namespace tavlorin::families
