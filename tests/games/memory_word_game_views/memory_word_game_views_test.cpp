// The seven memory and word game modules and views: their descriptions and icons, one accepted move each and
// every game played to its end through input, the mismatch and playback timers on a hand-driven scheduler,
// and pictures of every view in both themes at two widths (the Chinese quizzes also in Chinese).
#include "games/chimp_memory/ui/chimp_memory_module.h"
#include "games/chinese_idiom/ui/chinese_idiom_module.h"
#include "games/chinese_idiom/ui/chinese_idiom_view.h"
#include "games/hangman/ui/hangman_module.h"
#include "games/memory_match/ui/memory_match_module.h"
#include "games/simon_sequence/ui/simon_sequence_module.h"
#include "shared/rendering/cartoon_style.h"
#include "stage_input.h"
#include "view_test_support.h"

#include <QtGui/QPainter>

#include <set>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Compares only red, green and blue, ignoring alpha. The summed channel gaps must stay under 40,
// so (240, 245, 250) is near white (15 + 10 + 5 = 30) while (230, 230, 230) is not (75).
bool near(QColor a, QRgb b)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

// One row of expectations for a module: its id, title key, category, featured flag, tag count and
// the icon's colours near its top-left and bottom-right corners.
struct ModuleCase {
    GameModulePtr module;
    const char* id;
    const char* titleKey;
    GameCategory category;
    bool featured;
    int tags;
    QRgb from, to;
};

const std::vector<ModuleCase>& moduleCases()
{
    // Built once on first use and shared by every test. The three Chinese quizzes come from one
    // factory and are told apart only by their id.
    static const std::vector<ModuleCase> cases {
        { makeMemoryMatchModule("memory_match"), "memory_match", "gameMemoryMatchTitle", GameCategory::puzzle, false, 5,
            0xFFEC4899, 0xFF8B5CF6 },
        { makeChimpMemoryModule("chimp_memory_test"), "chimp_memory_test", "gameChimpTitle", GameCategory::brain, false, 4,
            0xFF6366F1, 0xFF4F46E5 },
        { makeSimonSequenceModule("simon_sequence"), "simon_sequence", "gameSimonTitle", GameCategory::brain, true, 4,
            0xFFEC4899, 0xFF8B5CF6 },
        { makeHangmanModule("hangman_classic"), "hangman_classic", "gameHangmanTitle", GameCategory::word, false, 4,
            0xFF4F46E5, 0xFF7C3AED },
        { makeChineseIdiomModule("idiom_chain"), "idiom_chain", "gameIdiomChainTitle", GameCategory::word, true, 5,
            0xFFDC2626, 0xFF991B1B },
        { makeChineseIdiomModule("idiom_guess"), "idiom_guess", "gameIdiomGuessTitle", GameCategory::word, false, 5,
            0xFFD97706, 0xFF92400E },
        { makeChineseIdiomModule("poetry_fill_in"), "poetry_fill_in", "gamePoetryFillTitle", GameCategory::word, true, 5,
            0xFF0F766E, 0xFF115E59 },
    };
    return cases;
}

const ModuleCase& moduleCase(const std::string& id)
{
    // Finds a case by id, comparing the std::string with each const char* by content.
    return *std::find_if(moduleCases().begin(), moduleCases().end(), [&](const ModuleCase& c) { return c.id == id; });
}

int partnerOf(const MemoryMatchEngine& engine, int index)
{
    // Looks for the other card with the same pairId. The card's id doubles as its index in
    // cards(), and callers use the answer the same way. -1 means no partner.
    for (const MemoryCardItem& card : engine.cards())
        if (card.id != index && card.pairId == engine.cards()[std::size_t(index)].pairId)
            return card.id;
    return -1;
}

int cellOf(const ChimpMemoryEngine& engine, int number)
{
    // Answers the index of the cell holding the number. A number not in the grid gives
    // grid.size().
    const auto& grid = engine.grid();
    return int(std::find(grid.begin(), grid.end(), number) - grid.begin());
}

// Builds views against the fixture's fake session, call log, scheduler and views list, and drives
// each game by mouse and key input only.
class MemoryWordViews : public FakeSessionTest {
protected:
    // The view of `id`, with its timers moved to the test's scheduler.
    QWidget* open(const std::string& id, GameSessionController& session, QSize size = QSize(520, 720), bool dark = false,
        const QString& locale = QStringLiteral("en"))
    {
        // The translation lambda holds its own share of the table, so the table stays valid after
        // this function returns.
        const std::shared_ptr<const l10n::AppLocalizations> table = l10n::lookupAppLocalizations(l10n::Locale::parse(locale.toStdString()));
        GameBuildContext context { nullptr, dark, locale,
            [table](const QString& key) { return l10n::toQString(table->resolveKey(key.toStdString())); } };
        // Dropping earlier calls makes count() see only what this view logs from its build on.
        log.calls.clear();
        QWidget* view = moduleCase(id).module->buildGame(context, session);
        // The fixture's views list holds the view. The Simon test clears it to remove a view while
        // a playback runs.
        views.emplace_back(view);
        // Only these two views run timers. dynamic_cast gives null for the others, so their timers
        // stay as built.
        if (auto* memory = dynamic_cast<MemoryMatchView*>(view))
            memory->setScheduler(scheduler);
        if (auto* simon = dynamic_cast<SimonSequenceView*>(view))
            simon->setScheduler(scheduler);
        view->resize(size);
        view->show();
        settle();
        return view;
    }

    // Lets a Simon playback run to its end on the test's clock.
    void finishPlayback(SimonSequenceView* view)
    {
        // Steps the test clock in 100 ms slices, at most 10 s in all, then insists the playback is
        // over.
        for (int i = 0; i < 100 && view->playingBack(); ++i)
            scheduler->advance(100);
        ASSERT_FALSE(view->playingBack());
    }

    // One accepted move by mouse or key; answers whether the view took it.
    bool playOneMove(QWidget* widget, const std::string& id, GameSessionController& session)
    {
        if (id == "memory_match") {
            auto* view = static_cast<MemoryMatchView*>(widget);
            click(view, view->cardRect(3).center());
            // A true answer needs the card turned up and exactly one tap sound since the view was
            // opened.
            return view->engine().cards()[3].revealed && count("playTap") == 1;
        }
        if (id == "chimp_memory_test") {
            auto* view = static_cast<ChimpMemoryView*>(widget);
            click(view, view->cellRect(cellOf(view->engine(), 1)).center());
            // Tapping 1 first hides the other numbers and scores 80.
            return view->engine().hidden() && session.score() == 80;
        }
        if (id == "simon_sequence") {
            auto* view = static_cast<SimonSequenceView*>(widget);
            click(view, view->padRect(view->engine().sequence()[0]).center());
            // A fresh Simon view is still showing its sequence, so this first tap must be ignored.
            if (view->engine().score() != 0)
                return false; // the pads are dead during the playback
            finishPlayback(view);
            click(view, view->padRect(view->engine().sequence()[0]).center());
            // After the playback, the same tap is the correct first input, worth 40.
            return session.score() == 40;
        }
        if (id == "hangman_classic") {
            auto* view = static_cast<HangmanView*>(widget);
            // Qt's letter keys are consecutive, so Key_A plus the letter's offset from 'A' gives
            // its key. The secret is taken to be uppercase A to Z.
            pressKey(view, Qt::Key(Qt::Key_A + (view->engine().secret()[0] - 'A')));
            return session.score() == 60;
        }
        // Every remaining id is one of the three Chinese quizzes, which share this view.
        auto* view = static_cast<ChineseIdiomView*>(widget);
        click(view, view->optionRect(view->engine().current().answerIndex).center());
        // A right first answer gives 145 and one answered question.
        return session.score() == 145 && view->engine().answered() == 1;
    }

    // Plays the game to its end by input: a win, or a loss when `lose`.
    void playToEnd(QWidget* widget, const std::string& id, bool lose)
    {
        if (id == "memory_match") {
            auto* view = static_cast<MemoryMatchView*>(widget);
            // A card turned up by the move before is finished first, so no turn mismatches.
            for (const MemoryCardItem& card : view->engine().cards())
                if (card.revealed && !card.matched)
                    click(view, view->cardRect(partnerOf(view->engine(), card.id)).center());
            // Each unmatched card is turned up if needed, then its partner, so every pair goes in
            // one turn. A partner met later in the loop is already matched and skipped.
            for (int i = 0; i < int(view->engine().cards().size()); ++i) {
                const MemoryCardItem& card = view->engine().cards()[std::size_t(i)];
                if (card.matched)
                    continue;
                if (!card.revealed)
                    click(view, view->cardRect(i).center());
                click(view, view->cardRect(partnerOf(view->engine(), i)).center());
            }
        } else if (id == "chimp_memory_test") {
            auto* view = static_cast<ChimpMemoryView*>(widget);
            // Tapping the number after the expected one is out of order and ends the game lost.
            if (lose)
                return click(view, view->cellRect(cellOf(view->engine(), view->engine().nextNumber() + 1)).center());
            // nextNumber is the number expected next, so tapping from there up to numberCount
            // finishes the sequence in order.
            for (int n = view->engine().nextNumber(); n <= view->engine().numberCount(); ++n)
                click(view, view->cellRect(cellOf(view->engine(), n)).center());
        } else if (id == "simon_sequence") {
            auto* view = static_cast<SimonSequenceView*>(widget);
            while (!view->engine().isWon() && !view->engine().isLost()) {
                finishPlayback(view);
                const auto& sequence = view->engine().sequence();
                // inputIndex is how far the player has got through the shown sequence. A losing
                // run taps the next of the four pads round instead, (pad + 1) % 4.
                const int pad = sequence[std::size_t(view->engine().inputIndex())];
                click(view, view->padRect(lose ? (pad + 1) % 4 : pad).center());
            }
        } else if (id == "hangman_classic") {
            auto* view = static_cast<HangmanView*>(widget);
            const std::string secret = view->engine().secret();
            // Goes from A to Z, tapping the letters in the secret to win or the letters outside it
            // to lose. It stops the moment the game ends.
            for (char letter = 'A'; letter <= 'Z' && !view->engine().isWon() && !view->engine().isLost(); ++letter)
                if (lose != (secret.find(letter) != std::string::npos))
                    click(view, view->keyRect(letter).center());
        } else {
            auto* view = static_cast<ChineseIdiomView*>(widget);
            while (!view->engine().isWon() && !view->engine().isLost()) {
                const int right = view->engine().current().answerIndex;
                // Keys 1 to 4 pick the options, and (right + 1) % 4 is always a wrong one.
                pressKey(view, Qt::Key(Qt::Key_1 + (lose ? (right + 1) % 4 : right)));
            }
        }
    }
};

} // namespace

TEST(MemoryWordModules, DescribeThemselvesAndDrawTheirIconTiles)
{
    fixtures::ensureQtApp();
    for (const ModuleCase& c : moduleCases()) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        EXPECT_EQ(m.titleKey, QString::fromLatin1(c.titleKey));
        // The description key is the title key with its last five characters, "Title", swapped for
        // "Desc". For example, gameSimonTitle gives gameSimonDesc.
        EXPECT_EQ(m.descriptionKey, QString::fromLatin1(c.titleKey).chopped(5) + "Desc");
        EXPECT_EQ(m.category, c.category);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), c.tags);
        // All seven are daily games and none saves state. Only the featured flag differs between
        // them.
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured), std::tuple(true, false, c.featured));
        const QString prefix = QString::fromLatin1(c.titleKey).chopped(5);
        // The rule keys share the same prefix, numbered 1 to 3.
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { prefix + "Rule1", prefix + "Rule2", prefix + "Rule3" }));

        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Rendering onto a transparent image leaves undrawn pixels at alpha 0, which the corner
        // check below relies on.
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        // Probes near opposite corners check the two ends of the tile's colour run.
        EXPECT_TRUE(near(image.pixelColor(3, 8), c.from)) << image.pixelColor(3, 8).name().toStdString();
        EXPECT_TRUE(near(image.pixelColor(41, 36), c.to)) << image.pixelColor(41, 36).name().toStdString();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        int white = 0;
        // The middle 20 by 20 square, 400 pixels, must hold more than 20 near-white ones.
        for (int y = 12; y < 32; ++y)
            for (int x = 12; x < 32; ++x)
                white += near(image.pixelColor(x, y), 0xFFFFFFFF);
        EXPECT_GT(white, 20) << "a white glyph in the middle";
        // Images are written only when the environment variable names a folder.
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(dir + "/icon_" + c.id + ".png");
    }
}

TEST_F(MemoryWordViews, EachViewTakesAMoveAndPlaysToItsEnd)
{
    struct EndCase {
        const char* id;
        bool lose;
    };
    // Every module is won at least once. Chimp, Simon and hangman are also lost, and idiom_guess
    // is played only to a loss.
    const EndCase ends[] { { "memory_match", false }, { "chimp_memory_test", false }, { "chimp_memory_test", true },
        { "simon_sequence", false }, { "simon_sequence", true }, { "hangman_classic", false }, { "hangman_classic", true },
        { "idiom_chain", false }, { "idiom_guess", true }, { "poetry_fill_in", false } };
    for (const EndCase& end : ends) {
        SCOPED_TRACE(std::string(end.id) + (end.lose ? " lost" : " won"));
        log.calls.clear();
        // Every run uses the same date and seed 4242, so each game deals the same way each time.
        auto session = openSession(QString::fromLatin1(end.id), QStringLiteral("2026-12-14"), 4242);
        auto* view = open(end.id, *session);
        ASSERT_TRUE(playOneMove(view, end.id, *session));
        playToEnd(view, end.id, end.lose);
        settle();
        EXPECT_EQ(session->status(), end.lose ? GameSessionStatus::lost : GameSessionStatus::won);
        // Exactly one ending sound plays, and it matches the result.
        EXPECT_EQ(count(end.lose ? "playError" : "playSuccess"), 1);
        EXPECT_GT(session->score(), 0);
        EXPECT_EQ(count("saveGameState"), 0) << "none of these games saves";
        // Each run's session is disposed before the next run opens its own.
        session->dispose();
    }
}

TEST_F(MemoryWordViews, MemoryMatchShowsAMismatchFor650MsAndARestartDropsIt)
{
    auto session = openSession("memory_match", QStringLiteral("2026-12-14"), 11);
    session->setDifficulty(GameDifficulty::easy);
    auto* view = static_cast<MemoryMatchView*>(open("memory_match", *session));
    const auto& cards = [view]() -> const std::vector<MemoryCardItem>& { return view->engine().cards(); };
    // b is the first card whose pairId differs from card 0's, so tapping a and then b always
    // mismatches.
    const int a = 0, b = int(std::find_if(cards().begin(), cards().end(), [&](const MemoryCardItem& c) {
        return c.pairId != cards()[0].pairId;
    }) - cards().begin());
    click(view, view->cardRect(a).center());
    click(view, view->cardRect(b).center());
    EXPECT_EQ(count("playError"), 1);
    // hidePending tells that a turn-back is scheduled.
    ASSERT_TRUE(view->hidePending());
    const int third = partnerOf(view->engine(), a);
    click(view, view->cardRect(third).center());
    // The partner of a would match, so its staying down shows that taps are refused while the
    // mismatch shows.
    EXPECT_FALSE(cards()[std::size_t(third)].revealed) << "no flips while the mismatch shows";
    const QRectF face = view->cardRect(b);
    // A spot 7 px below the card's top, in the middle, reads white while the face is up.
    EXPECT_TRUE(near(pixelAt(view, face.topLeft() + QPointF(face.width() / 2, 7)), 0xFFFFFFFF)) << "face up and white";
    // At 649 ms the cards are still up, and the turn-back lands at exactly 650.
    scheduler->advance(649);
    EXPECT_TRUE(cards()[std::size_t(b)].revealed);
    scheduler->advance(1);
    EXPECT_FALSE(cards()[std::size_t(a)].revealed || cards()[std::size_t(b)].revealed);
    const QColor down = pixelAt(view, face.topLeft() + QPointF(face.width() / 2, 7));
    // A face-down card reads indigo, with blue over red by more than 60.
    EXPECT_GT(down.blue(), down.red() + 60) << "face down again, indigo";

    // A pause holds the mismatch up; after the resume it gets its full time again.
    click(view, view->cardRect(a).center());
    click(view, view->cardRect(b).center());
    session->pause();
    settle();
    // 2000 ms pass on the scheduler while the session is paused.
    scheduler->advance(2000);
    EXPECT_TRUE(cards()[std::size_t(b)].revealed) << "no time passes while paused";
    session->resume();
    settle();
    // After the resume the mismatch gets the full 650 ms again: still up at 649, down at 650.
    scheduler->advance(649);
    EXPECT_TRUE(cards()[std::size_t(b)].revealed);
    scheduler->advance(1);
    EXPECT_FALSE(cards()[std::size_t(b)].revealed);

    // A mismatch, then a restart: the new deal is not touched by the old timer.
    click(view, view->cardRect(a).center());
    click(view, view->cardRect(b).center());
    ASSERT_TRUE(view->hidePending());
    // The restart must cancel the pending turn-back, or it would hide card 5 of the new deal.
    session->restart();
    settle();
    EXPECT_FALSE(view->hidePending());
    click(view, view->cardRect(5).center());
    scheduler->advance(2000);
    EXPECT_TRUE(cards()[5].revealed) << "the first card of the new deal stays up";
}

TEST_F(MemoryWordViews, SimonPlaybackKeepsItsTimingsAndStopsOnPauseRestartAndRemoval)
{
    auto session = openSession("simon_sequence", QStringLiteral("2026-12-14"), 5);
    auto* view = static_cast<SimonSequenceView*>(open("simon_sequence", *session));
    const std::vector<int> first = view->engine().sequence();
    ASSERT_TRUE(view->playingBack());
    // The first round to be shown reads 2 of 6.
    EXPECT_EQ(view->roundText(), QStringLiteral("🧠 Round: 2/6"));
    // 350 ms lead-in, then 420 ms lit and 180 ms dark per pad.
    scheduler->advance(349);
    EXPECT_FALSE(view->litPad());
    scheduler->advance(1);
    EXPECT_EQ(view->litPad(), first[0]);
    const QRectF lit = view->padRect(first[0]);
    // Sampled at one spot on the pad while it is lit and again after it goes out.
    const QColor litColor = pixelAt(view, lit.topLeft() + QPointF(lit.width() * 0.2, lit.height() * 0.5));
    scheduler->advance(420);
    EXPECT_FALSE(view->litPad());
    const QColor darkColor = pixelAt(view, lit.topLeft() + QPointF(lit.width() * 0.2, lit.height() * 0.5));
    EXPECT_GT(litColor.saturation(), darkColor.saturation()) << "a lit pad is drawn in its full colour";
    // 420 ms lit plus 180 ms dark gives 600 ms per pad, so the second pad lights 950 ms in.
    scheduler->advance(180);
    EXPECT_EQ(view->litPad(), first[1]);

    // A pause stops the playback at once; nothing lights while paused; the resume shows it again from the start.
    session->pause();
    settle();
    // The pause puts the lit pad out at once.
    EXPECT_FALSE(view->litPad());
    scheduler->advance(5000);
    EXPECT_FALSE(view->litPad());
    EXPECT_TRUE(view->playingBack()) << "the pads stay dead until the sequence has been shown";
    session->resume();
    settle();
    // The resume replays from the first pad after the same 350 ms lead-in.
    scheduler->advance(350);
    EXPECT_EQ(view->litPad(), first[0]);
    finishPlayback(view);

    // A restart after a correct tap resets the same engine and plays its new first round.
    click(view, view->padRect(first[0]).center());
    settle();
    // A correct tap is worth 40.
    EXPECT_EQ(session->score(), 40);
    scheduler->advance(100);
    session->restart();
    scheduler->advance(1000); // the session's clock tick tells the view
    settle();
    // The same engine is reset, so its score drops back to 0 and a new playback starts.
    EXPECT_EQ(view->engine().score(), 0);
    EXPECT_TRUE(view->playingBack());
    finishPlayback(view);

    // A view that goes while its playback runs leaves no timer that touches it.
    click(view, view->padRect(view->engine().sequence()[0]).center());
    // Two correct taps complete the round, which starts the next playback.
    click(view, view->padRect(view->engine().sequence()[1]).center());
    ASSERT_TRUE(view->playingBack());
    // Destroys the view while its playback still has steps queued. Advancing 10 s afterwards must
    // fire nothing into it.
    views.clear();
    scheduler->advance(10000);
}

// The pads take the player's taps as soon as the last pad of the playback goes out: a tap in a gap after it
// would be dropped, and the rest of the answer judged one pad out of step.
TEST_F(MemoryWordViews, SimonTakesTapsOnceTheLastPadGoesOut)
{
    auto session = openSession("simon_sequence", QStringLiteral("2026-12-14"), 5);
    auto* view = static_cast<SimonSequenceView*>(open("simon_sequence", *session));
    const std::vector<int> first = view->engine().sequence();
    // 350 + 600 + 419 = 1369 ms is the last millisecond the second pad is lit: it lit at 950 and
    // goes out at 1370.
    scheduler->advance(350 + 600 + 419);
    ASSERT_EQ(view->litPad(), first[1]);
    scheduler->advance(1);
    ASSERT_FALSE(view->litPad());
    // Key 1 plus a pad's index picks that pad. This press and the click both land in the first
    // millisecond after the light goes out.
    pressKey(view, Qt::Key(Qt::Key_1 + first[0]));
    click(view, view->padRect(first[1]).center());
    // Both taps count: 2 × 40 = 80.
    EXPECT_EQ(session->score(), 80);
    EXPECT_TRUE(view->playingBack()) << "the round is complete and the next one plays";
}

// The playback's flashes, and the player's, repaint only the pads whose light changed, frame by frame as their
// discs grow and shrink, and a new round the pill; the window keeps showing what a whole repaint shows: alone,
// and through the stage, which takes the view's repaints into its own picture of it.
TEST_F(MemoryWordViews, SimonFlashesRepaintTheirPadsAndLeaveThePictureOfAWholeRepaint)
{
    ManualClock discs; // outlives the views
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        auto session = openSession("simon_sequence", QStringLiteral("2026-12-14"), 5);
        // Built without open(), so this test sets the scheduler and disc clock itself and chooses
        // between the stage and a plain window.
        auto* view = dynamic_cast<SimonSequenceView*>(moduleCase("simon_sequence").module->buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        view->setScheduler(scheduler);
        view->setClock(discs);
        // Staged, the view is shown through StagedView at 640 by 640. Alone, it goes to the
        // fixture's views list and is shown at 460 by 640.
        std::unique_ptr<stagetest::StagedView> stage;
        if (staged) {
            stage = std::make_unique<stagetest::StagedView>(view, QSize(640, 640));
        } else {
            views.emplace_back(view);
            view->resize(460, 640);
            view->show();
        }
        settlePaints();
        // Pictures are compared on the window that is shown: the stage, or the bare view.
        QWidget* window = stage ? static_cast<QWidget*>(&stage->stage()) : view;
        // The pill's band runs from the top of the view to 20 px above pad 0.
        const QRect pill(0, 0, view->width(), int(view->padRect(0).top()) - 20);
        // The discs grow or shrink over 120 ms: a frame halfway, one at the end and one after.
        const auto expectFrames = [&](const std::string& what, std::optional<int> pad) {
            // Three 60 ms steps: 60 ms is halfway through the 120 ms disc change, 120 is its end
            // and 180 is past it.
            for (int step = 0; step < 3; ++step) {
                SCOPED_TRACE(what + ", disc frame " + std::to_string(step));
                PaintedArea painted(view);
                discs.advance(60);
                // discFrame is called by hand after each clock step, so the discs move only when
                // the test says.
                view->discFrame();
                settlePaints();
                // Regions are checked only alone, with a pad given, and in the two frames where
                // the disc moves.
                if (!stage && pad && step < 2) {
                    EXPECT_FALSE(painted.region.isEmpty()) << "the disc moves";
                    const QRectF box = view->padRect(*pad);
                    // Nothing may be painted outside the pad's box grown by 4 px on each side.
                    EXPECT_TRUE((painted.region - box.adjusted(-4, -4, 4, 4).toAlignedRect()).isEmpty()) << "only its pad repaints";
                    if (step == 1) {
                        // At the end of the change, only the disc's area is left to repaint, under
                        // 15% of the pad's box.
                        EXPECT_LT(areaOf(painted.region), 0.15 * box.width() * box.height()) << "and then only its disc";
                    }
                }
                // Every frame, staged or alone, must look as a full repaint would.
                EXPECT_EQ(test::shownPicture(*window), test::wholePicture(*window));
            }
        };
        // A press leans the stage; the pictures are compared once it stands level again.
        const auto tap = [&](int pad) {
            if (!stage)
                return click(view, view->padRect(pad).center());
            // Staged, the click goes through the stage's input. Then 3000 ms on the stage clock
            // and one frame let the lean settle before pictures are compared.
            stage->input().click(view->padRect(pad).center());
            stage->clock().advance(3000);
            stage->stage().advanceFrame();
        };
        const std::vector<int> first = view->engine().sequence();
        // The playback keeps the timings above: a 350 ms lead-in, 420 ms lit and 180 ms dark.
        scheduler->advance(350);
        ASSERT_EQ(view->litPad(), first[0]);
        expectFrames("the first pad lights", first[0]);
        scheduler->advance(420);
        ASSERT_FALSE(view->litPad());
        expectFrames("and goes out", first[0]);
        scheduler->advance(180);
        ASSERT_EQ(view->litPad(), first[1]);
        expectFrames("the second pad lights", first[1]);
        finishPlayback(view);
        // No pad is given once the playback ends, so only the pictures are compared.
        expectFrames("the playback ends", std::nullopt);

        tap(first[0]);
        ASSERT_EQ(session->score(), 40);
        expectFrames("the player's tap", first[0]);
        // 180 ms ends the flash of the player's tap.
        scheduler->advance(180);
        expectFrames("its flash ends", first[0]);
        // Recording starts before the round-completing tap, so the region covers the new round's
        // first repaints, the pill among them.
        PaintedArea round(view);
        tap(first[1]);
        ASSERT_TRUE(view->playingBack()) << "the round is complete";
        settlePaints();
        if (!stage) {
            EXPECT_TRUE(round.region.intersects(pill)) << "the pill counts the new round";
        }
        expectFrames("a new round", first[1]);
        EXPECT_EQ(view->roundText(), QStringLiteral("🧠 Round: 3/6"));
        session->dispose();
    }
}

TEST_F(MemoryWordViews, HangmanDrawsTheGallowsStageByStageAndRevealsTheWordWhenLost)
{
    QImage canvases[7];
    for (int misses = 0; misses <= 6; ++misses) {
        canvases[misses] = QImage(150, 112, QImage::Format_ARGB32_Premultiplied);
        canvases[misses].fill(Qt::white);
        QPainter painter(&canvases[misses]);
        // Canvas k shows the gallows after k misses, for k from 0 to 6.
        paintGallows(painter, QSizeF(150, 112), misses, false);
    }
    // Each stage adds its part: the head at (99, 36), then the body, arms and legs near their ends.
    const QPoint probes[] { { 99, 36 }, { 99, 66 }, { 84, 65 }, { 114, 65 }, { 87, 92 }, { 111, 92 } };
    // Part k is absent (white at its probe) after k misses and drawn after k + 1.
    for (int part = 0; part < 6; ++part) {
        EXPECT_TRUE(near(canvases[part].pixelColor(probes[part]), 0xFFFFFFFF)) << "part " << part << " too early";
        EXPECT_FALSE(near(canvases[part + 1].pixelColor(probes[part]), 0xFFFFFFFF)) << "part " << part << " missing";
    }

    auto session = openSession("hangman_classic", QStringLiteral("2026-12-14"), 4242);
    auto* view = static_cast<HangmanView*>(open("hangman_classic", *session));
    EXPECT_EQ(view->livesText(), QStringLiteral("Lives: 6/6"));
    const std::string secret = view->engine().secret();
    char wrong = 'A';
    // Picks the first letter from A that is not in the secret.
    while (secret.find(wrong) != std::string::npos)
        ++wrong;
    click(view, view->keyRect(wrong).center());
    EXPECT_EQ(view->livesText(), QStringLiteral("Lives: 5/6"));
    const QRectF key = view->keyRect(wrong);
    // A tried key reads grey 5 px in from its left edge, at half height.
    EXPECT_TRUE(near(pixelAt(view, key.topLeft() + QPointF(5, key.height() / 2)), 0xFFCBD5E1)) << "a grey key";
    click(view, key.center());
    EXPECT_EQ(view->engine().misses(), 1) << "a tried key takes no second guess";
    session->pause();
    pressKey(view, Qt::Key(Qt::Key_A + (secret[0] - 'A')));
    // Only the one wrong letter is guessed, because the key press while paused was dropped.
    EXPECT_TRUE(view->engine().guessed().size() == 1) << "no letters while paused";
    session->resume();
    playToEnd(view, "hangman_classic", true);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    const QRectF tile = view->tileRect(0);
    // Every guess was wrong, so the first tile holds an unguessed letter. The lost game shows it
    // on a white tile, read 5 px below the tile's top.
    EXPECT_TRUE(near(pixelAt(view, tile.topLeft() + QPointF(tile.width() / 2, 5)), 0xFFFFFFFF)) << "an unguessed letter on white";
    saveShot(view, "hangman_lost");
}

// A guess repaints its key and what it hit or missed (tiles, or the gallows and the chip), not the column,
// and the window shows what a whole repaint shows after every guess, the losing one too.
TEST_F(MemoryWordViews, HangmanGuessRepaintsOnlyWhatItChanged)
{
    auto session = openSession("hangman_classic", QStringLiteral("2026-12-14"), 4242);
    auto* view = static_cast<HangmanView*>(open("hangman_classic", *session, QSize(460, 620)));
    const std::string secret = view->engine().secret();
    std::string wrong;
    // Collects maxMisses letters from Z downward that are not in the secret, one for each allowed
    // miss.
    for (char letter = 'Z'; wrong.size() < std::size_t(HangmanEngine::maxMisses); --letter)
        if (secret.find(letter) == std::string::npos)
            wrong += letter;
    // The whole view's area, used for the area bounds below.
    const double whole = double(view->width()) * view->height();
    const auto guess = [&](char letter) {
        // Leftover painting is flushed before recording, so the region holds only what the click
        // repainted.
        settlePaints();
        PaintedArea log(view);
        click(view, view->keyRect(letter).center());
        settlePaints();
        return log.region;
    };
    // A hit repaints its key and the tile it fills, not the gallows, and covers under a fifth of
    // the view.
    const QRegion hit = guess(secret[0]);
    EXPECT_TRUE(hit.contains(view->keyRect(secret[0]).center().toPoint()));
    EXPECT_TRUE(hit.contains(view->tileRect(0).center().toPoint()));
    EXPECT_FALSE(hit.contains(view->gallowsRect().center().toPoint()));
    EXPECT_LT(areaOf(hit), 0.2 * whole);
    EXPECT_TRUE(shownIsWhole(view)) << "after a hit";

    // A miss repaints the gallows and the lives chip, not the tiles, and covers under two fifths
    // of the view.
    const QRegion miss = guess(wrong[0]);
    EXPECT_TRUE(miss.contains(view->gallowsRect().center().toPoint()));
    EXPECT_TRUE(miss.contains(view->livesChipRect().center().toPoint()));
    EXPECT_FALSE(miss.contains(view->tileRect(0).center().toPoint()));
    EXPECT_LT(areaOf(miss), 0.4 * whole);
    EXPECT_TRUE(shownIsWhole(view)) << "after a miss";

    // The first miss plus these makes maxMisses, so the game is lost.
    for (std::size_t i = 1; i < wrong.size(); ++i)
        guess(wrong[i]);
    ASSERT_TRUE(view->engine().isLost());
    EXPECT_TRUE(shownIsWhole(view)) << "once lost, with the word moved to the top";
}

TEST_F(MemoryWordViews, PicturesInBothThemesAtTwoWidths)
{
    for (const ModuleCase& c : moduleCases()) {
        // A wide window and a narrow one.
        for (const QSize size : { QSize(1280, 720), QSize(420, 720) }) {
            QImage shots[2];
            for (const bool dark : { false, true }) {
                SCOPED_TRACE(std::string(c.id) + (dark ? " dark" : " light"));
                auto session = openSession(QString::fromLatin1(c.id), QStringLiteral("2026-12-14"), 21);
                // Every picture uses the expert setting.
                session->setDifficulty(GameDifficulty::expert);
                const bool chinese = std::string(c.id).find("idiom") != std::string::npos || std::string(c.id) == "poetry_fill_in";
                // The Chinese quizzes switch to Chinese in the dark theme only, so both languages
                // get pictured.
                auto* view = open(c.id, *session, size, dark, chinese && dark ? QStringLiteral("zh") : QStringLiteral("en"));
                ASSERT_TRUE(playOneMove(view, c.id, *session));
                const QString name = QStringLiteral("%1_%2_%3").arg(c.id).arg(size.width()).arg(dark ? "dark" : "light");
                // shots is indexed by the bool: 0 is light, 1 is dark.
                shots[dark] = view->grab().toImage();
                saveShot(view, name + "_play");
                playToEnd(view, c.id, false);
                settle();
                EXPECT_EQ(session->status(), GameSessionStatus::won);
                saveShot(view, name + "_end");
                session->dispose();
            }
            // The light and dark pictures of each size must differ.
            EXPECT_NE(shots[0], shots[1]);
        }
    }
}

// What marks or reads on the boards stands out from what lies under it in both themes: the keyboard cursor of
// memory match against the board beside the card, and the word games' hint ink against their card.
TEST_F(MemoryWordViews, CursorAndHintInkStandOutInBothThemes)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        auto session = openSession(QStringLiteral("memory_match"), QStringLiteral("2026-12-14"), 21);
        auto* view = static_cast<MemoryMatchView*>(open("memory_match", *session, QSize(520, 720), dark));
        // The view needs focus for the key presses to reach it.
        view->activateWindow();
        view->setFocus();
        const int columns = view->engine().layout().columns, rows = view->engine().layout().rows;
        // The card in the middle row and middle column.
        const QRectF card = view->cardRect((rows / 2) * columns + columns / 2);
        // A spot 1.5 px left of the card's left edge, at its middle height, where the cursor ring
        // is drawn.
        const QPointF ring(card.left() - 1.5, card.center().y());
        // Sampled before the key press, so the ring is compared with what it covers.
        const QColor under = pixelAt(view, ring);
        pressKey(view, Qt::Key_Right);
        const QColor drawn = pixelAt(view, ring);
        // The ring needs a contrast ratio of at least 3 to 1 against what lies under it.
        EXPECT_GE(contrastRatio(drawn, under), 3.0) << drawn.name().toStdString() << " on " << under.name().toStdString();
        session->dispose();
    }
    for (const char* id : { "idiom_chain", "idiom_guess", "poetry_fill_in" }) {
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(std::string(id) + (dark ? " dark" : " light"));
            auto session = openSession(QString::fromLatin1(id), QStringLiteral("2026-12-14"), 21);
            auto* view = static_cast<ChineseIdiomView*>(open(id, *session, QSize(520, 720), dark));
            // Inside the card's inner outline, left of its padded content.
            const QColor card = pixelAt(view, QPointF(view->cardRect().left() + 12, view->cardRect().center().y()));
            // The hint ink needs a contrast ratio of at least 4.5 to 1 against the card.
            EXPECT_GE(contrastRatio(view->hintInk(), card), 4.5) << view->hintInk().name().toStdString() << " on " << card.name().toStdString();
            session->dispose();
        }
    }
}

// The card breaks every prompt of the three quizzes as Chinese text is broken, at every width from a narrow
// window's card to a wide one: no line begins with a closing mark ("】" alone at the start of a line after
// "【 ？") or ends with an opening one, and no character is lost on the way.
TEST(ChineseWordPrompts, NoLineBeginsWithClosingOrEndsWithOpeningPunctuation)
{
    fixtures::ensureQtApp();
    // Opening marks may not end a line. Closing marks, full-width commas and stops among them, may
    // not begin one.
    const QString opening = QStringLiteral("【「『《（〔〈“‘"), closing = QStringLiteral("】」』》）〕〉”’，。、！？：；");
    // Every question each quiz asks over a run of seeds.
    std::set<std::string> prompts;
    // Three quizzes × 12 seeds, each answered right until won, so every prompt those games ask is
    // collected, and the set drops repeats.
    for (const ChineseWordMode mode : { ChineseWordMode::idiomChain, ChineseWordMode::idiomGuess, ChineseWordMode::poetryFill })
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            ChineseIdiomEngine engine(mode, seed, 60);
            while (!engine.isWon()) {
                prompts.insert(engine.current().prompt);
                engine.answer(engine.current().answerIndex);
            }
        }
    ASSERT_GE(prompts.size(), 16u + 16u + 20u);
    // Spaces and no-break spaces are ignored, so blanks the breaker adds or drops do not count as
    // lost characters.
    const auto withoutBlanks = [](QString text) { return text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)); };
    for (const std::string& prompt : prompts) {
        const QString text = QString::fromStdString(prompt);
        // Every width from 180 to 430 px is tried, one pixel at a time.
        for (int width = 180; width <= 430; ++width) {
            const QStringList lines = ChineseIdiomView::promptLines(text, width).lines;
            ASSERT_FALSE(lines.isEmpty());
            for (const QString& line : lines) {
                ASSERT_FALSE(line.isEmpty()) << prompt << " at " << width;
                EXPECT_FALSE(closing.contains(line.front())) << prompt << " at " << width << ": " << line.toStdString();
                EXPECT_FALSE(opening.contains(line.back())) << prompt << " at " << width << ": " << line.toStdString();
            }
            // Joining the lines must give back the prompt, so no character was dropped or doubled.
            EXPECT_EQ(withoutBlanks(lines.join(QString())), withoutBlanks(text)) << prompt << " at " << width;
        }
    }
}

// A flip, a mismatch turned back, a cursor step and a match repaint the cards they change with the ring's
// room about them, and the window keeps showing what a whole repaint shows, at a size where the cards fall
// between pixels too.
TEST_F(MemoryWordViews, MemoryMatchMovesRepaintTheirCardsAndLeaveThePictureOfAWholeRepaint)
{
    for (const QSize size : { QSize(520, 720), QSize(397, 541) }) {
        // The 397 by 541 size puts card edges between pixels.
        SCOPED_TRACE(size.width());
        auto session = openSession("memory_match");
        auto* view = static_cast<MemoryMatchView*>(open("memory_match", *session, size));
        view->activateWindow();
        view->setFocus();
        settlePaints();
        const double cardArea = view->cardRect(0).width() * view->cardRect(0).height();
        // A move may repaint at most mostCards cards, with half a card of slack (× 1.5), and the
        // shown picture must match a whole repaint.
        const auto expectRepaint = [&](const char* move, const std::function<void()>& play, double mostCards) {
            settlePaints();
            PaintedArea painted(view);
            play();
            settlePaints();
            EXPECT_FALSE(painted.region.isEmpty()) << move;
            EXPECT_LT(areaOf(painted.region), mostCards * 1.5 * cardArea) << move << " repainted its cards, not "
                                                                          << areaOf(painted.region) / cardArea;
            EXPECT_EQ(shownPicture(view), wholePicture(view)) << move;
        };
        const int partner = partnerOf(view->engine(), 0);
        // stranger is card 1, or card 2 when card 1 is card 0's partner, so it never matches card
        // 0.
        const int stranger = partner == 1 ? 2 : 1;
        // A card no move touches: the deal is new each run, so the last card may be card 0's partner.
        int untouched = int(view->engine().cards().size()) - 1;
        while (untouched == partner || untouched == stranger)
            --untouched;
        expectRepaint("a flip", [&] { click(view, view->cardRect(0).center()); }, 1);
        expectRepaint("a mismatch", [&] { click(view, view->cardRect(stranger).center()); }, 1);
        // After mismatchShown, both cards turn back, so two cards repaint.
        expectRepaint("the turn-back", [&] { scheduler->advance(int(MemoryMatchView::mismatchShown.count())); }, 2);
        ASSERT_FALSE(view->engine().cards()[0].revealed);
        // The first arrow press shows the cursor on one card. The next press moves it, repainting
        // where it left and where it lands.
        expectRepaint("a cursor", [&] { pressKey(view, Qt::Key_Right); }, 1);
        expectRepaint("a cursor step", [&] { pressKey(view, Qt::Key_Down); }, 2);
        // Card 0 goes up again, so the partner tap below completes the pair and repaints both.
        click(view, view->cardRect(0).center());
        expectRepaint("a match", [&] { click(view, view->cardRect(partner).center()); }, 2);
        EXPECT_TRUE(view->engine().cards()[0].matched);
        // The untouched card staying down shows that none of the moves reached it.
        EXPECT_FALSE(view->engine().cards()[std::size_t(untouched)].revealed);
    }
}
