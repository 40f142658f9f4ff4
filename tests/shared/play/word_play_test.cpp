// The quizzes and the word games played by keys alone in the frame, every key sent to the focus widget as the
// window sends it: every game of the two word families and the four hand-built word games makes a move by
// keys, and one game of each kind is played to its end by them.
#include "games/chinese_idiom/ui/chinese_idiom_view.h"
#include "games/families/common/ui/family_catalog.h"
#include "games/families/quiz_trivia/ui/quiz_trivia_view.h"
#include "games/families/word_guess/ui/word_guess_view.h"
#include "games/hangman/ui/hangman_view.h"

#include "play_fixture.h"

#include <string>
#include <vector>

namespace tavlorin::play {
namespace {

using Words = PlayThrough;

Qt::Key letterKey(char letter) { return Qt::Key(Qt::Key_A + (letter - 'A')); }

void type(StageInput& input, const std::string& word)
{
    for (const char letter : word)
        input.key(letterKey(letter));
}

// A column of four choices answered by its cursor: the first key of `up`/`down` only shows the cursor, the
// next walk it to `row`, and `confirm` answers there.
template <class View> void answerByCursor(StageInput& input, const View* view, int row, Qt::Key up, Qt::Key down, Qt::Key confirm)
{
    if (!view->keyCursor())
        input.key(down);
    for (int step = 0; step < 4 && view->keyCursor() && *view->keyCursor() != row; ++step)
        input.key(*view->keyCursor() < row ? down : up);
    ASSERT_EQ(view->keyCursor(), row);
    input.key(confirm);
}

// A guess of the secret's length that is not the secret.
std::string wrongGuess(const std::string& secret, char filler)
{
    std::string guess(secret.size(), filler);
    return guess == secret ? std::string(secret.size(), char(filler + 1)) : guess;
}

std::vector<std::string> wordGameIds()
{
    std::vector<std::string> ids { "hangman_classic", "idiom_chain", "idiom_guess", "poetry_fill_in" };
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries())
        if (entry.enabled && (entry.family == "quiz_trivia" || entry.family == "word_guess"))
            ids.emplace_back(entry.id);
    return ids;
}

// Each game takes a move made by keys alone: a quiz its right answer by the cursor, a word board a typed
// guess, hangman a letter.
TEST_F(Words, EveryWordGameTakesAMoveByKeys)
{
    const std::vector<std::string> ids = wordGameIds();
    EXPECT_EQ(ids.size(), 4u + 6 + 20);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        QWidget* widget = open<QWidget>(id.c_str());
        ASSERT_NE(widget, nullptr);
        if (auto* quiz = dynamic_cast<families::QuizTriviaView*>(widget)) {
            answerByCursor(input(), quiz, quiz->engine().current().correctIndex, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return);
            EXPECT_EQ(quiz->engine().answered(), 1);
            EXPECT_EQ(quiz->engine().streak(), 1);
        } else if (auto* board = dynamic_cast<families::WordGuessView*>(widget)) {
            type(input(), wrongGuess(board->engine().secret(), 'E'));
            input().key(Qt::Key_Return);
            EXPECT_EQ(board->engine().guesses().size(), 1u);
        } else if (auto* hangman = dynamic_cast<HangmanView*>(widget)) {
            input().key(letterKey(hangman->engine().secret()[0]));
            EXPECT_EQ(hangman->engine().misses(), 0);
            EXPECT_TRUE(hangman->engine().isGuessed(hangman->engine().secret()[0]));
        } else if (auto* idiom = dynamic_cast<ChineseIdiomView*>(widget)) {
            answerByCursor(input(), idiom, idiom->engine().current().answerIndex, Qt::Key_W, Qt::Key_S, Qt::Key_Space);
            EXPECT_EQ(idiom->engine().answered(), 1);
            EXPECT_EQ(idiom->engine().streak(), 1);
        } else {
            ADD_FAILURE() << "not a word game's view";
        }
        // A right answer or letter scores at once; a missed guess scores nothing.
        EXPECT_EQ(session().score() > 0, !dynamic_cast<families::WordGuessView*>(widget));
    }
}

// A quiz won by the arrows and Enter alone: a held Enter answers once, a key that is not the quiz's does
// nothing, and after the end no key counts.
TEST_F(Words, AQuizIsWonByTheArrowsAndEnter)
{
    auto* view = open<families::QuizTriviaView>("speed_mental_math");
    ASSERT_NE(view, nullptr);
    for (const Qt::Key other : { Qt::Key_Space, Qt::Key_Return, Qt::Key_E, Qt::Key_0 })
        input().key(other);
    EXPECT_EQ(view->keyCursor(), std::nullopt) << "no cursor before a cursor key";
    EXPECT_EQ(view->engine().answered(), 0) << "Space and Enter answer nothing without a cursor";
    for (int round = 0; round < 20 && session().status() == GameSessionStatus::playing; ++round)
        answerByCursor(input(), view, view->engine().current().correctIndex, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return);
    EXPECT_EQ(view->engine().answered(), 8);
    expectEnd(GameSessionStatus::won, 1520);
}

// Idiom guess won by W, S and Space in the narrowest window, poetry fill lost by the arrows and Enter on
// wrong options.
TEST_F(Words, TheChineseQuizzesAreWonAndLostByTheCursor)
{
    auto* view = open<ChineseIdiomView>("idiom_guess", QSize(420, 640));
    ASSERT_NE(view, nullptr);
    for (int round = 0; round < 20 && session().status() == GameSessionStatus::playing; ++round)
        answerByCursor(input(), view, view->engine().current().answerIndex, Qt::Key_W, Qt::Key_S, Qt::Key_Space);
    EXPECT_EQ(view->engine().answered(), 8);
    // 120 and 25 for each step of the streak a right answer, 200 for the win.
    expectEnd(GameSessionStatus::won, 8 * 120 + 25 * 36 + 200);

    view = open<ChineseIdiomView>("poetry_fill_in");
    ASSERT_NE(view, nullptr);
    for (int round = 0; round < 20 && session().status() == GameSessionStatus::playing; ++round)
        answerByCursor(input(), view, (view->engine().current().answerIndex + 1) % 4, Qt::Key_Up, Qt::Key_Down, Qt::Key_Enter);
    EXPECT_EQ(view->engine().lives(), 0);
    EXPECT_EQ(view->engine().answered(), 3);
    expectEnd(GameSessionStatus::lost, 0);
}

// A word board won on its third guess by typing, one slip taken back by Backspace: (6 − 3 + 1) × 150.
TEST_F(Words, AWordBoardIsWonByTyping)
{
    auto* view = open<families::WordGuessView>("word_guess_5");
    ASSERT_NE(view, nullptr);
    const std::string secret = view->engine().secret();
    for (const char filler : { 'X', 'Y' }) {
        type(input(), wrongGuess(secret, filler));
        input().key(Qt::Key_Return);
    }
    ASSERT_EQ(view->engine().guesses().size(), 2u);
    type(input(), secret.substr(0, 2) + "Q");
    input().key(Qt::Key_Backspace);
    EXPECT_EQ(view->engine().currentGuess(), secret.substr(0, 2));
    type(input(), secret.substr(2));
    input().key(Qt::Key_Return);
    expectEnd(GameSessionStatus::won, 600);
}

// Hangman won by typing its word's letters after a miss, and lost at 420 × 640 by six letters not in it.
TEST_F(Words, HangmanIsWonAndLostByTyping)
{
    for (const bool lose : { false, true }) {
        SCOPED_TRACE(lose ? "lost" : "won");
        auto* view = open<HangmanView>("hangman_classic", lose ? QSize(420, 640) : QSize(1280, 720));
        ASSERT_NE(view, nullptr);
        const std::string secret = view->engine().secret();
        int misses = 0;
        for (char letter = 'Z'; letter >= 'A' && misses < (lose ? 6 : 1); --letter)
            if (secret.find(letter) == std::string::npos) {
                input().key(letterKey(letter));
                ++misses;
            }
        if (!lose)
            type(input(), secret);
        EXPECT_EQ(view->engine().misses(), misses);
        EXPECT_EQ(view->engine().isWon(), !lose);
        EXPECT_EQ(view->engine().isLost(), lose);
        expectEnd(lose ? GameSessionStatus::lost : GameSessionStatus::won, view->engine().score());
    }
}

} // namespace
} // namespace tavlorin::play
