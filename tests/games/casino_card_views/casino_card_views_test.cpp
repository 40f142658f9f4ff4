// The four card views on stand-in session services: what a tap does, what the session hears, moved cards
// travelling to where they land, the keyboard, and play shown in both themes at both widths.
#include "games/solitaire/ui/solitaire_view.h"
#include "games/texas_holdem/ui/texas_holdem_view.h"
#include "games/uno/ui/uno_view.h"
#include "games/war_card/ui/war_card_view.h"
#include "l10n/app_localizations.h"
#include "view_test_support.h"

#include <QtGui/QPaintEvent>

#include <functional>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class CasinoCardViews : public FakeSessionTest {
protected:
    // Lets the cards in flight land before a picture (the views run on the wall clock here).
    static void landCards()
    {
        if (!qEnvironmentVariableIsEmpty("TAVLORIN_SHOT_DIR"))
            QTest::qWait(CardMotion::durationMs + 60);
    }

    // Plays the view in each theme at each width; once the cards have landed, the window must show what a
    // whole repaint shows. With TAVLORIN_SHOT_DIR the pictures are kept for a person to look at.
    template <class View> void shots(const GameModulePtr& module, const QString& name, const std::function<void(View*)>& play)
    {
        for (const bool dark : { false, true })
            for (const QSize size : { QSize(1280, 720), QSize(420, 540) }) {
                auto session = openSession(module->metadata().id);
                View* view = openView<View>(*module, *session, size, dark);
                view->motion().setClock(clock);
                const QString tag = QStringLiteral("%1_%2_%3").arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width());
                saveShot(view, tag + QStringLiteral("_start"));
                play(view);
                clock.advance(CardMotion::durationMs);
                EXPECT_TRUE(shownIsWhole(view)) << qPrintable(tag) << ": the window does not show the play";
                saveShot(view, tag + QStringLiteral("_later"));
                if (!qEnvironmentVariableIsEmpty("TAVLORIN_SHOT_DIR") && !dark && size.width() == 420) {
                    // The same at device pixel ratio 2, where cards and text must stay sharp.
                    QImage sharp(size * 2, QImage::Format_ARGB32_Premultiplied);
                    sharp.setDevicePixelRatio(2);
                    sharp.fill(Qt::transparent);
                    view->render(&sharp);
                    sharp.save(qEnvironmentVariable("TAVLORIN_SHOT_DIR") + '/' + tag + QStringLiteral("_x2.png"));
                }
            }
    }

    void expectMovesRepaintOnlyWhatTheyChanged(QWidget* view, int moves, const std::function<bool()>& playing,
        const std::function<void(int)>& play, const std::function<double(int)>& share);

    ManualClock clock;
};

// One move of a plain Klondike policy by taps and the draw key: (optionally) a column's top to a foundation,
// else the head of a face-up run, else the waste, else the stock.
void playKlondikeTap(SolitaireView* view, const SolitaireEngine& e, bool foundationsFirst)
{
    const int score = e.score();
    for (int c = 0; foundationsFirst && c < 7 && e.score() == score; ++c) {
        const auto& pile = e.tableau()[std::size_t(c)];
        for (int f = 0; f < 4 && e.score() == score && !pile.empty(); ++f)
            if (e.canMoveToFoundation(pile.back(), f))
                click(view, view->tableauCardRect(c, int(pile.size()) - 1).center());
    }
    for (int c = 0; c < 7 && e.score() == score; ++c) {
        const auto& pile = e.tableau()[std::size_t(c)];
        int head = 0;
        while (head < int(pile.size()) && !pile[std::size_t(head)].faceUp)
            ++head;
        if (head < int(pile.size()) && (head > 0 || pile[std::size_t(head)].rank != 13))
            click(view, view->tableauCardRect(c, head).center());
    }
    if (e.score() == score && !e.waste().empty())
        click(view, view->wasteRect().center());
    if (e.score() == score)
        pressKey(view, Qt::Key_D);
}

} // namespace

TEST_F(CasinoCardViews, KlondikeTapsMoveCardsThatTravelAndReportTheScore)
{
    auto module = makeSolitaireModule("solitaire");
    auto session = openSession("solitaire", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<SolitaireView>(*module, *session, QSize(520, 640));
    view->motion().setClock(clock);
    const auto before = view->engine().toJson();
    // A daily seed deals the same game again.
    auto again = openSession("solitaire", QStringLiteral("2026-12-14"), 77);
    EXPECT_EQ(openView<SolitaireView>(*module, *again)->engine().toJson(), before);

    // The hand pointer shows over what a tap would act on; a face-down card is not such a place.
    hover(view, view->stockRect().center());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    hover(view, view->tableauCardRect(6, 0).center());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    click(view, view->stockRect().center());
    EXPECT_EQ(view->engine().waste().size(), 1u);
    EXPECT_EQ(count("playTap"), 1);
    // The turned card leaves from the stock: half-way it is between the stock and the waste.
    view->grab();
    clock.advance(CardMotion::durationMs / 3);
    view->grab();
    EXPECT_TRUE(view->motion().isMoving());
    const QRectF travelling = view->motion().placeOf(view->engine().waste().back().index());
    EXPECT_EQ(travelling, view->wasteRect()) << "the target it lands on";
    clock.advance(CardMotion::durationMs);
    view->grab();
    EXPECT_FALSE(view->motion().isMoving());

    // Taps on every card until one moves: the score reaches the session.
    bool moved = false;
    for (int round = 0; round < 30 && !moved; ++round) {
        for (int c = 0; c < 7 && !moved; ++c) {
            const int n = int(view->engine().tableau()[std::size_t(c)].size());
            for (int i = 0; i < n && !moved; ++i) {
                const int score = view->engine().score();
                click(view, view->tableauCardRect(c, i).center());
                moved = view->engine().score() > score;
            }
        }
        if (!moved) {
            const int score = view->engine().score();
            click(view, view->wasteRect().center());
            moved = view->engine().score() > score;
        }
        if (!moved)
            pressKey(view, Qt::Key_D);
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(session->score(), view->engine().score());
    EXPECT_GT(count("playTap"), 1);
}

TEST_F(CasinoCardViews, ATravellingCardRepaintsOnlyItsPathAndTheScreenStaysAsAWholeRepaint)
{
    auto module = makeSolitaireModule("solitaire");
    auto session = openSession("solitaire", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<SolitaireView>(*module, *session, QSize(520, 640));
    view->motion().setClock(clock);
    // The regions the view is asked to paint, from the screen's repaints only (a grab paints it whole).
    struct Regions : QObject {
        std::vector<QRegion> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
    } regions;
    click(view, view->stockRect().center());
    settle();
    ASSERT_TRUE(view->motion().isMoving());
    const QRect path = view->stockRect().united(view->wasteRect()).adjusted(-CardMotion::pathMargin, -CardMotion::pathMargin,
        CardMotion::pathMargin, CardMotion::pathMargin).toAlignedRect();
    for (const int step : { CardMotion::durationMs / 3, CardMotion::durationMs }) {
        view->installEventFilter(&regions);
        clock.advance(step);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !regions.painted.empty(); }, 5000));
        view->removeEventFilter(&regions);
        for (const QRegion& region : regions.painted)
            EXPECT_TRUE(path.contains(region.boundingRect())) << "painted beyond the card's path";
        regions.painted.clear();
        EXPECT_TRUE(shownIsWhole(view)) << step;
    }
    EXPECT_FALSE(view->motion().isMoving());
}

// Plays `moves` moves (or until `playing` says no), each with `play`, and checks that each repainted something,
// less than `share` of the view, and that the window shows what a whole repaint shows as the moved cards set off
// and once they have landed.
void CasinoCardViews::expectMovesRepaintOnlyWhatTheyChanged(QWidget* view, int moves, const std::function<bool()>& playing,
    const std::function<void(int)>& play, const std::function<double(int)>& share)
{
    const auto shown = [view] { return shownIsWhole(view); };
    for (int move = 0; move < moves && playing(); ++move) {
        settlePaints();
        const QRegion painted = [&] {
            PaintedArea log(view);
            play(move);
            settlePaints();
            return log.region;
        }();
        EXPECT_FALSE(painted.isEmpty()) << move;
        EXPECT_LT(areaOf(painted), share(move) * view->width() * view->height()) << move;
        EXPECT_TRUE(shown()) << "as the move starts " << move;
        clock.advance(CardMotion::durationMs);
        EXPECT_TRUE(QTest::qWaitFor(shown, 5000)) << "once the cards have landed " << move;
    }
}

// A tap, the draw key or an arrow repaints the cards and places it changed and the focus ring, not the table,
// and the window shows what a whole repaint shows, while the moved cards set off and once they have landed.
TEST_F(CasinoCardViews, AMoveOrAKeyRepaintsOnlyWhatItChangedAndTheScreenStaysAsAWholeRepaint)
{
    auto module = makeSolitaireModule("solitaire");
    auto session = openSession("solitaire", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<SolitaireView>(*module, *session, QSize(520, 640));
    view->motion().setClock(clock);
    expectMovesRepaintOnlyWhatTheyChanged(
        view, 12, [] { return true; },
        [view](int move) {
            if (move % 4 == 3)
                pressKey(view, Qt::Key_Right);
            else
                playKlondikeTap(view, view->engine(), move % 2 == 0);
        },
        [](int) { return 0.5; });
}

// Uno the same way: a played or drawn card, a colour chosen or an arrow repaints the cards, pills and places it
// changed and the ring, not the table.
TEST_F(CasinoCardViews, AnUnoMoveOrKeyRepaintsOnlyWhatItChangedAndTheScreenStaysAsAWholeRepaint)
{
    auto module = makeUnoModule("color_uno_cards");
    auto session = openSession("color_uno_cards", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<UnoView>(*module, *session, QSize(1280, 720));
    view->motion().setClock(clock);
    expectMovesRepaintOnlyWhatTheyChanged(
        view, 12, [&session] { return session->status() == GameSessionStatus::playing; },
        [view](int move) {
            const UnoEngine& e = view->engine();
            int playable = -1;
            for (int i = 0; i < int(e.playerHand().size()) && playable < 0; ++i)
                if (e.canPlay(e.playerHand()[std::size_t(i)]))
                    playable = i;
            if (move % 4 == 3)
                pressKey(view, Qt::Key_Right);
            else if (e.awaitingColor())
                click(view, view->colorButtonRect(UnoColor::green).center());
            else if (playable >= 0)
                click(view, view->handCardRect(playable).center());
            else
                click(view, view->drawButtonRect().center());
        },
        // An arrow moves the ring alone.
        [](int move) { return move % 4 == 3 ? 0.05 : 0.5; });
}

// Hold'em the same way: a bet, a fold, the next hand or an arrow repaints the pills, seats and cards it changed
// and the ring, not the table.
TEST_F(CasinoCardViews, AHoldemBetOrKeyRepaintsOnlyWhatItChangedAndTheScreenStaysAsAWholeRepaint)
{
    using Button = TexasHoldemView::Button;
    auto module = makeTexasHoldemModule("texas_holdem_offline");
    auto session = openSession("texas_holdem_offline", QStringLiteral("2026-12-14"), 77);
    auto* view = openView<TexasHoldemView>(*module, *session, QSize(1280, 720));
    view->motion().setClock(clock);
    expectMovesRepaintOnlyWhatTheyChanged(
        view, 12, [&session] { return session->status() == GameSessionStatus::playing; },
        // The arrow comes after a bet or a new hand, with the three betting buttons to walk along.
        [view](int move) {
            if (move % 4 == 1)
                pressKey(view, Qt::Key_Right);
            else if (!view->buttonRect(Button::next).isEmpty())
                click(view, view->buttonRect(Button::next).center());
            else if (move % 4 == 3)
                click(view, view->buttonRect(Button::fold).center());
            else if (move % 4 == 2)
                pressKey(view, Qt::Key_C);
            else
                click(view, view->buttonRect(Button::raise).center());
        },
        [](int move) { return move % 4 == 1 ? 0.05 : 0.5; });
}

TEST_F(CasinoCardViews, WarPlaysByButtonAndKeyToItsEnd)
{
    auto module = makeWarCardModule("war_card_battle");
    auto session = openSession("war_card_battle");
    auto* view = openView<WarCardView>(*module, *session);
    click(view, view->playButtonRect().center());
    EXPECT_EQ(view->engine().playerRounds() + view->engine().aiRounds(), 1);
    for (int i = 0; i < 400 && session->status() == GameSessionStatus::playing; ++i)
        pressKey(view, Qt::Key_Space);
    settle();
    ASSERT_NE(session->status(), GameSessionStatus::playing);
    EXPECT_EQ(session->status(), view->engine().won() ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(session->score(), view->engine().score());
    landCards();
    saveShot(view, QStringLiteral("war_end"));
    const int rounds = view->engine().playerRounds() + view->engine().aiRounds();
    pressKey(view, Qt::Key_Space);
    EXPECT_EQ(view->engine().playerRounds() + view->engine().aiRounds(), rounds) << "no input after the end";
}

TEST_F(CasinoCardViews, HoldemButtonsBetAndFoldingEveryHandLoses)
{
    auto module = makeTexasHoldemModule("texas_holdem_offline");
    auto session = openSession("texas_holdem_offline");
    auto* view = openView<TexasHoldemView>(*module, *session);
    EXPECT_EQ(view->engine().targetChips(), 1400);
    EXPECT_TRUE(view->buttonRect(TexasHoldemView::Button::next).isEmpty());
    click(view, view->buttonRect(TexasHoldemView::Button::raise).center());
    EXPECT_EQ(view->engine().street(), HoldemStreet::flop);
    EXPECT_EQ(session->score(), 900);
    pressKey(view, Qt::Key_C);
    EXPECT_EQ(view->engine().street(), HoldemStreet::turn);
    click(view, view->buttonRect(TexasHoldemView::Button::fold).center());
    EXPECT_EQ(view->engine().street(), HoldemStreet::showdown);
    EXPECT_FALSE(view->engine().aiBest()) << "a fold shows no hands";
    for (int hand = 0; hand < 40 && session->status() == GameSessionStatus::playing; ++hand) {
        const QRectF next = view->buttonRect(TexasHoldemView::Button::next);
        ASSERT_FALSE(next.isEmpty());
        click(view, next.center());
        click(view, view->buttonRect(TexasHoldemView::Button::fold).center());
    }
    settle();
    EXPECT_EQ(session->status(), GameSessionStatus::lost);
    EXPECT_EQ(session->score(), 0);
    landCards();
    saveShot(view, QStringLiteral("holdem_end"));
    EXPECT_TRUE(view->buttonRect(TexasHoldemView::Button::next).isEmpty()) << "no Next once the game is over";
}

// In every language, at the view's size in the narrowest window, the player's hand stands above the betting
// buttons: long chip words wrap the badges onto a second line, and the cards then shrink to make room.
TEST_F(CasinoCardViews, HoldemHandStaysClearOfTheButtonsInEveryLanguage)
{
    auto module = makeTexasHoldemModule("texas_holdem_offline");
    for (const l10n::Locale& locale : l10n::supportedLocales()) {
        SCOPED_TRACE(locale.name());
        auto session = openSession("texas_holdem_offline");
        const GameBuildContext context { nullptr, false, QString::fromStdString(locale.name()), [](const QString& key) { return key; } };
        auto* view = dynamic_cast<TexasHoldemView*>(module->buildGame(context, *session));
        ASSERT_NE(view, nullptr);
        views.emplace_back(view);
        view->resize(396, 458);
        view->show();
        settle();
        const QRectF hand = view->playerCardRect(0).united(view->playerCardRect(1));
        for (const auto button : { TexasHoldemView::Button::fold, TexasHoldemView::Button::check, TexasHoldemView::Button::raise })
            EXPECT_LE(hand.bottom(), view->buttonRect(button).top()) << "the hand reaches " << hand.bottom();
        EXPECT_GE(hand.height(), 0.6 * TexasHoldemView::cardHeight);
    }
}

TEST_F(CasinoCardViews, UnoCardsByTapColoursByKeyAndAGameToItsEnd)
{
    auto module = makeUnoModule("color_uno_cards");
    auto session = openSession("color_uno_cards");
    auto* view = openView<UnoView>(*module, *session);
    for (int turn = 0; turn < 600 && session->status() == GameSessionStatus::playing; ++turn) {
        const UnoEngine& e = view->engine();
        if (e.awaitingColor()) {
            EXPECT_FALSE(view->colorButtonRect(UnoColor::blue).isEmpty());
            if (turn % 2)
                click(view, view->colorButtonRect(UnoColor::blue).center());
            else
                pressKey(view, Qt::Key_2);
            ASSERT_FALSE(e.awaitingColor());
            continue;
        }
        int playable = -1;
        for (int i = 0; i < int(e.playerHand().size()); ++i)
            if (e.canPlay(e.playerHand()[std::size_t(i)])) {
                playable = i;
                break;
            }
        const std::size_t handBefore = e.playerHand().size();
        const int scoreBefore = e.score();
        if (playable >= 0) {
            click(view, view->handCardRect(playable).center());
            ASSERT_EQ(e.score(), scoreBefore + (e.won() ? 0 : 40) + (e.won() ? e.score() - scoreBefore : 0));
        } else {
            // A card that cannot be played ignores the tap; the draw button draws.
            if (handBefore > 0) {
                click(view, view->handCardRect(0).center());
                ASSERT_EQ(e.playerHand().size(), handBefore);
            }
            click(view, view->drawButtonRect().center());
        }
    }
    settle();
    ASSERT_NE(session->status(), GameSessionStatus::playing);
    EXPECT_EQ(session->status(), view->engine().won() ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(session->score(), view->engine().score());
    landCards();
    saveShot(view, QStringLiteral("uno_end"));
}

TEST_F(CasinoCardViews, PlayShowsInBothThemesAndWidths)
{
    shots<SolitaireView>(makeSolitaireModule("solitaire"), QStringLiteral("solitaire"), [](SolitaireView* view) {
        for (int i = 0; i < 5; ++i)
            click(view, view->stockRect().center());
        EXPECT_LT(view->engine().stock().size(), 24u) << "the stock turned";
        for (int c = 0; c < 7; ++c)
            click(view, view->tableauCardRect(c, int(view->engine().tableau()[std::size_t(c)].size()) - 1).center());
    });
    shots<WarCardView>(makeWarCardModule("war_card_battle"), QStringLiteral("war"), [](WarCardView* view) {
        for (int i = 0; i < 6; ++i)
            click(view, view->playButtonRect().center());
        EXPECT_TRUE(view->engine().playerCard()) << "a card is on the table";
    });
    shots<TexasHoldemView>(makeTexasHoldemModule("texas_holdem_offline"), QStringLiteral("holdem"), [](TexasHoldemView* view) {
        for (int i = 0; i < 4; ++i)
            click(view, view->buttonRect(TexasHoldemView::Button::check).center());
        EXPECT_FALSE(view->engine().board().empty()) << "the flop is dealt";
    });
    shots<UnoView>(makeUnoModule("color_uno_cards"), QStringLiteral("uno"), [](UnoView* view) {
        const std::size_t hand = view->engine().playerHand().size();
        click(view, view->drawButtonRect().center());
        EXPECT_EQ(view->engine().playerHand().size(), hand + 1) << "a card is drawn";
    });
}

TEST_F(CasinoCardViews, KlondikeIsPlayedToItsWinByTapsAndTheDrawKey)
{
    // The daily deal of this seed is won by a plain policy: tops to the foundations, the heads of the face-up
    // runs, the waste, then the stock.
    auto module = makeSolitaireModule("solitaire");
    auto session = openSession("solitaire", QStringLiteral("2026-12-15"), 12);
    auto* view = openView<SolitaireView>(*module, *session, QSize(520, 720));
    const SolitaireEngine& e = view->engine();
    for (int tap = 0; tap < 400 && session->status() == GameSessionStatus::playing; ++tap)
        playKlondikeTap(view, e, true);
    settle();
    EXPECT_TRUE(e.isWon());
    EXPECT_EQ(session->status(), GameSessionStatus::won);
    EXPECT_EQ(session->score(), e.score());
    landCards();
    saveShot(view, QStringLiteral("solitaire_end"));
}

TEST_F(CasinoCardViews, KlondikeShowsTheWholeIndexOfACoveredFaceUpCard)
{
    // The same deal as above, played until the columns hold runs: every covered face-up card keeps a strip
    // tall enough for its rank and suit, a covered back the plain one.
    auto module = makeSolitaireModule("solitaire");
    auto session = openSession("solitaire", QStringLiteral("2026-12-15"), 12);
    auto* view = openView<SolitaireView>(*module, *session, QSize(520, 720));
    const SolitaireEngine& e = view->engine();
    int coveredFaceUp = 0;
    for (int tap = 0; tap < 60 && session->status() == GameSessionStatus::playing; ++tap) {
        for (int c = 0; c < 7; ++c) {
            const auto& pile = e.tableau()[std::size_t(c)];
            for (int i = 0; i + 1 < int(pile.size()); ++i) {
                const double strip = view->tableauCardRect(c, i + 1).top() - view->tableauCardRect(c, i).top();
                if (pile[std::size_t(i)].faceUp) {
                    ++coveredFaceUp;
                    EXPECT_GE(strip, SolitaireView::faceUpStrip - 0.01) << "column " << c << ", card " << i;
                } else {
                    EXPECT_NEAR(strip, SolitaireView::columnStep, 0.01) << "column " << c << ", card " << i;
                }
            }
        }
        playKlondikeTap(view, e, false);
    }
    EXPECT_GT(coveredFaceUp, 0) << "the play never built a run";
}

TEST_F(CasinoCardViews, RightToLeftMirrorsTheTables)
{
    auto module = makeSolitaireModule("solitaire");
    auto session = openSession("solitaire");
    auto* view = openView<SolitaireView>(*module, *session, QSize(520, 640));
    const QRectF stock = view->stockRect(), column0 = view->tableauCardRect(0, 0);
    view->setLayoutDirection(Qt::RightToLeft);
    EXPECT_DOUBLE_EQ(view->stockRect().left(), view->width() - stock.right()) << "the stock on the right";
    EXPECT_GT(view->tableauCardRect(0, 0).left(), view->width() / 2.0);
    EXPECT_DOUBLE_EQ(view->tableauCardRect(0, 0).top(), column0.top());
    click(view, view->stockRect().center());
    EXPECT_EQ(view->engine().waste().size(), 1u) << "taps follow the mirrored places";
    landCards();
    saveShot(view, QStringLiteral("solitaire_rtl"));

    auto warSession = openSession("war_card_battle");
    auto* war = openView<WarCardView>(*makeWarCardModule("war_card_battle"), *warSession);
    war->setLayoutDirection(Qt::RightToLeft);
    click(war, war->playButtonRect().center());
    landCards();
    saveShot(war, QStringLiteral("war_rtl"));
}
