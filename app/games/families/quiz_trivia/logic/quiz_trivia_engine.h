// Quiz trivia: four-option questions of one topic, generated (arithmetic, binary, Roman numerals, number
// sequences, colour words) or drawn from fixed banks, with three lives and a growing bonus for a streak of
// right answers. The fixed texts come in English and Simplified Chinese.
#pragma once

#include "games/families/common/logic/family_rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavlorin::families {

enum class QuizTopic { mentalMath, binaryHex, romanNumerals, worldTrivia, scienceSpace, logicSequence, stroopColor, vocabSynonyms };

struct QuizTriviaConfig {
    QuizTopic topic = QuizTopic::mentalMath;
    int totalRounds = 8;
    std::uint32_t accentColor = 0xFF10B981;
    std::string icon = "calculate_rounded";
};

struct QuizQuestion {
    std::string text;
    std::array<std::string, 4> options;
    int correctIndex = 0;
    std::optional<std::uint32_t> ink; // colour-word questions only: the colour the text is printed in
};

class QuizTriviaEngine {
public:
    static constexpr int startLives = 3;

    QuizTriviaEngine(QuizTriviaConfig config, bool isChinese, std::uint64_t seed);

    // A new game on the generator running on.
    void reset();
    // Whether the option was the right one; after the end every answer is refused (false, nothing changes).
    bool answer(int option);

    const QuizTriviaConfig& config() const { return config_; }
    bool isChinese() const { return isChinese_; }
    const QuizQuestion& current() const { return current_; }
    int answered() const { return answered_; }
    int score() const { return score_; }
    int streak() const { return streak_; }
    int lives() const { return lives_; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool ended() const { return won_ || lost_; }

private:
    QuizQuestion nextQuestion();
    QuizQuestion numericOptions(std::string text, int answer);

    QuizTriviaConfig config_;
    bool isChinese_;
    SeededRandom random_;
    QuizQuestion current_;
    int answered_ = 0;
    int score_ = 0;
    int streak_ = 0;
    int lives_ = startLives;
    bool won_ = false;
    bool lost_ = false;
};

} // namespace tavlorin::families
