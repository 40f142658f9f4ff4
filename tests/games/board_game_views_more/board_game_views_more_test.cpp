// The further board game views: a move by input, the computer's reply, a two-player game to its end and
// pictures in play and at the end.
#include "games/four_in_a_row/ui/four_in_a_row_view.h"
#include "games/reversi/ui/reversi_view.h"
#include "games/gomoku/ui/gomoku_view.h"
#include "games/checkers/ui/checkers_view.h"
#include "games/mancala/ui/mancala_view.h"
#include "games/battleship/ui/battleship_view.h"
#include "games/common/ui/move_animation.h"
#include "view_test_support.h"

#include <functional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// A fixture of helpers that drive each board view only through its own input, with time moved on
// by hand through `scheduler->advance` and animations run out by `playOut`, whose true result
// several tests assert before they go on.
class BoardGameViewsMore : public FakeSessionTest {
protected:
    // Each move is shown, and the computer's reply with it, before the next tap.
    void tapColumn(FourInARowView* view, int col)
    {
        // The tap only picks the column: the disc falls to the lowest empty row, so a tap on
        // column 0 fills cell (5, 0), as the first test checks.
        click(view, view->cellRect(2, col).center());
        // The result of `playOut` is ignored here, so a helper call never fails a test by itself;
        // the checks come after.
        playOut(view);
    }
    void tapSquare(ReversiView* view, int row, int col)
    {
        click(view, view->cellRect(row, col).center());
        playOut(view);
    }
    // Black's first legal move by taps until the game ends.
    void playReversiToItsEnd(ReversiView* view)
    {
        // The move cap bounds the loop, and a winner other than 0 ends it; the tap in `tapSquare`
        // also plays out the computer's reply, so the next pass reads the turn the view is waiting
        // on.
        for (int move = 0; move < 70 && view->engine().winner() == 0; ++move) {
            const auto moves = view->engine().legalMoves(view->engine().turn());
            // A side with no legal move ends the helper and leaves the game where it stands.
            if (moves.empty())
                return;
            tapSquare(view, moves.front().first, moves.front().second);
        }
    }
    static void tapPoint(GomokuView* view, int row, int col) { click(view, view->pointCentre(row, col)); }
    // Black fills row after row from the middle until the game ends, each stone once the last has grown in.
    void playGomokuToItsEnd(GomokuView* view)
    {
        // Index i walks all 225 points of the 15 by 15 board, the row starting at the middle and
        // wrapping: i = 20 gives row 8, column 5, and i = 120 gives row (7 + 8) % 15 = 0. A point
        // taken by either side, or an index whose `playOut` fails, is skipped rather than retried.
        for (int i = 0; i < 225 && view->engine().winner() == 0; ++i)
            if (playOut(view) && view->engine().cell((7 + i / 15) % 15, i % 15) == GomokuEngine::empty)
                tapPoint(view, (7 + i / 15) % 15, i % 15);
        // Lets the last stone, and anything its move starts, play out before the caller checks the
        // end.
        playOut(view);
    }
    static void tapCell(CheckersView* view, int row, int col) { click(view, view->cellRect(row, col).center()); }
    // The side to move takes its first legal move by two taps, once the last move has landed, until the game
    // ends.
    void playCheckersToItsEnd(CheckersView* view)
    {
        // `playOut` comes before the moves are read so that the last slide has landed and the
        // engine's turn is the one the view accepts input for; 400 plies bounds the loop.
        for (int ply = 0; ply < 400 && playOut(view) && view->engine().winner() == 0; ++ply) {
            const auto moves = view->engine().legalMoves(view->engine().turn());
            if (moves.empty())
                return;
            // The first tap selects the piece, the second moves it, as the select-then-move test
            // below shows.
            tapCell(view, moves.front().fromRow, moves.front().fromCol);
            tapCell(view, moves.front().toRow, moves.front().toCol);
        }
    }
    // The first enabled pit from the left, once the last move's sowings have played, until the game ends;
    // every state in between offers a pit.
    void playMancalaToItsEnd(MancalaView* view)
    {
        // As in the other helpers, 300 moves bounds the loop, and `playOut` first lets the
        // previous sowings finish, since pits are disabled while they play.
        for (int move = 0; move < 300 && playOut(view) && !view->engine().gameOver(); ++move) {
            int pit = 0;
            // Scans the player's six pits from the left; pit 6 is never reached.
            while (pit < 6 && !view->pitEnabled(pit))
                ++pit;
            // An ASSERT in a void helper fails the test and returns from the helper only, so the
            // caller's later checks still run.
            ASSERT_LT(pit, 6) << "no enabled pit while the game goes on";
            click(view, view->pitRect(pit).center());
        }
    }
    // Fires row by row from the top left until the game ends.
    static void playBattleshipToItsEnd(BattleshipView* view)
    {
        // Index i fires at row i / 8, column i % 8: i = 10 is row 1, column 2. The loop stops as
        // soon as the engine reports a win or a loss, so fewer than 64 cells may be fired at.
        for (int i = 0; i < 64 && !view->engine().won() && !view->engine().lost(); ++i)
            click(view, view->cellRect(i / 8, i % 8).center());
    }
    static void tapMode(TwoPlayerGameView* view, bool vsAi)
    {
        // `vsAi` picks the side of the switch: false is the two-player side.
        click(view->modeSwitch(), view->modeSwitch()->sideRect(vsAi).center());
    }
    // The first frames of the move `play` makes repaint a small part of the view, and then the window shows
    // what a whole repaint shows: nothing that moved is left behind. Two frames, as a frame counts up to 50 ms
    // of play on a busy machine and the shortest move (a stone growing in) lasts 120.
    void expectFramesRepaintOnlyTheMove(TwoPlayerGameView* view, const std::function<void()>& play)
    {
        // Paints only reach the recorder once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        // Two-player mode keeps a computer reply out of the recorded frames.
        tapMode(view, false);
        settle();
        play();
        // The tap's own repaints are flushed first, so only the frames after it are recorded.
        settlePaints();
        PaintedArea frames(view);
        // Each pass moves time by one animation frame and lets that frame paint.
        for (int frame = 0; frame < 2; ++frame) {
            scheduler->advance(MoveAnimation::frameMs);
            settlePaints();
        }
        const QRect painted = frames.region.boundingRect();
        EXPECT_FALSE(painted.isEmpty()) << "the move is shown moving";
        // The painted box must stay under a quarter of the view: at 720 by 620 that is under
        // 111600 pixels.
        EXPECT_LT(painted.width() * painted.height(), view->width() * view->height() / 4) << "the frames repaint the move";
        // The window as shown must match a full repaint, so a partial frame left nothing stale
        // behind.
        EXPECT_EQ(shownPicture(view), wholePicture(view));
    }
};

} // namespace

// Red is the human; the computer answers in the middle column at hard difficulty.
TEST_F(BoardGameViewsMore, FourInARowDropsByTapAndTheComputerAnswers)
{
    auto session = openSession(QStringLiteral("four_in_a_row"));
    session->setDifficulty(GameDifficulty::hard);
    const GameModulePtr module = makeFourInARowModule("four_in_a_row");
    auto* view = openView<FourInARowView>(*module, *session);
    tapColumn(view, 0);
    EXPECT_EQ(view->engine().cell(5, 0), FourInARowEngine::red);
    EXPECT_EQ(view->engine().cell(5, 3), FourInARowEngine::yellow) << "the middle reply once the disc has landed";
    // `count` tallies the calls the fixture recorded under a sound's name; one tap, one sound.
    EXPECT_EQ(count("playTap"), 1);
    // Digits name the columns; a refused drop plays no sound and changes nothing.
    pressKey(view, Qt::Key_1);
    EXPECT_EQ(view->engine().cell(4, 0), FourInARowEngine::red);
    EXPECT_EQ(count("playTap"), 2);
    // No column answers to key 8, so nothing drops and the tap count stays at 2.
    pressKey(view, Qt::Key_8);
    EXPECT_EQ(count("playTap"), 2);
    session->pause();
    // The engine's JSON before the tap is the yardstick for "nothing changed" while paused.
    const auto before = view->engine().toJson();
    tapColumn(view, 6);
    EXPECT_EQ(view->engine().toJson(), before) << "paused";
    EXPECT_EQ(count("playTap"), 2);
}

// Each game gets its own session and a 720 by 620 view, and SCOPED_TRACE names the game in any
// failure.
TEST_F(BoardGameViewsMore, AMoveOnTheBoardRepaintsOnlyWhereItMoves)
{
    {
        SCOPED_TRACE("four in a row");
        auto session = openSession(QStringLiteral("four_in_a_row"));
        const GameModulePtr module = makeFourInARowModule("four_in_a_row");
        auto* view = openView<FourInARowView>(*module, *session, QSize(720, 620));
        expectFramesRepaintOnlyTheMove(view, [&] { click(view, view->cellRect(2, 3).center()); });
    }
    {
        SCOPED_TRACE("checkers");
        auto session = openSession(QStringLiteral("checkers"));
        const GameModulePtr module = makeCheckersModule("checkers");
        auto* view = openView<CheckersView>(*module, *session, QSize(720, 620));
        // The move is read from the starting board before the helper switches to two players; that
        // switch starts a fresh board (see the checkers test below), which is the same starting
        // position, so the move still applies.
        const CheckerMove move = view->engine().legalMoves(view->engine().turn()).front();
        expectFramesRepaintOnlyTheMove(view, [&] {
            tapCell(view, move.fromRow, move.fromCol);
            tapCell(view, move.toRow, move.toCol);
        });
    }
    {
        SCOPED_TRACE("reversi");
        auto session = openSession(QStringLiteral("reversi"));
        const GameModulePtr module = makeReversiModule("reversi");
        auto* view = openView<ReversiView>(*module, *session, QSize(720, 620));
        // Same as for checkers: the first legal move of the opening position, read before the mode
        // switch.
        const auto move = view->engine().legalMoves(view->engine().turn()).front();
        expectFramesRepaintOnlyTheMove(view, [&] { click(view, view->cellRect(move.first, move.second).center()); });
    }
    {
        SCOPED_TRACE("gomoku");
        auto session = openSession(QStringLiteral("gomoku"));
        const GameModulePtr module = makeGomokuModule("gomoku");
        auto* view = openView<GomokuView>(*module, *session, QSize(720, 620));
        // The middle point of the board, where a stone's growth paints the least of the view.
        expectFramesRepaintOnlyTheMove(view, [&] { tapPoint(view, 7, 7); });
    }
}

// The columns alternate red, yellow: red takes 0, 0, 2, 2 and yellow stacks column 1 on rows 5, 4,
// 3 and 2 with its fourth disc, the eighth tap.
TEST_F(BoardGameViewsMore, FourInARowTwoPlayersPlayToAYellowWin)
{
    auto session = openSession(QStringLiteral("four_in_a_row"));
    const GameModulePtr module = makeFourInARowModule("four_in_a_row");
    auto* view = openView<FourInARowView>(*module, *session);
    tapMode(view, false);
    ASSERT_FALSE(view->vsAi());
    for (int col : { 0, 1, 0, 1, 2, 1, 2, 1 })
        tapColumn(view, col);
    settle();
    EXPECT_EQ(view->engine().winner(), FourInARowEngine::yellow);
    // In two-player mode the session counts either side's win as won.
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 600);
    // Exactly one of the two end sounds was played.
    EXPECT_EQ(count("playSuccess") + count("playError"), 1) << "one end, reported once";
    // A tap after the end leaves the bottom of column 4 empty.
    tapColumn(view, 4);
    EXPECT_EQ(view->engine().cell(5, 4), FourInARowEngine::empty) << "no drop after the end";
}

TEST_F(BoardGameViewsMore, FourInARowRingsTheWinningLineAndTellsTheEndOnlyOnceItWasSeen)
{
    auto session = openSession(QStringLiteral("four_in_a_row"));
    const GameModulePtr module = makeFourInARowModule("four_in_a_row");
    auto* view = openView<FourInARowView>(*module, *session);
    tapMode(view, false);
    // Seven drops leave yellow with three in column 1; the eighth is a bare click without
    // `playOut`, so the end is caught halfway through showing the line.
    for (int col : { 0, 1, 0, 1, 2, 1, 2 })
        tapColumn(view, col);
    click(view, view->cellRect(2, 1).center()); // yellow's fourth in column 1
    scheduler->advance(FourInARowView::lineShownMs / 2);
    settle();
    // Half of `lineShownMs` in, the session must still be playing, as the result card would hide
    // the line.
    EXPECT_EQ(session->status(), GameSessionStatus::playing) << "the result card would cover the line";
    const auto ringAt = [&](int row, int col) {
        const QRectF cell = view->cellRect(row, col);
        // Samples just outside the disc, at 0.45 of the cell's shorter side plus one pixel right
        // of its centre: an 80 pixel cell gives 37 pixels right.
        return pixelAt(view, cell.center() + QPointF(0.45 * std::min(cell.width(), cell.height()) + 1, 0));
    };
    for (int row = 2; row < 6; ++row)
        EXPECT_GT(ringAt(row, 1).lightness(), 230) << "row " << row << " of the line is ringed in white";
    // The red disc at (5, 0) has no ring, so the pixel beside it stays darker.
    EXPECT_LT(ringAt(5, 0).lightness(), 200) << "a red disc off the line is not";
    // Once the line has been shown out, the end is reported and the success sound plays once.
    ASSERT_TRUE(playOut(view));
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(count("playSuccess"), 1);
}

TEST_F(BoardGameViewsMore, ReversiScoresTheBlackDiscsAndTheComputerAnswers)
{
    auto session = openSession(QStringLiteral("reversi"));
    session->setDifficulty(GameDifficulty::normal);
    const GameModulePtr module = makeReversiModule("reversi");
    auto* view = openView<ReversiView>(*module, *session);
    // The corner turns no disc, so it is refused and plays no sound.
    tapSquare(view, 0, 0);
    EXPECT_EQ(count("playTap"), 0) << "a square that turns nothing";
    tapSquare(view, 2, 3);
    EXPECT_EQ(count("playTap"), 1);
    // The score is taken from black's discs right after black's move, ten points each: four discs
    // give 40.
    EXPECT_EQ(session->score(), 40) << "four black discs after the move";
    EXPECT_EQ(view->engine().turn(), ReversiEngine::black) << "white answered";
    // Four starting discs, black's one and white's one answer make six.
    EXPECT_EQ(view->engine().countDiscs(ReversiEngine::black) + view->engine().countDiscs(ReversiEngine::white), 6);
    playReversiToItsEnd(view);
    settle();
    const int black = view->engine().countDiscs(ReversiEngine::black);
    const int winner = view->engine().winner();
    ASSERT_NE(winner, 0);
    EXPECT_EQ(session->status(), winner == ReversiEngine::black ? GameSessionStatus::won
            : winner == ReversiEngine::white                    ? GameSessionStatus::lost
                                                                : GameSessionStatus::draw);
    // At the end each black disc is worth 20, or 15 on a draw: 40 black discs in a draw give 600.
    EXPECT_EQ(session->score(), winner == ReversiEngine::drawn ? 15 * black : 20 * black);
    EXPECT_EQ(count("playSuccess") + count("playError"), 1);
}

TEST_F(BoardGameViewsMore, GomokuPlacesByTapAndTheComputerAnswersNearby)
{
    auto session = openSession(QStringLiteral("gomoku"));
    session->setDifficulty(GameDifficulty::hard);
    const GameModulePtr module = makeGomokuModule("gomoku");
    auto* view = openView<GomokuView>(*module, *session);
    tapPoint(view, 7, 7);
    EXPECT_EQ(view->engine().cell(7, 7), GomokuEngine::black);
    ASSERT_TRUE(playOut(view)) << "the stone grows in, then the answer";
    ASSERT_TRUE(view->engine().lastMove());
    // The reply is a point index, row * 15 + column: 98 is row 6, column 8.
    const int reply = *view->engine().lastMove();
    EXPECT_EQ(view->engine().cells()[std::size_t(reply)], GomokuEngine::white);
    // The reply's row lies within two rows of the first stone's.
    EXPECT_LE(std::abs(reply / 15 - 7), 2);
    EXPECT_EQ(count("playTap"), 1);
    tapPoint(view, 7, 7);
    // A tap on an occupied point plays no sound, so the count stays at 1.
    EXPECT_EQ(count("playTap"), 1) << "an occupied point";
    playGomokuToItsEnd(view);
    settle();
    EXPECT_NE(view->engine().winner(), 0);
    EXPECT_EQ(session->status(), view->engine().winner() == GomokuEngine::black ? GameSessionStatus::won : GameSessionStatus::lost);
    // The score is 800 for a black win, 100 otherwise.
    EXPECT_EQ(session->score(), view->engine().winner() == GomokuEngine::black ? 800 : 100);
    EXPECT_EQ(count("playSuccess") + count("playError"), 1);
}

TEST_F(BoardGameViewsMore, CheckersSelectsThenMovesAndTwoPlayersFinishAsWon)
{
    auto session = openSession(QStringLiteral("checkers"));
    const GameModulePtr module = makeCheckersModule("checkers");
    auto* view = openView<CheckersView>(*module, *session);
    // A dark piece; red moves first, so the tap selects nothing.
    tapCell(view, 2, 1);
    EXPECT_FALSE(view->selected()) << "dark is not to move";
    tapCell(view, 5, 2);
    EXPECT_EQ(view->selected(), std::pair(5, 2));
    tapCell(view, 4, 3);
    // The engine already holds the move while it is shown.
    EXPECT_EQ(view->engine().piece(4, 3), CheckersEngine::redMan);
    ASSERT_TRUE(playOut(view));
    EXPECT_EQ(view->engine().turn(), CheckersEngine::red) << "the computer answered";
    EXPECT_FALSE(view->selected());
    EXPECT_EQ(count("playTap"), 1);
    // Switching to two players starts a fresh board, so the piece on (4, 3) is gone.
    tapMode(view, false);
    EXPECT_EQ(view->engine().piece(4, 3), 0) << "a fresh board for two players";
    playCheckersToItsEnd(view);
    settle();
    EXPECT_NE(view->engine().winner(), 0);
    // With two players at the board the end counts as won whichever side wins.
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), 800);
    EXPECT_EQ(count("playSuccess") + count("playError"), 1);
}

// Keys alone select a piece and move it: the cursor starts on the middle square (4, 4).
TEST_F(BoardGameViewsMore, CheckersSelectsAndMovesByKeys)
{
    auto session = openSession(QStringLiteral("checkers"));
    auto* view = openView<CheckersView>(*makeCheckersModule("checkers"), *session);
    view->setFocus();
    for (const Qt::Key key : { Qt::Key_Down, Qt::Key_S, Qt::Key_Left, Qt::Key_A })
        pressKey(view, key);
    // The four keys must bring the cursor to (5, 2), the same red man the tap test selects.
    ASSERT_EQ(view->keyCursor(), (games::GridCell { 5, 2 }));
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->selected(), std::pair(5, 2));
    pressKey(view, Qt::Key_Up);
    pressKey(view, Qt::Key_Right);
    // Up and Right put the cursor on (4, 3), and Return moves the selected man there.
    pressKey(view, Qt::Key_Return);
    EXPECT_EQ(view->engine().piece(4, 3), CheckersEngine::redMan);
}

TEST_F(BoardGameViewsMore, MancalaSowsByTapAndReportsTheStoreScore)
{
    auto session = openSession(QStringLiteral("mancala_kalah"));
    const GameModulePtr module = makeMancalaModule("mancala_kalah");
    auto* view = openView<MancalaView>(*module, *session);
    // Pit 2's four seeds go to pits 3, 4 and 5 and the last to the store, so the player moves
    // again.
    click(view, view->pitRect(2).center());
    EXPECT_EQ(view->engine().pits()[MancalaEngine::playerStore], 1);
    ASSERT_TRUE(playOut(view));
    // The score counts the store only once the sowing has played out.
    EXPECT_EQ(session->score(), 30) << "reported once the sowing has been shown";
    EXPECT_TRUE(view->engine().humanTurn()) << "another turn";
    click(view, view->pitRect(2).center());
    // Pit 2 was just emptied, so the tap is refused.
    EXPECT_EQ(view->engine().pits()[2], 0) << "an empty pit does nothing";
    playMancalaToItsEnd(view);
    settle();
    ASSERT_TRUE(view->engine().gameOver());
    EXPECT_EQ(session->status(), view->engine().humanWon() ? GameSessionStatus::won : GameSessionStatus::lost);
    // The session's final score is the engine's own score.
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_EQ(count("playSuccess") + count("playError"), 1);
}

TEST_F(BoardGameViewsMore, MancalaSowsSeedBySeedRefusingInputAndFreezingWhilePaused)
{
    auto session = openSession(QStringLiteral("mancala_kalah"));
    const GameModulePtr module = makeMancalaModule("mancala_kalah");
    // One pass each for the light and the dark view, each opened at 520 by 620.
    for (const bool dark : { false, true }) {
        auto* view = openView<MancalaView>(*module, *session, QSize(520, 620), dark);
        // Pit 0's four seeds end in pit 4: the computer sows next.
        click(view, view->pitRect(0).center());
        ASSERT_TRUE(view->isAnimating());
        // Taken right after the click and expected again once every sowing has played, so the
        // engine's pits are already final while the shown pits catch up.
        const MancalaEngine::Pits after = view->engine().pits();
        // Pit 0 is shown empty at once, its four seeds in hand and not yet in any pit.
        EXPECT_EQ(view->shownPits(), (MancalaEngine::Pits { 0, 4, 4, 4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 0 })) << "seeds in hand";
        scheduler->advance(2 * MancalaView::seedMs + MoveAnimation::frameMs);
        // Two seed steps and a frame later, pits 1 and 2 hold five seeds each.
        EXPECT_EQ(view->shownPits(), (MancalaEngine::Pits { 0, 5, 5, 4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 0 })) << "two seeds fell";
        saveShot(view, QStringLiteral("mancala_sowing_%1").arg(dark ? "dark" : "light"));
        // While seeds fall, every pit is disabled.
        for (int pit = 0; pit < 6; ++pit)
            EXPECT_FALSE(view->pitEnabled(pit)) << pit;
        click(view, view->pitRect(5).center());
        EXPECT_EQ(view->engine().pits(), after) << "a tap while sowing is refused";

        session->pause();
        const MancalaEngine::Pits frozen = view->shownPits();
        // While paused, even 5000 ms of time moves no seed.
        scheduler->advance(5000);
        EXPECT_EQ(view->shownPits(), frozen) << "paused";
        EXPECT_TRUE(view->isAnimating());
        session->resume();
        // Past the player's last seed and its rest, the computer's first sowing plays, input still refused.
        scheduler->advance(3 * MancalaView::seedMs + MancalaView::restMs);
        EXPECT_TRUE(view->isAnimating());
        EXPECT_EQ(view->shownPits()[4], 5) << "the player's sowing has landed";
        // The score stays 0 until the computer's answer has been shown.
        EXPECT_EQ(session->score(), 0) << "the move counts once the answer has been shown";
        ASSERT_TRUE(playOut(view));
        EXPECT_EQ(view->shownPits(), view->engine().pits());
        EXPECT_EQ(view->shownPits(), after);
        // Once all has played, at least one pit takes input again.
        EXPECT_TRUE(view->pitEnabled(0) || view->pitEnabled(1) || view->pitEnabled(2) || view->pitEnabled(3)
            || view->pitEnabled(4) || view->pitEnabled(5));
        saveShot(view, QStringLiteral("mancala_rest_%1").arg(dark ? "dark" : "light"));
        // Empties the fixture's list of open views, so the next pass opens its own.
        views.clear();
        // The dark pass starts from the opening board again.
        session->restart();
    }
    // A restart while a sowing plays shows the fresh board at once.
    auto* view = openView<MancalaView>(*module, *session);
    // Time moved on before the click.
    scheduler->advance(1000);
    click(view, view->pitRect(2).center());
    // Four seed steps and a frame bring pit 2's last seed into the store while the animation still
    // runs.
    scheduler->advance(4 * MancalaView::seedMs + MoveAnimation::frameMs);
    ASSERT_TRUE(view->isAnimating());
    EXPECT_EQ(view->shownPits()[MancalaEngine::playerStore], 1) << "the last seed fell into the store";
    saveShot(view, QStringLiteral("mancala_store_seed"));
    // A restart drops the running animation and shows the opening board, each pit holding four and
    // both stores empty.
    session->restart();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->shownPits(), (MancalaEngine::Pits { 4, 4, 4, 4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 0 }));
}

TEST_F(BoardGameViewsMore, MancalaPlaysAMoveAndItsAnswerOnQtTimers)
{
    // A session on real Qt timers instead of the fixture's hand-moved scheduler.
    auto session = GameSessionController::create({ QStringLiteral("mancala_kalah"), {}, {}, {} }, storage, audio,
        SessionScheduler::qtTimers());
    // Kept in the fixture's list of sessions like the ones `openSession` makes.
    sessions.push_back(session);
    const GameModulePtr module = makeMancalaModule("mancala_kalah");
    auto* view = openView<MancalaView>(*module, *session);
    click(view, view->pitRect(0).center());
    ASSERT_TRUE(view->isAnimating());
    // The chained sowings must all finish within 30 s of real time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isAnimating(); }, 30000)) << "the sowings chain to their end";
    EXPECT_EQ(view->shownPits(), view->engine().pits());
    EXPECT_TRUE(view->engine().humanTurn());
}

TEST_F(BoardGameViewsMore, CheckersSlidesThenTheComputerAnswersAndAJumpTakesItsPiece)
{
    auto session = openSession(QStringLiteral("checkers"));
    const GameModulePtr module = makeCheckersModule("checkers");
    auto* view = openView<CheckersView>(*module, *session);
    tapCell(view, 5, 2);
    tapCell(view, 4, 3);
    ASSERT_TRUE(view->isAnimating());
    // Unlike mancala, the engine takes the computer's turn only after the slide lands.
    EXPECT_EQ(view->engine().turn(), CheckersEngine::dark) << "the computer waits for the landing";
    // A tap during the slide is refused and selects nothing.
    tapCell(view, 5, 4);
    EXPECT_FALSE(view->selected()) << "no tap counts while a piece slides";
    session->pause();
    // While paused, 3000 ms pass without the computer moving.
    scheduler->advance(3000);
    EXPECT_EQ(view->engine().turn(), CheckersEngine::dark) << "paused";
    session->resume();
    // One step and a frame after resuming, the answer is sliding and the turn is red's again.
    scheduler->advance(CheckersView::stepMs + MoveAnimation::frameMs);
    EXPECT_TRUE(view->isAnimating()) << "the answer slides";
    EXPECT_EQ(view->engine().turn(), CheckersEngine::red);
    ASSERT_TRUE(playOut(view));

    // Two players: red steps up, dark steps next to it, red must jump.
    tapMode(view, false);
    // Red steps from (5, 2) to (4, 3), dark from (2, 5) to (3, 4), and red jumps over it from (4,
    // 3) to (2, 5).
    const std::pair<int, int> moves[][2] = { { { 5, 2 }, { 4, 3 } }, { { 2, 5 }, { 3, 4 } }, { { 4, 3 }, { 2, 5 } } };
    for (const auto& move : moves) {
        // Each move waits for the previous one to land, as a tap during a slide is refused.
        ASSERT_TRUE(playOut(view));
        tapCell(view, move[0].first, move[0].second);
        tapCell(view, move[1].first, move[1].second);
    }
    ASSERT_TRUE(view->isAnimating());
    // The jumped piece leaves the engine's board at once, while the jump is still shown.
    EXPECT_EQ(view->engine().piece(3, 4), 0) << "taken";
    scheduler->advance(CheckersView::jumpMs / 2);
    saveShot(view, QStringLiteral("checkers_jump"));
    // Switching back to the computer starts a new game, which ends the jump and puts the red man
    // back on (5, 2).
    tapMode(view, true);
    EXPECT_FALSE(view->isAnimating()) << "a fresh game drops the jump";
    EXPECT_EQ(view->engine().piece(5, 2), CheckersEngine::redMan);
}

TEST_F(BoardGameViewsMore, GomokuGrowsTheStoneThenTheAnswer)
{
    auto session = openSession(QStringLiteral("gomoku"));
    const GameModulePtr module = makeGomokuModule("gomoku");
    auto* view = openView<GomokuView>(*module, *session);
    tapPoint(view, 7, 7);
    ASSERT_TRUE(view->isAnimating());
    // The stone's index: 7 * 15 + 7 = 112.
    EXPECT_EQ(view->engine().lastMove(), 7 * 15 + 7);
    tapPoint(view, 0, 0);
    EXPECT_EQ(view->engine().cell(0, 0), GomokuEngine::empty) << "refused while the stone grows";
    scheduler->advance(GomokuView::growMs / 2);
    saveShot(view, QStringLiteral("gomoku_growing"));
    // The rest of `growMs` plus a frame: the stone is grown and the answer is placed.
    scheduler->advance(GomokuView::growMs / 2 + MoveAnimation::frameMs);
    ASSERT_TRUE(view->isAnimating()) << "the answer grows in";
    EXPECT_NE(view->engine().lastMove(), 7 * 15 + 7);
    ASSERT_TRUE(playOut(view));
    tapPoint(view, 0, 0); // far from the answer, which stays next to the first stone
    ASSERT_TRUE(view->isAnimating());
    // A new difficulty starts a fresh board, without the stone on (7, 7) and without the running
    // animation.
    session->setDifficulty(GameDifficulty::easy);
    EXPECT_FALSE(view->isAnimating()) << "another difficulty shows the new board at once";
    EXPECT_EQ(view->engine().cell(7, 7), GomokuEngine::empty);
}

TEST_F(BoardGameViewsMore, BattleshipFiresByTapAndScoresHits)
{
    auto session = openSession(QStringLiteral("battleship"));
    const GameModulePtr module = makeBattleshipModule("battleship");
    auto* view = openView<BattleshipView>(*module, *session);
    const int shots = view->engine().shotsLeft();
    click(view, view->cellRect(0, 0).center());
    // Each new shot costs one.
    EXPECT_EQ(view->engine().shotsLeft(), shots - 1);
    EXPECT_NE(view->engine().shot(0, 0), BattleshipEngine::unfired);
    click(view, view->cellRect(0, 0).center());
    EXPECT_EQ(view->engine().shotsLeft(), shots - 1) << "a cell fired at before costs nothing";
    // The session's score follows the engine's after every shot.
    EXPECT_EQ(session->score(), view->engine().score());
    playBattleshipToItsEnd(view);
    settle();
    EXPECT_EQ(session->status(), view->engine().won() ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_EQ(count("playSuccess") + count("playError"), 1);
}

TEST_F(BoardGameViewsMore, PicturesInPlayAndAtTheEnd)
{
    // Each game is given by its id, a module factory, a few moves into play and a way to its end.
    struct Game {
        const char* id;
        std::function<GameModulePtr()> module;
        std::function<void(QWidget*)> play;
        std::function<void(QWidget*)> finish;
    };
    const Game games[] = {
        { "four_in_a_row", [] { return makeFourInARowModule("four_in_a_row"); },
            [this](QWidget* widget) {
                // The static cast holds only because the view opened from this module is a
                // `FourInARowView`.
                auto* view = static_cast<FourInARowView*>(widget);
                for (int col : { 0, 2, 6 })
                    tapColumn(view, col);
                playOut(view); // the last disc lands
            },
            [this](QWidget* widget) {
                auto* view = static_cast<FourInARowView*>(widget);
                // Columns in turn, i % 7, up to 60 taps, until someone has won.
                for (int i = 0; i < 60 && view->engine().winner() == 0; ++i)
                    tapColumn(view, i % 7);
            } },
        { "reversi", [] { return makeReversiModule("reversi"); },
            [this](QWidget* widget) {
                auto* view = static_cast<ReversiView*>(widget);
                tapSquare(view, 2, 3);
                // The second move is the last one `legalMoves(1)` lists.
                tapSquare(view, view->engine().legalMoves(1).back().first, view->engine().legalMoves(1).back().second);
                playOut(view);
            },
            [this](QWidget* widget) { playReversiToItsEnd(static_cast<ReversiView*>(widget)); } },
        { "gomoku", [] { return makeGomokuModule("gomoku"); },
            [this](QWidget* widget) {
                auto* view = static_cast<GomokuView*>(widget);
                // Each stone waits for the one before it, and any answer, to finish growing.
                for (const auto& [r, c] : { std::pair(7, 7), std::pair(6, 8), std::pair(8, 6) }) {
                    playOut(view);
                    tapPoint(view, r, c);
                }
                playOut(view);
            },
            [this](QWidget* widget) { playGomokuToItsEnd(static_cast<GomokuView*>(widget)); } },
        { "checkers", [] { return makeCheckersModule("checkers"); },
            [this](QWidget* widget) {
                auto* view = static_cast<CheckersView*>(widget);
                tapCell(view, 5, 2);
                tapCell(view, 4, 3);
                playOut(view);
                // A single tap on (5, 4) with no second tap, so the play picture is taken after
                // one tap.
                tapCell(view, 5, 4);
            },
            [this](QWidget* widget) { playCheckersToItsEnd(static_cast<CheckersView*>(widget)); } },
        { "mancala_kalah", [] { return makeMancalaModule("mancala_kalah"); },
            [this](QWidget* widget) {
                auto* view = static_cast<MancalaView*>(widget);
                // Pit 2 ends in the store, so pit 4 is played by the player too.
                click(view, view->pitRect(2).center());
                playOut(view);
                click(view, view->pitRect(4).center());
                playOut(view);
            },
            [this](QWidget* widget) { playMancalaToItsEnd(static_cast<MancalaView*>(widget)); } },
        { "battleship", [] { return makeBattleshipModule("battleship"); },
            [](QWidget* widget) {
                auto* view = static_cast<BattleshipView*>(widget);
                // Eight shots, i = 0, 3, ..., 21, at row i / 8, column (i * 5) % 8: i = 3 hits row
                // 0, column 7 and i = 9 row 1, column 5.
                for (int i = 0; i < 24; i += 3)
                    click(view, view->cellRect(i / 8, (i * 5) % 8).center());
            },
            [](QWidget* widget) { playBattleshipToItsEnd(static_cast<BattleshipView*>(widget)); } },
    };
    // Every game is shown in light and dark, at 1280 and at 420 wide, each in a fresh session.
    for (const Game& game : games) {
        const GameModulePtr module = game.module();
        for (const bool dark : { false, true })
            for (const QSize size : { QSize(1280, 720), QSize(420, 720) }) {
                auto session = openSession(QString::fromLatin1(game.id));
                // Opened as a plain widget; the game's own functions cast it back to its view
                // type.
                auto* view = openView<QWidget>(*module, *session, size, dark);
                // Names such as "reversi_dark_420" keep each picture apart.
                const QString name = QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(game.id), dark ? "dark" : "light").arg(size.width());
                game.play(view);
                saveShot(view, name + "_play");
                game.finish(view);
                settle();
                // Once the game has been finished, its session must have left the playing state.
                EXPECT_NE(session->status(), GameSessionStatus::playing) << name.toStdString();
                saveShot(view, name + "_end");
                // Each session is disposed of before the next size or theme opens its own.
                session->dispose();
            }
    }
}
