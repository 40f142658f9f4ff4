// The word guess and quiz trivia entries played through their views on a real session: every enabled entry
// takes one input and restarts in place, one entry of each family is played to its end by input, and
// pictures in English and Chinese.
#include "games/families/common/ui/family_catalog.h"
#include "games/families/quiz_trivia/ui/quiz_trivia_view.h"
#include "games/families/word_guess/ui/word_guess_view.h"
#include "view_test_support.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>


using namespace tavlorin;
using namespace tavlorin::families;
using namespace tavlorin::viewtest;

namespace word_family_views {

// One accepted input: a letter key of the on-screen keyboard.
bool wordPlayOne(QWidget* view)
{
    // Taps the on-screen Q and checks that exactly one letter was added and that it is Q.
    if (auto* v = dynamic_cast<WordGuessView*>(view)) {
        const std::size_t before = v->engine().currentGuess().size();
        click(v, v->keyRect('Q').center());
        const std::string& typed = v->engine().currentGuess();
        return typed.size() == before + 1 && typed.back() == 'Q';
    }
    // On a fresh quiz, a tap on the correct option must count one answer and start a streak of
    // one.
    if (auto* v = dynamic_cast<QuizTriviaView*>(view)) {
        const int before = v->engine().answered();
        click(v, v->optionRect(v->engine().current().correctIndex).center());
        return v->engine().answered() == before + 1 && v->engine().streak() == 1;
    }
    // Any other view fails the check, so a new view type cannot slip through.
    return false;
}

// Inputs taken so far: 0 on a fresh game.
int wordProgress(QWidget* view)
{
    // Word progress counts stored guesses plus letters typed into the current one. For any other
    // view -1 is returned, so the test's zero check fails.
    if (auto* v = dynamic_cast<WordGuessView*>(view))
        return int(v->engine().guesses().size() + v->engine().currentGuess().size());
    if (auto* v = dynamic_cast<QuizTriviaView*>(view))
        return v->engine().answered();
    return -1;
}

// The explicit length is passed because a string_view need not end in a NUL.
QString qid(std::string_view id) { return QString::fromUtf8(id.data(), qsizetype(id.size())); }

class WordFamilyViews : public FakeSessionTest {
protected:
    QWidget* open(std::string_view id, GameSessionController& session, QSize size = QSize(520, 720), bool dark = false,
        const QString& locale = QStringLiteral("en"))
    {
        // A missing module fails the expectation and returns null, so the caller's ASSERT_NE stops
        // the test.
        const GameModulePtr module = builtFamilyModule(id);
        EXPECT_NE(module, nullptr) << id;
        if (!module)
            return nullptr;
        // The English context only sets the theme here, since the locale code is replaced by the
        // caller's.
        GameBuildContext context = englishContext(nullptr, dark);
        context.localeCode = locale;
        QWidget* view = module->buildGame(context, session);
        // The view is kept in the fixture's views list.
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        return view;
    }

    // Pictures of the view at its present state, wide and narrow.
    void shots(QWidget* view, const QString& name)
    {
        // The size is restored after the narrow shot, so later clicks use the rects of the layout
        // the test set.
        const QSize size = view->size();
        saveShot(view, name + "_wide");
        view->resize(420, 760);
        saveShot(view, name + "_narrow");
        view->resize(size);
    }
};

} // namespace word_family_views

using namespace word_family_views;

TEST_F(WordFamilyViews, EveryEnabledEntryTakesOneInputAndRestartsFresh)
{
    int opened = 0;
    for (const FamilyCatalogEntry& entry : familyCatalogEntries()) {
        // Only enabled entries of the two word families are played. Others are skipped without
        // counting.
        if (!entry.enabled || (entry.family != "word_guess" && entry.family != "quiz_trivia"))
            continue;
        SCOPED_TRACE(std::string(entry.id));
        auto session = openSession(qid(entry.id));
        QWidget* view = open(entry.id, *session);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(wordProgress(view), 0);
        ASSERT_TRUE(wordPlayOne(view));
        EXPECT_EQ(wordProgress(view), 1);
        ++opened;
        // The restart goes through the session, and the same view object must then show a fresh
        // game at score zero.
        session->restart();
        settle();
        EXPECT_EQ(wordProgress(view), 0) << "reset in place";
        EXPECT_EQ(session->score(), 0);
        EXPECT_EQ(session->status(), GameSessionStatus::playing);
    }
    // Together the two families must have 26 enabled entries.
    EXPECT_EQ(opened, 6 + 20);
}

TEST_F(WordFamilyViews, WordGuessTakesTheOnScreenAndThePhysicalKeyboard)
{
    auto session = openSession("word_guess_6");
    auto* view = dynamic_cast<WordGuessView*>(open("word_guess_6", *session));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->engine().wordLength(), 6);
    EXPECT_EQ(view->config().accentColor, 0xFF0EA5E9u);
    // Three letters come from the physical keyboard and the fourth from an on-screen tap, and both
    // feed one guess.
    for (Qt::Key key : { Qt::Key_P, Qt::Key_L, Qt::Key_A })
        pressKey(view, key);
    click(view, view->keyRect('N').center());
    EXPECT_EQ(view->engine().currentGuess(), "PLAN");
    // Return on four of six letters stores nothing.
    pressKey(view, Qt::Key_Return);
    EXPECT_TRUE(view->engine().guesses().empty()) << "a short guess is ignored";
    // The Backspace key and the Delete tap each remove one letter, taking PLAN down to PL.
    pressKey(view, Qt::Key_Backspace);
    click(view, view->deleteRect().center());
    EXPECT_EQ(view->engine().currentGuess(), "PL");

    // Keys reach the paused view under its card but count only while playing.
    session->pause();
    settle();
    // While paused, E reaches the view but is not typed.
    pressKey(view, Qt::Key_E);
    EXPECT_EQ(view->engine().currentGuess(), "PL");
    session->resume();
    settle();
    // A, N, E and Z fill the guess to six letters, and keypad Enter then submits it like Return.
    for (Qt::Key key : { Qt::Key_A, Qt::Key_N, Qt::Key_E, Qt::Key_Z })
        pressKey(view, key);
    EXPECT_EQ(view->engine().currentGuess(), "PLANEZ");
    pressKey(view, Qt::Key_Enter);
    ASSERT_EQ(view->engine().guesses().size(), 1u);
    EXPECT_TRUE(view->engine().currentGuess().empty());

    // A short view scales the column down; taps still land on the keys drawn there.
    view->resize(420, 380);
    // At 380 pixels tall the keys are drawn under 30 pixels high.
    EXPECT_LT(view->keyRect('E').height(), 30);
    for (char c : std::string("KNIGHT"))
        click(view, view->keyRect(c).center());
    EXPECT_EQ(view->engine().currentGuess(), "KNIGHT");
    click(view, view->deleteRect().center());
    EXPECT_EQ(view->engine().currentGuess(), "KNIGH");
    saveShot(view, "word_guess_6_short");

    // Mirrored, Submit comes left of Delete and still takes the guess.
    view->resize(520, 720);
    view->setLayoutDirection(Qt::RightToLeft);
    // Under right-to-left layout, the whole Submit rect lies left of Delete.
    EXPECT_LT(view->submitRect().right(), view->deleteRect().left());
    // T completes KNIGHT again after the Delete above, so the tap on Submit stores the second
    // guess.
    click(view, view->keyRect('T').center());
    saveShot(view, "word_guess_6_rtl");
    click(view, view->submitRect().center());
    EXPECT_EQ(view->engine().guesses().size(), 2u);
}

// Typing repaints only the tile that changed, a guess only its row and the pills, and the window then shows
// what a whole repaint of the view shows, at natural size and scaled down, in both themes.
TEST_F(WordFamilyViews, WordGuessTypingRepaintsItsTileAGuessItsRowAndBothLeaveTheWholePicture)
{
    // This filter records each paint event's bounding rect and sums the areas of the rects in its
    // region. It returns false, so the view still paints.
    struct PaintLog : QObject {
        std::vector<QRect> painted;
        qint64 area = 0; // of the painted regions
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                painted.push_back(static_cast<QPaintEvent*>(event)->rect());
                for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                    area += qint64(rect.width()) * rect.height();
            }
            return false;
        }
    };
    const auto shown = [](QWidget* view) { return shownPicture(view); };
    // The whole-view grab is converted to RGB32 so it compares pixel for pixel with the shown
    // picture.
    const auto whole = [](QWidget* view) { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (const bool dark : { false, true })
        for (const QSize size : { QSize(520, 720), QSize(420, 380) }) {
            SCOPED_TRACE(::testing::Message() << (dark ? "dark " : "light ") << size.width() << "x" << size.height());
            auto session = openSession("word_guess_6");
            auto* view = dynamic_cast<WordGuessView*>(open("word_guess_6", *session, size, dark));
            ASSERT_NE(view, nullptr);
            PaintLog log;
            view->installEventFilter(&log);
            // After each input, every painted rect must be narrower than a quarter of the view,
            // which is a single tile. The window must match a whole repaint, and the log is
            // cleared for the next input.
            const auto typed = [&](const char* what) {
                ASSERT_FALSE(log.painted.empty()) << what;
                for (const QRect& rect : log.painted)
                    EXPECT_LT(rect.width(), view->width() / 4) << what;
                EXPECT_EQ(shown(view), whole(view)) << what;
                log.painted.clear();
            };
            pressKey(view, Qt::Key_P);
            settle();
            typed("a key");
            click(view, view->keyRect('L').center());
            settle();
            typed("a tap on a key");
            click(view, view->deleteRect().center());
            settle();
            typed("Delete");
            pressKey(view, Qt::Key_Backspace);
            settle();
            typed("Backspace");
            // PLANET fills the six letters, ready for the submit below.
            for (Qt::Key key : { Qt::Key_P, Qt::Key_L, Qt::Key_A, Qt::Key_N, Qt::Key_E, Qt::Key_T })
                pressKey(view, key);
            settle();
            // The area is reset here, so only paints caused by the submit are summed.
            log.area = 0;
            pressKey(view, Qt::Key_Return);
            settle();
            EXPECT_EQ(view->engine().guesses().size(), 1u);
            // A guess repaints its row and the pills.
            EXPECT_GT(log.area, 0);
            // The submit's repaint must stay under a sixth of the view's area.
            EXPECT_LT(log.area, qint64(view->width()) * view->height() / 6);
            EXPECT_EQ(shown(view), whole(view)) << "a guess";
            view->removeEventFilter(&log);
        }
}

TEST_F(WordFamilyViews, WordGuessIsPlayedToItsEndsByInput)
{
    for (const bool dark : { false, true }) {
        for (const QString& locale : { QStringLiteral("en"), QStringLiteral("zh") }) {
            const QString name = QStringLiteral("word_guess_5_") + locale + (dark ? "_dark" : "_light");
            SCOPED_TRACE(name.toStdString());
            // The fixture's call log is cleared per run, so count sees only this game's sounds.
            log.calls.clear();
            auto session = openSession("word_guess_5");
            auto* view = dynamic_cast<WordGuessView*>(open("word_guess_5", *session, QSize(1280, 720), dark, locale));
            ASSERT_NE(view, nullptr);
            // The secret is read from the engine, so the winning word can be typed whatever the
            // seed drew.
            const std::string secret = view->engine().secret();
            // Two misses typed on the screen, then the word on the physical keyboard: won on the third guess.
            for (const char* miss : { "SOLOS", "QUERY" }) {
                for (const char* c = miss; *c; ++c)
                    click(view, view->keyRect(*c).center());
                click(view, view->submitRect().center());
            }
            ASSERT_EQ(view->engine().guesses().size(), 2u);
            shots(view, name + "_play");
            EXPECT_EQ(session->status(), GameSessionStatus::playing);
            // Qt letter keys run in order from Key_A, so an upper-case letter's offset from 'A'
            // picks its key.
            for (char c : secret)
                pressKey(view, Qt::Key(Qt::Key_A + (c - 'A')));
            pressKey(view, Qt::Key_Return);
            settle();
            EXPECT_EQ(session->status(), GameSessionStatus::won);
            // A win on the third of six guesses scores (6 - 3 + 1) * 150 = 600.
            EXPECT_EQ(session->score(), 4 * 150);
            shots(view, name + "_end");
            EXPECT_EQ(count("playSuccess"), 1);
            // After the win a key tap types nothing.
            click(view, view->keyRect('A').center());
            EXPECT_TRUE(view->engine().currentGuess().empty()) << "nothing counts after the end";
        }
    }

    // Six misses lose with nothing, and the word stays hidden.
    log.calls.clear();
    auto session = openSession("word_guess_5");
    auto* view = dynamic_cast<WordGuessView*>(open("word_guess_5", *session));
    // The miss is whichever of two words differs from the secret, so all six guesses surely miss.
    const std::string miss = view->engine().secret() == "ZEBRA" ? "APPLE" : "ZEBRA";
    for (int i = 0; i < 6; ++i) {
        for (char c : miss)
            click(view, view->keyRect(c).center());
        click(view, view->submitRect().center());
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 0);
    // The loss is signalled with exactly one error sound.
    EXPECT_EQ(count("playError"), 1);
    shots(view, "word_guess_5_lost");
}

TEST_F(WordFamilyViews, QuizIsPlayedToItsEndsByTaps)
{
    for (const bool dark : { false, true }) {
        for (const QString& locale : { QStringLiteral("en"), QStringLiteral("zh") }) {
            const QString name = QStringLiteral("speed_mental_math_") + locale + (dark ? "_dark" : "_light");
            SCOPED_TRACE(name.toStdString());
            log.calls.clear();
            auto session = openSession("speed_mental_math");
            auto* view = dynamic_cast<QuizTriviaView*>(open("speed_mental_math", *session, QSize(1280, 720), dark, locale));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->engine().isChinese(), locale == "zh");
            int taps = 0;
            // The 20-tap cap stops the loop if the game never ends.
            while (session->status() == GameSessionStatus::playing && taps < 20) {
                // One miss on the second question: the streak starts over.
                const int right = view->engine().current().correctIndex;
                // The second tap (taps == 1) misses. The score is then 120 for the first answer
                // plus 120 to 220 for the last six, whose streak restarts at one.
                click(view, view->optionRect(taps == 1 ? (right + 1) % 4 : right).center());
                if (++taps == 3)
                    shots(view, name + "_play");
            }
            settle();
            EXPECT_EQ(taps, 8);
            EXPECT_EQ(session->status(), GameSessionStatus::won);
            EXPECT_EQ(session->score(), 120 + (120 + 140 + 160 + 180 + 200 + 220));
            EXPECT_EQ(count("playSuccess"), 1);
            shots(view, name + "_end");
            // After the end a tap on an option leaves the count at eight.
            click(view, view->optionRect(0).center());
            EXPECT_EQ(view->engine().answered(), 8) << "nothing counts after the end";
        }
    }

    // Three misses lose with what was scored before them.
    log.calls.clear();
    auto session = openSession("stroop_color_test");
    auto* view = dynamic_cast<QuizTriviaView*>(open("stroop_color_test", *session, QSize(420, 760)));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->config().totalRounds, 10);
    saveShot(view, "stroop_color_test_play_narrow");
    // Three misses from the start lose at once with nothing scored.
    for (int miss = 0; miss < 3; ++miss)
        click(view, view->optionRect((view->engine().current().correctIndex + 1) % 4).center());
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 0);
    EXPECT_EQ(count("playError"), 1);
}

// By keys alone: a row's letter or its number answers it, a held key answers once, and other keys nothing.
TEST_F(WordFamilyViews, AQuizIsPlayedToItsEndByTheRowsLettersAndNumbers)
{
    auto session = openSession("speed_mental_math");
    auto* view = dynamic_cast<QuizTriviaView*>(open("speed_mental_math", *session, QSize(1280, 720)));
    ASSERT_NE(view, nullptr);
    // E lies past the four letter rows, and 5 and 0 are outside the numbers 1 to 4, so none of
    // these keys may answer.
    for (const Qt::Key other : { Qt::Key_E, Qt::Key_5, Qt::Key_0, Qt::Key_Space })
        QTest::keyClick(view, other);
    EXPECT_EQ(view->engine().answered(), 0);
    int keys = 0;
    while (session->status() == GameSessionStatus::playing && keys < 20) {
        const int right = view->engine().current().correctIndex;
        // Even steps answer by the row's letter and odd steps by its number, always on the correct
        // row.
        QTest::keyClick(view, Qt::Key((keys % 2 ? Qt::Key_1 : Qt::Key_A) + right));
        ++keys;
        // After the first answer, A is pressed, then an auto-repeat press (the last argument marks
        // it) is sent, then A is released. Only one more answer may count, whatever its result.
        if (keys == 1) {
            QTest::keyPress(view, Qt::Key_A, Qt::NoModifier);
            QKeyEvent held(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
            QCoreApplication::sendEvent(view, &held);
            QTest::keyRelease(view, Qt::Key_A, Qt::NoModifier);
            EXPECT_EQ(view->engine().answered(), 2) << "a held key answered more than once";
            ++keys;
        }
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(view->engine().answered(), 8);
}

// An answer repaints the board, not the page around it: where it stood and stands when its question moves it.
// The window shows what a whole repaint shows after every answer.
TEST_F(WordFamilyViews, AQuizAnswerRepaintsTheBoardNotThePage)
{
    auto session = openSession("space_trivia");
    auto* view = dynamic_cast<QuizTriviaView*>(open("space_trivia", *session, QSize(1280, 720)));
    ASSERT_NE(view, nullptr);
    int kept = 0, moved = 0;
    for (int round = 0; session->status() == GameSessionStatus::playing && round < 20; ++round) {
        SCOPED_TRACE(round);
        // Pending paints are flushed before the log starts, so it holds only what the answer
        // causes.
        settlePaints();
        const QRectF before = view->optionRect(0);
        PaintedArea log(view);
        click(view, view->optionRect(view->engine().current().correctIndex).center());
        settlePaints();
        // The board either keeps its place or moves with the new question. Either way the old
        // place must be repainted and the painted area must stay under half the view.
        if (view->optionRect(0) == before) {
            ++kept;
            EXPECT_TRUE(log.region.contains(before.center().toPoint()));
            EXPECT_LT(areaOf(log.region), 0.5 * view->width() * view->height());
        } else {
            ++moved;
            EXPECT_TRUE(log.region.contains(before.center().toPoint()));
            EXPECT_TRUE(log.region.contains(view->optionRect(0).center().toPoint()));
            EXPECT_LT(areaOf(log.region), 0.5 * view->width() * view->height());
        }
        EXPECT_TRUE(shownIsWhole(view));
    }
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // Over the whole game, both kept and moved answers must have happened at least once.
    EXPECT_GT(kept, 0);
    EXPECT_GT(moved, 0);
}

// A cursor step repaints the ring where it was and where it is, not the rows it passed by, and the view then
// shows what a whole repaint shows.
TEST_F(WordFamilyViews, AQuizCursorStepRepaintsOnlyItsRings)
{
    auto session = openSession("science_trivia");
    auto* view = dynamic_cast<QuizTriviaView*>(open("science_trivia", *session, QSize(1280, 720)));
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(view->keyCursor(), 2) << "the first key shows the cursor on the middle row";
    // Each step names its key and the rows the cursor leaves and reaches. S moves down like Down.
    for (const auto& [key, from, to] : { std::tuple(Qt::Key_Up, 2, 1), std::tuple(Qt::Key_S, 1, 2), std::tuple(Qt::Key_Down, 2, 3) }) {
        SCOPED_TRACE(to);
        settlePaints();
        PaintedArea log(view);
        QTest::keyClick(view, key);
        settlePaints();
        ASSERT_EQ(view->keyCursor(), to);
        // Of the four row centres, only those of the row left and the row reached may lie in the
        // painted region.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(log.region.contains(view->optionRect(row).center().toPoint()), row == from || row == to) << row;
        EXPECT_TRUE(shownIsWhole(view));
    }
    EXPECT_EQ(view->engine().answered(), 0) << "moving the cursor answers nothing";
}

TEST_F(WordFamilyViews, TheQuizStartsOverOnlyWhenTheLanguageTurnsChineseOrBack)
{
    auto session = openSession("world_capitals_quiz");
    auto* view = dynamic_cast<QuizTriviaView*>(open("world_capitals_quiz", *session));
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->engine().isChinese());
    const std::string first = view->engine().current().text;
    click(view, view->optionRect(view->engine().current().correctIndex).center());
    ASSERT_EQ(view->engine().answered(), 1);

    // Sets the global locale and sends the view a LanguageChange event directly.
    const auto switchTo = [view](const char* locale) {
        l10n::setCurrentLocale(l10n::Locale::parse(locale));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(view, &change);
    };
    switchTo("fr");
    EXPECT_EQ(view->engine().answered(), 1) << "another non-Chinese language keeps the quiz";
    // A switch into Chinese restarts the quiz with the Chinese texts.
    switchTo("zh_Hant");
    EXPECT_TRUE(view->engine().isChinese()) << "Traditional Chinese takes the Chinese texts";
    EXPECT_EQ(view->engine().answered(), 0) << "started over";
    // A fresh engine built from the view's config and the session's seed must show the same first
    // question as the restarted view.
    const QuizTriviaEngine chinese(view->config(), true, engineSeedOf(session->effectiveSeed()));
    EXPECT_EQ(view->engine().current().text, chinese.current().text) << "from the same seed";
    saveShot(view, "world_capitals_quiz_zh_hant");
    view->setLayoutDirection(Qt::RightToLeft);
    saveShot(view, "world_capitals_quiz_zh_hant_rtl");
    view->setLayoutDirection(Qt::LeftToRight);
    // Switching back to English restarts again from the same seed, so the first question returns.
    switchTo("en");
    EXPECT_FALSE(view->engine().isChinese());
    EXPECT_EQ(view->engine().current().text, first);
    EXPECT_EQ(session->status(), GameSessionStatus::playing);
}

// A view the stage shows shrunk paints its board's picture below one device pixel a unit: the picture is drawn
// at that scale, frame and all, not enlarged and cut off at its own edges.
TEST_F(WordFamilyViews, AQuizShownShrunkKeepsItsWholeBoard)
{
    auto session = openSession("space_trivia");
    auto* view = dynamic_cast<QuizTriviaView*>(open("space_trivia", *session, QSize(420, 640)));
    ASSERT_NE(view, nullptr);
    // The colour at the board's right edge, half-way down the second answer row, seen at `scale`.
    const auto boardEdge = [&](double scale) {
        // The view is rendered into an image of its size times the scale, on white, so the board's
        // edge can be found by scanning in from the right.
        QImage image((QSizeF(view->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        const int y = int(view->optionRect(1).center().y() * scale);
        // The scan moves left past the white margin to the first drawn pixel on the second row's
        // line.
        int x = image.width() - 1;
        while (x > 0 && image.pixelColor(x, y) == QColor(Qt::white))
            --x;
        // The darkest of the few pixels in from there.
        int darkest = 255;
        // The darkest of up to six pixels from that point inward is taken, so a thin outline is
        // not missed.
        for (int in = 0; in < 6 && x - in >= 0; ++in)
            darkest = std::min(darkest, image.pixelColor(x - in, y).lightness());
        return darkest;
    };
    EXPECT_LT(boardEdge(1), 100) << "the board's dark outline";
    // At 0.8 the outline must still be there, showing the board was drawn smaller and not cut at
    // its edge.
    EXPECT_LT(boardEdge(0.8), 100) << "the outline, not the surface cut off";
}
