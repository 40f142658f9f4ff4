// The rules of the Chinese word quizzes. The tables are generated from data/games/*.tsv.
#include "games/chinese_idiom/logic/chinese_idiom_engine.h"

#include <algorithm>
#include <vector>

namespace tavlorin {

// The tables are static constexpr arrays, so the returned spans stay valid for the whole program.
std::span<const IdiomChainRow> ChineseIdiomEngine::chainTable()
{
    static constexpr IdiomChainRow rows[] {
#include "idiom_chain.inc"
    };
    return rows;
}

std::span<const IdiomDefinitionRow> ChineseIdiomEngine::definitionTable()
{
    static constexpr IdiomDefinitionRow rows[] {
#include "idiom_definitions.inc"
    };
    return rows;
}

std::span<const PoemRow> ChineseIdiomEngine::poemTable()
{
    static constexpr PoemRow rows[] {
#include "poems.inc"
    };
    return rows;
}

ChineseIdiomEngine::ChineseIdiomEngine(ChineseWordMode mode, std::uint64_t seed, int totalQuestions)
    : mode_(mode)
    , totalQuestions_(totalQuestions)
    , random_(seed)
{
    reset();
}

void ChineseIdiomEngine::reset()
{
    answered_ = score_ = streak_ = 0;
    lives_ = startLives;
    won_ = lost_ = false;
    // Drawn in every mode so that the modes consume the generator alike.
    chainCursor_ = random_.nextInt(int(chainTable().size()));
    current_ = nextQuestion();
}

ChineseWordQuestion ChineseIdiomEngine::shuffled(
    std::string prompt, std::string hint, const char* answer, std::array<const char*, 3> others)
{
    // Shuffling the places rather than the texts keeps the answer's place exact even if two texts were equal.
    const std::array<const char*, 4> texts { answer, others[0], others[1], others[2] };
    // The four places are shuffled and the answer's new place is recorded. For order {2, 0, 3, 1},
    // the options become others[1], answer, others[2], others[0], and answerIndex is 1.
    std::vector<int> order { 0, 1, 2, 3 };
    random_.shuffle(order);
    ChineseWordQuestion question { std::move(prompt), std::move(hint), {}, 0 };
    for (std::size_t i = 0; i < order.size(); ++i) {
        question.options[i] = texts[std::size_t(order[i])];
        if (order[i] == 0)
            question.answerIndex = int(i);
    }
    return question;
}

ChineseWordQuestion ChineseIdiomEngine::nextQuestion()
{
    switch (mode_) {
    case ChineseWordMode::poetryFill: {
        const PoemRow& row = poemTable()[std::size_t(random_.nextInt(int(poemTable().size())))];
        return shuffled(row.line, row.source, row.answer, row.others);
    }
    case ChineseWordMode::idiomGuess: {
        const auto table = definitionTable();
        const IdiomDefinitionRow& row = table[std::size_t(random_.nextInt(int(table.size())))];
        // Distractors are drawn until three pointers differ from the answer and from one another;
        // the table must hold at least four rows for this loop to end.
        std::vector<const char*> set { row.idiom };
        while (set.size() < 4) {
            const char* idiom = table[std::size_t(random_.nextInt(int(table.size())))].idiom;
            if (std::find(set.begin(), set.end(), idiom) == set.end())
                set.push_back(idiom);
        }
        return shuffled(row.definition, "看释义猜成语", row.idiom, { set[1], set[2], set[3] });
    }
    case ChineseWordMode::idiomChain:
        break;
    }
    const int size = int(chainTable().size());
    // The double modulo maps the cursor into 0..size−1.
    const IdiomChainRow& row = chainTable()[std::size_t(((chainCursor_ % size) + size) % size)];
    // The chain walks forward by one plus nextInt(3) rows between questions.
    chainCursor_ += 1 + random_.nextInt(3);
    const std::string shown = row.shown;
    // Every idiom is four characters of three UTF-8 bytes each.
    const std::string tail = shown.substr(shown.size() - 3);
    return shuffled(shown + " → 【 " + tail + " _ _ _ 】", "成语接龙 · 尾字「" + tail + "」", row.answer, row.others);
}

bool ChineseIdiomEngine::answer(int index)
{
    if (won_ || lost_)
        return false;
    // Right and wrong answers both count toward totalQuestions_.
    const bool right = index == current_.answerIndex;
    ++answered_;
    if (right) {
        ++streak_;
        // The third right answer in a row adds answerScore + 3 × streakBonus; a wrong answer
        // resets the streak to 0.
        score_ += answerScore + streakBonus * streak_;
    } else {
        streak_ = 0;
        --lives_;
    }
    // Losing the last life ends the game even on the final question. The win bonus comes only when
    // lives remain after totalQuestions_ answers.
    if (lives_ <= 0)
        lost_ = true;
    else if (answered_ < totalQuestions_)
        current_ = nextQuestion();
    else {
        score_ += winBonus;
        won_ = true;
    }
    return right;
}

} // namespace tavlorin
