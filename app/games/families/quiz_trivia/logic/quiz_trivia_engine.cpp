// Quiz trivia rules and question making.
#include "games/families/quiz_trivia/logic/quiz_trivia_engine.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlorin::families {
namespace {
    // One bank question: its topic, its right option and the tab-separated English question, four options,
    // Chinese question and four options.
    struct BankRow {
        QuizTopic topic;
        // Index of the right option among the four. It serves both languages, so the English and
        // Chinese options of a row must be listed in the same order.
        int right;
        // A row with fewer than ten fields still yields a question, the missing texts left empty;
        // fields past the tenth are ignored.
        std::string_view fields;
    };
    constexpr BankRow bankRows[] {
#include "quiz_trivia_banks.inc"
    };

    struct RomanNumeral {
        const char* numeral;
        int value;
    };
    constexpr RomanNumeral romanNumerals[] {
#include "quiz_roman_numerals.inc"
    };

    // The three arrays run in parallel: index i names the same colour in English, in Chinese and
    // as the ARGB ink. A question's ink index therefore picks both the printed colour and the
    // right option.
    constexpr std::array<const char*, 4> colourWords { "RED", "BLUE", "GREEN", "AMBER" };
    constexpr std::array<const char*, 4> colourWordsZh { "红色", "蓝色", "绿色", "黄色" };
    constexpr std::array<std::uint32_t, 4> inkColours { 0xFFF44336, 0xFF2196F3, 0xFF4CAF50, 0xFFFFC107 };

    // Scans the whole table on every question and hands back pointers into the static table, so
    // they stay valid after the call.
    std::vector<const BankRow*> bankOf(QuizTopic topic)
    {
        std::vector<const BankRow*> rows;
        for (const BankRow& row : bankRows)
            if (row.topic == topic)
                rows.push_back(&row);
        return rows;
    }

    QuizQuestion bankQuestion(const BankRow& row, bool chinese)
    {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Each tab ends one field. After the last tab, `find` gives npos and `substr` takes the
        // rest of the row, so n tabs give n + 1 fields. For example, "a\tb" gives "a" and "b".
        for (;;) {
            const std::size_t tab = row.fields.find('\t', start);
            fields.emplace_back(row.fields.substr(start, tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        // Pads with empty strings, or drops extras, so that indexes 0 to 9 below are always valid.
        // Chinese reads from 5: its question at 5 and its options at 6 to 9.
        fields.resize(10);
        const std::size_t first = chinese ? 5 : 0;
        QuizQuestion question;
        question.text = fields[first];
        for (std::size_t i = 0; i < 4; ++i)
            question.options[i] = fields[first + 1 + i];
        question.correctIndex = row.right;
        return question;
    }

    std::string binary(int n)
    {
        std::string digits;
        // Builds the digits most significant first by inserting at the front. For 6: 6 % 2 gives
        // "0", 3 % 2 gives "10", then 1 gives "110". Zero or a negative n gives "0".
        for (; n > 0; n /= 2)
            digits.insert(digits.begin(), char('0' + n % 2));
        return digits.empty() ? "0" : digits;
    }
}

QuizTriviaEngine::QuizTriviaEngine(QuizTriviaConfig config, bool isChinese, std::uint64_t seed)
    : config_(std::move(config))
    , isChinese_(isChinese)
    , random_(seed)
{
    // Sets `current_` so that a question is shown before the first answer.
    reset();
}

void QuizTriviaEngine::reset()
{
    answered_ = score_ = streak_ = 0;
    // `random_` is not reseeded, so a reset plays on with different questions.
    lives_ = startLives;
    won_ = lost_ = false;
    current_ = nextQuestion();
}

bool QuizTriviaEngine::answer(int option)
{
    if (ended())
        return false;
    // Any option outside 0 to 3 is simply a wrong answer.
    const bool right = option == current_.correctIndex;
    ++answered_;
    if (right) {
        ++streak_;
        // The streak is raised before scoring, so successive right answers score 120, 140, 160,
        // and so on.
        score_ += 100 + 20 * streak_;
    } else {
        streak_ = 0;
        --lives_;
    }
    // Lives are checked first: a third miss on the last round loses.
    if (lives_ <= 0)
        lost_ = true;
    else if (answered_ >= config_.totalRounds)
        won_ = true;
    else
        current_ = nextQuestion();
    return right;
}

QuizQuestion QuizTriviaEngine::nextQuestion()
{
    switch (config_.topic) {
    case QuizTopic::mentalMath: {
        const int a = 6 + random_.nextInt(25);
        const int b = 3 + random_.nextInt(19);
        const int k = random_.nextInt(3);
        if (k == 0)
            return numericOptions(std::to_string(a) + " + " + std::to_string(b) + " = ?", a + b);
        // Subtraction is posed as (a + b) − b, so its answer is a and never negative. With a = 17
        // and b = 5 it reads "22 - 5 = ?".
        if (k == 1)
            return numericOptions(std::to_string(a + b) + " - " + std::to_string(b) + " = ?", a);
        // For non-negative a and b, the modulos keep the factors small: x from 2 to 13 and y from
        // 2 to 10. With a = 17 and b = 5, it is 7 × 7 = 49.
        const int x = a % 12 + 2, y = b % 9 + 2;
        return numericOptions(std::to_string(x) + " × " + std::to_string(y) + " = ?", x * y);
    }
    case QuizTopic::binaryHex: {
        const int n = 5 + random_.nextInt(58);
        return numericOptions(isChinese_ ? "二进制 " + binary(n) + " 等于十进制多少？" : "Binary " + binary(n) + " in Decimal?", n);
    }
    case QuizTopic::romanNumerals: {
        const RomanNumeral& pick = romanNumerals[random_.nextInt(int(std::size(romanNumerals)))];
        return numericOptions(std::string(isChinese_ ? "罗马数字 " : "Roman numeral ") + pick.numeral + " = ?", pick.value);
    }
    case QuizTopic::worldTrivia:
    case QuizTopic::scienceSpace:
    case QuizTopic::vocabSynonyms: {
        const std::vector<const BankRow*> bank = bankOf(config_.topic);
        return bankQuestion(*bank[std::size_t(random_.nextInt(int(bank.size())))], isChinese_);
    }
    case QuizTopic::logicSequence: {
        const int s = 2 + random_.nextInt(9);
        const int d = 2 + random_.nextInt(7);
        std::string text;
        for (int i = 0; i < 4; ++i)
            text += std::to_string(s + i * d) + ", ";
        // An arithmetic sequence whose fifth term is the answer. With s = 3 and d = 4 it shows "3,
        // 7, 11, 15, ?", and the answer is 19.
        return numericOptions(text + "?", s + 4 * d);
    }
    case QuizTopic::stroopColor: {
        const int word = random_.nextInt(4);
        // Word and ink are drawn independently, so they may coincide. The options always stay in
        // the fixed colour order.
        const int ink = random_.nextInt(4);
        const auto& words = isChinese_ ? colourWordsZh : colourWords;
        QuizQuestion question;
        question.text = std::string(isChinese_ ? "点击文字的颜色：" : "Tap the INK COLOR: ") + words[std::size_t(word)];
        for (std::size_t i = 0; i < 4; ++i)
            question.options[i] = words[i];
        question.correctIndex = ink;
        question.ink = inkColours[std::size_t(ink)];
        return question;
    }
    }
    // Reached only for a topic the switch does not list.
    return {};
}

QuizQuestion QuizTriviaEngine::numericOptions(std::string text, int answer)
{
    std::vector<int> values { answer };
    // Wrong options are distinct positive values within five of the answer. For an answer of 1 or
    // more, answer + 1 to answer + 5 are always candidates, so enough can be found.
    while (values.size() < 4) {
        const int k = random_.nextInt(11) - 5;
        if (k == 0)
            continue;
        const int v = answer + k;
        if (v > 0 && std::find(values.begin(), values.end(), v) == values.end())
            values.push_back(v);
    }
    random_.shuffle(values);
    QuizQuestion question;
    question.text = std::move(text);
    for (std::size_t i = 0; i < 4; ++i)
        question.options[i] = std::to_string(values[i]);
    // The answer is found again after the shuffle. With answer 17 and `values` shuffled to {20,
    // 17, 15, 18}, the index is 1.
    question.correctIndex = int(std::find(values.begin(), values.end(), answer) - values.begin());
    return question;
}

} // namespace tavlorin::families
