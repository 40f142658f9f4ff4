// Go and ludo inside the real game frame: one move by mouse, then a restart through the frame's own control,
// which shows a new view on a fresh game.
#include "frame_fixture.h"
#include "games/go_baduk/ui/go_baduk_view.h"
#include "games/ludo/ui/ludo_view.h"
#include "shared/widgets/cartoon_controls.h"
#include "view_test_support.h"

using namespace tavlorin;

namespace {

using GoLudoInTheFrame = fixtures::FrameFixture;

} // namespace

TEST_F(GoLudoInTheFrame, EachGameTakesAMoveAndARestartBringsAFreshView)
{
    struct Case {
        GameModulePtr module;
        std::function<bool(QWidget*)> move; // answers whether the view took it
        std::function<bool(QWidget*)> fresh; // answers whether the view shows a new game
    };
    const Case cases[] = {
        { makeGoBadukModule("go_baduk"),
            [](QWidget* w) {
                auto* view = static_cast<GoBadukView*>(w);
                viewtest::click(view, view->cellRect(4, 4).center());
                return view->engine().humanMoves() == 1 && view->engine().lastAiMove().has_value();
            },
            [](QWidget* w) { return static_cast<GoBadukView*>(w)->engine().humanMoves() == 0; } },
        { makeLudoModule("ludo"),
            [](QWidget* w) {
                auto* view = static_cast<LudoView*>(w);
                // Rolls until a six waits, then brings the first token out.
                for (int roll = 0; roll < 200 && !view->engine().dice(); ++roll)
                    viewtest::click(view->rollButton(), QPointF(view->rollButton()->rect().center()));
                viewtest::click(view, view->rowRect(LudoEngine::player, 0).center());
                return view->engine().positions()[0][0] == 0;
            },
            [](QWidget* w) {
                auto* view = static_cast<LudoView*>(w);
                return !view->lastRoll() && view->engine().positions()[0] == std::array<int, 4> { -1, -1, -1, -1 }
                    && view->rollButton()->isEnabled();
            } },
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
