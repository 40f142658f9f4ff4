// The rules of hangman and the Chinese word quizzes: the word list and the three tables as stored, right
// and wrong answers, lives, question counts by level, flawless scores and the ends.
#include "games/chinese_idiom/logic/chinese_idiom_engine.h"
#include "games/hangman/logic/hangman_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

using namespace tavlorin;

namespace {

// A seed whose first word is `word`.
std::uint64_t seedFor(std::string_view word)
{
    // Counts up from seed 1 and returns the first seed whose engine draws `word`, so a test can
    // play a chosen word without knowing how seeds map to words.
    std::uint64_t seed = 1;
    while (HangmanEngine(seed).secret() != word)
        ++seed;
    return seed;
}

// The distinct letters of `word` in order of first appearance.
std::string distinctLetters(std::string_view word)
{
    std::string letters;
    // Keeps each character once, so PUZZLE gives PUZLE: five letters, the number of right guesses
    // a win needs.
    for (char c : word)
        if (letters.find(c) == std::string::npos)
            letters += c;
    return letters;
}

// The first letters of the alphabet not in `word`.
std::string lettersNotIn(std::string_view word, int count)
{
    std::string letters;
    // Walks A to Z in order and stops once `count` letters are gathered, so the misses are
    // uppercase; for PUZZLE and 6 they come out as A, B, C, D, F, G.
    for (char c = 'A'; c <= 'Z' && int(letters.size()) < count; ++c)
        if (word.find(c) == std::string_view::npos)
            letters += c;
    return letters;
}

// The first UTF-8 character (three bytes for every Chinese one).
std::string_view head(std::string_view text) { return text.substr(0, 3); }

} // namespace

TEST(Hangman, TheWordListAsStored)
{
    const auto words = HangmanEngine::words();
    // The list is pinned as stored: its length, three fixed positions and each word's length.
    ASSERT_EQ(words.size(), 24u);
    EXPECT_EQ(words.front(), "PLANET");
    EXPECT_EQ(words[16], "CRYSTAL");
    EXPECT_EQ(words.back(), "CIPHER");
    for (std::string_view word : words)
        EXPECT_EQ(word.size(), word == "CRYSTAL" || word == "COMPASS" ? 7u : 6u) << word;
    // The same seed always draws the same word, which seedFor and the golden seed 7 below rely on.
    EXPECT_EQ(HangmanEngine(42).secret(), HangmanEngine(42).secret());
    EXPECT_EQ(HangmanEngine(7).secret(), "SHADOW") << "the golden word of seed 7";
}

TEST(Hangman, GuessesScoreOncePerLetterAndSixMissesLose)
{
    struct Case {
        int misses;
        int bonus;
    };
    // Two games on seed 7, one with no misses and one with five; SHADOW's six distinct letters
    // give 360 + 680 = 1040 and 360 + 280 = 640.
    for (const Case c : { Case { 0, 680 }, Case { 5, 280 } }) {
        HangmanEngine engine(7);
        const std::string secret = engine.secret();
        // Misses come first and still return true: guess reports whether the letter was taken, not
        // whether it is in the word.
        for (char letter : lettersNotIn(secret, c.misses))
            ASSERT_TRUE(engine.guess(letter));
        const std::string letters = distinctLetters(secret);
        for (char letter : letters)
            ASSERT_TRUE(engine.guess(char(std::tolower(letter)))) << "either case";
        EXPECT_TRUE(engine.isWon());
        EXPECT_EQ(engine.score(), 60 * int(letters.size()) + c.bonus);
        // Once the word is won, any further guess is refused.
        EXPECT_FALSE(engine.guess('Q'));
    }

    // PUZZLE is reached by seed search so that a doubled letter can be tested.
    HangmanEngine engine(seedFor("PUZZLE"));
    EXPECT_TRUE(engine.guess('Z'));
    EXPECT_EQ(engine.score(), 60) << "Z occurs twice and scores once";
    EXPECT_FALSE(engine.guess('Z')) << "a letter already tried";
    EXPECT_FALSE(engine.guess('z'));
    EXPECT_FALSE(engine.guess('3'));
    // Six letters absent from PUZZLE: five misses leave the game open and the sixth ends it.
    const std::string wrong = lettersNotIn("PUZZLE", 6);
    for (std::size_t i = 0; i < 5; ++i)
        engine.guess(wrong[i]);
    EXPECT_FALSE(engine.isLost());
    EXPECT_TRUE(engine.guess(wrong[5]));
    EXPECT_TRUE(engine.isLost());
    EXPECT_EQ(engine.misses(), 6);
    EXPECT_EQ(engine.score(), 60) << "a lost word keeps 60 per letter found";
    EXPECT_FALSE(engine.guess('P'));

    // reset empties the guesses and zeroes misses and score, leaving the game not lost.
    engine.reset();
    EXPECT_TRUE(engine.guessed().empty());
    EXPECT_EQ(std::make_tuple(engine.misses(), engine.score(), engine.isLost()), std::make_tuple(0, 0, false));
}

TEST(ChineseWordTables, StoredExactlyWithTheChainFaultMended)
{
    const auto chain = ChineseIdiomEngine::chainTable();
    const auto definitions = ChineseIdiomEngine::definitionTable();
    const auto poems = ChineseIdiomEngine::poemTable();
    // Checks the three tables' sizes, one stored entry in each and the linking rule every chain
    // row keeps.
    ASSERT_EQ(chain.size(), 16u);
    ASSERT_EQ(definitions.size(), 20u);
    ASSERT_EQ(poems.size(), 16u);
    EXPECT_STREQ(chain[15].others[2], "程门立雪");
    EXPECT_STREQ(definitions[19].definition, "比喻读书很多，学问渊博");
    EXPECT_STREQ(poems[0].line, "床前明月光，疑是地上【 ？ 】");
    EXPECT_STREQ(poems[14].source, "文天祥《过零丁洋》");
    // Every row of the chain: the shown idiom's tail begins the answer and no other option.
    for (const IdiomChainRow& row : chain) {
        const std::string_view shown = row.shown;
        // Each Chinese character is three UTF-8 bytes, so the last three bytes of the shown idiom
        // are its last character.
        const std::string_view tail = shown.substr(shown.size() - 3);
        EXPECT_EQ(head(row.answer), tail) << row.shown;
        // Every other option must begin with a different character, so exactly one option links to
        // the chain.
        for (const char* other : row.others)
            EXPECT_NE(head(other), tail) << row.shown << " offers " << other;
    }
}

TEST(ChineseIdiom, QuestionCountFollowsTheLevelAndASeedRepeats)
{
    // The expected counts fit 8 plus the level divided by 6, rounded down: level 11 gives 8 + 1 =
    // 9, level 12 gives 10 and level 30 gives 13.
    const std::pair<int, int> counts[] { { 1, 8 }, { 5, 8 }, { 6, 9 }, { 11, 9 }, { 12, 10 }, { 24, 12 }, { 30, 13 } };
    for (const auto& [level, count] : counts)
        EXPECT_EQ(ChineseIdiomEngine::questionsForLevel(level), count) << "level " << level;

    for (const ChineseWordMode mode : { ChineseWordMode::idiomChain, ChineseWordMode::idiomGuess, ChineseWordMode::poetryFill }) {
        // Two engines with the same mode, seed and count must ask identical questions while they
        // are answered the same way.
        ChineseIdiomEngine a(mode, 314, 8), b(mode, 314, 8);
        for (int i = 0; i < 8; ++i) {
            ASSERT_EQ(a.current(), b.current());
            const auto q = a.current();
            EXPECT_EQ(std::set<std::string>(q.options.begin(), q.options.end()).size(), 4u) << "four different options";
            // Both answer correctly, so no run ends early from lost lives and all eight questions
            // are compared.
            a.answer(q.answerIndex);
            b.answer(q.answerIndex);
        }
    }
    // Golden first questions of seed 314.
    const ChineseIdiomEngine poem(ChineseWordMode::poetryFill, 314, 8);
    // Seed 314 in poetry mode opens on a fixed row; these literals pin which row it picks first
    // and the text of its correct option.
    EXPECT_EQ(poem.current().hint, "李白《静夜思》");
    EXPECT_EQ(poem.current().options[std::size_t(poem.current().answerIndex)], "乡");
}

TEST(ChineseIdiom, EachModeAsksFromItsTable)
{
    // Chain mode moves a cursor through the chain table; each of twelve correct answers must move
    // it one to three rows.
    ChineseIdiomEngine chain(ChineseWordMode::idiomChain, 9, 13);
    for (int i = 0; i < 12; ++i) {
        const int before = chain.chainCursor();
        const auto& q = chain.current();
        chain.answer(q.answerIndex);
        const int step = chain.chainCursor() - before;
        EXPECT_GE(step, 1);
        EXPECT_LE(step, 3) << "the next question comes 1 to 3 rows ahead";
    }

    ChineseIdiomEngine first(ChineseWordMode::idiomChain, 9, 13);
    const auto& q = first.current();
    // The correct option's text locates its row, so the expected prompt and hint can be rebuilt
    // from the table.
    const std::string answer = q.options[std::size_t(q.answerIndex)];
    const auto rowIt = std::find_if(ChineseIdiomEngine::chainTable().begin(), ChineseIdiomEngine::chainTable().end(),
        [&](const IdiomChainRow& r) { return answer == r.answer; });
    ASSERT_NE(rowIt, ChineseIdiomEngine::chainTable().end());
    // The prompt joins the row's shown idiom to the answer's first character and three blanks; the
    // hint repeats that character.
    EXPECT_EQ(q.prompt, std::string(rowIt->shown) + " → 【 " + std::string(head(answer)) + " _ _ _ 】");
    EXPECT_EQ(q.hint, "成语接龙 · 尾字「" + std::string(head(answer)) + "」");

    ChineseIdiomEngine guess(ChineseWordMode::idiomGuess, 9, 13);
    for (int i = 0; i < 12; ++i) {
        const auto& g = guess.current();
        // In guess mode every hint is the same fixed text, the prompt is a stored definition and
        // the correct option is that row's idiom.
        EXPECT_EQ(g.hint, "看释义猜成语");
        const auto row = std::find_if(ChineseIdiomEngine::definitionTable().begin(), ChineseIdiomEngine::definitionTable().end(),
            [&](const IdiomDefinitionRow& r) { return g.prompt == r.definition; });
        ASSERT_NE(row, ChineseIdiomEngine::definitionTable().end());
        EXPECT_EQ(g.options[std::size_t(g.answerIndex)], row->idiom);
        guess.answer(g.answerIndex);
    }
}

TEST(ChineseIdiom, LivesStreakAndTheEnds)
{
    // Flawless: 145 × n + 25 × n × (n − 1) / 2 + 200.
    for (const auto& [questions, score] : { std::pair { 8, 2060 }, std::pair { 13, 4035 } }) {
        // Correct answers only: n = 8 gives 1160 + 700 + 200 = 2060 and n = 13 gives 1885 + 1950 +
        // 200 = 4035.
        ChineseIdiomEngine engine(ChineseWordMode::poetryFill, 3, questions);
        while (!engine.isWon())
            ASSERT_TRUE(engine.answer(engine.current().answerIndex));
        EXPECT_EQ(engine.score(), score);
        EXPECT_EQ(engine.answered(), questions);
        EXPECT_FALSE(engine.answer(engine.current().answerIndex)) << "nothing after the end";
    }

    ChineseIdiomEngine engine(ChineseWordMode::idiomGuess, 3, 8);
    // Adding one modulo 4 always picks another of the four options, index 3 wrapping to 0.
    const auto wrong = [&engine] { return (engine.current().answerIndex + 1) % 4; };
    engine.answer(engine.current().answerIndex);
    engine.answer(engine.current().answerIndex);
    // Two right answers in a row earn 145 then 170, the streak adding 25.
    EXPECT_EQ(engine.score(), 145 + 170);
    EXPECT_FALSE(engine.answer(wrong()));
    // A wrong answer scores nothing, clears the streak and costs one of the three lives.
    EXPECT_EQ(std::make_tuple(engine.streak(), engine.lives(), engine.score()), std::make_tuple(0, 2, 315));
    EXPECT_EQ(engine.answered(), 3) << "a wrong answer moves on";
    engine.answer(engine.current().answerIndex);
    EXPECT_EQ(engine.score(), 315 + 145) << "the streak starts again";

    // A wrong last answer with a life left still wins; three wrong answers lose, even on the last question.
    ChineseIdiomEngine lastWrong(ChineseWordMode::idiomChain, 3, 8);
    for (int i = 0; i < 7; ++i)
        lastWrong.answer(lastWrong.current().answerIndex);
    // The eighth and last answer is wrong, yet the game ends won with two lives left.
    lastWrong.answer((lastWrong.current().answerIndex + 1) % 4);
    EXPECT_TRUE(lastWrong.isWon());
    EXPECT_EQ(lastWrong.lives(), 2);

    // Five right then three wrong spends every life on the last question, so the game is lost with
    // all eight answered.
    ChineseIdiomEngine lost(ChineseWordMode::idiomChain, 3, 8);
    for (int i = 0; i < 5; ++i)
        lost.answer(lost.current().answerIndex);
    for (int i = 0; i < 3; ++i)
        lost.answer((lost.current().answerIndex + 1) % 4);
    EXPECT_TRUE(lost.isLost());
    EXPECT_FALSE(lost.isWon());
    EXPECT_EQ(lost.answered(), 8);

    // reset restores three lives and zeroes the count, score and streak.
    lost.reset();
    EXPECT_EQ(std::make_tuple(lost.answered(), lost.score(), lost.streak(), lost.lives(), lost.isLost()),
        std::make_tuple(0, 0, 0, 3, false));
}
