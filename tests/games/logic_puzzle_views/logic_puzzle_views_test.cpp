// The four logic puzzle modules and views: their descriptions and icons, one accepted move each, Sokoban
// won by keys and number connect by drags, and pictures of every view in both themes at two widths.
#include "games/hex_minesweeper/ui/hex_minesweeper_module.h"
#include "games/minesweeper/ui/minesweeper_module.h"
#include "games/number_connect/ui/number_connect_module.h"
#include "games/sokoban/ui/sokoban_module.h"
#include "logic_puzzle_players.h"
#include "shared/widgets/cartoon_controls.h"
#include "stage_input.h"
#include "view_test_support.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

using namespace tavlorin;
using namespace tavlorin::viewtest;
using games::Direction;
using games::GridCell;

namespace {

bool near(QColor a, QRgb b)
{
    const QColor c = QColor::fromRgba(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

// Drags along the centres of `path`'s cells, one cell per move.
void drawPath(NumberConnectView* view, const NumberConnectEngine::Path& path)
{
    const auto send = [view](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, view->cellCentre(path.front().row, path.front().col), Qt::LeftButton);
    for (std::size_t i = 1; i < path.size(); ++i)
        send(QEvent::MouseMove, view->cellCentre(path[i].row, path[i].col), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, view->cellCentre(path.back().row, path.back().col), Qt::NoButton);
}

struct ModuleCase {
    GameModulePtr module;
    const char* id;
    const char* titleKey;
    bool daily, featured;
    int tags;
    QRgb from, to, glyph;
};

const std::vector<ModuleCase>& moduleCases()
{
    static const std::vector<ModuleCase> cases {
        { makeMinesweeperModule("minesweeper"), "minesweeper", "gameMinesweeperTitle", true, true, 5, 0xFF475569, 0xFF1E293B,
            0xFFEF4444 },
        { makeHexMinesweeperModule("hex_minesweeper"), "hex_minesweeper", "gameHexMinesTitle", true, false, 4,
            0xFF0F766E, 0xFF14B8A6, 0xFFFFFFFF },
        { makeSokobanModule("sokoban"), "sokoban", "gameSokobanTitle", false, false, 5, 0xFFD97706, 0xFF92400E,
            0xFFFFFFFF },
        { makeNumberConnectModule("number_connect"), "number_connect", "gameNumberConnectTitle", true, false, 5,
            0xFF06B6D4, 0xFF3B82F6, 0xFFFFFFFF },
    };
    return cases;
}

class LogicPuzzleViews : public FakeSessionTest {
protected:
    // One accepted move by mouse or key; answers whether the view took it.
    bool playOneMove(QWidget* widget, const char* id, GameSessionController& session)
    {
        const std::string game = id;
        if (game == "minesweeper") {
            auto* view = static_cast<MinesweeperView*>(widget);
            click(view, view->grid().cell(2, 2).center());
            return view->engine().minesPlaced();
        }
        if (game == "hex_minesweeper") {
            auto* view = static_cast<HexMinesweeperView*>(widget);
            click(view, view->cellRect(2, 2).center());
            return view->engine().minesPlaced();
        }
        if (game == "sokoban") {
            auto* view = static_cast<SokobanView*>(widget);
            pressKey(view, Qt::Key_Up);
            return view->engine().moves() == 1 && session.score() == view->engine().score();
        }
        auto* view = static_cast<NumberConnectView*>(widget);
        drawPath(view, view->engine().solution()[0]);
        return view->engine().connectedCount() == 1 && session.score() == 150;
    }
    // Plays the game to its end by input (a win, or for the mine games a loss when `lose`).
    void playToEnd(QWidget* widget, const char* id, bool lose)
    {
        const std::string game = id;
        if (game == "minesweeper") {
            auto* view = static_cast<MinesweeperView*>(widget);
            if (lose) {
                const auto mine = players::closedMine(view->engine());
                click(view, view->grid().cell(mine->row, mine->col).center());
                return;
            }
            for (const GridCell cell : players::closedSafeCells(view->engine()))
                if (!view->engine().cellAt(cell.row, cell.col).revealed)
                    click(view, view->grid().cell(cell.row, cell.col).center());
        } else if (game == "hex_minesweeper") {
            auto* view = static_cast<HexMinesweeperView*>(widget);
            if (lose) {
                const auto mine = players::closedMine(view->engine());
                click(view, view->cellRect(mine->row, mine->col).center());
                return;
            }
            for (const GridCell cell : players::closedSafeCells(view->engine()))
                if (!view->engine().isRevealed(cell.row, cell.col))
                    click(view, view->cellRect(cell.row, cell.col).center());
        } else if (game == "sokoban") {
            auto* view = static_cast<SokobanView*>(widget);
            const auto plan = players::sokobanPlan(view->engine());
            ASSERT_TRUE(plan);
            for (Direction d : *plan)
                pressKey(view, stagetest::arrowKey(d));
        } else {
            auto* view = static_cast<NumberConnectView*>(widget);
            for (const auto& piece : view->engine().solution())
                drawPath(view, piece);
        }
    }
};

} // namespace

TEST(LogicPuzzleModules, DescribeThemselvesAndDrawTheirIconTiles)
{
    fixtures::ensureQtApp();
    for (const ModuleCase& c : moduleCases()) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        EXPECT_EQ(m.titleKey, QString::fromLatin1(c.titleKey));
        EXPECT_EQ(m.category, GameCategory::puzzle);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        EXPECT_EQ(m.tags.size(), c.tags);
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured), std::tuple(c.daily, false, c.featured));
        const QString prefix = QString::fromLatin1(c.titleKey).chopped(5);
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { prefix + "Rule1", prefix + "Rule2", prefix + "Rule3" }));

        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_TRUE(near(image.pixelColor(3, 6), c.from)) << image.pixelColor(3, 6).name().toStdString();
        EXPECT_TRUE(near(image.pixelColor(40, 38), c.to)) << image.pixelColor(40, 38).name().toStdString();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        // The glyph: a good number of pixels of its colour in the middle, which the gradient never has.
        int glyphPixels = 0;
        for (int y = 11; y <= 33; ++y)
            for (int x = 11; x <= 33; ++x)
                glyphPixels += near(image.pixelColor(x, y), c.glyph);
        EXPECT_GE(glyphPixels, 12) << "a glyph in the middle";
        const QString dir = qEnvironmentVariable("TAVLORIN_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(dir + "/icon_" + c.id + ".png");
    }
}

TEST_F(LogicPuzzleViews, EachViewTakesAMoveAndPlaysToItsEnd)
{
    struct EndCase {
        const char* id;
        bool lose;
        GameSessionStatus result;
    };
    const EndCase ends[] { { "minesweeper", false, GameSessionStatus::won }, { "minesweeper", true, GameSessionStatus::lost },
        { "hex_minesweeper", false, GameSessionStatus::won }, { "hex_minesweeper", true, GameSessionStatus::lost },
        { "sokoban", false, GameSessionStatus::won }, { "number_connect", false, GameSessionStatus::won } };
    for (const EndCase& end : ends) {
        SCOPED_TRACE(std::string(end.id) + (end.lose ? " lost" : " won"));
        const auto& c = *std::find_if(moduleCases().begin(), moduleCases().end(),
            [&](const ModuleCase& m) { return std::string(m.id) == end.id; });
        log.calls.clear();
        auto session = openSession(QString::fromLatin1(end.id), QStringLiteral("2026-12-14"), 4242);
        auto* view = openView<QWidget>(*c.module, *session);
        ASSERT_TRUE(playOneMove(view, end.id, *session));
        playToEnd(view, end.id, end.lose);
        settle();
        EXPECT_EQ(session->status(), end.result);
        EXPECT_EQ(count(end.lose ? "playError" : "playSuccess"), 1);
        EXPECT_GT(session->score(), 0);
        EXPECT_EQ(count("saveGameState"), 0) << "none of these games saves";
        session->dispose();
    }
}

TEST_F(LogicPuzzleViews, SokobanWalksByPadSwipeAndKeysRefusesWallsAndUndoes)
{
    auto session = openSession("sokoban");
    session->setDifficulty(GameDifficulty::easy);
    auto* view = openView<SokobanView>(SokobanModule {}, *session);
    qint64 now = 0;
    view->setSwipeClock([&now] { return now; });
    EXPECT_FALSE(view->undoButton()->isEnabled());

    click(view->pad()->key(PadDirection::down), QRectF(view->pad()->key(PadDirection::down)->rect()).center());
    EXPECT_EQ(view->engine().player(), (GridCell { 4, 3 }));
    pressKey(view, Qt::Key_S);
    log.calls.clear();
    pressKey(view, Qt::Key_Down);
    EXPECT_EQ(log.calls, QStringList { "playError" }) << "into the wall";
    EXPECT_EQ(view->engine().moves(), 1);
    const QPointF middle = view->rect().center();
    drag(view, middle, middle - QPointF(0, 120), now);
    EXPECT_EQ(view->engine().player(), (GridCell { 3, 3 })) << "a swipe up";
    ASSERT_TRUE(view->undoButton()->isEnabled());
    click(view->undoButton(), QRectF(view->undoButton()->rect()).center());
    EXPECT_EQ(view->engine().player(), (GridCell { 4, 3 }));

    session->pause();
    pressKey(view, Qt::Key_Up);
    EXPECT_EQ(view->engine().player(), (GridCell { 4, 3 })) << "no walking while paused";
    click(view->undoButton(), QRectF(view->undoButton()->rect()).center());
    EXPECT_EQ(view->engine().moves(), 0) << "undo works whatever the session's state";
    session->resume();
    for (Qt::Key key : { Qt::Key_W, Qt::Key_D, Qt::Key_D, Qt::Key_S, Qt::Key_A, Qt::Key_A })
        pressKey(view, key);
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 870);
    const QRectF crate = view->cellRect(1, 3);
    const QColor face = pixelAt(view, crate.topLeft() + QPointF(crate.width() * 0.2, crate.height() * 0.5));
    EXPECT_GT(face.green(), face.red() + 60) << "a green crate on its pad";
    EXPECT_GT(face.green(), face.blue() + 60);
}

TEST_F(LogicPuzzleViews, NumberConnectDrawsCutsAndShortensPathsByDragging)
{
    auto session = openSession("number_connect", QStringLiteral("2026-12-14"), 7);
    auto* view = openView<NumberConnectView>(NumberConnectModule {}, *session);
    const auto& first = view->engine().solution()[0];
    drawPath(view, first);
    EXPECT_EQ(session->score(), 150);
    // The view's own merge sound and the session's for the higher score (the game audio plays them once).
    EXPECT_EQ(count("playMerge"), 2);
    EXPECT_FALSE(view->activeNumber()) << "the end of a drag lets the number go";

    // A tap on an endpoint keeps its number active; a drag from an empty cell then extends it.
    const auto& second = view->engine().solution()[1];
    click(view, view->cellCentre(second.front().row, second.front().col));
    EXPECT_EQ(view->activeNumber(), 2);
    ASSERT_EQ(view->engine().paths().back().second.size(), 1u);

    // Starting inside the first path cuts it after that cell: no score is reported until the next step.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, view->cellCentre(first[1].row, first[1].col).toPoint());
    EXPECT_EQ(view->activeNumber(), 1);
    EXPECT_EQ(view->engine().connectedCount(), 0);
    EXPECT_EQ(session->score(), 150);
    QTest::mouseRelease(view, Qt::LeftButton);

    session->pause();
    drawPath(view, first);
    EXPECT_EQ(view->engine().connectedCount(), 0) << "no drawing while paused";
    saveShot(view, "number_connect_cut");
}

// Number connect keeps its board and empty cells as one picture per board size and theme: after a path, a
// theme change and a larger board, the window shows what the view draws afresh.
TEST_F(LogicPuzzleViews, NumberConnectKeepsItsEmptyBoardPerSizeAndTheme)
{
    auto session = openSession("number_connect", QStringLiteral("2026-12-14"), 7);
    auto* view = openView<NumberConnectView>(NumberConnectModule {}, *session);
    const auto whole = [](QWidget* v) { return v->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto check = [&](const char* when) {
        settle();
        const QImage kept = whole(view);
        EXPECT_EQ(shownPicture(view), kept) << when;
        // Another size makes the kept picture anew.
        const QSize size = view->size();
        view->resize(size + QSize(2, 0));
        whole(view);
        view->resize(size);
        EXPECT_EQ(kept, whole(view)) << when;
    };
    drawPath(view, view->engine().solution()[0]);
    check("after a path");
    view->setProperty(kGameViewDarkProperty, true);
    check("in the dark");
    const int size = view->engine().size();
    session->setDifficulty(GameDifficulty::expert);
    settle();
    ASSERT_GT(view->engine().size(), size);
    check("on a larger board");
}

// A press, a drag's step, a cut and the keyboard's pen repaint the cells whose paths changed, the pill when a
// pair is joined or broken and the ring where it was and is, not the board; and the window keeps showing what
// a whole repaint shows: alone, and through the stage, which takes the view's repaints into its own picture.
TEST_F(LogicPuzzleViews, NumberConnectRepaintsTheCellsAPathChangedAndLeavesThePictureOfAWholeRepaint)
{
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        auto session = openSession("number_connect", QStringLiteral("2026-12-14"), 7);
        auto* view = dynamic_cast<NumberConnectView*>(NumberConnectModule {}.buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        stagetest::AloneOrStaged shown(view, staged, staged ? QSize(1280, 720) : QSize(1256, 576), views);
        stagetest::StagedView* stage = shown.stage();
        settle();
        const auto rest = [&] {
            shown.rest();
            settlePaints();
        };
        bool held = false;
        const auto send = [&](QEvent::Type type, GridCell cell) {
            const QPointF at = view->cellCentre(cell.row, cell.col);
            held = type != QEvent::MouseButtonRelease;
            if (stage) {
                if (type == QEvent::MouseButtonPress)
                    stage->input().press(at);
                else if (type == QEvent::MouseMove)
                    stage->input().move(at);
                else
                    stage->input().release(at);
                return;
            }
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &event);
        };
        const auto key = [&](Qt::Key key) { shown.key(key); };
        QWidget* window = &shown.window();
        const QRectF content = view->boardContent();
        const double cellArea = std::pow(content.width() / view->engine().size(), 2);
        const QRect pill(0, 0, view->width(), int(content.top()) - 12);
        const auto expectRepaint = [&](const std::string& move, const std::function<void()>& play, double mostCells, bool pillToo) {
            SCOPED_TRACE(move);
            rest();
            PaintedArea painted(view);
            play();
            rest();
            // The stage paints the whole view again of its own accord once it has kept its picture for a
            // while, so what a move repaints is measured on the view alone.
            if (!stage) {
                EXPECT_EQ(painted.region.isEmpty(), mostCells == 0);
                EXPECT_LE(areaOf(painted.region), mostCells * cellArea + (pillToo ? 4000 : 0)) << "repainted its cells";
                EXPECT_EQ(painted.region.intersects(pill), pillToo);
            }
            // A held press leans the stage until its release, so there the picture is compared after it.
            if (!stage || !held) {
                EXPECT_EQ(test::shownPicture(*window), test::wholePicture(*window));
            }
        };
        const auto first = view->engine().solution()[0];
        ASSERT_GE(first.size(), 3u);
        // A press on an endpoint starts a path of one cell, which shows nothing yet.
        expectRepaint("the press", [&] { send(QEvent::MouseButtonPress, first.front()); }, 0, false);
        for (std::size_t i = 1; i < first.size(); ++i) {
            const bool joins = i + 1 == first.size();
            expectRepaint("step " + std::to_string(i), [&] { send(QEvent::MouseMove, first[i]); }, 2.6, joins);
        }
        expectRepaint("the release", [&] { send(QEvent::MouseButtonRelease, first.back()); }, 0, false);
        ASSERT_EQ(view->engine().connectedCount(), 1);
        // A press inside the joined path cuts it after that cell: the cells beyond and the pill.
        expectRepaint("a cut", [&] { send(QEvent::MouseButtonPress, first[1]); }, double(first.size()) + 0.6, true);
        send(QEvent::MouseButtonRelease, first[1]);
        EXPECT_EQ(view->engine().connectedCount(), 0);

        // The keyboard's ring, its pen put down on an endpoint and a step it draws.
        const auto second = view->engine().solution()[1];
        key(Qt::Key_Right);
        ASSERT_TRUE(view->keyCursor());
        for (GridCell at = *view->keyCursor(); at.row != second.front().row; at.row += second.front().row > at.row ? 1 : -1)
            key(second.front().row > at.row ? Qt::Key_Down : Qt::Key_Up);
        for (GridCell at = *view->keyCursor(); at.col != second.front().col; at.col += second.front().col > at.col ? 1 : -1)
            key(second.front().col > at.col ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(view->keyCursor(), second.front());
        expectRepaint("the pen down", [&] { key(Qt::Key_Space); }, 1.4, false);
        ASSERT_TRUE(view->keyPenDown());
        const GridCell next = second[1];
        const Qt::Key step = next.row > second[0].row ? Qt::Key_Down
            : next.row < second[0].row                ? Qt::Key_Up
            : next.col > second[0].col                ? Qt::Key_Right
                                                      : Qt::Key_Left;
        expectRepaint("a step of the pen", [&] { key(step); }, 2.6, second.size() == 2);
        EXPECT_EQ(view->keyCursor(), next);
        session->dispose();
    }
}

TEST_F(LogicPuzzleViews, PicturesInBothThemesAtTwoWidths)
{
    for (const ModuleCase& c : moduleCases()) {
        for (const QSize size : { QSize(1280, 720), QSize(420, 720) }) {
            QImage shots[2];
            for (const bool dark : { false, true }) {
                SCOPED_TRACE(std::string(c.id) + (dark ? " dark" : " light"));
                auto session = openSession(QString::fromLatin1(c.id), QStringLiteral("2026-12-14"), 21);
                // Sokoban's expert map takes the solver a few seconds; the others show their largest boards.
                session->setDifficulty(std::string(c.id) == "sokoban" ? GameDifficulty::hard : GameDifficulty::expert);
                auto* view = openView<QWidget>(*c.module, *session, size, dark);
                ASSERT_TRUE(playOneMove(view, c.id, *session));
                const QString name = QStringLiteral("%1_%2_%3").arg(c.id).arg(size.width()).arg(dark ? "dark" : "light");
                shots[dark] = view->grab().toImage();
                saveShot(view, name + "_play");
                playToEnd(view, c.id, false);
                settle();
                EXPECT_EQ(session->status(), GameSessionStatus::won);
                saveShot(view, name + "_end");
                session->dispose();
            }
            EXPECT_NE(shots[0], shots[1]);
        }
    }
}

TEST_F(LogicPuzzleViews, NumberConnectsSixteenPairColoursStandApart)
{
    for (int a = 1; a <= 16; ++a) {
        const QColor ca = numberConnectColor(a);
        EXPECT_GT(std::abs(relativeLuminance(ca) - relativeLuminance(QColor::fromRgba(0xFFF1F5F9))), 0.25)
            << "pair " << a << " on the board";
        for (int b = a + 1; b <= 16; ++b) {
            const QColor cb = numberConnectColor(b);
            const int distance = std::abs(ca.red() - cb.red()) + std::abs(ca.green() - cb.green()) + std::abs(ca.blue() - cb.blue());
            // The twelve given colours come as they are; the four added ones keep well away from every other.
            EXPECT_GT(distance, b > 12 ? 90 : 40) << "pairs " << a << " and " << b;
        }
    }
    // A daily board with the most pairs found among a few seeds, solved, in both themes.
    qint64 best = 1;
    int most = 0;
    for (qint64 seed = 1; seed <= 400; ++seed) {
        const int pairs = NumberConnectEngine(games::Difficulty::expert, std::uint64_t(seed)).pairCount();
        if (pairs > most) {
            most = pairs;
            best = seed;
        }
    }
    EXPECT_GE(most, 14);
    for (const bool dark : { false, true }) {
        auto session = openSession("number_connect", QStringLiteral("2026-12-14"), best);
        session->setDifficulty(GameDifficulty::expert);
        auto* view = openView<NumberConnectView>(NumberConnectModule {}, *session, QSize(520, 620), dark);
        for (const auto& piece : view->engine().solution())
            drawPath(view, piece);
        EXPECT_EQ(session->status(), GameSessionStatus::won);
        saveShot(view, QStringLiteral("number_connect_%1_pairs_%2").arg(most).arg(dark ? "dark" : "light"));
        session->dispose();
    }
}
