// The session bindings of the board games (fresh engine, guarded reset, the two-player switch) seen through
// real game views, and the eleven board modules.
#include "board_view_support.h"
#include "games/battleship/ui/battleship_view.h"
#include "games/checkers/ui/checkers_view.h"
#include "games/common/ui/board_game_module.h"
#include "games/four_in_a_row/ui/four_in_a_row_view.h"
#include "games/go_baduk/ui/go_baduk_view.h"
#include "games/gomoku/ui/gomoku_view.h"
#include "games/ludo/ui/ludo_view.h"
#include "games/mancala/ui/mancala_view.h"
#include "games/reversi/ui/reversi_view.h"
#include "games/tic_tac_toe/ui/tic_tac_toe_view.h"
#include "games/xiangqi/ui/xiangqi_view.h"

#include <QtGui/QPainter>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

// Adds tap helpers that hit a cell's centre and a count of the tic-tac-toe cells holding any mark,
// both sides' together. gtest builds the fixture anew for each test, so both modules are fresh
// each time.
class BoardBindings : public FakeSessionTest {
protected:
    void tapCell(TicTacToeView* view, int index) { click(view, view->cellRect(index).center()); }
    void tapXq(XiangqiView* view, int row, int col) { click(view, view->cellRect(row, col).center()); }
    int marks(const TicTacToeView* view) const
    {
        const auto& cells = view->engine().cells();
        return int(std::count_if(cells.begin(), cells.end(), [](int cell) { return cell != 0; }));
    }
    GameModulePtr ticTacToe = makeTicTacToeModule("tic_tac_toe");
    GameModulePtr xiangqi = makeXiangqiModule("xiangqi_chess");
};

} // namespace

TEST_F(BoardBindings, FreshEngineRestartLevelAndDifficultyGiveAFreshGameAndNothingElseDoes)
{
    auto session = openSession("tic_tac_toe");
    auto* view = openView<TicTacToeView>(*ticTacToe, *session);
    // Two players first, so the tap on cell 4 goes unanswered and the count of 1 is the player's
    // mark alone.
    tapMode(view, false);
    tapCell(view, 4);
    ASSERT_EQ(marks(view), 1);

    // A clock tick and a score change both reach the session, yet leave the board as it was.
    scheduler->advance(3000);
    session->updateScore(7);
    EXPECT_EQ(marks(view), 1) << "the clock and the score leave the game alone";

    session->restart();
    EXPECT_EQ(marks(view), 0);
    // The board is already empty here, so the test reads the engine's difficulty to see that it
    // was rebuilt.
    session->setDifficulty(GameDifficulty::expert);
    EXPECT_EQ(view->engine().difficulty(), games::Difficulty::expert) << "an untouched game is rebuilt too";
    tapCell(view, 0);
    // The mark just placed on cell 0 is wiped by the level change.
    session->setLevel(3);
    EXPECT_EQ(marks(view), 0) << "a level change restarts as well";
}

TEST_F(BoardBindings, TheSwitchStartsAFreshGameWithoutRestartingTheSession)
{
    auto session = openSession("tic_tac_toe");
    auto* view = openView<TicTacToeView>(*ticTacToe, *session);
    EXPECT_TRUE(view->vsAi()) << "every new view plays the computer";
    tapCell(view, 4);
    // Against the computer each tap is answered before tapCell returns, so one tap leaves two
    // marks.
    ASSERT_EQ(marks(view), 2) << "the computer answered at once";
    scheduler->advance(2000);
    const int nonce = session->restartNonce();
    const int elapsed = session->elapsedSeconds();

    // Switching to two players clears the board, but the session's restart counter, status and
    // clock carry on untouched.
    tapMode(view, false);
    EXPECT_FALSE(view->vsAi());
    EXPECT_EQ(marks(view), 0);
    tapCell(view, 0);
    // Tapping the mode already in force clears tic-tac-toe's board as well.
    tapMode(view, false);
    EXPECT_EQ(marks(view), 0) << "tic-tac-toe's buttons start a fresh grid also for the mode in force";
    EXPECT_EQ(session->restartNonce(), nonce);
    EXPECT_EQ(session->status(), GameSessionStatus::playing);
    scheduler->advance(1000);
    EXPECT_EQ(session->elapsedSeconds(), elapsed + 1) << "the clock runs on";

    // Two players: X completes the top row.
    for (int cell : { 0, 3, 1, 4, 2 })
        tapCell(view, cell);
    settle();
    ASSERT_EQ(session->status(), GameSessionStatus::won);
    // After the win the switch still clears the board. With the session won, though, the tap on
    // cell 4 places nothing.
    tapMode(view, true);
    EXPECT_EQ(marks(view), 0) << "a fresh board after the end";
    tapCell(view, 4);
    EXPECT_EQ(marks(view), 0) << "which takes no input until a restart";
}

TEST_F(BoardBindings, TheSegmentedSwitchIgnoresTheSideInForce)
{
    auto session = openSession("chess");
    auto* view = openView<ChessView>(*makeChessModule("chess"), *session);
    // Chess's switch differs. After e2-e4 in two-player mode, tapping that mode again keeps the
    // move. Only the other mode starts a new game with white to move against the computer.
    tapMode(view, false);
    tapSquare(view, "e2");
    tapSquare(view, "e4");
    ASSERT_EQ(view->engine().turn(), ChessColor::black);
    tapMode(view, false);
    EXPECT_EQ(view->engine().turn(), ChessColor::black) << "choosing the side in force does nothing";
    tapMode(view, true);
    EXPECT_EQ(view->engine().turn(), ChessColor::white);
    EXPECT_TRUE(view->vsAi());
}

TEST_F(BoardBindings, TheGuardedResetActsOnlyWhilePlayingAtScoreZeroOnATouchedGame)
{
    auto session = openSession("xiangqi_chess");
    // Runs before the view's listener in the round of a restart, so it can change the score or the status
    // the view then sees.
    bool scoreOnRestart = false, pauseOnRestart = false;
    // Added before the view opens, this listener runs ahead of the view's. It starts from the
    // current restart counter and acts once per change of it. It sets the score or pauses only
    // while the matching flag is on, so the view meets a restart with a score above 0 or a paused
    // session.
    session->addListener([&, seen = session->restartNonce()]() mutable {
        if (session->restartNonce() == seen)
            return;
        seen = session->restartNonce();
        if (scoreOnRestart)
            session->updateScore(5);
        if (pauseOnRestart)
            session->pause();
    });
    auto* view = openView<XiangqiView>(*xiangqi, *session);
    const auto opening = view->engine().board();
    // One red move is made by two taps. A moveCount of 2 means the computer's reply is in too and
    // the game counts as touched.
    const auto touch = [&] {
        tapXq(view, 6, 4);
        tapXq(view, 5, 4);
        ASSERT_EQ(view->engine().moveCount(), 2);
    };
    scheduler->advance(1000); // the first notification only takes the counter

    // The game is still untouched, so this restart does not reset it and stays pending. The tick
    // below finds the game touched and resets it.
    session->restart();
    touch();
    scheduler->advance(1000);
    EXPECT_EQ(view->engine().moveCount(), 0) << "an untouched game is not reset, and the next notification asks again";
    EXPECT_EQ(view->engine().board(), opening);

    touch();
    session->restart();
    EXPECT_EQ(view->engine().moveCount(), 0) << "touched, playing, score 0: reset at once";

    touch();
    scoreOnRestart = true;
    // The listener sets the score to 5 before the view sees this restart, so the reset waits. The
    // tick after it still finds the score above 0.
    session->restart();
    scoreOnRestart = false;
    EXPECT_EQ(view->engine().moveCount(), 2) << "a score above 0 holds the reset back";
    scheduler->advance(1000);
    EXPECT_EQ(view->engine().moveCount(), 2);

    pauseOnRestart = true;
    // This restart is held back by the pause the listener makes, and the notification from the
    // resume carries it out.
    session->restart();
    pauseOnRestart = false;
    EXPECT_EQ(view->engine().moveCount(), 2) << "so does a status other than playing";
    session->resume();
    EXPECT_EQ(view->engine().moveCount(), 0) << "until a notification finds all three";
    // With no restart pending, neither the ticks nor the score update to 0 reset the touched game.
    scheduler->advance(1000);
    touch();
    scheduler->advance(1000);
    session->updateScore(0);
    EXPECT_EQ(view->engine().moveCount(), 2) << "clock ticks never reset";
}

TEST_F(BoardBindings, BoardModulesDescribeThemselvesDrawTheirTilesAndPlay)
{
    struct Case {
        GameModulePtr module;
        const char* id;
        const char* name;
        bool twoPlayers, daily, featured;
        QRgb topLeft;
    };
    // Each row gives a module, its id, the stem of its text keys, whether it offers two players at
    // one screen, its daily and featured flags, and the colour expected near the icon's top-left.
    const Case cases[] = {
        { makeChessModule("chess"), "chess", "Chess", true, false, true, 0xFF475569 },
        { makeXiangqiModule("xiangqi_chess"), "xiangqi_chess", "Xiangqi", true, true, true, 0xFFF59E0B },
        { makeGoBadukModule("go_baduk"), "go_baduk", "GoBaduk", false, true, true, 0xFFF59E0B },
        { makeBattleshipModule("battleship"), "battleship", "Battleship", false, true, false, 0xFF38BDF8 },
        { makeMancalaModule("mancala_kalah"), "mancala_kalah", "Mancala", false, true, false, 0xFF92400E },
        { makeCheckersModule("checkers"), "checkers", "Checkers", true, false, false, 0xFFF87171 },
        { makeGomokuModule("gomoku"), "gomoku", "Gomoku", true, false, true, 0xFFFBBF24 },
        { makeReversiModule("reversi"), "reversi", "Reversi", true, false, false, 0xFF22C55E },
        { makeFourInARowModule("four_in_a_row"), "four_in_a_row", "FourInARow", true, false, false, 0xFF3B82F6 },
        { makeTicTacToeModule("tic_tac_toe"), "tic_tac_toe", "TicTacToe", true, false, false, 0xFF6366F1 },
        { makeLudoModule("ludo"), "ludo", "Ludo", false, false, false, 0xFFFFFFFF },
    };
    auto session = openSession("board");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GameMetadata m = c.module->metadata();
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(m.id, QString::fromLatin1(c.id));
        // Title, description and rule keys are built from the stem. For example, Chess gives
        // gameChessTitle, gameChessDesc and gameChessRule1 to gameChessRule3.
        EXPECT_EQ(m.titleKey, "game" + name + "Title");
        EXPECT_EQ(m.descriptionKey, "game" + name + "Desc");
        EXPECT_EQ(c.module->ruleKeys(), (QStringList { "game" + name + "Rule1", "game" + name + "Rule2", "game" + name + "Rule3" }));
        EXPECT_EQ(m.category, GameCategory::board);
        EXPECT_EQ(m.engineTier, GameEngineTier::canvasTier);
        EXPECT_EQ(m.supportedDifficulties.size(), 4u);
        // Battleship carries four tags, every other module five.
        EXPECT_EQ(m.tags.size(), m.id == "battleship" ? 4 : 5);
        EXPECT_EQ(std::tuple(m.isDailyEligible, m.supportsSaveState, m.isFeatured), std::tuple(c.daily, false, c.featured));
        const bool twoPlayers = std::find(m.supportedModes.begin(), m.supportedModes.end(), GameMode::localMultiplayer)
            != m.supportedModes.end();
        EXPECT_EQ(twoPlayers, c.twoPlayers);
        // There is one mode without two players and two with them, so local multiplayer is the
        // only extra mode.
        EXPECT_EQ(m.supportedModes.size(), c.twoPlayers ? 2u : 1u);

        // The icon is rendered into a transparent 44 × 44 image. Its corner pixel must stay
        // transparent, and pixel (4, 8) must lie within 60 of the expected colour, summed over
        // red, green and blue.
        std::unique_ptr<QWidget> icon(c.module->buildIcon(nullptr));
        ASSERT_EQ(icon->size(), QSize(44, 44));
        QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        icon->render(&image, {}, {}, QWidget::DrawChildren);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corner";
        const QColor start = image.pixelColor(4, 8), expected = QColor::fromRgba(c.topLeft);
        EXPECT_LT(std::abs(start.red() - expected.red()) + std::abs(start.green() - expected.green())
                + std::abs(start.blue() - expected.blue()), 60) << start.name().toStdString();
        saveShot(icon.get(), QStringLiteral("icon_%1").arg(QString::fromLatin1(c.id)));

        // Every module builds its game view on the one shared session opened above.
        std::unique_ptr<QWidget> view(c.module->buildGame(englishContext(nullptr), *session));
        EXPECT_TRUE(view) << c.id;
    }
    // An id outside the board modules makes the factory throw.
    EXPECT_THROW(makeBoardGameModule("snake", {}), std::invalid_argument);
}
