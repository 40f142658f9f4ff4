// The families won by knowing the answer can be won on every level's deal and every daily seed checked: each
// question offers its right answer once among four different options, each hidden word can be found from the
// colours within the attempts, and each grid holds what its player is asked to find.
#include "games/families/brain_grid/logic/brain_grid_engine.h"
#include "games/families/quiz_trivia/logic/quiz_trivia_engine.h"
#include "games/families/word_guess/logic/word_guess_engine.h"
#include "winnability_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

using namespace tavlorin::families;
using namespace tavlorin::winnability;

namespace {

// ---- quiz trivia ----------------------------------------------------------------------------------------

QuizTopic quizTopicNamed(const std::string& name)
{
    // Maps each topic name used by the entries to its QuizTopic value. The lookup is a linear
    // scan, and an unknown name throws invalid_argument, so a misspelt entry fails the test
    // instead of falling back to a topic.
    static const std::pair<const char*, QuizTopic> topics[] { { "mentalMath", QuizTopic::mentalMath },
        { "binaryHex", QuizTopic::binaryHex }, { "romanNumerals", QuizTopic::romanNumerals },
        { "worldTrivia", QuizTopic::worldTrivia }, { "scienceSpace", QuizTopic::scienceSpace },
        { "logicSequence", QuizTopic::logicSequence }, { "stroopColor", QuizTopic::stroopColor },
        { "vocabSynonyms", QuizTopic::vocabSynonyms } };
    for (const auto& [topicName, topic] : topics)
        if (name == topicName)
            return topic;
    throw std::invalid_argument("no quiz topic " + name);
}

TEST(Winnability, EveryQuizEntryAndLevelFallsToRightAnswers)
{
    // The test plays every quiz entry on each of its deals, once in English and once in Chinese.
    for (const FamilyEntry& entry : familyEntries("quiz_trivia")) {
        const QuizTriviaConfig config { .topic = quizTopicNamed(entry.fields.at("topic")),
            .totalRounds = entry.intField("totalRounds") };
        for (const Deal& deal : dealsOf(entry.id))
            for (const bool chinese : { false, true }) {
                SCOPED_TRACE(entry.id + " " + deal.name + (chinese ? " in Chinese" : ""));
                QuizTriviaEngine engine(config, chinese, deal.seed);
                while (!engine.ended()) {
                    const QuizQuestion& question = engine.current();
                    // The set removes duplicate option texts, so a size of 4 means four options
                    // that all read differently.
                    const std::set<std::string> options(question.options.begin(), question.options.end());
                    ASSERT_EQ(options.size(), 4u) << question.text << ": two options read the same";
                    ASSERT_GE(question.correctIndex, 0);
                    ASSERT_LT(question.correctIndex, 4);
                    // The engine must accept the answer at correctIndex on every question until
                    // the quiz ends.
                    ASSERT_TRUE(engine.answer(question.correctIndex));
                }
                EXPECT_TRUE(engine.won());
            }
    }
}

// ---- word guess -----------------------------------------------------------------------------------------

// A player who knows the bank: guesses the first word that agrees with every colour shown so far.
TEST(Winnability, EveryWordGuessEntryAndLevelFallsToTheColours)
{
    for (const FamilyEntry& entry : familyEntries("word_guess")) {
        const std::string& bankName = entry.fields.at("wordBank");
        // Only the name sixLetterWordBank selects the six-letter bank; any other name gets the
        // five-letter bank.
        const WordGuessConfig config { .wordBank = bankName == "sixLetterWordBank" ? sixLetterWordBank() : fiveLetterWordBank(),
            .maxAttempts = entry.intField("maxAttempts") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            WordGuessEngine engine(config, deal.seed);
            std::vector<std::string> candidates;
            // The bank words are uppercased copies, and only those as long as the secret become
            // candidates.
            for (std::string word : config.wordBank) {
                std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::toupper(c)); });
                if (int(word.size()) == engine.wordLength())
                    candidates.push_back(word);
            }
            // Each turn types and submits the first candidate still left.
            while (!engine.ended()) {
                ASSERT_FALSE(candidates.empty()) << "no word of the bank agrees with the colours";
                const std::string guess = candidates.front();
                for (const char letter : guess)
                    ASSERT_TRUE(engine.addLetter(letter));
                ASSERT_TRUE(engine.submit());
                // Records the colour state the engine reports for each position of the guess, to
                // filter the candidates against.
                std::vector<int> shown;
                for (int i = 0; i < int(guess.size()); ++i)
                    shown.push_back(engine.letterState(guess, i));
                // A word agrees when, were it the secret, the guess would have shown the same colours.
                std::erase_if(candidates, [&](const std::string& word) {
                    // The probe is built from a bank holding only this word, so its colours for
                    // the guess are compared against the colours shown by the real secret.
                    WordGuessEngine probe(WordGuessConfig { .wordBank = { word }, .maxAttempts = 1 }, 0);
                    for (int i = 0; i < int(guess.size()); ++i)
                        if (probe.letterState(guess, i) != shown[std::size_t(i)])
                            return true;
                    return false;
                });
            }
            EXPECT_TRUE(engine.won()) << engine.secret() << " not found in " << config.maxAttempts << " guesses";
        }
    }
}

// ---- brain grid -----------------------------------------------------------------------------------------

TEST(Winnability, EveryBrainGridEntryAndLevelFallsToRightTaps)
{
    for (const FamilyEntry& entry : familyEntries("brain_grid")) {
        // A mode field of oddOneOut selects that mode; any other value plays the grid in Schulte
        // order.
        const BrainGridConfig config { .size = entry.intField("size"),
            .mode = entry.fields.at("mode") == "oddOneOut" ? BrainGridMode::oddOneOut : BrainGridMode::schulteOrder,
            .rounds = entry.intField("rounds") };
        for (const Deal& deal : dealsOf(entry.id)) {
            SCOPED_TRACE(entry.id + " " + deal.name);
            BrainGridEngine engine(config, deal.seed);
            // The grid holds size squared cells; for example, size 5 gives 25 cells.
            const int cells = config.size * config.size;
            if (config.mode == BrainGridMode::schulteOrder) {
                // In Schulte order, the sorted cells must be exactly 1 through the cell count,
                // with no gap or repeat.
                std::vector<int> numbers = engine.cells();
                std::sort(numbers.begin(), numbers.end());
                for (int i = 0; i < cells; ++i)
                    ASSERT_EQ(numbers[std::size_t(i)], i + 1) << "the grid does not hold 1 to " << cells;
            }
            while (!engine.won() && !engine.lost()) {
                // The right tap is the odd cell's index in odd-one-out mode, or else the position
                // where the next number sits in the grid.
                const int right = config.mode == BrainGridMode::oddOneOut
                    ? engine.oddIndex()
                    : int(std::find(engine.cells().begin(), engine.cells().end(), engine.nextNumber()) - engine.cells().begin());
                ASSERT_TRUE(engine.tap(right));
            }
            EXPECT_TRUE(engine.won());
        }
    }
}

} // namespace
