// The tic-tac-toe, chess and xiangqi views: one accepted move and a game to its end through input for each,
// the chess search on its worker and what drops its answer, and pictures of every view.
#include "board_view_support.h"
#include "pixel_difference.h"
#include "games/four_in_a_row/ui/four_in_a_row_view.h"
#include "games/gomoku/ui/gomoku_view.h"
#include "games/reversi/ui/reversi_view.h"
#include "games/tic_tac_toe/ui/tic_tac_toe_view.h"
#include "games/xiangqi/ui/xiangqi_view.h"

#include <QtCore/QSemaphore>
#include <QtCore/QTimer>
#include <QtGui/QPixmapCache>

#include <ctime>
#include <functional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

qint64 uiThreadCpuMs()
{
    timespec spent {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return qint64(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
}

class BoardGameViews : public FakeSessionTest {
protected:
    static void tapCell(TicTacToeView* view, int index) { click(view, view->cellRect(index).center()); }
    static void tapXq(XiangqiView* view, XqCell cell) { click(view, view->cellRect(cell.row, cell.col).center()); }

    // Red's greedy plan through taps: the most valuable capture, else the first move of the first piece that
    // has one. Against the greedy computer this reaches an end well within the limit.
    static void playXiangqiToItsEnd(XiangqiView* view)
    {
        for (int turn = 0; turn < 400 && view->engine().winner() == 0; ++turn) {
            const auto& board = view->engine().board();
            std::optional<std::pair<XqCell, XqCell>> best;
            int bestValue = -1;
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 9; ++c) {
                    const auto& piece = board[std::size_t(r)][std::size_t(c)];
                    if (!piece || !piece->isRed)
                        continue;
                    for (const XqCell& to : view->engine().getLegalMoves(r, c)) {
                        const auto& target = board[std::size_t(to.row)][std::size_t(to.col)];
                        const int value = target ? XiangqiEngine::pieceValue(target->type) : 0;
                        if (value > bestValue) {
                            bestValue = value;
                            best = std::pair(XqCell { r, c }, to);
                        }
                    }
                }
            if (!best)
                return;
            tapXq(view, best->first);
            tapXq(view, best->second);
        }
    }
};

struct GameCase {
    const char* id;
    std::function<GameModulePtr()> module;
    // Makes one move by input; answers whether the view took it.
    std::function<bool(QWidget*)> oneMove;
    // Plays a game to its end by input.
    std::function<void(QWidget*)> playToEnd;
};

} // namespace

TEST_F(BoardGameViews, EachGameTakesAMoveByInputAndRecordsItsEnd)
{
    const GameCase cases[] = {
        { "tic_tac_toe", [] { return makeTicTacToeModule("tic_tac_toe"); },
            [](QWidget* widget) {
                auto* view = static_cast<TicTacToeView*>(widget);
                tapCell(view, 4);
                return view->engine().cells()[4] == TicTacToeEngine::markX;
            },
            [](QWidget* widget) {
                auto* view = static_cast<TicTacToeView*>(widget);
                for (int key = Qt::Key_1; key <= Qt::Key_9 && view->engine().winner() == 0; ++key)
                    pressKey(view, Qt::Key(key));
            } },
        { "chess", [] { return makeChessModule("chess"); },
            [](QWidget* widget) {
                auto* view = static_cast<ChessView*>(widget);
                tapSquare(view, "d2");
                tapSquare(view, "d4");
                const bool taken = view->engine().board()[std::size_t(square("d4"))].has_value();
                waitForSearch(view);
                return taken && view->engine().turn() == ChessColor::white;
            },
            [](QWidget* widget) {
                // Two players at one screen, black mates in two: reported as won.
                auto* view = static_cast<ChessView*>(widget);
                tapMode(view, false);
                for (const char* name : { "f2", "f3", "e7", "e5", "g2", "g4", "d8", "h4" })
                    tapSquare(view, name);
            } },
        { "xiangqi_chess", [] { return makeXiangqiModule("xiangqi_chess"); },
            [](QWidget* widget) {
                auto* view = static_cast<XiangqiView*>(widget);
                tapXq(view, { 6, 2 });
                tapXq(view, { 5, 2 });
                return view->engine().moveCount() == 2;
            },
            [](QWidget* widget) { playXiangqiToItsEnd(static_cast<XiangqiView*>(widget)); } },
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.id);
        log.calls.clear();
        auto session = openSession(QString::fromLatin1(c.id));
        session->setDifficulty(GameDifficulty::hard);
        const GameModulePtr module = c.module();
        auto* view = openView<QWidget>(*module, *session);
        EXPECT_TRUE(c.oneMove(view));
        EXPECT_EQ(session->status(), GameSessionStatus::playing);
        c.playToEnd(view);
        settle();
        EXPECT_NE(session->status(), GameSessionStatus::playing);
        EXPECT_EQ(count("playSuccess") + count("playError"), 1) << "one end, reported once";
        const QString id = QString::fromLatin1(c.id);
        if (id == "tic_tac_toe") {
            // The hard computer never loses.
            EXPECT_TRUE((session->status() == GameSessionStatus::draw && session->score() == 150)
                || (session->status() == GameSessionStatus::lost && session->score() == 50));
        } else if (id == "chess") {
            EXPECT_EQ(session->status(), GameSessionStatus::won);
            EXPECT_EQ(session->score(), 1000);
        } else {
            auto* xq = static_cast<XiangqiView*>(view);
            EXPECT_EQ(session->status(), xq->engine().winner() == 1 ? GameSessionStatus::won : GameSessionStatus::lost);
            EXPECT_EQ(session->score(), xq->engine().score());
        }
        saveShot(view, QStringLiteral("%1_end").arg(id));
    }
}

// Keys alone play gomoku: the first arrow brings the cursor to the middle, the arrows walk it (stopping at the
// edge), Space or Enter places a stone there, and the ring shows in the picture where the cursor stands.
TEST_F(BoardGameViews, GomokuIsPlayedToAWinByKeys)
{
    auto session = openSession("gomoku");
    auto* view = openView<GomokuView>(*makeGomokuModule("gomoku"), *session, QSize(640, 600));
    tapMode(view, false);
    // The ring is drawn only while the board has the keyboard, which a window has only once it is active (at
    // once on the offscreen platform, on a real X server when the server says so).
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->setFocus();
    pressKey(view, Qt::Key_Left);
    ASSERT_EQ(view->keyCursor(), (games::GridCell { 7, 7 }));
    for (int i = 0; i < 9; ++i)
        pressKey(view, Qt::Key_Up);
    EXPECT_EQ(view->keyCursor(), (games::GridCell { 0, 7 }));
    const auto goTo = [&](int row, int col) {
        while (view->keyCursor()->row != row)
            pressKey(view, view->keyCursor()->row < row ? Qt::Key_S : Qt::Key_W);
        while (view->keyCursor()->col != col)
            pressKey(view, view->keyCursor()->col < col ? Qt::Key_Right : Qt::Key_Left);
    };
    goTo(3, 4);
    settle();
    const QImage shown = view->grab().toImage();
    const QPointF ring = view->pointCentre(3, 4) - QPointF(0, (view->pointCentre(1, 0).y() - view->pointCentre(0, 0).y()) / 2 + 1);
    EXPECT_EQ(shown.pixelColor((ring * shown.devicePixelRatio()).toPoint()), QColor::fromRgba(0xFF4F46E5)) << "no cursor ring";

    // Black along row 3, white along row 4, by turns; the fifth black stone wins.
    for (int move = 0; move < 9 && session->status() == GameSessionStatus::playing; ++move) {
        goTo(3 + move % 2, 4 + move / 2);
        pressKey(view, move % 2 ? Qt::Key_Return : Qt::Key_Space);
        ASSERT_TRUE(playOut(view));
        EXPECT_NE(view->engine().cell(3 + move % 2, 4 + move / 2), GomokuEngine::empty) << "move " << move;
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::won);
}

// Reversi's cursor plays too, and a refused cell (no disc turns there) changes nothing.
TEST_F(BoardGameViews, ReversiPlaysItsMovesByKeys)
{
    auto session = openSession("reversi");
    auto* view = openView<ReversiView>(*makeReversiModule("reversi"), *session, QSize(640, 600));
    tapMode(view, false);
    view->setFocus();
    pressKey(view, Qt::Key_Down);
    ASSERT_EQ(view->keyCursor(), (games::GridCell { 4, 4 }));
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().countDiscs(ReversiEngine::black), 2) << "a taken cell was played";
    pressKey(view, Qt::Key_D);
    pressKey(view, Qt::Key_Return);
    ASSERT_TRUE(playOut(view));
    EXPECT_EQ(view->engine().cell(4, 5), ReversiEngine::black);
    EXPECT_EQ(view->engine().countDiscs(ReversiEngine::black), 4);
    // White answers from the keys too.
    pressKey(view, Qt::Key_Down);
    pressKey(view, Qt::Key_Space);
    ASSERT_TRUE(playOut(view));
    EXPECT_EQ(view->engine().cell(5, 5), ReversiEngine::white);
}

// Chess by keys: Space takes the piece under the cursor, Enter moves it to where the cursor went.
TEST_F(BoardGameViews, ChessMovesAPieceByKeys)
{
    auto session = openSession("chess");
    auto* view = openView<ChessView>(*makeChessModule("chess"), *session, QSize(640, 600));
    tapMode(view, false);
    view->setFocus();
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_S })
        pressKey(view, key);
    ASSERT_EQ(view->keyCursor(), (games::GridCell { 6, 4 }));
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->selectedSquare(), square("e2"));
    pressKey(view, Qt::Key_Up);
    pressKey(view, Qt::Key_Up);
    pressKey(view, Qt::Key_Return);
    EXPECT_TRUE(view->engine().board()[std::size_t(square("e4"))].has_value());
    EXPECT_FALSE(view->engine().board()[std::size_t(square("e2"))].has_value());
    EXPECT_EQ(view->engine().turn(), ChessColor::black);
}

// Two players at one screen play each game to one move before a draw by input; that move reports the draw
// with its score.
TEST_F(BoardGameViews, TheLastMoveOfADrawnGameReportsTheDraw)
{
    struct DrawCase {
        const char* id;
        std::function<GameModulePtr()> module;
        std::function<void(QWidget*, bool last)> play; // every move but the last, or the last one
        int score;
    };
    // The shortest stalemate: after 10. Qe6 black has no move and is not in check.
    static const char* const stalemate[] = { "e2", "e3", "a7", "a5", "d1", "h5", "a8", "a6", "h5", "a5", "h7", "h5",
        "h2", "h4", "a6", "h6", "a5", "c7", "f7", "f6", "c7", "d7", "e8", "f7", "d7", "b7", "d8", "d3", "b7", "b8",
        "d3", "h7", "b8", "c8", "f7", "g6", "c8", "e6" };
    // Full grid without four in a line, the columns in the order the discs drop, red first.
    static const int fullGrid[] = { 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 1, 0, 3, 2, 5, 4, 0, 6,
        1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6 };
    // Pairs of each colour along every line, shifted by two each row: no line ever has more than two.
    const auto gomokuPoints = [] {
        std::vector<std::pair<int, int>> black, white, order;
        for (int row = 0; row < 15; ++row)
            for (int col = 0; col < 15; ++col)
                ((col + 2 * row) % 4 < 2 ? black : white).emplace_back(row, col);
        for (std::size_t i = 0; i < black.size(); ++i) {
            order.push_back(black[i]);
            if (i < white.size())
                order.push_back(white[i]);
        }
        return order;
    };
    const DrawCase cases[] = {
        { "chess", [] { return makeChessModule("chess"); },
            [](QWidget* widget, bool last) {
                auto* view = static_cast<ChessView*>(widget);
                const std::size_t moves = std::size(stalemate) / 2;
                for (std::size_t move = last ? moves - 1 : 0; move < (last ? moves : moves - 1); ++move) {
                    tapSquare(view, stalemate[2 * move]);
                    tapSquare(view, stalemate[2 * move + 1]);
                }
            },
            300 },
        { "gomoku", [] { return makeGomokuModule("gomoku"); },
            [&, this](QWidget* widget, bool last) {
                auto* view = static_cast<GomokuView*>(widget);
                const auto order = gomokuPoints();
                for (std::size_t i = last ? order.size() - 1 : 0; i < (last ? order.size() : order.size() - 1); ++i) {
                    click(view, view->pointCentre(order[i].first, order[i].second));
                    ASSERT_TRUE(playOut(view));
                }
            },
            200 },
        { "four_in_a_row", [] { return makeFourInARowModule("four_in_a_row"); },
            [this](QWidget* widget, bool last) {
                auto* view = static_cast<FourInARowView*>(widget);
                const std::size_t drops = std::size(fullGrid);
                for (std::size_t i = last ? drops - 1 : 0; i < (last ? drops : drops - 1); ++i) {
                    click(view, view->cellRect(2, fullGrid[i]).center());
                    ASSERT_TRUE(playOut(view));
                }
            },
            200 },
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.id);
        log.calls.clear();
        auto session = openSession(QString::fromLatin1(c.id));
        const GameModulePtr module = c.module();
        auto* view = openView<TwoPlayerGameView>(*module, *session);
        tapMode(view, false);
        ASSERT_FALSE(view->vsAi());
        c.play(view, false);
        settle();
        ASSERT_EQ(session->status(), GameSessionStatus::playing) << "one move before the draw";
        c.play(view, true);
        settle();
        EXPECT_EQ(session->status(), GameSessionStatus::draw);
        EXPECT_EQ(session->score(), c.score);
        EXPECT_EQ(count("playSuccess") + count("playError"), 1) << "one end, reported once";
    }
}

// Four in a row keeps its grid and holes as one picture and draws the discs over it: a drop, every frame of its
// fall and its landing repaint the disc alone, the line shown its rings, and the window shows what the view
// draws afresh before a drop, while a disc falls, once it has landed, once the line is shown and after a restart.
TEST_F(BoardGameViews, FourInARowRepaintsTheFallingDiscOverItsKeptGrid)
{
    auto session = openSession("four_in_a_row");
    auto* view = openView<FourInARowView>(*makeFourInARowModule("four_in_a_row"), *session, QSize(640, 600));
    tapMode(view, false);
    scheduler->advance(1000);
    settle();
    const auto whole = [](QWidget* v) { return v->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto afresh = [&whole](QWidget* v) {
        // Another size makes the kept picture anew.
        const QSize size = v->size();
        v->resize(size + QSize(2, 0));
        whole(v);
        v->resize(size);
        return whole(v);
    };
    const auto check = [&](const char* when) {
        const QImage kept = whole(view);
        EXPECT_EQ(shownPicture(view), kept) << when;
        EXPECT_EQ(kept, afresh(view)) << when;
        // The resizes' own repaints.
        settlePaints();
    };
    const QRectF cell = view->cellRect(0, 0);
    const double discArea = 4 * cell.width() * cell.height();
    check("before a drop");
    // Red stacks four in the middle column, yellow stacks beside it.
    for (const int col : { 3, 4, 3, 4, 3, 4, 3 }) {
        PaintedArea drop(view);
        click(view, view->cellRect(2, col).center());
        settle();
        ASSERT_TRUE(view->isAnimating());
        EXPECT_LT(areaOf(drop.region), discArea) << "a drop in column " << col << " repaints its disc";
        // A disc falls 45 ms a row, down to the lowest empty cell.
        int row = 0;
        while (view->engine().cell(row, col) == FourInARowEngine::empty)
            ++row;
        const int frames = ((row + 1) * 45 + MoveAnimation::frameMs - 1) / MoveAnimation::frameMs;
        for (int frame = 0; frame < frames; ++frame) {
            PaintedArea step(view);
            scheduler->advance(MoveAnimation::frameMs);
            settle();
            EXPECT_LT(areaOf(step.region), 2 * discArea) << "column " << col << " frame " << frame;
            if (frame == 1)
                check("while a disc falls");
        }
        ASSERT_EQ(view->isAnimating(), view->engine().winner() != 0) << "landed, with the line shown after a win";
        check("once it has landed");
    }
    ASSERT_EQ(view->engine().winner(), FourInARowEngine::red);
    for (int frame = 0; frame < 100 && view->isAnimating(); ++frame) {
        PaintedArea rings(view);
        scheduler->advance(MoveAnimation::frameMs);
        settle();
        // The end, told after the last frame, is the session's to show.
        if (view->isAnimating()) {
            EXPECT_LT(areaOf(rings.region), 5 * discArea) << "the line shown repaints its rings";
        }
    }
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    check("once the line is shown");
    // A fresh game empties the grid with no disc falling.
    session->restart();
    scheduler->advance(1000);
    settle();
    ASSERT_EQ(view->engine().cell(FourInARowEngine::rows - 1, 3), FourInARowEngine::empty);
    check("after a restart");
}

// Chess, xiangqi, reversi, gomoku and tic-tac-toe keep their boards as one picture and their pieces, cells and
// chips as pictures per look: after each move, while discs turn or a stone grows, the view shows what it draws
// with every kept picture made afresh. A tic-tac-toe move and the computer's answer repaint their two cells, the
// turn chip and the header, and the window shows what a whole repaint gives.
TEST_F(BoardGameViews, KeptPiecesAndBoardsShowWhatAFreshPaintDraws)
{
    const auto whole = [](QWidget* v) { return v->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto afresh = [&whole](QWidget* v) {
        // An emptied picture cache and another size make every kept picture anew.
        QPixmapCache::clear();
        const QSize size = v->size();
        v->resize(size + QSize(2, 0));
        whole(v);
        v->resize(size);
        return whole(v);
    };
    // A kept picture serves every place within a 1024th of a device pixel of where it was made, which may
    // round an edge pixel of its shape one level differently.
    const auto worstDifference = [](const QImage& a, const QImage& b) { return test::largestDifference(a, b).worst; };
    const auto check = [&](QWidget* v, const char* game, int step) {
        const QImage kept = whole(v);
        EXPECT_LE(worstDifference(kept, afresh(v)), 2) << game << " step " << step;
    };
    const auto advance = [this](int ms) {
        scheduler->advance(ms);
        settle();
    };
    {
        auto session = openSession("chess");
        auto* view = openView<ChessView>(*makeChessModule("chess"), *session, QSize(640, 600));
        tapMode(view, false);
        int step = 0;
        for (const char* name : { "g1", "f3", "g8", "f6", "e2", "e4", "f6", "e4" }) {
            tapSquare(view, name);
            check(view, "chess", step++);
        }
        ASSERT_EQ(view->engine().board()[std::size_t(square("e4"))]->color, ChessColor::black) << "the knight took the pawn";
    }
    {
        auto session = openSession("xiangqi_chess");
        auto* view = openView<XiangqiView>(*makeXiangqiModule("xiangqi_chess"), *session, QSize(640, 720));
        int step = 0;
        for (const XqCell cell : { XqCell { 7, 1 }, XqCell { 0, 1 }, XqCell { 9, 0 } }) {
            tapXq(view, cell);
            check(view, "xiangqi", step++);
        }
        ASSERT_GE(view->engine().moveCount(), 1) << "the cannon took the horse";
    }
    {
        auto session = openSession("reversi");
        auto* view = openView<ReversiView>(*makeReversiModule("reversi"), *session, QSize(640, 600));
        tapMode(view, false);
        int step = 0;
        for (const auto& [row, col] : { std::pair(2, 3), std::pair(2, 2) }) {
            click(view, view->cellRect(row, col).center());
            advance(64);
            ASSERT_TRUE(view->isAnimating());
            check(view, "reversi, turning", step);
            advance(1000);
            check(view, "reversi, at rest", step++);
        }
    }
    {
        auto session = openSession("gomoku");
        auto* view = openView<GomokuView>(*makeGomokuModule("gomoku"), *session, QSize(640, 600));
        tapMode(view, false);
        int step = 0;
        for (const auto& [row, col] : { std::pair(7, 7), std::pair(7, 8), std::pair(8, 7) }) {
            click(view, view->pointCentre(row, col));
            advance(48);
            ASSERT_TRUE(view->isAnimating());
            check(view, "gomoku, growing", step);
            advance(1000);
            check(view, "gomoku, at rest", step++);
        }
    }
    {
        auto session = openSession("tic_tac_toe");
        auto* view = openView<TicTacToeView>(*makeTicTacToeModule("tic_tac_toe"), *session, QSize(640, 600));
        ASSERT_TRUE(view->vsAi());
        settlePaints();
        const QRectF cell = view->cellRect(0);
        // Two cells, the chip, and the switch where it was and is when the chip's width changed.
        const QRect header = view->modeSwitch()->geometry();
        const double moveArea = 2 * 1.2 * cell.width() * cell.height() + 1.5 * view->turnChipRect().width() * view->turnChipRect().height()
            + 2.5 * header.width() * header.height();
        int step = 0;
        for (const int index : { 4, 0, 8, 2, 6, 1, 3, 5, 7 }) {
            if (view->engine().cells()[std::size_t(index)] != TicTacToeEngine::empty || session->status() != GameSessionStatus::playing)
                continue;
            // The last check's resizes repaint the view whole.
            settlePaints();
            PaintedArea move(view);
            tapCell(view, index);
            settlePaints();
            EXPECT_LT(areaOf(move.region), moveArea) << "tic-tac-toe move " << step;
            EXPECT_TRUE(shownIsWhole(view)) << "tic-tac-toe move " << step;
            check(view, "tic-tac-toe", step++);
        }
        EXPECT_GE(step, 3);
    }
}

TEST_F(BoardGameViews, ChessSearchesOnAWorkerWhileTheUiKeepsRunning)
{
    auto session = openSession("chess");
    session->setDifficulty(GameDifficulty::expert);
    auto* view = openView<ChessView>(*makeChessModule("chess"), *session, QSize(1280, 720));

    // With every worker of the pool held, no answer can come however long the UI thread turns: a search run
    // on the UI thread (at once or from its event queue) would answer here. Frames go on being painted, since
    // the raster painter's helper threads are not the workers.
    {
        QThreadPool* pool = &workerPool();
        const int workers = pool->maxThreadCount();
        QSemaphore held, release;
        for (int i = 0; i < workers; ++i)
            pool->start([&] {
                held.release();
                release.acquire();
            });
        held.acquire(workers);
        tapSquare(view, "e2");
        tapSquare(view, "e4");
        for (int turn = 0; turn < 50; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        settle();
        EXPECT_TRUE(view->isThinking()) << "answered with every worker held";
        EXPECT_EQ(view->engine().turn(), ChessColor::black);
        release.release(workers);
        ASSERT_TRUE(waitForSearch(view));
        EXPECT_EQ(view->engine().turn(), ChessColor::white) << "the worker's answer is played";
        session->restart();
        settle();
        log.calls.clear();
    }

    tapSquare(view, "e2");
    tapSquare(view, "e4");
    ASSERT_TRUE(view->isThinking());
    EXPECT_NE(pixelAt(view, view->thinkingChipRect().center() + QPointF(0, 8)), pixelAt(view, QPointF(4, 4)))
        << "the thinking chip shows";
    saveShot(view, "chess_thinking");
    tapSquare(view, "d2");
    EXPECT_FALSE(view->selectedSquare()) << "board taps are refused meanwhile";

    // The event loop keeps turning: a 5 ms timer keeps getting its turn. The gap between two turns is counted
    // in the UI thread's own CPU time, so only work done on that thread (a search run there) can widen it; a
    // busy machine that holds the thread back for a while does not.
    QElapsedTimer clock;
    clock.start();
    qint64 last = uiThreadCpuMs(), worstGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = uiThreadCpuMs();
        worstGap = std::max(worstGap, now - last);
        last = now;
    });
    ticker.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!view->isThinking() || clock.elapsed() > 10000)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    ticker.stop();
    // The answer's own turn ends the loop before the ticker's next turn.
    worstGap = std::max(worstGap, uiThreadCpuMs() - last);
    EXPECT_FALSE(view->isThinking());
    EXPECT_LT(worstGap, 250);
    EXPECT_EQ(view->engine().turn(), ChessColor::white) << "black answered";
    EXPECT_EQ(count("playTap"), 2) << "the player's move and the computer's";
    RecordProperty("worstEventLoopGapMs", int(worstGap));
}

TEST_F(BoardGameViews, ChessDropsAnAnswerAfterAPauseRestartModeChangeOrWhenTheViewGoes)
{
    const auto start = [&](GameSessionController& session) {
        auto* view = openView<ChessView>(*makeChessModule("chess"), session);
        tapSquare(view, "e2");
        tapSquare(view, "e4");
        EXPECT_TRUE(view->isThinking());
        return view;
    };
    {
        auto session = openSession("chess");
        auto* view = start(*session);
        session->pause();
        drainSearches();
        EXPECT_FALSE(view->isThinking());
        EXPECT_EQ(view->engine().turn(), ChessColor::black) << "the answer that arrived during the pause is not played";
        session->resume();
        tapSquare(view, "e7");
        EXPECT_FALSE(view->selectedSquare()) << "black is never the player's against the computer";
        EXPECT_TRUE(view->isThinking()) << "resuming searches again";
        ASSERT_TRUE(waitForSearch(view));
        EXPECT_EQ(view->engine().turn(), ChessColor::white);
    }
    {
        auto session = openSession("chess");
        auto* view = start(*session);
        session->restart();
        EXPECT_FALSE(view->isThinking());
        drainSearches();
        EXPECT_EQ(view->engine().turn(), ChessColor::white);
        EXPECT_FALSE(view->engine().board()[std::size_t(square("e4"))]) << "a fresh board";
    }
    {
        auto session = openSession("chess");
        auto* view = start(*session);
        tapMode(view, false);
        drainSearches();
        EXPECT_FALSE(view->engine().board()[std::size_t(square("e4"))]);
        EXPECT_EQ(view->engine().turn(), ChessColor::white);
        EXPECT_FALSE(view->vsAi());
    }
    {
        log.calls.clear();
        auto session = openSession("chess");
        auto* view = start(*session);
        views.erase(std::find_if(views.begin(), views.end(), [view](const auto& held) { return held.get() == view; }));
        drainSearches();
        EXPECT_EQ(count("playTap"), 1) << "nothing is played for a view that is gone";
    }
}

TEST_F(BoardGameViews, ChessSelectionFollowsTheTaps)
{
    auto session = openSession("chess");
    auto* view = openView<ChessView>(*makeChessModule("chess"), *session);
    tapSquare(view, "a1");
    EXPECT_EQ(view->selectedSquare(), square("a1")) << "a piece without moves is selected";
    EXPECT_TRUE(view->targets().empty());
    tapSquare(view, "d5");
    EXPECT_FALSE(view->selectedSquare()) << "an empty square clears";
    tapSquare(view, "g1");
    EXPECT_EQ(view->targets(), (std::vector<int> { square("f3"), square("h3") }));
    EXPECT_EQ(pixelAt(view, view->squareRect(square("g1")).topLeft() + QPointF(2, 2)), QColor::fromRgba(0xFF6366F1))
        << "the selected square is indigo";
    tapSquare(view, "d7");
    EXPECT_FALSE(view->selectedSquare()) << "a piece of the side not to move clears";
    session->pause();
    tapSquare(view, "g1");
    EXPECT_FALSE(view->selectedSquare()) << "no input while paused";
}

TEST_F(BoardGameViews, XiangqiReportsItsScoreAndIgnoresTapsWhilePaused)
{
    auto session = openSession("xiangqi_chess");
    auto* view = openView<XiangqiView>(*makeXiangqiModule("xiangqi_chess"), *session);
    EXPECT_EQ(view->pillText(), QStringLiteral("🔴 You · Moves: 0"));
    tapXq(view, { 7, 1 });
    ASSERT_EQ(view->engine().selected(), (XqCell { 7, 1 }));
    tapXq(view, { 0, 1 }); // the cannon takes the horse over its screen
    EXPECT_EQ(session->score(), 100);
    EXPECT_EQ(count("playMerge"), 1) << "heard through the session only";
    EXPECT_EQ(count("playTap"), 0);
    session->pause();
    tapXq(view, { 6, 0 });
    EXPECT_FALSE(view->engine().selected());
}

// Keys alone take a piece and move it: the first key puts the cursor on the middle cell (5, 4).
TEST_F(BoardGameViews, XiangqiTakesAndMovesByKeys)
{
    auto session = openSession("xiangqi_chess");
    auto* view = openView<XiangqiView>(*makeXiangqiModule("xiangqi_chess"), *session);
    view->setFocus();
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_S, Qt::Key_S, Qt::Key_Left, Qt::Key_A, Qt::Key_Left })
        pressKey(view, key);
    ASSERT_EQ(view->keyCursor(), (games::GridCell { 7, 1 }));
    pressKey(view, Qt::Key_Space);
    ASSERT_EQ(view->engine().selected(), (XqCell { 7, 1 }));
    for (int i = 0; i < 7; ++i)
        pressKey(view, Qt::Key_Up);
    pressKey(view, Qt::Key_Return); // the cannon takes the horse over its screen
    EXPECT_EQ(session->score(), 100);
}

TEST_F(BoardGameViews, PicturesInPlayAndAtTheEnd)
{
    const std::pair<const char*, std::function<GameModulePtr()>> games[] = {
        { "tic_tac_toe", [] { return makeTicTacToeModule("tic_tac_toe"); } },
        { "chess", [] { return makeChessModule("chess"); } },
        { "xiangqi_chess", [] { return makeXiangqiModule("xiangqi_chess"); } },
    };
    for (const auto& [id, makeModule] : games) {
        const GameModulePtr module = makeModule();
        for (const bool dark : { false, true })
            for (const QSize size : { QSize(1280, 720), QSize(420, 720) }) {
                auto session = openSession(QString::fromLatin1(id));
                auto* view = openView<QWidget>(*module, *session, size, dark);
                const QString name = QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(id), dark ? "dark" : "light").arg(size.width());
                if (auto* ttt = dynamic_cast<TicTacToeView*>(view)) {
                    tapCell(ttt, 4);
                    saveShot(view, name + "_play");
                    for (int key = Qt::Key_1; key <= Qt::Key_9; ++key)
                        pressKey(view, Qt::Key(key));
                } else if (auto* chess = dynamic_cast<ChessView*>(view)) {
                    tapSquare(chess, "e2");
                    tapSquare(chess, "e4");
                    waitForSearch(chess);
                    tapSquare(chess, "g1");
                    saveShot(view, name + "_play");
                    tapMode(chess, false);
                    for (const char* square : { "f2", "f3", "e7", "e5", "g2", "g4", "d8", "h4" })
                        tapSquare(chess, square);
                } else if (auto* xq = dynamic_cast<XiangqiView*>(view)) {
                    tapXq(xq, { 7, 1 });
                    tapXq(xq, { 0, 1 });
                    tapXq(xq, { 9, 1 });
                    saveShot(view, name + "_play");
                    playXiangqiToItsEnd(xq);
                }
                settle();
                EXPECT_NE(session->status(), GameSessionStatus::playing) << name.toStdString();
                saveShot(view, name + "_end");
                session->dispose();
            }
    }
}
