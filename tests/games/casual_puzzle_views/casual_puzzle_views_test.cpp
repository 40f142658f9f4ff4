// The one-line, jigsaw, arrow and block puzzle views: their modules, one accepted move each, every game
// played to its end through input, resuming saved games, and pictures of each for a person to look at.
#include "casual_players.h"
#include "games/arrow_puzzle/ui/arrow_puzzle_module.h"
#include "games/block_puzzle/ui/block_puzzle_module.h"
#include "games/jigsaw_puzzle/ui/jigsaw_puzzle_module.h"
#include "games/one_line_puzzle/ui/one_line_puzzle_module.h"
#include "shared/rendering/cartoon_style.h"
#include "stage_input.h"
#include "view_test_support.h"

#include <nlohmann/json.hpp>

#include <QtGui/QKeySequence>

using namespace tavlorin;
using namespace tavlorin::viewtest;
using nlohmann::json;

namespace {

bool near(QColor a, QRgb b)
{
    // Alpha is ignored; the colours count as near when the red, green and blue differences add up
    // to less than 40.
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

void sendMouse(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    // The changed button is always the left one while buttons gives the held state, and sendEvent
    // delivers the event synchronously to the view without going through the window.
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
}

// A press at the first point, moves through the others in small steps, and a release at the last.
void dragThrough(QWidget* view, const std::vector<QPointF>& points)
{
    // Each segment is walked in four equal steps so the view sees positions between the points,
    // and the release is sent with no button held.
    sendMouse(view, QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
    for (std::size_t i = 1; i < points.size(); ++i)
        for (int step = 1; step <= 4; ++step)
            sendMouse(view, QEvent::MouseMove, points[i - 1] + (points[i] - points[i - 1]) * (step / 4.0), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
}

// Empty cells only where row + col is a multiple of 3: only a single cell fits anywhere.
json loneHolesSave(json tray, int score)
{
    // 3 marks a filled cell; the board holds 64 cells, 8 by 8.
    std::vector<int> board(64, 3);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if ((row + col) % 3 == 0)
                board[std::size_t(row * 8 + col)] = 0;
    return { { "difficulty", "normal" }, { "board", board }, { "tray", std::move(tray) }, { "score", score } };
}

class CasualPuzzleViewTest : public FakeSessionTest {
protected:
    // A view rebuilt on the same session state is played by `prepare` to the state to be shown, which must
    // leave the session `reached`. With TAVLORIN_SHOT_DIR set, pictures of it at 1280 × 720 and 420 × 760 in
    // both themes; without, the state is checked once.
    template <class View, class Prepare>
    void shoot(const GameModule& module, const QString& name, GameSessionStatus reached, Prepare prepare,
        std::optional<json> save = {})
    {
        // Without the variable only the light 1280 × 720 view is built and checked, with no
        // pictures.
        const bool pictures = !qEnvironmentVariable("TAVLORIN_SHOT_DIR").isEmpty();
        for (const bool dark : { false, true })
            for (const QSize size : { QSize(1280, 720), QSize(420, 760) }) {
                if (!pictures && (dark || size.width() != 1280))
                    continue;
                // The save is written again for each pass, since the previous pass may have
                // finished the game and left no save.
                if (save)
                    storage.saves[module.metadata().id] = *save;
                auto session = openSession(module.metadata().id);
                auto* view = openView<View>(module, *session, size, dark);
                prepare(*session, view);
                EXPECT_EQ(session->status(), reached) << name.toStdString();
                if (pictures) {
                    // The 200 ms wait lets the dots and tray slots finish easing before settle and
                    // the shot.
                    QTest::qWait(200); // lets the dots and tray slots finish easing
                    settle();
                    saveShot(view, QStringLiteral("%1_%2_%3").arg(name, dark ? "dark" : "light").arg(size.width()));
                }
                // Each pass disposes its session before the next opens one for the same game.
                session->dispose();
            }
    }

    // A block puzzle on an empty board with `shapeId` in the first two tray slots, in a stage of 1280 × 620.
    BlockPuzzleModule blockModule;
    struct StagedBlockPuzzle {
        GameSessionPtr session;
        BlockPuzzleView* view = nullptr;
        std::unique_ptr<stagetest::StagedView> staged;
    };
    // The third tray slot is left empty, and the board starts empty.
    StagedBlockPuzzle stageBlockPuzzle(int shapeId)
    {
        storage.saves["block_puzzle"] = { { "difficulty", "normal" }, { "board", std::vector<int>(64, 0) },
            { "tray", { shapeId, shapeId, nullptr } }, { "score", 0 } };
        StagedBlockPuzzle game;
        game.session = openSession("block_puzzle");
        // The cast yields null if the module builds some other view; the staged view is made only
        // for a real BlockPuzzleView, and callers assert the pointer.
        game.view = dynamic_cast<BlockPuzzleView*>(blockModule.buildGame(englishContext(nullptr), *game.session));
        if (game.view)
            game.staged = std::make_unique<stagetest::StagedView>(game.view, QSize(1280, 620));
        settle();
        return game;
    }
};

} // namespace

TEST(CasualPuzzleModules, DescribeThemselvesAndDrawTheirIconTiles)
{
    // This test has no fixture, so it makes sure a Qt application exists itself.
    fixtures::ensureQtApp();
    const struct {
        GameModulePtr module;
        const char* id;
        const char* prefix;
        GameCategory category;
        bool daily, saves, featured;
        QRgb from, to;
    } cases[] = {
        { makeOneLinePuzzleModule("one_line_puzzle"), "one_line_puzzle", "gameOneLine", GameCategory::puzzle, false,
            false, false, 0xFF6366F1, 0xFFEC4899 },
        { makeJigsawPuzzleModule("jigsaw_puzzle"), "jigsaw_puzzle", "gameJigsaw", GameCategory::puzzle, true, false,
            false, 0xFFF97316, 0xFFEC4899 },
        { makeArrowPuzzleModule("arrow_puzzle"), "arrow_puzzle", "gameArrowPuzzle", GameCategory::casual, true, true,
            true, 0xFF10B981, 0xFF0EA5E9 },
        { makeBlockPuzzleModule("block_puzzle"), "block_puzzle", "gameBlockPuzzle", GameCategory::casual, true, true,
            true, 0xFF4F46E5, 0xFF06B6D4 },
    };
    const auto english = l10n::lookupAppLocalizations(l10n::Locale::parse("en"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        const QString prefix = QString::fromLatin1(c.prefix);
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        EXPECT_EQ(std::tuple(m.titleKey, m.descriptionKey), std::tuple(prefix + "Title", prefix + "Desc"));
        EXPECT_EQ(m.category, c.category);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), 5);
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured),
            std::tuple(c.daily, c.saves, c.featured));
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { prefix + "Rule1", prefix + "Rule2", prefix + "Rule3" }));
        const QStringList keys = c.module->ruleKeys() + QStringList { m.titleKey, m.descriptionKey };
        for (const QString& key : keys)
            EXPECT_NE(l10n::toQString(english->resolveKey(key.toStdString())), key) << "a text exists";

        // The icon tile must be exactly 44 × 44.
        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The icon is drawn into a transparent image so corner and centre pixels can be sampled.
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        // Pixels just inside the top-left and bottom-right corners must be near the gradient's two
        // end colours.
        EXPECT_TRUE(near(image.pixelColor(3, 6), c.from)) << "gradient starts at the top-left";
        EXPECT_TRUE(near(image.pixelColor(40, 38), c.to)) << "and ends at the bottom-right";
        int glyphPixels = 0;
        // Counts very light pixels in the central 16 × 16 square; more than 8 show a glyph is
        // drawn there.
        for (int y = 14; y < 30; ++y)
            for (int x = 14; x < 30; ++x)
                glyphPixels += image.pixelColor(x, y).lightness() > 220 ? 1 : 0;
        EXPECT_GT(glyphPixels, 8) << "a white glyph in the middle";
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(dir + "/icon_" + c.id + ".png");
    }
}

// One accepted move by mouse in each game: the sound it makes and the score the session records.
TEST_F(CasualPuzzleViewTest, EachGameTakesOneMoveByMouse)
{
    const struct {
        GameModulePtr module;
        std::function<void(QWidget*)> move;
        QString sound;
        std::function<qint64(QWidget*)> expectedScore;
    } cases[] = {
        { makeOneLinePuzzleModule("one_line_puzzle"),
            [](QWidget* w) {
                auto* view = static_cast<OneLinePuzzleView*>(w);
                // Tapping dot 3, then dot 4, draws one line worth 100.
                click(view, view->dotCentre(3));
                click(view, view->dotCentre(4));
            },
            "playTap", [](QWidget*) { return 100; } },
        { makeJigsawPuzzleModule("jigsaw_puzzle"),
            [](QWidget* w) {
                auto* view = static_cast<JigsawPuzzleView*>(w);
                // The first swap the helper's solution needs; slots are numbered row by row, so
                // slot / n is the row and slot % n the column.
                const auto swap = players::jigsawSwaps(view->engine().order()).front();
                const int n = view->engine().gridSize();
                click(view, view->grid().cell(swap.first / n, swap.first % n).center());
                click(view, view->grid().cell(swap.second / n, swap.second % n).center());
            },
            "playMerge", [](QWidget* w) { return static_cast<JigsawPuzzleView*>(w)->engine().score(); } },
        { makeArrowPuzzleModule("arrow_puzzle"),
            [](QWidget* w) {
                auto* view = static_cast<ArrowPuzzleView*>(w);
                // Tapping the hinted arrow clears one arrow worth 25.
                const auto hint = *view->engine().findHint();
                click(view, view->grid().cell(hint.row, hint.col).center());
            },
            "playMerge", [](QWidget*) { return 25; } },
        { makeBlockPuzzleModule("block_puzzle"),
            [](QWidget* w) {
                auto* view = static_cast<BlockPuzzleView*>(w);
                // Picks the piece in tray slot 2 and places it with (0, 0) as the target.
                click(view, view->traySlotRect(2).center());
                click(view, view->grid().cell(0, 0).center());
            },
            "playTap",
            [](QWidget* w) {
                // The expected score is 10 for every filled cell, which is 10 × (64 − empty cells)
                // on this board.
                return qint64(10 * static_cast<BlockPuzzleView*>(w)->engine().board().size()
                    - 10 * std::count(static_cast<BlockPuzzleView*>(w)->engine().board().begin(),
                        static_cast<BlockPuzzleView*>(w)->engine().board().end(), 0));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module->metadata().id.toStdString());
        auto session = openSession(c.module->metadata().id);
        auto* view = openView<QWidget>(*c.module, *session);
        // Clears recorded calls so the sound counts below see only this move.
        log.calls.clear();
        // The same move is tried while paused and then again after resume, so the paused attempt
        // must leave the game untouched for the second try to be accepted.
        session->pause();
        c.move(view);
        EXPECT_EQ(session->score(), 0) << "no input counts while paused";
        session->resume();
        c.move(view);
        EXPECT_GE(count(c.sound), 1);
        EXPECT_EQ(count("playError"), 0);
        EXPECT_EQ(session->score(), c.expectedScore(view));
        // A score above zero rules out a move that was accepted but never scored.
        EXPECT_GT(session->score(), 0);
        EXPECT_EQ(session->status(), GameSessionStatus::playing);
        session->dispose();
    }
}

TEST_F(CasualPuzzleViewTest, OneLineFiguresAreTracedByADragToTheirWin)
{
    OneLinePuzzleModule module;
    // (The hard figure's line 2-5 runs over dot 0, so a straight drag along it takes that dot too.)
    for (const auto difficulty : { GameDifficulty::easy, GameDifficulty::normal }) {
        auto session = openSession("one_line_puzzle");
        session->setDifficulty(difficulty);
        auto* view = openView<OneLinePuzzleView>(module, *session);
        // The stroke is an optional list of dots; the test stops if the helper finds none for this
        // figure.
        const auto stroke = players::oneLineStroke(view->engine(), difficulty == GameDifficulty::easy ? 3 : 4);
        ASSERT_TRUE(stroke);
        std::vector<QPointF> points;
        for (const int dot : *stroke)
            points.push_back(view->dotCentre(dot));
        // One drag through every dot's centre traces the whole figure with no clicks.
        dragThrough(view, points);
        settle();
        EXPECT_TRUE(view->engine().isWon());
        EXPECT_EQ(session->status(), GameSessionStatus::won);
        // Easy ends at 1100 and normal at 1300.
        EXPECT_EQ(session->score(), difficulty == GameDifficulty::easy ? 1100 : 1300);
        session->dispose();
    }
}

TEST_F(CasualPuzzleViewTest, OneLineStepsBackByThePreviousDotAndByUndo)
{
    OneLinePuzzleModule module;
    auto session = openSession("one_line_puzzle");
    auto* view = openView<OneLinePuzzleView>(module, *session);
    // The undo button starts disabled because no stroke has been drawn.
    EXPECT_FALSE(view->undoButton()->isEnabled()) << "dimmed on an empty stroke";
    log.calls.clear();
    for (const int dot : { 3, 4, 1 })
        click(view, view->dotCentre(dot));
    // Dot 3 starts the stroke and each of the two lines after it adds 100.
    EXPECT_EQ(session->score(), 200);
    click(view, view->dotCentre(0)); // joined to 1, but 1-0 ... is a line: accepted
    click(view, view->dotCentre(0)); // the current dot: refused
    EXPECT_EQ(count("playError"), 1);
    click(view, view->dotCentre(1)); // the previous dot steps back
    // Stepping back to the previous dot removes the last line, so the score returns to 200.
    EXPECT_EQ(session->score(), 200);
    EXPECT_EQ(view->engine().path(), (std::vector<int> { 3, 4, 1 }));
    // Dot 4 is again the previous dot, so the tap steps back once more instead of drawing a line.
    click(view, view->dotCentre(4)); // 4-1 is drawn already... it is the previous dot: steps back
    EXPECT_EQ(view->engine().path(), (std::vector<int> { 3, 4 }));
    EXPECT_TRUE(view->undoButton()->isEnabled());
    // Two undos from the path 3, 4 take away dot 4 and then dot 3, leaving no current dot.
    click(view->undoButton(), QPointF(view->undoButton()->rect().center()));
    click(view->undoButton(), QPointF(view->undoButton()->rect().center()));
    EXPECT_FALSE(view->engine().currentNode());
    EXPECT_FALSE(view->undoButton()->isEnabled());
    saveShot(view, "one_line_empty");
}

TEST_F(CasualPuzzleViewTest, JigsawSwapsToItsWinAndThePreviewBlocksTaps)
{
    JigsawPuzzleModule module;
    // A date and seed 77 open the day's game, whose order must equal a normal engine's deal from
    // that seed.
    auto session = openSession("jigsaw_puzzle", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<JigsawPuzzleView>(module, *session);
    EXPECT_EQ(view->engine().order(), JigsawPuzzleEngine(games::Difficulty::normal, 77).order()) << "the day's deal";
    const int n = view->engine().gridSize();
    const auto at = [&](int slot) { return view->grid().cell(slot / n, slot % n).center(); };
    const auto swaps = players::jigsawSwaps(view->engine().order());
    log.calls.clear();
    click(view, at(swaps[0].first));
    EXPECT_EQ(view->selectedSlot(), swaps[0].first);
    // The preview chip toggles the preview, and taps on the grid are ignored while it is shown.
    click(view, view->previewChip().center());
    EXPECT_TRUE(view->isPreviewShown());
    click(view, at(swaps[0].second));
    EXPECT_EQ(view->engine().swaps(), 0) << "taps do nothing under the preview";
    // Hiding the preview keeps the piece that was selected before it opened.
    click(view, view->previewChip().center());
    EXPECT_EQ(view->selectedSlot(), swaps[0].first) << "the selection stays";
    click(view, at(swaps[0].first));
    EXPECT_FALSE(view->selectedSlot()) << "the selected piece again deselects";
    // Of all these taps only the first selection plays the tap sound.
    EXPECT_EQ(count("playTap"), 1);
    // Playing every swap in the helper's list solves the puzzle.
    for (const auto& [from, to] : swaps) {
        click(view, at(from));
        click(view, at(to));
    }
    settle();
    EXPECT_TRUE(view->engine().isWon());
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    // The expected score falls by 8 for each swap used.
    EXPECT_EQ(session->score(), 16 * 60 + 600 - 8 * int(swaps.size()));
    // At least one merge sound per swap; the session may add its own when the score rises.
    EXPECT_GE(count("playMerge"), int(swaps.size())) << "the view's, and the session's when the score rises";
}

// A piece shows its part of the picture as the painter draws it at that size, neither squashed nor resampled,
// and at one size whether its slot is plain, selected or locked.
TEST_F(CasualPuzzleViewTest, JigsawPiecesAreSharpAndOneSizeInEveryState)
{
    JigsawPuzzleModule module;
    auto session = openSession("jigsaw_puzzle", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<JigsawPuzzleView>(module, *session, QSize(1280, 720));
    const JigsawPuzzleEngine& engine = view->engine();
    const int n = engine.gridSize();
    int locked = -1, plain = -1;
    // Takes the last locked slot and the last unlocked one in slot order.
    for (int slot = 0; slot < n * n; ++slot)
        (engine.isLocked(slot) ? locked : plain) = slot;
    ASSERT_GE(locked, 0);
    // The selected slot is 0 or 1, whichever is not the plain slot, and it must not be locked, so
    // the three slots compared are all different.
    const int selected = plain == 0 ? 1 : 0;
    ASSERT_FALSE(engine.isLocked(selected));
    click(view, view->grid().cell(selected / n, selected % n).center());
    // The grab is in device pixels, so at a pixel ratio of 2 it holds twice the logical width.
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const double side = view->pieceRect(plain).width();
    // In device pixels: at pixel ratio 2 a piece drawn at its logical size and enlarged would be blurred.
    const qreal ratio = shown.devicePixelRatio();
    // Six logical pixels at each edge are skipped to avoid the rounded corners.
    const int margin = int(6 * ratio);
    for (const int slot : { plain, selected, locked }) {
        SCOPED_TRACE(slot);
        const QRectF piece = view->pieceRect(slot);
        EXPECT_EQ(piece.width(), piece.height());
        EXPECT_EQ(piece.width(), side);
        // The reference image is painted at device resolution, so a piece drawn small and then
        // enlarged would not match it.
        QImage expected((piece.size() * ratio).toSize(), QImage::Format_ARGB32);
        expected.setDevicePixelRatio(ratio);
        expected.fill(Qt::transparent);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        // order maps a slot to the piece lying there, and that piece's home index gives the row
        // and column of its part of the picture.
        const int home = engine.order()[std::size_t(slot)];
        paintProceduralArt(painter, piece.size(), n, home / n, home % n);
        painter.end();
        // Away from the rounded corners, pixel for pixel.
        double difference = 0;
        int samples = 0;
        // The piece's top-left in device pixels, where the comparison starts in the grab.
        const QPoint origin(int(piece.left() * ratio), int(piece.top() * ratio));
        for (int y = margin; y < expected.height() - margin; ++y)
            for (int x = margin; x < expected.width() - margin; ++x) {
                const QColor a = expected.pixelColor(x, y), b = shown.pixelColor(origin + QPoint(x, y));
                difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
                ++samples;
            }
        // The mean red, green and blue difference per pixel must stay under 3.
        EXPECT_LT(difference / samples, 3.0);
    }
}

TEST_F(CasualPuzzleViewTest, ArrowBoardsAreClearedByTapsAndExpertLosesOnTheThirdMistake)
{
    ArrowPuzzleModule module;
    {
        auto session = openSession("arrow_puzzle");
        auto* view = openView<ArrowPuzzleView>(module, *session);
        const int arrows = view->engine().remainingCount();
        // The helper finds an order of taps that clears every arrow; the test stops if it finds
        // none.
        const auto order = players::arrowClearingOrder(view->engine().grid(), view->engine().size());
        ASSERT_TRUE(order);
        click(view->hintButton(), QPointF(view->hintButton()->rect().center()));
        // The hint button shows the same cell the engine's hint names.
        EXPECT_EQ(view->hintCell(), view->engine().findHint());
        for (const auto& cell : *order)
            click(view, view->grid().cell(cell.row, cell.col).center());
        settle();
        EXPECT_EQ(session->status(), GameSessionStatus::won);
        // Each arrow cleared scores 25.
        EXPECT_EQ(session->score(), 25 * arrows);
        // Advancing the scheduler gives any pending save the time to run, and still none may
        // exist.
        scheduler->advance(1000);
        EXPECT_FALSE(storage.saves.contains("arrow_puzzle")) << "a finished game leaves no save";
        session->dispose();
    }
    // On expert a blocked arrow turns red; the third one ends the game.
    std::vector<json> grid(49, nullptr);
    grid[0] = 3; // right, blocked by the down arrow at (0, 3)
    grid[3] = 1;
    // A normal save is in place while the session opens; the expert save written after the
    // difficulty change is the one the view restores.
    storage.saves["arrow_puzzle"] = { { "difficulty", "normal" }, { "grid", grid }, { "score", 50 } };
    auto session = openSession("arrow_puzzle");
    session->setDifficulty(GameDifficulty::expert);
    storage.saves["arrow_puzzle"] = { { "difficulty", "expert" }, { "grid", grid }, { "score", 50 } };
    auto* view = openView<ArrowPuzzleView>(module, *session, QSize(520, 620));
    ASSERT_EQ(view->engine().remainingCount(), 2) << "restored";
    EXPECT_EQ(session->score(), 50);
    for (int tap = 1; tap <= 3; ++tap) {
        // Each tap on the blocked arrow counts one more mistake and marks it as the error cell.
        click(view, view->grid().cell(0, 0).center());
        EXPECT_EQ(view->errorCell(), (games::GridCell { 0, 0 }));
        EXPECT_EQ(view->engine().mistakes(), tap);
        if (tap == 1) {
            const QRectF cell = view->grid().cell(0, 0);
            // The sample is 6 px inside the cell's left edge on its centre line, where the arrow
            // is drawn.
            const QColor red = pixelAt(view, { cell.left() + 6, cell.center().y() });
            EXPECT_GT(red.red(), red.blue() + 60) << "drawn in the error colour";
            saveShot(view, "arrow_puzzle_expert_mistake");
        }
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 50);
    // Three mistakes plus one error sound from the session when the game is lost.
    EXPECT_EQ(count("playError"), 4) << "three mistakes, and the session's at the loss";
}

// The arrows walk the cursor's ring from dot to dot: each step repaints where the ring was and is, and the
// window keeps showing what a whole repaint shows.
TEST_F(CasualPuzzleViewTest, OneLineCursorStepsLeaveThePictureOfAWholeRepaint)
{
    auto session = openSession("one_line_puzzle");
    auto* view = dynamic_cast<OneLinePuzzleView*>(OneLinePuzzleModule {}.buildGame(englishContext(nullptr), *session));
    ASSERT_NE(view, nullptr);
    // The view is shown as a 640 × 720 window, on its own or on a stage.
    stagetest::AloneOrStaged shown(view, false, QSize(640, 720), views);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Paints are drained before the first key so every comparison starts from a finished picture.
    settlePaints();
    for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up }) {
        shown.key(key);
        settlePaints();
        // shownIsWhole compares what the window shows with a full repaint, so a ring left behind
        // by a partial update fails here.
        EXPECT_TRUE(shownIsWhole(view)) << "after key " << key;
    }
}

// The hint ring reads against the pale board, and a cleared arrow flies off instead of vanishing: it is still
// drawn right after the tap and gone once its flight is over, when nothing ticks any more.
TEST_F(CasualPuzzleViewTest, ArrowHintRingStandsOutAndClearedArrowsFlyOff)
{
    ArrowPuzzleModule module;
    auto session = openSession("arrow_puzzle");
    auto* view = openView<ArrowPuzzleView>(module, *session);
    ManualClock clock;
    // A manual clock moves the flight only when the test advances it.
    view->setClock(clock);
    const games::GridCell hint = *view->engine().findHint();
    const QRectF cell = view->grid().cell(hint.row, hint.col);
    const double y = cell.center().y();
    // The board colour is sampled 3 px left of the hinted cell before the ring is drawn.
    const QColor board = pixelAt(view, { cell.left() - 3, y });
    click(view->hintButton(), QPointF(view->hintButton()->rect().center()));
    ASSERT_EQ(view->hintCell(), hint);
    double strongest = 0;
    // Samples from 0.5 to 4.5 px outside the cell's left edge; the strongest contrast with the
    // board must reach 3.
    for (double dx = 0.5; dx < 5.5; dx += 1)
        strongest = std::max(strongest, contrastRatio(pixelAt(view, { cell.left() - dx, y }), board));
    EXPECT_GE(strongest, 3.0) << "the ring against " << board.name().toStdString();

    const QPointF inside(cell.left() + 5, y);
    click(view, cell.center());
    ASSERT_FALSE(view->engine().cellAt(hint.row, hint.col)) << "cleared";
    EXPECT_TRUE(view->isAnimating());
    // Right after the tap the cleared arrow is still drawn, so the pixel inside the cell differs
    // from the board.
    EXPECT_GT(std::abs(pixelAt(view, inside).lightness() - board.lightness()), 30) << "still there as it sets off";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    settlePaints();
    // Records the area painted while the four frames below run.
    PaintedArea frames(view);
    for (int frame = 0; frame < 4; ++frame) {
        // Four steps of an eighth each take the arrow through half of its flight.
        clock.advance(ArrowPuzzleView::flightMs / 8);
        view->advanceFrame();
        settlePaints();
    }
    EXPECT_FALSE(frames.region.isEmpty()) << "the arrow is shown flying";
    // On a loaded machine the window may still owe a repaint; a trail left behind stays however long it waits,
    // so only a hang is bounded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownIsWhole(view); }, 10000)) << "and leaves nothing behind";
    // Once the whole flight has passed the animation stops and the cell reads as board again.
    clock.advance(ArrowPuzzleView::flightMs);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_LT(std::abs(pixelAt(view, inside).lightness() - board.lightness()), 4) << "flown off";
}

TEST_F(CasualPuzzleViewTest, ArrowAndBlockGamesResumeInANewView)
{
    {
        ArrowPuzzleModule module;
        auto session = openSession("arrow_puzzle");
        auto* view = openView<ArrowPuzzleView>(module, *session);
        const auto hint = *view->engine().findHint();
        click(view, view->grid().cell(hint.row, hint.col).center());
        // 600 ms on the scheduler lets the view write its save.
        scheduler->advance(600);
        ASSERT_TRUE(storage.saves.contains("arrow_puzzle"));
        const auto grid = view->engine().grid();
        session->dispose();

        auto again = openSession("arrow_puzzle");
        auto* resumed = openView<ArrowPuzzleView>(module, *again);
        EXPECT_EQ(resumed->engine().grid(), grid);
        // The resumed session keeps the 25 earned for one cleared arrow.
        EXPECT_EQ(again->score(), 25);
    }
    {
        BlockPuzzleModule module;
        auto session = openSession("block_puzzle");
        auto* view = openView<BlockPuzzleView>(module, *session);
        click(view, view->traySlotRect(0).center());
        click(view, view->grid().cell(0, 0).center());
        ASSERT_GT(session->score(), 0);
        scheduler->advance(600);
        ASSERT_TRUE(storage.saves.contains("block_puzzle"));
        const json saved = view->engine().toJson();
        session->dispose();

        auto again = openSession("block_puzzle");
        auto* resumed = openView<BlockPuzzleView>(module, *again);
        // Both sides go through nlohmann::json, so the whole saved game compares as one value.
        EXPECT_EQ(nlohmann::json(resumed->engine().toJson()), nlohmann::json(saved));
        EXPECT_EQ(again->score(), saved["score"].get<int>());
        // Slot 0 was used, so the resumed view selects slot 1, the first slot holding a piece.
        EXPECT_EQ(resumed->selectedTray(), 1) << "the first slot holding a piece";
    }
    // A broken save (the board of another size) leaves the fresh game; the daily challenge reads no save.
    storage.saves["block_puzzle"] = { { "difficulty", "normal" }, { "board", { 0, 0 } }, { "tray", { 1, 2, 3 } }, { "score", 900 } };
    BlockPuzzleModule module;
    auto session = openSession("block_puzzle");
    auto* view = openView<BlockPuzzleView>(module, *session);
    EXPECT_EQ(view->engine().score(), 0);
    // This save has a score of 500, yet the daily game must start fresh from its own seed.
    storage.saves["block_puzzle"] = loneHolesSave({ 0, nullptr, nullptr }, 500);
    auto daily = openSession("block_puzzle", QStringLiteral("2026-12-14"), 5);
    auto* dailyView = openView<BlockPuzzleView>(module, *daily);
    EXPECT_EQ(dailyView->engine().score(), 0);
    // The daily tray equals that of a normal engine built from seed 5.
    EXPECT_EQ(dailyView->engine().toJson()["tray"], BlockPuzzleEngine(games::Difficulty::normal, { .seed = 5 }).toJson()["tray"]);
}

TEST_F(CasualPuzzleViewTest, BlockPiecesAreDraggedOntoTheBoardWithAPreviewAndTheGameEndsWhenNoneFits)
{
    // Slot 0 is empty, slot 1 holds shape 0 (the single cell) and slot 2 shape 5 (the 2 × 2
    // square), so slot 1 is selected on opening.
    storage.saves["block_puzzle"] = loneHolesSave({ nullptr, 0, 5 }, 300);
    BlockPuzzleModule module;
    auto session = openSession("block_puzzle");
    auto* view = openView<BlockPuzzleView>(module, *session);
    ASSERT_EQ(session->score(), 300) << "restored";
    EXPECT_EQ(view->selectedTray(), 1);
    log.calls.clear();

    // A drag of the single cell: while over a hole the hole shows the preview; over a filled cell nothing.
    const QPointF from = view->traySlotRect(1).center();
    // (0, 3) is a hole since 0 + 3 is a multiple of 3, and (0, 1) is filled.
    const QPointF hole = view->grid().cell(0, 3).center(), filled = view->grid().cell(0, 1).center();
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The eight moves end over the filled cell, where no hover cell and no preview may show.
    for (int step = 1; step <= 8; ++step)
        sendMouse(view, QEvent::MouseMove, from + (filled - from) * (step / 8.0), Qt::LeftButton);
    EXPECT_FALSE(view->hoverCell());
    EXPECT_TRUE(view->previewCells().empty());
    sendMouse(view, QEvent::MouseMove, hole, Qt::LeftButton);
    EXPECT_EQ(view->hoverCell(), (games::GridCell { 0, 3 }));
    // Preview cells are board indices, row × 8 + col, so (0, 3) is 3.
    EXPECT_EQ(view->previewCells(), (std::set<int> { 3 }));
    saveShot(view, "block_puzzle_dragging");
    sendMouse(view, QEvent::MouseButtonRelease, hole, Qt::NoButton);
    settle();
    EXPECT_EQ(view->engine().cellAt(0, 3), 1) << "placed by the drag";
    EXPECT_EQ(count("playTap"), 1);

    // The 2 × 2 square left in the tray fits nowhere: the game is lost with the score.
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    // 300 from the save plus 10 for the one cell placed.
    EXPECT_EQ(session->score(), 310);
    scheduler->advance(1000);
    // A lost game leaves no save.
    EXPECT_FALSE(storage.saves.contains("block_puzzle"));
}

// The cursor ring around the chosen piece's cells repaints where it was and is: after each step and each
// piece chosen by its digit, the window shows what a whole repaint shows.
TEST_F(CasualPuzzleViewTest, BlockCursorStepsLeaveNoRingBehind)
{
    BlockPuzzleModule module;
    auto session = openSession("block_puzzle");
    auto* view = openView<BlockPuzzleView>(module, *session);
    // The chosen tray slot's fade stands still, so a whole repaint draws it as the last paint did.
    ManualClock clock;
    view->setClock(clock);
    // The ring is drawn only while the board has the keyboard.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->setFocus();
    // The digit keys 2 and 3 choose tray pieces between the cursor's arrow steps.
    for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_2, Qt::Key_Left, Qt::Key_Up, Qt::Key_3, Qt::Key_Down }) {
        QTest::keyClick(view, key);
        EXPECT_TRUE(shownIsWhole(view)) << "after " << QKeySequence(key).toString().toStdString();
    }
    // After the walk a keyboard cursor is still set.
    EXPECT_TRUE(view->keyCursor());
}

// Every cell of every piece, dragged through the stage as the window delivers it: the cell the player grabbed
// lands on the board cell the pointer is let go over, where the preview showed it. Each piece goes to two
// corners of the board, so a piece pushed a cell outwards is refused and one pushed inwards lands elsewhere.
TEST_F(CasualPuzzleViewTest, BlockPieceLandsWithTheGrabbedCellUnderThePointer)
{
    // The distance between the centres of neighbouring tray cells: a tray cell plus 3 px.
    const double pitch = BlockPuzzleView::trayCell + 3;
    for (const BlockShape& shape : BlockShape::all()) {
        for (const games::GridCell grabbed : shape.cells) {
            SCOPED_TRACE(::testing::Message() << "shape " << shape.id << ", grabbed by (" << grabbed.row << ", " << grabbed.col << ")");
            StagedBlockPuzzle game = stageBlockPuzzle(shape.id);
            BlockPuzzleView* view = game.view;
            ASSERT_NE(view, nullptr);
            stagetest::StagedView& staged = *game.staged;
            ASSERT_EQ(view->engine().tray()[0]->id, shape.id) << "the save was read";
            const auto filled = [view] {
                std::set<int> cells;
                for (int index = 0; index < 64; ++index)
                    if (view->engine().board()[std::size_t(index)] != 0)
                        cells.insert(index);
                return cells;
            };
            // The top-left corner and the farthest position where the piece still fits inside the
            // 8 × 8 board.
            const games::GridCell corners[2] = { { 0, 0 }, { 8 - shape.rows(), 8 - shape.cols() } };
            for (int slot = 0; slot < 2; ++slot) {
                const games::GridCell origin = corners[slot];
                const QPointF middle = view->traySlotRect(slot).center();
                // The piece is drawn centred in its slot, so its top-left lies half its size in
                // pitches before the slot's centre.
                const QPointF pieceTopLeft = middle - QPointF(shape.cols() * pitch, shape.rows() * pitch) / 2;
                const QPointF from = pieceTopLeft + QPointF((grabbed.col + 0.5) * pitch, (grabbed.row + 0.5) * pitch);
                // The board cell that should end up under the grabbed cell when the piece sits at
                // the corner.
                const QPointF to = view->grid().cell(origin.row + grabbed.row, origin.col + grabbed.col).center();
                // The piece from the first slot stays on the board, so only cells new since this
                // snapshot count as placed.
                const std::set<int> before = filled();
                auto& input = staged.input();
                input.press(from);
                for (int step = 1; step <= 8; ++step)
                    input.move(from + (to - from) * (step / 8.0));
                // The preview is read before the release, while the drag is still over the board.
                const std::set<int> preview = view->previewCells();
                input.release(to);
                // Three seconds on the stage clock and one frame finish any drop animation before
                // the board is read.
                staged.clock().advance(3000);
                staged.stage().advanceFrame();

                std::set<int> expected;
                for (const games::GridCell cell : shape.cells)
                    expected.insert((origin.row + cell.row) * 8 + origin.col + cell.col);
                std::set<int> placed;
                for (const int cell : filled())
                    if (!before.count(cell))
                        placed.insert(cell);
                EXPECT_EQ(placed, expected) << "dropped at (" << origin.row + grabbed.row << ", " << origin.col + grabbed.col << ")";
                EXPECT_EQ(preview, expected) << "the preview showed where it lands";
            }
        }
    }
}

// A drop aimed into the gap beside a drawn cell lands on that cell, on every side of it: the gaps are split
// between the cells on their two sides, and half a gap round the grid counts for its edge cells; beyond that
// the frame takes nothing.
TEST_F(CasualPuzzleViewTest, BlockDropsInAGapLandOnTheNearerDrawnCell)
{
    const auto& shapes = BlockShape::all();
    const BlockShape single = *std::find_if(shapes.begin(), shapes.end(), [](const BlockShape& s) { return s.cells.size() == 1; });
    enum Edge { top, left, bottom, right };
    constexpr const char* edgeNames[] = { "top", "left", "bottom", "right" };
    using Cell = std::pair<int, int>;
    struct Case {
        Cell cell;
        Edge edge;
        double outside; // px beyond the drawn cell's edge
        std::optional<Cell> lands;
    };
    // nearGap stays half a pixel inside the half gap that belongs to the cell; beyondGap lies a
    // pixel past it.
    const double nearGap = BlockPuzzleView::cellGap / 2 - 0.5, beyondGap = BlockPuzzleView::cellGap / 2 + 1;
    // Edge cells of the grid are tried toward the outside frame, the inner cell (5, 5) on all four
    // sides, and two aims beyond the half gap at the frame must land nowhere.
    for (const Case& c : std::initializer_list<Case> { { { 0, 3 }, top, nearGap, Cell { 0, 3 } },
             { { 4, 0 }, left, nearGap, Cell { 4, 0 } }, { { 7, 2 }, bottom, nearGap, Cell { 7, 2 } },
             { { 2, 7 }, right, nearGap, Cell { 2, 7 } }, { { 5, 5 }, top, nearGap, Cell { 5, 5 } },
             { { 5, 5 }, left, nearGap, Cell { 5, 5 } }, { { 5, 5 }, bottom, nearGap, Cell { 5, 5 } },
             { { 5, 5 }, right, nearGap, Cell { 5, 5 } }, { { 0, 3 }, top, beyondGap, std::nullopt },
             { { 4, 0 }, left, beyondGap, std::nullopt } }) {
        SCOPED_TRACE(::testing::Message() << "cell (" << c.cell.first << ", " << c.cell.second << "), " << c.outside
                                          << " px beyond its " << edgeNames[c.edge] << " edge");
        StagedBlockPuzzle game = stageBlockPuzzle(single.id);
        BlockPuzzleView* view = game.view;
        ASSERT_NE(view, nullptr);
        stagetest::StagedView& staged = *game.staged;
        // The lone cell is grabbed at its centre, in the middle of its slot.
        const QPointF from = view->traySlotRect(0).center();
        const QRectF drawn = view->grid().cell(c.cell.first, c.cell.second);
        const QPointF to = c.edge == top ? QPointF(drawn.center().x(), drawn.top() - c.outside)
            : c.edge == left             ? QPointF(drawn.left() - c.outside, drawn.center().y())
            : c.edge == bottom           ? QPointF(drawn.center().x(), drawn.bottom() + c.outside)
                                         : QPointF(drawn.right() + c.outside, drawn.center().y());
        auto& input = staged.input();
        input.press(from);
        for (int step = 1; step <= 8; ++step)
            input.move(from + (to - from) * (step / 8.0));
        input.release(to);
        staged.clock().advance(3000);
        staged.stage().advanceFrame();
        std::optional<Cell> landed;
        // Only one cell can be placed, so the last filled index is the landed cell, or nothing
        // when the drop was refused.
        for (int index = 0; index < 64; ++index)
            if (view->engine().board()[std::size_t(index)] != 0)
                landed = Cell { index / 8, index % 8 };
        EXPECT_EQ(landed, c.lands);
    }
}

TEST_F(CasualPuzzleViewTest, BlockTapsThatDoNotFitAreRefusedWithTheErrorSound)
{
    // The square sits in slot 0, selected on opening, and the single cell in slot 1.
    storage.saves["block_puzzle"] = loneHolesSave({ 5, 0, nullptr }, 0);
    BlockPuzzleModule module;
    auto session = openSession("block_puzzle");
    auto* view = openView<BlockPuzzleView>(module, *session);
    log.calls.clear();
    // The square cannot fit among the lone holes, so the tap is refused with one error sound and
    // nothing placed.
    click(view, view->grid().cell(0, 0).center()); // the square, selected, does not fit
    EXPECT_EQ(count("playError"), 1);
    EXPECT_EQ(view->engine().cellAt(0, 0), 0);
    // An empty slot cannot be selected, so slot 0 stays chosen.
    click(view, view->traySlotRect(2).center()); // an empty slot: nothing
    EXPECT_EQ(view->selectedTray(), 0);
    click(view, view->traySlotRect(1).center());
    click(view, view->grid().cell(0, 0).center());
    EXPECT_EQ(view->engine().cellAt(0, 0), 1);
    // With the single cell placed only the square is left, and it fits nowhere, so the game is
    // lost.
    EXPECT_EQ(session->status(), GameSessionStatus::lost) << "the square alone fits nowhere";
}

TEST_F(CasualPuzzleViewTest, BlockBoardsOfOneSizeShowEachTheirOwnTheme)
{
    // Two views of one size share the picture of the empty board, so a theme must not take the other's.
    BlockPuzzleModule module;
    QColor emptyFace[2];
    for (const bool dark : { false, true }) {
        storage.saves["block_puzzle"] = loneHolesSave({ 0, nullptr, nullptr }, 0);
        auto session = openSession("block_puzzle");
        auto* view = openView<BlockPuzzleView>(module, *session, QSize(520, 620), dark);
        ASSERT_EQ(view->engine().cellAt(0, 0), 0);
        // (0, 0) is a hole in this save, so the sample shows the empty cell's face in each theme.
        emptyFace[dark] = pixelAt(view, view->grid().cell(0, 0).center());
        session->dispose();
    }
    // The light and dark empty faces must differ.
    EXPECT_NE(emptyFace[0], emptyFace[1]);
}

// Each game played into a state worth a picture and at its end; pictures of each when asked for.
TEST_F(CasualPuzzleViewTest, Pictures)
{
    OneLinePuzzleModule oneLine;
    JigsawPuzzleModule jigsaw;
    ArrowPuzzleModule arrow;
    BlockPuzzleModule block;
    // Three lines drawn, so the picture shows a stroke in progress.
    const auto traceSome = [](GameSessionController&, OneLinePuzzleView* view) {
        for (const int dot : { 3, 4, 1, 0 })
            click(view, view->dotCentre(dot));
    };
    shoot<OneLinePuzzleView>(oneLine, "one_line_play", GameSessionStatus::playing, traceSome);
    shoot<OneLinePuzzleView>(oneLine, "one_line_won", GameSessionStatus::won, [](GameSessionController&, OneLinePuzzleView* view) {
        const auto stroke = *players::oneLineStroke(view->engine(), 4);
        for (const int dot : stroke)
            click(view, view->dotCentre(dot));
    });
    shoot<JigsawPuzzleView>(jigsaw, "jigsaw_play", GameSessionStatus::playing, [](GameSessionController&, JigsawPuzzleView* view) {
        const int n = view->engine().gridSize();
        const auto swaps = players::jigsawSwaps(view->engine().order());
        // After four swaps the first piece of a later swap is tapped, so the picture shows a
        // selected piece.
        for (std::size_t i = 0; i < 4; ++i) {
            click(view, view->grid().cell(swaps[i].first / n, swaps[i].first % n).center());
            click(view, view->grid().cell(swaps[i].second / n, swaps[i].second % n).center());
        }
        click(view, view->grid().cell(swaps[5].first / n, swaps[5].first % n).center());
    });
    shoot<JigsawPuzzleView>(jigsaw, "jigsaw_preview", GameSessionStatus::playing, [](GameSessionController&, JigsawPuzzleView* view) {
        click(view, view->previewChip().center());
    });
    shoot<JigsawPuzzleView>(jigsaw, "jigsaw_won", GameSessionStatus::won, [](GameSessionController&, JigsawPuzzleView* view) {
        const int n = view->engine().gridSize();
        for (const auto& [from, to] : players::jigsawSwaps(view->engine().order())) {
            click(view, view->grid().cell(from / n, from % n).center());
            click(view, view->grid().cell(to / n, to % n).center());
        }
    });
    shoot<ArrowPuzzleView>(arrow, "arrow_play", GameSessionStatus::playing, [](GameSessionController&, ArrowPuzzleView* view) {
        const auto order = *players::arrowClearingOrder(view->engine().grid(), view->engine().size());
        // Five arrows cleared and a hint shown.
        for (std::size_t i = 0; i < 5; ++i)
            click(view, view->grid().cell(order[i].row, order[i].col).center());
        click(view->hintButton(), QPointF(view->hintButton()->rect().center()));
    });
    shoot<ArrowPuzzleView>(arrow, "arrow_won", GameSessionStatus::won, [](GameSessionController&, ArrowPuzzleView* view) {
        const auto order = *players::arrowClearingOrder(view->engine().grid(), view->engine().size());
        for (const auto& cell : order)
            click(view, view->grid().cell(cell.row, cell.col).center());
    });
    shoot<BlockPuzzleView>(block, "block_play", GameSessionStatus::playing, [](GameSessionController&, BlockPuzzleView* view) {
        click(view, view->traySlotRect(0).center());
        click(view, view->grid().cell(0, 0).center());
        click(view, view->traySlotRect(2).center());
        click(view, view->grid().cell(4, 4).center());
    });
    // The same lone-holes save as the drag test, so placing the single cell leaves only the square
    // and loses the game.
    shoot<BlockPuzzleView>(
        block, "block_lost", GameSessionStatus::lost,
        [](GameSessionController&, BlockPuzzleView* view) {
            click(view, view->traySlotRect(1).center());
            click(view, view->grid().cell(0, 0).center());
        },
        loneHolesSave({ nullptr, 0, 5 }, 300));
}
