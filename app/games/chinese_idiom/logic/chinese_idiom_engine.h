// The rules of the three Chinese word quizzes (idiom chain, idiom guess, poetry fill): four options per
// question from constant tables, a number of questions set by the level, three lives and a streak bonus.
#pragma once

#include "core/random/seeded_random.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tavlorin {

enum class ChineseWordMode { idiomChain, idiomGuess, poetryFill };

struct ChineseWordQuestion {
    std::string prompt;
    std::string hint;
    std::array<std::string, 4> options;
    int answerIndex = 0;
    bool operator==(const ChineseWordQuestion&) const = default;
};

// The rows of the three tables, UTF-8.
struct IdiomChainRow {
    const char* shown;
    const char* answer;
    std::array<const char*, 3> others;
};
struct IdiomDefinitionRow {
    const char* definition;
    const char* idiom;
};
struct PoemRow {
    const char* line;
    const char* source;
    const char* answer;
    std::array<const char*, 3> others;
};

class ChineseIdiomEngine {
public:
    static constexpr int startLives = 3;
    static constexpr int answerScore = 120;
    static constexpr int streakBonus = 25;
    static constexpr int winBonus = 200;
    static std::span<const IdiomChainRow> chainTable();
    static std::span<const IdiomDefinitionRow> definitionTable();
    static std::span<const PoemRow> poemTable();
    // 8 questions, one more every six levels.
    static int questionsForLevel(int level) { return level / 6 + 8; }

    ChineseIdiomEngine(ChineseWordMode mode, std::uint64_t seed, int totalQuestions);

    // Back to the first question with full lives; the generator carries on.
    void reset();
    // Whether the option was right; false also after the end.
    bool answer(int index);

    ChineseWordMode mode() const { return mode_; }
    int totalQuestions() const { return totalQuestions_; }
    const ChineseWordQuestion& current() const { return current_; }
    int answered() const { return answered_; }
    int score() const { return score_; }
    int streak() const { return streak_; }
    int lives() const { return lives_; }
    bool isWon() const { return won_; }
    bool isLost() const { return lost_; }
    // The idiom chain row the next question comes from (taken modulo the table's size).
    int chainCursor() const { return chainCursor_; }

private:
    ChineseWordQuestion nextQuestion();
    // The right answer first, then the others, shuffled; the answer's place is tracked.
    ChineseWordQuestion shuffled(std::string prompt, std::string hint, const char* answer, std::array<const char*, 3> others);

    ChineseWordMode mode_;
    int totalQuestions_;
    SeededRandom random_;
    ChineseWordQuestion current_;
    int answered_ = 0;
    int score_ = 0;
    int streak_ = 0;
    int lives_ = startLives;
    bool won_ = false;
    bool lost_ = false;
    int chainCursor_ = 0;
};

} // namespace tavlorin
