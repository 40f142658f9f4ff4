// Rules of the word guess and quiz trivia families on fixed words and seeds.
#include "games/families/quiz_trivia/logic/quiz_trivia_engine.h"
#include "games/families/word_guess/logic/word_guess_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tavlorin::families;

namespace word_family_engines {

// Builds a word engine from the given bank with six attempts and seed 1 unless told otherwise. A
// test passing only one word therefore always knows the secret.
WordGuessEngine wordEngine(std::vector<std::string> bank, int attempts = 6, std::uint64_t seed = 1)
{
    return WordGuessEngine(WordGuessConfig { std::move(bank), attempts, 0xFF16A34A }, seed);
}

// Feeds the word one letter at a time and stops at the first letter addLetter refuses. It returns
// true only when every letter was taken. Letters typed before a refusal stay in the current guess.
bool type(WordGuessEngine& engine, const std::string& word)
{
    for (char c : word)
        if (!engine.addLetter(c))
            return false;
    return true;
}

// The && means submit runs only after every letter was accepted. The result is true only when the
// typing and the submission both succeed.
bool guess(WordGuessEngine& engine, const std::string& word) { return type(engine, word) && engine.submit(); }

// Builds a quiz engine that defaults to eight rounds, seed 1 and English texts. The language flag
// goes to the constructor, not into the config.
QuizTriviaEngine quizEngine(QuizTopic topic, int rounds = 8, std::uint64_t seed = 1, bool chinese = false)
{
    return QuizTriviaEngine(QuizTriviaConfig { topic, rounds, 0xFF10B981, "calculate_rounded" }, chinese, seed);
}

// 'R' answers right, 'W' wrong.
void answerAll(QuizTriviaEngine& engine, const std::string& answers)
{
    for (char a : answers) {
        // The wrong pick is (right + 1) % 4, so it is always a different one of the four options:
        // a correct index of 3 answers 0. The check expects answer to return true exactly for the
        // 'R' letters.
        const int right = engine.current().correctIndex;
        EXPECT_EQ(engine.answer(a == 'R' ? right : (right + 1) % 4), a == 'R');
    }
}

} // namespace word_family_engines

using namespace word_family_engines;

TEST(WordGuess, TheBanksHoldTheirWordsOfOneLength)
{
    // The bank sizes and their end words are pinned, so any change to either bank shows up here.
    ASSERT_EQ(fiveLetterWordBank().size(), 24u);
    ASSERT_EQ(sixLetterWordBank().size(), 20u);
    EXPECT_EQ(fiveLetterWordBank().front(), "APPLE");
    EXPECT_EQ(sixLetterWordBank().back(), "BRIGHT");
    // The banks are taken by address, so one loop body checks both without copying either.
    for (const auto* bank : { &fiveLetterWordBank(), &sixLetterWordBank() }) {
        // A set collapses repeats, so equal sizes mean no word appears twice in the bank.
        const std::set<std::string> distinct(bank->begin(), bank->end());
        EXPECT_EQ(distinct.size(), bank->size());
        for (const std::string& word : *bank)
            EXPECT_EQ(word.size(), bank->front().size()) << word;
    }
}

// Each row is checked in its own fresh engine. In LLAMA against ALLAY, the L at index 1 is exact.
// The A at 0 is present because the secret's A at 2 and A at 4 are both unmatched. The L at 2
// takes the secret's first L, and the A at 3 takes the remaining A. Y is absent.
TEST(WordGuess, ARepeatedLetterIsPresentOnlyAsOftenAsTheWordStillHoldsIt)
{
    // These are short aliases for the three letter states, so the table rows below line up by
    // position.
    constexpr int x = WordGuessEngine::exact, p = WordGuessEngine::present, a = WordGuessEngine::absent;
    struct Case {
        const char* secret;
        const char* guess;
        std::vector<int> states;
    };
    const Case cases[] {
        { "SOLAR", "SOLOS", { x, x, x, a, a } }, // the one O and the one S are used up by the exact matches
        { "SOLAR", "SOLAR", { x, x, x, x, x } },
        { "SOLAR", "RALOS", { p, p, x, p, p } },
        { "SOLAR", "QUICK", { a, a, a, a, a } },
        { "APPLE", "PAPAL", { p, p, x, a, p } }, // the second P is exact, the first takes the other; one A
        { "APPLE", "EEEEE", { a, a, a, a, x } },
        { "NOBLE", "EERIE", { a, a, a, a, x } }, // the one E is the exact one
        { "NOBLE", "EXERT", { p, a, a, a, a } }, // with none exact, the leftmost copy takes it
        { "PUZZLE", "ZZZZZZ", { a, a, x, x, a, a } },
        { "LLAMA", "ALLAY", { p, x, p, p, a } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.secret) + " " + c.guess);
        // A one-word bank makes the secret the case's own word.
        WordGuessEngine engine = wordEngine({ c.secret });
        ASSERT_TRUE(guess(engine, c.guess)) << "any letters of the right length are a guess";
        std::vector<int> states;
        // letterState is asked about the stored guess, read back as the last entry of guesses(),
        // one position at a time.
        for (int i = 0; i < int(std::string(c.guess).size()); ++i)
            states.push_back(engine.letterState(engine.guesses().back(), i));
        EXPECT_EQ(states, c.states);
    }
}

TEST(WordGuess, FewerGuessesScoreMoreAndTheSixthMissLosesWithNothing)
{
    // The guess that hits is guess number hitOn, so the score is (6 - hitOn + 1) * 150: 900 for a
    // first-guess hit, 150 for a hit on the sixth.
    for (int hitOn = 1; hitOn <= 6; ++hitOn) {
        SCOPED_TRACE(hitOn);
        WordGuessEngine engine = wordEngine({ "TIGER" });
        for (int i = 1; i < hitOn; ++i)
            ASSERT_TRUE(guess(engine, "ZZZZZ"));
        // Misses add nothing, so the score is still zero just before the hit.
        EXPECT_EQ(engine.score(), 0);
        ASSERT_TRUE(guess(engine, "TIGER"));
        EXPECT_TRUE(engine.won());
        EXPECT_EQ(engine.score(), (6 - hitOn + 1) * 150);
    }
    WordGuessEngine engine = wordEngine({ "TIGER" });
    // TIGRE holds every letter of TIGER but is not the word. Six guesses where no letter is absent
    // still lose.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(engine.lost());
        // The sixth guess is still accepted, and it is the one that ends the game.
        ASSERT_TRUE(guess(engine, "TIGRE"));
    }
    EXPECT_TRUE(engine.lost());
    EXPECT_FALSE(engine.won());
    EXPECT_EQ(engine.score(), 0);
    // After the end every input is refused.
    EXPECT_FALSE(engine.addLetter('T'));
    EXPECT_FALSE(engine.backspace());
    EXPECT_FALSE(engine.submit());
    // The refused inputs after the loss leave exactly the six stored guesses.
    EXPECT_EQ(engine.guesses().size(), 6u);
}

TEST(WordGuess, RefusedInputChangesNothing)
{
    // Four attempts here, so the score formula uses 4 instead of 6.
    WordGuessEngine engine = wordEngine({ "river" }, 4);
    EXPECT_EQ(engine.secret(), "RIVER") << "a lower-case bank word plays upper-cased";
    EXPECT_FALSE(engine.backspace()) << "nothing typed";
    // Lower-case typing is stored upper-cased, as the next check shows with RIV.
    ASSERT_TRUE(type(engine, "riv"));
    EXPECT_EQ(engine.currentGuess(), "RIV");
    // Submitting under the word length is refused and stores nothing.
    EXPECT_FALSE(engine.submit()) << "too short";
    EXPECT_TRUE(engine.guesses().empty());
    ASSERT_TRUE(type(engine, "EN"));
    // With five letters typed the guess is full, so a sixth letter is refused and the text stays
    // RIVEN.
    EXPECT_FALSE(engine.addLetter('S')) << "the guess is full";
    EXPECT_EQ(engine.currentGuess(), "RIVEN");
    EXPECT_TRUE(engine.backspace());
    EXPECT_EQ(engine.currentGuess(), "RIVE");
    ASSERT_TRUE(type(engine, "R"));
    EXPECT_TRUE(engine.submit());
    EXPECT_TRUE(engine.won());
    // A first-guess hit out of four attempts scores (4 - 1 + 1) * 150 = 600.
    EXPECT_EQ(engine.score(), 4 * 150) << "scored against this game's four attempts";
}

TEST(WordGuess, TheDrawnWordSetsTheLengthAndTheSeedSetsTheWord)
{
    // Whichever of CAT or PLANET a seed draws, wordLength follows it. Exactly that many letters
    // fill the guess, one more is refused, and the full guess submits.
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        WordGuessEngine mixed = wordEngine({ "CAT", "PLANET" }, 6, seed);
        EXPECT_EQ(mixed.wordLength(), int(mixed.secret().size()));
        EXPECT_TRUE(type(mixed, std::string(std::size_t(mixed.wordLength()), 'A')));
        EXPECT_FALSE(mixed.addLetter('A'));
        EXPECT_TRUE(mixed.submit());
    }
    // Two engines built from the same bank and seed draw the same secret.
    const WordGuessEngine a = wordEngine(fiveLetterWordBank(), 6, 77);
    WordGuessEngine b = wordEngine(fiveLetterWordBank(), 6, 77);
    EXPECT_EQ(a.secret(), b.secret());
    // A reset draws on from the generator, so a run of resets does not stay on one word.
    std::set<std::string> drawn { b.secret() };
    // Eleven secrets are drawn in all, the first plus ten resets. Each reset also empties the
    // stored guesses.
    for (int i = 0; i < 10; ++i) {
        b.reset();
        EXPECT_TRUE(b.guesses().empty());
        drawn.insert(b.secret());
    }
    EXPECT_GT(drawn.size(), 1u);
    // A word the keyboard cannot type can only be lost.
    WordGuessEngine digits = wordEngine({ "R2D2X" });
    // RRDDX has the right length and is accepted, but it cannot equal R2D2X, so the sixth such
    // guess loses.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(guess(digits, "RRDDX"));
    EXPECT_TRUE(digits.lost());
}

TEST(QuizTrivia, StreaksScoreMoreAndLivesAreCheckedBeforeTheRounds)
{
    struct Case {
        const char* answers;
        int rounds;
        int score;
        int streak;
        int lives;
        bool won;
        bool lost;
    };
    // Each right answer scores 100 plus 20 times the streak that includes it. Eight in a row give
    // 8 * 100 + 20 * (1 + ... + 8) = 1520. RRWR gives 120 + 140 + 0 + 120 = 380.
    const Case cases[] {
        { "RRRRRRRR", 8, 1520, 8, 3, true, false }, // 120 + 140 + ... + 260
        { "RRWR", 8, 380, 1, 2, false, false }, // a miss starts the streak over and takes nothing
        { "RRRRRRRW", 8, 1260, 0, 2, true, false }, // a miss on the last round still wins with a life left
        { "RRRRRWWW", 8, 120 + 140 + 160 + 180 + 200, 0, 0, false, true }, // the third miss loses, even on the last round
        { "WWW", 8, 0, 0, 0, false, true },
        { "RRRRRRRRRRRR", 12, 12 * 100 + 20 * 78, 12, 3, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Every case plays the world trivia topic with the case's own round count.
        QuizTriviaEngine engine = quizEngine(QuizTopic::worldTrivia, c.rounds);
        answerAll(engine, c.answers);
        EXPECT_EQ(engine.answered(), int(std::string(c.answers).size()));
        EXPECT_EQ(engine.score(), c.score);
        EXPECT_EQ(engine.streak(), c.streak);
        EXPECT_EQ(engine.lives(), c.lives);
        EXPECT_EQ(engine.won(), c.won);
        EXPECT_EQ(engine.lost(), c.lost);
        // Only ended games are probed. There a correct answer is refused and leaves both the score
        // and the shown question as they were.
        if (engine.ended()) {
            const QuizQuestion last = engine.current();
            EXPECT_FALSE(engine.answer(last.correctIndex)) << "refused after the end";
            EXPECT_EQ(engine.score(), c.score);
            EXPECT_EQ(engine.current().text, last.text);
        }
    }
    // RW leaves score 120, streak 0 and two lives. The reset must clear the counters and give back
    // all three lives.
    QuizTriviaEngine engine = quizEngine(QuizTopic::mentalMath);
    answerAll(engine, "RW");
    engine.reset();
    EXPECT_EQ(engine.answered() + engine.score() + engine.streak(), 0);
    EXPECT_EQ(engine.lives(), 3);
}

TEST(QuizTrivia, NumericDecoysAreDistinctNearAndAboveZero)
{
    // Only the first question of each seed is checked, for four topics over 60 seeds each.
    for (QuizTopic topic : { QuizTopic::mentalMath, QuizTopic::binaryHex, QuizTopic::romanNumerals, QuizTopic::logicSequence }) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            QuizTriviaEngine engine = quizEngine(topic, 8, seed);
            const QuizQuestion& q = engine.current();
            // The correct option is read as a number, and every option is compared against it.
            const int answer = std::atoi(q.options[std::size_t(q.correctIndex)].c_str());
            std::set<int> values;
            for (const std::string& option : q.options) {
                const int v = std::atoi(option.c_str());
                EXPECT_GT(v, 0) << q.text;
                // Printing the parsed value back must give the option text exactly. This rules out
                // signs, leading zeros, spaces or trailing text in an option.
                EXPECT_EQ(std::to_string(v), option);
                EXPECT_LE(std::abs(v - answer), 5) << q.text;
                values.insert(v);
            }
            // Four distinct values mean no decoy repeats the answer or another decoy.
            EXPECT_EQ(values.size(), 4u) << q.text;
            if (q.text == "Roman numeral IV = ?") {
                EXPECT_EQ(answer, 4);
                EXPECT_LE(*values.rbegin(), 9);
            }
        }
    }
}

TEST(QuizTrivia, GeneratedQuestionsReadTheirAnswersInEveryLanguage)
{
    int sums = 0, differences = 0, products = 0;
    // The English and Chinese engines for the same seed must show identical arithmetic text and
    // options, since digits and operators need no translation.
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
        const QuizTriviaEngine en = quizEngine(QuizTopic::mentalMath, 8, seed, false);
        const QuizTriviaEngine zh = quizEngine(QuizTopic::mentalMath, 8, seed, true);
        const QuizQuestion& q = en.current();
        EXPECT_EQ(q.text, zh.current().text);
        EXPECT_EQ(q.options, zh.current().options);
        const int answer = std::atoi(q.options[std::size_t(q.correctIndex)].c_str());
        int a = 0, b = 0;
        char op[4] = {};
        // %3s reads the operator token. The multiplication sign is two bytes in UTF-8, which fits
        // in op with its terminator.
        ASSERT_EQ(std::sscanf(q.text.c_str(), "%d %3s %d = ?", &a, op, &b), 3) << q.text;
        if (std::string(op) == "+") {
            EXPECT_EQ(answer, a + b);
            ++sums;
        } else if (std::string(op) == "-") {
            EXPECT_EQ(answer, a - b);
            EXPECT_GE(answer, 0);
            ++differences;
        } else {
            EXPECT_EQ(std::string(op), "×");
            EXPECT_EQ(answer, a * b);
            EXPECT_TRUE(a >= 2 && a <= 13 && b >= 2 && b <= 10) << q.text;
            ++products;
        }
    }
    // Across 120 seeds, all three kinds of question must have turned up at least once.
    EXPECT_TRUE(sums && differences && products);

    // Sequence questions show four terms of an arithmetic run. The answer is the fifth term, s +
    // 4d: 3, 7, 11, 15 gives d = 4 and the answer 19.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const QuizTriviaEngine en = quizEngine(QuizTopic::logicSequence, 8, seed);
        EXPECT_EQ(en.current().text, quizEngine(QuizTopic::logicSequence, 8, seed, true).current().text);
        int s = 0, s1 = 0, s2 = 0, s3 = 0;
        ASSERT_EQ(std::sscanf(en.current().text.c_str(), "%d, %d, %d, %d, ?", &s, &s1, &s2, &s3), 4);
        const int d = s1 - s;
        EXPECT_EQ(s2, s + 2 * d);
        EXPECT_EQ(std::atoi(en.current().options[std::size_t(en.current().correctIndex)].c_str()), s + 4 * d);
    }
    const QuizTriviaEngine binary = quizEngine(QuizTopic::binaryHex, 8, 5);
    const QuizTriviaEngine binaryZh = quizEngine(QuizTopic::binaryHex, 8, 5, true);
    // The text starts with "Binary " (seven characters), so the digits run from there up to " in".
    const std::string digits = binary.current().text.substr(7, binary.current().text.find(" in") - 7);
    EXPECT_EQ(binary.current().text, "Binary " + digits + " in Decimal?");
    EXPECT_EQ(binaryZh.current().text, "二进制 " + digits + " 等于十进制多少？");
    // Reading the digits in base 2 must give the correct option: "101" reads as 5.
    EXPECT_EQ(std::stoi(digits, nullptr, 2), std::atoi(binary.current().options[std::size_t(binary.current().correctIndex)].c_str()));
}

TEST(QuizTrivia, TheColourWordIsAnsweredByItsInk)
{
    // Each of the four ink values maps to the index of the option that names it, so the ink alone
    // fixes correctIndex.
    const std::map<std::uint32_t, int> inks { { 0xFFF44336, 0 }, { 0xFF2196F3, 1 }, { 0xFF4CAF50, 2 }, { 0xFFFFC107, 3 } };
    bool agreed = false;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        for (const bool chinese : { false, true }) {
            const QuizTriviaEngine engine = quizEngine(QuizTopic::stroopColor, 10, seed, chinese);
            const QuizQuestion& q = engine.current();
            ASSERT_TRUE(q.ink.has_value());
            EXPECT_EQ(inks.at(*q.ink), q.correctIndex);
            // The options keep one fixed order in each language, whichever ink and word are shown.
            const std::array<std::string, 4> words = chinese ? std::array<std::string, 4> { "红色", "蓝色", "绿色", "黄色" }
                                                             : std::array<std::string, 4> { "RED", "BLUE", "GREEN", "AMBER" };
            EXPECT_EQ(q.options, words);
            const std::string prefix = chinese ? "点击文字的颜色：" : "Tap the INK COLOR: ";
            // rfind with a start position of 0 is a starts-with test.
            ASSERT_EQ(q.text.rfind(prefix, 0), 0u) << q.text;
            // This is set when the word shown equals the answer word, that is, when the word and
            // its ink agree. At least one of the 120 engines must show that.
            agreed |= q.text.substr(prefix.size()) == words[std::size_t(q.correctIndex)];
        }
    }
    EXPECT_TRUE(agreed) << "the word and its ink may agree";
}

TEST(QuizTrivia, BankQuestionsComeAsStoredInTheLanguageOfTheFlag)
{
    std::map<std::string, std::string> seen; // English text -> Chinese text at the same seed
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        for (QuizTopic topic : { QuizTopic::worldTrivia, QuizTopic::scienceSpace, QuizTopic::vocabSynonyms }) {
            const QuizTriviaEngine en = quizEngine(topic, 8, seed);
            const QuizTriviaEngine zh = quizEngine(topic, 8, seed, true);
            // The same seed gives the same correct index in both languages, so the option order
            // does not depend on the language.
            EXPECT_EQ(en.current().correctIndex, zh.current().correctIndex);
            // Draws keyed by the English text overwrite each other, so the map counts distinct
            // stored questions.
            seen[en.current().text] = zh.current().text;
            if (en.current().text == "Capital of Japan?") {
                EXPECT_EQ(en.current().options, (std::array<std::string, 4> { "Tokyo", "Kyoto", "Osaka", "Seoul" }));
                EXPECT_EQ(zh.current().options, (std::array<std::string, 4> { "东京", "京都", "大阪", "首尔" }));
                EXPECT_EQ(en.current().correctIndex, 0);
            }
            if (en.current().text == "Chemical symbol for Water?") {
                EXPECT_EQ(zh.current().options, en.current().options) << "the symbols read the same";
            }
        }
    }
    // Over 200 seeds, 22 distinct English questions must have been drawn across the three topics.
    EXPECT_EQ(seen.size(), 8u + 8u + 6u) << "every stored question is drawn";
    EXPECT_EQ(seen.at("Synonym of \"Swift\"?"), "“迅捷”的近义词是？");
    EXPECT_EQ(seen.at("Capital of Egypt?"), "埃及的首都是哪里？");

    // The same seed and answers give the same questions and option orders again.
    QuizTriviaEngine a = quizEngine(QuizTopic::romanNumerals, 8, 9);
    QuizTriviaEngine b = quizEngine(QuizTopic::romanNumerals, 8, 9);
    // This answers W on turns 0, 3 and 6 and R otherwise. The third miss, on the seventh turn,
    // ends both games together, and the two games must show the same question and options at every
    // step.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(a.current().text, b.current().text);
        EXPECT_EQ(a.current().options, b.current().options);
        answerAll(a, i % 3 ? "R" : "W");
        answerAll(b, i % 3 ? "R" : "W");
    }
}
