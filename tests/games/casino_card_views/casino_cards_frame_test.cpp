// The four card games inside the real game frame: each takes a move by mouse and by key, and war is played
// to its end through the keyboard with the result and score the session records.
#include "frame_fixture.h"
#include "games/solitaire/ui/solitaire_view.h"
#include "games/texas_holdem/ui/texas_holdem_view.h"
#include "games/uno/ui/uno_view.h"
#include "games/war_card/ui/war_card_view.h"

using namespace tavlorin;

namespace {

class CasinoCardsInTheFrame : public fixtures::FrameFixture {
protected:
    // Sends one key click to the view and then flushes, so an assertion written straight after it
    // reads the engine state that the key produced.
    static void key(QWidget* view, Qt::Key k)
    {
        QTest::keyClick(view, k);
        flush();
    }
};

} // namespace

TEST_F(CasinoCardsInTheFrame, EachGameTakesAMoveByMouseAndByKey)
{
    // The keyboard probe runs on the same open game right after the mouse probe, so its expected
    // counts build on the move the click already made.
    struct Case {
        GameModulePtr module;
        std::function<bool(QWidget*)> mouse, keyboard;
    };
    const Case cases[] = {
        { makeSolitaireModule("solitaire"),
            [](QWidget* w) {
                auto* view = static_cast<SolitaireView*>(w);
                click(view, view->stockRect().center());
                return view->engine().waste().size() == 1;
            },
            [](QWidget* w) {
                auto* view = static_cast<SolitaireView*>(w);
                key(view, Qt::Key_D);
                // Two, not one, because the click before this already turned a card onto the
                // waste.
                return view->engine().waste().size() == 2;
            } },
        { makeWarCardModule("war_card_battle"),
            [](QWidget* w) {
                auto* view = static_cast<WarCardView*>(w);
                click(view, view->playButtonRect().center());
                // The rounds of both sides are summed, so the check holds whichever side takes the
                // round.
                return view->engine().playerRounds() + view->engine().aiRounds() == 1;
            },
            [](QWidget* w) {
                auto* view = static_cast<WarCardView*>(w);
                key(view, Qt::Key_Return);
                return view->engine().playerRounds() + view->engine().aiRounds() == 2;
            } },
        { makeTexasHoldemModule("texas_holdem_offline"),
            [](QWidget* w) {
                auto* view = static_cast<TexasHoldemView*>(w);
                click(view, view->buttonRect(TexasHoldemView::Button::check).center());
                return view->engine().street() == HoldemStreet::flop;
            },
            [](QWidget* w) {
                auto* view = static_cast<TexasHoldemView*>(w);
                // Arrows move the focus ring over the buttons; Enter presses the focused one.
                key(view, Qt::Key_Right);
                key(view, Qt::Key_Return);
                // Both streets are accepted as proof that the focused button moved play past the
                // flop.
                return view->engine().street() == HoldemStreet::turn || view->engine().street() == HoldemStreet::showdown;
            } },
        { makeUnoModule("color_uno_cards"),
            [](QWidget* w) {
                auto* view = static_cast<UnoView*>(w);
                const std::size_t before = view->engine().playerHand().size();
                click(view, view->drawButtonRect().center());
                // A draw that ends the game counts as well, since the hand then need not have
                // grown.
                return view->engine().playerHand().size() == before + 1 || view->engine().lost();
            },
            [](QWidget* w) {
                auto* view = static_cast<UnoView*>(w);
                const std::size_t before = view->engine().playerHand().size();
                key(view, Qt::Key_D);
                // At least one more card, not exactly one, so a key draw that adds several cards
                // still passes, and a loss also counts.
                return view->engine().playerHand().size() >= before + 1 || view->engine().lost();
            } },
    };
    for (const Case& c : cases) {
        // Tags any failure inside this iteration with the module id, so it shows which game broke.
        SCOPED_TRACE(c.module->metadata().id.toStdString());
        QWidget* view = openGame(c.module);
        EXPECT_TRUE(c.mouse(view));
        EXPECT_TRUE(c.keyboard(view));
        // Closing between cases lets the next openGame start on a fresh frame.
        close();
    }
}

TEST_F(CasinoCardsInTheFrame, WarIsPlayedToItsEndByKeyAndTheSessionRecordsIt)
{
    auto* view = static_cast<WarCardView*>(openGame(makeWarCardModule("war_card_battle")));
    // The 400-press cap bounds the test if the game never ends, and the loop stops as soon as the
    // session leaves the playing state.
    for (int i = 0; i < 400 && frame_->session().status() == GameSessionStatus::playing; ++i)
        key(view, Qt::Key_Space);
    // Waits in case the session status changes only after the last key has been handled.
    waitFor([&] { return frame_->session().status() != GameSessionStatus::playing; });
    // The session's result must follow the engine's won flag, and its score must equal the
    // engine's score.
    EXPECT_EQ(frame_->session().status(), view->engine().won() ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(frame_->session().score(), view->engine().score());
}
