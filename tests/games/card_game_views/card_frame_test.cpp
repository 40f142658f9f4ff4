// The four card tables inside the real game frame: one accepted play by key or mouse, then a restart through
// the frame's own control, which shows a new view with a fresh deal.
#include "frame_fixture.h"
#include "games/big_two/ui/big_two_view.h"
#include "games/dou_dizhu/ui/dou_dizhu_view.h"
#include "games/run_fast/ui/run_fast_view.h"
#include "games/tractor/ui/tractor_view.h"
#include "view_test_support.h"

using namespace tavlorin;

namespace {

using CardGamesInTheFrame = fixtures::FrameFixture;

// A hint, then Enter: the table's own play.
bool hintAndPlay(QWidget* w)
{
    // Only the climbing tables (DouDizhu, RunFast, BigTwo) are passed here, so the static cast
    // relies on each of their views being a ClimbingCardView.
    auto* view = static_cast<ClimbingCardView*>(w);
    viewtest::pressKey(view, Qt::Key_H);
    // Read before Enter: a hint that selected nothing would leave the selection empty after Enter
    // too, which would look like an accepted play.
    const bool hinted = !view->selection().empty();
    viewtest::pressKey(view, Qt::Key_Return);
    // An accepted play clears the selection, so an empty selection after Enter, with a hint before
    // it, means the table took the cards.
    return hinted && view->selection().empty();
}

} // namespace

TEST_F(CardGamesInTheFrame, EachTableTakesAPlayAndARestartDealsAfresh)
{
    // `play` returns whether the table accepted one play on the opened view; `fresh` checks the
    // view the restart builds for a new deal.
    struct Case {
        GameModulePtr module;
        std::function<bool(QWidget*)> play;
        std::function<bool(QWidget*)> fresh;
    };
    const Case cases[] = {
        { makeDouDizhuModule("dou_dizhu"),
            [](QWidget* w) {
                // C calls during the bidding, making the player the landlord with 20 cards before
                // any play.
                viewtest::pressKey(w, Qt::Key_C);
                // The size check before the play confirms the call took effect; the one after
                // confirms cards left the hand.
                return static_cast<DouDizhuView*>(w)->engine().hand(0).size() == 20 && hintAndPlay(w)
                    && static_cast<DouDizhuView*>(w)->engine().hand(0).size() < 20;
            },
            [](QWidget* w) { return static_cast<DouDizhuView*>(w)->engine().phase() == DdzPhase::bidding; } },
        { makeRunFastModule("run_fast_cards"),
            [](QWidget* w) { return hintAndPlay(w) && static_cast<RunFastView*>(w)->engine().hand(0).size() < 16; },
            [](QWidget* w) { return static_cast<RunFastView*>(w)->engine().hand(0).size() == 16; } },
        { makeBigTwoModule("big_two"),
            [](QWidget* w) { return hintAndPlay(w) && static_cast<BigTwoView*>(w)->engine().hand(0).size() < 13; },
            [](QWidget* w) { return static_cast<BigTwoView*>(w)->engine().hand(0).size() == 13; } },
        { makeTractorModule("tractor_cards"),
            [](QWidget* w) {
                auto* view = static_cast<TractorView*>(w);
                // The player leads the first trick, so the first card is playable and a click on
                // it plays it at once.
                viewtest::click(view->handRow(), view->handRow()->cardRect(0).center());
                return view->engine().hand(0).size() == 12 && view->engine().trickCount() == 1;
            },
            [](QWidget* w) { return static_cast<TractorView*>(w)->engine().trickCount() == 0; } },
    };
    for (const Case& c : cases) {
        const QString id = c.module->metadata().id;
        SCOPED_TRACE(id.toStdString());
        // Each module gets its own game in the frame, closed again at the end of the iteration.
        QWidget* view = openGame(c.module);
        EXPECT_TRUE(c.play(view));
        // Pending events are processed so the screenshot shows the play's result.
        flush();
        viewtest::saveShot(frame_, QStringLiteral("frame_") + id);
        // The current view key is kept so the wait below can tell when the restart has swapped in
        // another view.
        const QString key = frame_->gameViewKey();
        press(GameScaffold::Control::restart);
        // The restart builds a new view asynchronously; both a changed key and a non-null view are
        // needed before the new one can be checked.
        waitFor([&] { return frame_->gameViewKey() != key && frame_->gameView() != nullptr; });
        flush();
        // The check goes through frame_->gameView() because `view` still points at the widget from
        // before the restart.
        EXPECT_TRUE(c.fresh(frame_->gameView()));
        close();
    }
}
