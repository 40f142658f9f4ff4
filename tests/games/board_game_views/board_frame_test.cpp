// The three playable board games inside the real game frame: one move by mouse, then a restart through the
// frame's own control, which shows a new view playing the computer on a fresh board.
#include "board_view_support.h"
#include "frame_fixture.h"
#include "games/tic_tac_toe/ui/tic_tac_toe_view.h"
#include "games/xiangqi/ui/xiangqi_view.h"

using namespace tavlorin;

namespace {

using BoardGamesInTheFrame = fixtures::FrameFixture;

} // namespace

TEST_F(BoardGamesInTheFrame, EachGameTakesAMoveAndARestartBringsAFreshViewAgainstTheComputer)
{
    struct Case {
        GameModulePtr module;
        std::function<bool(QWidget*)> move; // answers whether the view took it
        std::function<bool(QWidget*)> fresh; // answers whether the view shows a new game against the computer
    };
    const Case cases[] = {
        { makeTicTacToeModule("tic_tac_toe"),
            [](QWidget* w) {
                auto* view = static_cast<TicTacToeView*>(w);
                viewtest::tapMode(view, false);
                click(view, view->cellRect(4).center());
                return view->engine().cells()[4] == TicTacToeEngine::markX;
            },
            [](QWidget* w) {
                auto* view = static_cast<TicTacToeView*>(w);
                return view->vsAi() && view->engine().cells()[4] == 0;
            } },
        { makeChessModule("chess"),
            [](QWidget* w) {
                auto* view = static_cast<ChessView*>(w);
                viewtest::tapMode(view, false);
                viewtest::tapSquare(view, "e2");
                viewtest::tapSquare(view, "e4");
                return view->engine().turn() == ChessColor::black;
            },
            [](QWidget* w) {
                auto* view = static_cast<ChessView*>(w);
                return view->vsAi() && view->engine().turn() == ChessColor::white;
            } },
        { makeXiangqiModule("xiangqi_chess"),
            [](QWidget* w) {
                auto* view = static_cast<XiangqiView*>(w);
                click(view, view->cellRect(6, 4).center());
                click(view, view->cellRect(5, 4).center());
                return view->engine().moveCount() == 2;
            },
            [](QWidget* w) { return static_cast<XiangqiView*>(w)->engine().moveCount() == 0; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module->metadata().id.toStdString());
        QWidget* view = openGame(c.module);
        EXPECT_TRUE(c.move(view));
        const QString key = frame_->gameViewKey();
        press(GameScaffold::Control::restart);
        waitFor([&] { return frame_->gameViewKey() != key && frame_->gameView() != nullptr; });
        flush();
        EXPECT_TRUE(c.fresh(frame_->gameView()));
        close();
    }
}
