// The family boards played in the frame, each move sent as the window sends it: a move repaints the cells and
// pills it changed, not the board around them, and the stage's part of the window then shows what a whole
// repaint of the game view shows.
#include "games/families/brain_grid/ui/brain_grid_view.h"
#include "games/families/drop_merge/ui/drop_merge_view.h"
#include "games/families/logic_grid/ui/logic_grid_view.h"
#include "games/families/party_duel/ui/party_duel_view.h"
#include "games/families/quiz_trivia/ui/quiz_trivia_view.h"
#include "games/families/timing_tap/ui/timing_tap_view.h"
#include "shared/widgets/cartoon_controls.h"

#include "paint_counter.h"
#include "pixel_difference.h"
#include "play_fixture.h"
#include "probes.h"

#include <QtTest/QTest>

namespace tavlorin::play {
namespace {

using families::BrainGridMode;
using families::BrainGridView;
using families::DropMergeEngine;
using families::DropMergeView;
using families::LogicGridEngine;
using families::LogicGridMode;
using families::LogicGridView;
using families::PartyDuelView;
using families::QuizTriviaView;
using families::TimingTapView;

double areaOf(const QRegion& region)
{
    double sum = 0;
    for (const QRect& rect : region)
        sum += double(rect.width()) * rect.height();
    return sum;
}

class FamilyRepaints : public PlayThrough {
protected:
    // The stage's part of the window once the asked repaints reached it, in device pixels.
    QImage shownStage()
    {
        for (int turn = 0; turn < 3; ++turn) {
            StageInput::flush();
            QTest::qWait(5);
        }
        QWidget* viewport = game_->stage().viewport();
        const qreal ratio = frame().devicePixelRatioF();
        return test::shownPicture(frame()).copy(QRect(viewport->mapTo(&frame(), QPoint(0, 0)) * ratio, viewport->size() * ratio));
    }

    // The press's lean and the score's sparks played out, frame by frame as the window gets them.
    void rest()
    {
        Game3DStage& stage = game_->stage();
        for (int frame = 0; frame < 300 && stage.director().needsFrames(); ++frame) {
            game_->clock().advance(30);
            stage.advanceFrame();
        }
        StageInput::flush();
    }

    // The area of the game view that `act` has repainted once the stage is at rest again; the window then
    // shows what it shows after a whole repaint of the view.
    QRegion repaintedBy(const std::function<void()>& act)
    {
        shownStage();
        QWidget* view = game_->view();
        fixtures::PaintedArea log(view);
        act();
        rest();
        const QImage shown = shownStage();
        const QRegion painted = log.region;
        view->update();
        const QImage whole = shownStage();
        if (shown != whole) {
            const test::PixelDifference stale = test::largestDifference(shown, whole);
            ADD_FAILURE() << "a stale part is left, off by " << stale.worst << " at " << stale.at.x() << ", "
                          << stale.at.y() << " (device pixels of the stage)";
        }
        return painted;
    }

    // Each move's repaint is checked; answers how many moves were made.
    template <class View> int playMoves(View* view, int moves, double share, const std::function<void()>& move)
    {
        int made = 0;
        for (; made < moves && session().status() == GameSessionStatus::playing; ++made) {
            SCOPED_TRACE(::testing::Message() << "move " << made);
            const QRegion painted = repaintedBy(move);
            EXPECT_FALSE(painted.isEmpty());
            EXPECT_LT(areaOf(painted), share * view->width() * view->height());
        }
        return made;
    }
};

// The column whose drop merges most, else the emptiest.
int dropColumn(const DropMergeEngine& engine)
{
    int best = 0;
    double bestValue = -1e9;
    for (int col = 0; col < engine.config().cols; ++col) {
        DropMergeEngine next = engine;
        if (!next.dropInColumn(col))
            continue;
        int empty = 0;
        for (const auto& row : next.grid())
            empty += int(std::count(row.begin(), row.end(), 0));
        const double value = 10.0 * (next.score() - engine.score()) + empty - (next.lost() ? 1e6 : 0);
        if (value > bestValue)
            best = col, bestValue = value;
    }
    return best;
}

// A drop repaints the tiles that landed, merged or fell and the next tile's pill, in every game of the family,
// by a tap or by a key, at a desktop and at the narrowest window.
TEST_F(FamilyRepaints, ADropRepaintsTheTilesItChangedAndThePill)
{
    const std::vector<const char*> ids = enabledFamilyIds("drop_merge");
    for (const char* id : ids)
        for (const QSize size : { QSize(1280, 720), QSize(420, 640) }) {
            if (size.width() < 1000 && id != ids.front() && id != ids.back())
                continue;
            SCOPED_TRACE(::testing::Message() << id << " at " << size.width() << " x " << size.height());
            auto* view = open<DropMergeView>(id, size);
            ASSERT_NE(view, nullptr);
            int merged = 0;
            // In the narrow window the board fills most of the view, and a merge changes a few large cells.
            const int made = playMoves(view, 6, size.width() > 1000 ? 0.2 : 0.5, [&] {
                const int before = view->engine().score();
                const int col = dropColumn(view->engine());
                if (view->engine().moves() % 2 == 0) {
                    input().click(view->columnRect(col).center());
                } else {
                    if (!view->cursor())
                        input().key(Qt::Key_Right);
                    for (int step = 0; step < 10 && view->cursor() && view->cursor()->col != col; ++step)
                        input().key(view->cursor()->col < col ? Qt::Key_Right : Qt::Key_Left);
                    input().key(Qt::Key_Space);
                }
                merged += view->engine().score() > before;
            });
            EXPECT_EQ(view->engine().moves(), made) << "every move was taken";
            EXPECT_GT(merged, 0) << "some drops merged";
        }
}

// A right tap repaints the pills and the cells it changed (the number tapped, the odd cell found and the next
// one), a wrong tap the lives pill, in light and dark.
TEST_F(FamilyRepaints, ABrainGridTapRepaintsThePillsAndTheCellsItChanged)
{
    for (const char* id : { "pattern_matrix_iq", "schulte_grid" })
        for (const bool dark : { false, true }) {
            SCOPED_TRACE(::testing::Message() << id << (dark ? " dark" : " light"));
            home_->container().setDarkTheme(dark);
            auto* view = open<BrainGridView>(id);
            ASSERT_NE(view, nullptr);
            const auto right = [view] {
                const auto& e = view->engine();
                if (view->config().mode == BrainGridMode::oddOneOut)
                    return e.oddIndex();
                return int(std::find(e.cells().begin(), e.cells().end(), e.nextNumber()) - e.cells().begin());
            };
            const int lives = view->engine().lives();
            playMoves(view, 1, 0.1, [&] { input().click(view->cellRect((right() + 1) % (view->config().size * view->config().size)).center()); });
            EXPECT_EQ(view->engine().lives(), lives - 1) << "the wrong tap cost a life";
            const int made = playMoves(view, 6, 0.15, [&] { input().click(view->cellRect(right()).center()); });
            EXPECT_EQ(made, 6);
            EXPECT_EQ(view->engine().score(), made * (view->config().mode == BrainGridMode::oddOneOut ? 100 : 30));
        }
    home_->container().setDarkTheme(false);
}

// An answer repaints the board where it stood and stands, not the page around it, whether its question keeps
// the board's height or not, by a tap and by the answer's letter; the last one too, whose result card takes
// the focus.
TEST_F(FamilyRepaints, AQuizAnswerRepaintsTheBoardWhereItStoodAndStands)
{
    int kept = 0, moved = 0;
    for (const char* id : { "space_trivia", "world_capitals_quiz" }) {
        SCOPED_TRACE(id);
        auto* view = open<QuizTriviaView>(id);
        ASSERT_NE(view, nullptr);
        const int made = playMoves(view, 8, 0.5, [&] {
            const QRectF before = view->optionRect(0);
            const int right = view->engine().current().correctIndex;
            if (view->engine().answered() % 2 == 0)
                input().click(view->optionRect(right).center());
            else
                input().key(Qt::Key(Qt::Key_A + right));
            (view->optionRect(0) == before ? kept : moved) += 1;
        });
        EXPECT_EQ(view->engine().answered(), made);
        EXPECT_EQ(session().status(), GameSessionStatus::won);
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(moved, 0) << "some questions moved the board";
}

// A tap, hit or miss, by the button or by Space, repaints the pills, the stage's block and the zone where it
// stood and stands, not the bar it runs along; the frames between taps repaint the marker.
TEST_F(FamilyRepaints, ATimingTapRepaintsThePillsTheBlockAndTheZone)
{
    for (const char* id : { "gravity_blocks", "hexa_fall", "fishing_reel_timing", "three_point_shootout" }) {
        SCOPED_TRACE(id);
        auto* view = open<TimingTapView>(id);
        ASSERT_NE(view, nullptr);
        // The round starts as the guide's button starts it; the marker waits until then.
        session().beginPlay();
        for (int tap = 0; tap < 4; ++tap) {
            SCOPED_TRACE(::testing::Message() << "tap " << tap);
            // Hits and misses take turns: the marker runs on, frame by frame, into the zone or out of it.
            const bool hit = tap % 2 == 0;
            const QRegion frames = repaintedBy([&] {
                for (int frame = 0; frame < 400 && view->engine().inZone() != hit; ++frame)
                    play(16);
            });
            EXPECT_LT(areaOf(frames), 0.5 * view->width() * view->height());
            const int score = view->engine().score();
            const QRegion painted = repaintedBy([&] {
                if (tap < 2)
                    input().click(view->buttonRect().center());
                else
                    input().key(Qt::Key_Space);
            });
            EXPECT_EQ(view->engine().score() > score, hit);
            EXPECT_LT(areaOf(painted), 0.15 * view->width() * view->height());
        }
        EXPECT_EQ(view->engine().taps(), 4);
        EXPECT_EQ(session().status(), GameSessionStatus::playing);
    }
}

// An entry repaints the cell it changed, in every logic grid: on a Latin square the pad, Backspace, a digit
// key and the erase button, on a binary grid Space and Enter, each once the cell's selection (or the cursor's
// step onto it) has been shown. The cursor walks right from the middle, over cells whose edges fall on whole
// and on half pixels, so a cell is drawn again in part where its neighbour's ring stood.
TEST_F(FamilyRepaints, ALogicGridEntryRepaintsTheCellItChanged)
{
    for (const char* id : enabledFamilyIds("logic_grid")) {
        SCOPED_TRACE(id);
        auto* view = open<LogicGridView>(id);
        ASSERT_NE(view, nullptr);
        const LogicGridEngine& engine = view->engine();
        const int n = view->config().size;
        const bool latin = view->config().mode == LogicGridMode::latinNumbers;
        // The erase button sinks and lifts on the frame's clock, which rest() runs out.
        if (latin)
            view->eraseButton()->setClock(game_->clock());
        for (int entry = 0; entry < 4; ++entry) {
            SCOPED_TRACE(::testing::Message() << "entry " << entry);
            int cell = 0;
            while (cell < n * n && engine.isFixed(cell / n, cell % n))
                ++cell;
            const int row = cell / n, col = cell % n, right = engine.solution()[row][col];
            if (latin)
                input().click(view->cellRect(row, col).center());
            else
                input().key(Qt::Key_Right);
            rest();
            const int moves = engine.moves();
            const QRegion painted = repaintedBy([&] {
                if (!latin)
                    input().key(entry % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
                else if (entry == 0)
                    input().click(view->padRect(right % n + 1).center());
                else if (entry == 1)
                    input().key(Qt::Key_Backspace);
                else if (entry == 2)
                    input().key(Qt::Key(Qt::Key_0 + right));
                else
                    input().click(view->eraseButton());
            });
            EXPECT_EQ(engine.moves(), moves + 1);
            EXPECT_FALSE(painted.isEmpty());
            EXPECT_LT(areaOf(painted), 0.05 * view->width() * view->height());
        }
    }
}

// A spin repaints the card and the button, not the board around them, and copies its challenge from a
// picture made ahead off the UI thread (drawn in the spin's own paint, a challenge's outlines would slow the
// spin, most at pixel ratio 2), in every wheel, by a tap and by Space, at a desktop and the narrowest
// window.
TEST_F(FamilyRepaints, ASpinRepaintsTheCardAndTheButtonFromPicturesMadeAhead)
{
    int wheels = 0;
    for (const families::FamilyCatalogEntry& entry : families::familyCatalogEntries()) {
        if (entry.family != "party_duel" || entry.mode != "partyWheel" || !entry.enabled)
            continue;
        for (const QSize size : { QSize(1280, 720), QSize(420, 640) }) {
            if (size.width() < 1000 && wheels > 0)
                continue;
            SCOPED_TRACE(::testing::Message() << entry.id << " at " << size.width() << " x " << size.height());
            auto* view = open<PartyDuelView>(entry.id.data(), size);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(stagetest::waitFor([&] { return view->cardTexts().ready(); }));
            const int madeAtOpening = view->cardTexts().madeWhilePainting();
            const int made = playMoves(view, 3, 0.35, [&] {
                if (view->engine().spinCount() % 2 == 0)
                    input().click(view->spinRect().center());
                else
                    input().key(Qt::Key_Space);
            });
            EXPECT_EQ(view->engine().spinCount(), made);
            EXPECT_EQ(view->cardTexts().madeWhilePainting(), madeAtOpening) << "a spin drew its challenge itself";
        }
        ++wheels;
    }
    EXPECT_GE(wheels, 2);
}

} // namespace
} // namespace tavlorin::play
