// The climbing card tables on a session: their first state, the play button's refusals and hints, a deal
// played to its end through keys, and the reset guard.
#include "view_test_support.h"
#include "games/big_two/ui/big_two_view.h"
#include "games/dou_dizhu/ui/dou_dizhu_view.h"
#include "games/run_fast/ui/run_fast_view.h"
#include "games/tractor/ui/tractor_view.h"
#include "paint_counter.h"
#include "shared/rendering/playing_card.h"
#include "stage_input.h"
#include "shared/widgets/cartoon_controls.h"

#include <QtGui/QKeyEvent>

using namespace tavlorin;
using namespace tavlorin::viewtest;

namespace {

class ClimbingViews : public FakeSessionTest {
protected:
    // Plays the player's turns by keys (a hint, then Enter; P when there is nothing to play) until the session ends.
    static int playToEnd(ClimbingCardView* view, GameSessionController& session)
    {
        int turns = 0;
        while (session.status() == GameSessionStatus::playing && turns < 200) {
            ++turns;
            pressKey(view, Qt::Key_H);
            if (!view->selection().empty())
                pressKey(view, Qt::Key_Return);
            else
                pressKey(view, Qt::Key_P);
        }
        return turns;
    }
    // The module's view in Chinese, shown at `size`.
    ClimbingCardView* openChinese(const GameModule& module, GameSessionController& session, QSize size, bool dark)
    {
        static const auto chinese = l10n::lookupAppLocalizations(l10n::Locale::parse("zh"));
        const GameBuildContext context { nullptr, dark, QStringLiteral("zh"),
            [](const QString& key) { return l10n::toQString(chinese->resolveKey(key.toStdString())); } };
        auto* view = dynamic_cast<ClimbingCardView*>(module.buildGame(context, session));
        views.emplace_back(view);
        view->resize(size);
        view->show();
        settle();
        return view;
    }
};

} // namespace

TEST_F(ClimbingViews, DouDizhuBidsByButtonThenRefusesAndHintsThenPlaysADealToItsEndByKeys)
{
    auto module = makeDouDizhuModule("dou_dizhu");
    auto session = openSession("dou_dizhu");
    auto* view = openView<DouDizhuView>(*module, *session, QSize(1280, 720));
    saveShot(view, "dou_dizhu_bidding");
    EXPECT_EQ(view->engine().phase(), DdzPhase::bidding);
    EXPECT_TRUE(view->buttons().empty()) << "no play buttons while bidding";
    ASSERT_EQ(view->avatars().size(), 3u);

    // The bidding buttons are the two pills of the centre: the first calls.
    std::vector<CartoonPillButton*> pills;
    for (auto* widget : view->findChildren<QWidget*>())
        if (auto* pill = dynamic_cast<CartoonPillButton*>(widget); pill && pill->isVisible())
            pills.push_back(pill);
    ASSERT_EQ(pills.size(), 2u);
    click(pills.front(), pills.front()->rect().center());
    settle();
    ASSERT_EQ(view->engine().phase(), DdzPhase::playing);
    EXPECT_EQ(view->engine().landlordSeat(), 0);
    EXPECT_EQ(view->engine().hand(0).size(), 20u);
    ASSERT_EQ(view->buttons().size(), 2u) << "hint and play; no pass on a free lead";

    // Play with nothing selected: the empty-selection message, the hint marked but not selected.
    view->attemptPlay();
    ASSERT_TRUE(view->feedback());
    EXPECT_TRUE(view->feedback()->startsWith(QStringLiteral("❌ Tap or drag across cards to select a hand first\n💡 Try: ")));
    EXPECT_TRUE(view->feedbackIsError());
    EXPECT_FALSE(view->hintMarks().empty());
    EXPECT_TRUE(view->selection().empty());

    // An invalid selection (two different ranks, as a tap on the first card and on the last).
    auto* hand = view->handWidget();
    click(hand, hand->cardRect(0).center() + QPointF(-hand->layout().cardSize.width() / 2 + 4, 0));
    const QRectF last = hand->cardRect(int(view->engine().hand(0).size()) - 1);
    click(hand, last.center());
    EXPECT_EQ(view->selection().size(), 2u);
    const auto& cards = view->engine().hand(0);
    if (cards.front().rank != cards.back().rank) {
        view->attemptPlay();
        EXPECT_TRUE(view->feedback()->startsWith(QStringLiteral("❌ Invalid combo")));
        EXPECT_EQ(view->engine().hand(0).size(), 20u);
    }

    // The hint key selects the suggestion; the keyboard cursor toggles cards.
    pressKey(view, Qt::Key_H);
    EXPECT_FALSE(view->selection().empty());
    EXPECT_EQ(view->selection(), view->hintMarks());
    EXPECT_TRUE(view->feedback()->startsWith(QStringLiteral("💡 Suggested: ")));
    EXPECT_FALSE(view->feedbackIsError());
    pressKey(view, Qt::Key_Right);
    EXPECT_EQ(hand->cursorIndex(), 0);
    saveShot(view, "dou_dizhu_play_light");

    playToEnd(view, *session);
    settle();
    EXPECT_NE(session->status(), GameSessionStatus::playing);
    EXPECT_EQ(session->status(), view->engine().humanSideWon() ? GameSessionStatus::won : GameSessionStatus::lost);
    EXPECT_EQ(session->score(), view->engine().humanScore());
    EXPECT_GT(session->score(), 0);
    EXPECT_TRUE(view->buttons().empty());
    saveShot(view, "dou_dizhu_end_light");
}

TEST_F(ClimbingViews, DouDizhuDecliningLetsAComputerLandlordLeadAndRestartsResetOnlyATouchedDeal)
{
    auto module = makeDouDizhuModule("dou_dizhu");
    auto session = openSession("dou_dizhu");
    auto* view = openView<DouDizhuView>(*module, *session, QSize(420, 720), true);
    const auto firstHand = view->engine().hand(0);
    // A restart during the bidding leaves the untouched deal alone.
    session->restart();
    settle();
    EXPECT_EQ(view->engine().hand(0).size(), firstHand.size());
    EXPECT_EQ(view->engine().hand(0).front().id, firstHand.front().id);
    pressKey(view, Qt::Key_N);
    ASSERT_EQ(view->engine().phase(), DdzPhase::playing);
    EXPECT_NE(view->engine().landlordSeat(), 0);
    EXPECT_EQ(view->engine().currentSeat(), 0) << "the computer landlord has led already";
    ASSERT_TRUE(view->engine().lastCombo());
    EXPECT_EQ(view->buttons().size(), 3u) << "pass, hint, play";
    saveShot(view, "dou_dizhu_play_dark_420");
    // P passes (always allowed here); the table moved on without the player.
    pressKey(view, Qt::Key_P);
    EXPECT_EQ(view->engine().hand(0).size(), firstHand.size());
    // Once the bidding is over a restart at score 0 deals again, with the marks cleared.
    pressKey(view, Qt::Key_H);
    ASSERT_EQ(session->score(), 0);
    session->restart();
    settle();
    EXPECT_EQ(view->engine().phase(), DdzPhase::bidding);
    EXPECT_TRUE(view->selection().empty());
    EXPECT_FALSE(view->feedback());
    pressKey(view, Qt::Key_N);
    playToEnd(view, *session);
    saveShot(view, "dou_dizhu_end_dark_420");
    EXPECT_NE(session->status(), GameSessionStatus::playing);
}

TEST_F(ClimbingViews, EachTableTakesAPlayByMouseAndPlaysADealToItsEndByKeysInEnglishAndChinese)
{
    struct Case {
        const char* id;
        GameModulePtr module;
        bool bids;
        std::function<int(ClimbingCardView*)> cardsInHands; // all seats
    };
    const Case cases[] = {
        { "dou_dizhu", makeDouDizhuModule("dou_dizhu"), true,
            [](ClimbingCardView* v) {
                const auto& e = static_cast<DouDizhuView*>(v)->engine();
                return int(e.hand(0).size() + e.hand(1).size() + e.hand(2).size());
            } },
        { "run_fast_cards", makeRunFastModule("run_fast_cards"), false,
            [](ClimbingCardView* v) {
                const auto& e = static_cast<RunFastView*>(v)->engine();
                return int(e.hand(0).size() + e.hand(1).size() + e.hand(2).size());
            } },
        { "big_two", makeBigTwoModule("big_two"), false,
            [](ClimbingCardView* v) {
                const auto& e = static_cast<BigTwoView*>(v)->engine();
                return int(e.hand(0).size() + e.hand(1).size() + e.hand(2).size() + e.hand(3).size());
            } },
    };
    for (const Case& c : cases) {
        for (const bool chinese : { false, true }) {
            SCOPED_TRACE(std::string(c.id) + (chinese ? " zh" : " en"));
            auto session = openSession(QString::fromLatin1(c.id));
            const QString name = QString::fromLatin1(c.id) + (chinese ? QStringLiteral("_zh") : QStringLiteral("_en"));
            ClimbingCardView* view = chinese ? openChinese(*c.module, *session, QSize(1280, 720), true)
                                             : openView<ClimbingCardView>(*c.module, *session, QSize(1280, 720));
            ASSERT_NE(view, nullptr);
            if (c.bids)
                pressKey(view, Qt::Key_C);
            settle();
            // One play by mouse: the hint button selects, the play button plays.
            const int before = c.cardsInHands(view);
            auto buttons = view->buttons();
            ASSERT_GE(buttons.size(), 2u);
            CartoonPillButton* hintButton = buttons[buttons.size() - 2];
            click(hintButton, hintButton->rect().center());
            ASSERT_FALSE(view->selection().empty());
            settle();
            saveShot(view, name + QStringLiteral("_play"));
            CartoonPillButton* playButton = view->buttons().back();
            click(playButton, playButton->rect().center());
            settle();
            EXPECT_LT(c.cardsInHands(view), before);
            EXPECT_TRUE(view->selection().empty());
            EXPECT_GT(session->score(), 0);

            playToEnd(view, *session);
            settle();
            ASSERT_NE(session->status(), GameSessionStatus::playing);
            EXPECT_TRUE(session->status() == GameSessionStatus::won || session->status() == GameSessionStatus::lost);
            saveShot(view, name + QStringLiteral("_end"));
            // Input after the end changes nothing.
            const int after = c.cardsInHands(view);
            pressKey(view, Qt::Key_H);
            pressKey(view, Qt::Key_Return);
            EXPECT_EQ(c.cardsInHands(view), after);
        }
    }
    // A narrow table.
    auto session = openSession(QStringLiteral("big_two"));
    auto module = makeBigTwoModule("big_two");
    auto* narrow = openView<ClimbingCardView>(*module, *session, QSize(420, 720), true);
    saveShot(narrow, QStringLiteral("big_two_420_dark"));
    EXPECT_LE(narrow->handWidget()->geometry().right(), 420);
}

TEST_F(ClimbingViews, ATapRepaintsOnlyTheHandAndEachPartialRepaintLooksAsAWholeOne)
{
    struct Case {
        const char* id;
        GameModulePtr module;
        std::size_t computers; // the seats of the top row
    };
    const Case cases[] = { { "dou_dizhu", makeDouDizhuModule("dou_dizhu"), 2 },
        { "run_fast_cards", makeRunFastModule("run_fast_cards"), 2 }, { "big_two", makeBigTwoModule("big_two"), 3 } };
    for (const auto& [id, module, computers] : cases) {
        SCOPED_TRACE(id);
        auto session = openSession(QString::fromLatin1(id));
        auto* view = openView<ClimbingCardView>(*module, *session, QSize(1280, 720));
        // The hand's cards and the seats' glow move on a clock of the test's own.
        ManualClock clock;
        view->handWidget()->setClock(clock);
        for (auto* avatar : view->avatars())
            avatar->setClock(clock);
        // The screen holds what the partial repaints left; once the moves have played out it must equal a
        // whole repaint of the view.
        const auto shown = [view] { return shownPicture(view); };
        const auto check = [&](const char* when) {
            clock.advance(1000);
            EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == wholePicture(view); }, 5000)) << when;
        };
        if (std::string_view(id) == "dou_dizhu")
            pressKey(view, Qt::Key_C);
        check("at the start of play");

        // The computers' seats, far from the hand and the buttons, counted up to the tap's first repaint on
        // the screen (a grab would paint them too).
        const QImage beforeTap = shown();
        fixtures::PaintCounter seats;
        ASSERT_GE(view->avatars().size(), computers);
        const std::vector<CartoonPlayerAvatar*> topRow(view->avatars().begin(), view->avatars().begin() + long(computers));
        for (auto* avatar : topRow)
            avatar->installEventFilter(&seats);
        auto* hand = view->handWidget();
        click(hand, hand->cardRect(0).center() + QPointF(-hand->layout().cardSize.width() / 2 + 4, 0));
        ASSERT_EQ(view->selection().size(), 1u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() != beforeTap; }, 5000));
        EXPECT_EQ(seats.paints, 0) << "a tap on a card repaints no computer's seat";
        for (auto* avatar : topRow)
            avatar->removeEventFilter(&seats);
        check("after a tap on a card");

        pressKey(view, Qt::Key_H);
        check("after a hint");
        settlePaints();
        {
            // The parts a play changed repaint themselves; the view does not repaint all of them again.
            PaintedArea painted(view);
            pressKey(view, Qt::Key_Return);
            ASSERT_TRUE(view->selection().empty());
            settlePaints();
            EXPECT_LT(areaOf(painted.region), 0.5 * view->width() * view->height()) << "a play repainted the whole table";
        }
        check("after a play and the computers' answers");
    }
}

// A tapped card rises alone: the hand repaints that card's column, not all of itself at every frame of the
// lift, and the lifted face was made ahead (made within a first lift's frame, it would hold that frame up).
// Alone and through the stage, the window then shows what a whole repaint shows.
TEST_F(ClimbingViews, ALiftRepaintsTheLiftedCardAloneFromAPictureMadeAhead)
{
    struct Case {
        const char* id;
        GameModulePtr module;
        bool staged;
    };
    const Case cases[] = { { "dou_dizhu", makeDouDizhuModule("dou_dizhu"), true }, { "big_two", makeBigTwoModule("big_two"), false } };
    for (const auto& [id, module, staged] : cases) {
        SCOPED_TRACE(std::string(id) + (staged ? " through the stage" : " alone"));
        auto session = openSession(QString::fromLatin1(id));
        auto* view = dynamic_cast<ClimbingCardView*>(module->buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        stagetest::AloneOrStaged shown(view, staged, QSize(1280, 720), views);
        ManualClock clock;
        auto* hand = view->handWidget();
        hand->setClock(clock);
        if (std::string_view(id) == "dou_dizhu")
            shown.key(Qt::Key_C);
        // The cards the deal or the bid gave have slid into place.
        clock.advance(1000);
        shown.rest();
        settlePaints();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !hand->isPreparingFaces(); }, 10000));
        const QRectF resting = hand->cardRect(0);
        PaintedArea painted(hand);
        const int made = playingCardPicturesMade();
        // The card's uncovered left edge, where the window delivers the tap (the hand, not the view, takes it).
        const QPointF edge = resting.center() - QPointF(resting.width() / 2 - 4, 0);
        if (staged)
            shown.stage()->input().click(edge, hand);
        else
            click(hand, edge);
        ASSERT_EQ(view->selection().size(), 1u);
        for (int step = 0; step < 4; ++step) {
            clock.advance(40);
            QTest::qWait(20);
            settlePaints();
        }
        shown.rest();
        settlePaints();
        ASSERT_LT(hand->cardRect(0).top(), resting.top()) << "the card has risen";
        EXPECT_EQ(playingCardPicturesMade(), made) << "the lift drew a face made ahead";
        if (!staged) {
            const QRect column = resting.united(hand->cardRect(0)).adjusted(-13, -13, 13, 13).toAlignedRect();
            EXPECT_TRUE(column.contains(painted.region.boundingRect())) << "repainted beyond the lifted card";
        }
        EXPECT_EQ(test::shownPicture(shown.window()), test::wholePicture(shown.window()));
        session->dispose();
    }
}

// The tractor table repaints what a key or a play changed: an arrow the two cards the cursor left and reached,
// a play the hand, the trick and the chips rather than the whole table; and the window then shows what a whole
// repaint shows, alone and through the stage.
TEST_F(ClimbingViews, TractorRepaintsTheCursorsCardsAndAPlaysPartsAlone)
{
    auto module = makeTractorModule("tractor_cards");
    for (const bool staged : { false, true }) {
        SCOPED_TRACE(staged ? "through the stage" : "alone");
        auto session = openSession(QStringLiteral("tractor_cards"));
        auto* view = dynamic_cast<TractorView*>(module->buildGame(englishContext(nullptr), *session));
        ASSERT_NE(view, nullptr);
        stagetest::AloneOrStaged shown(view, staged, QSize(1280, 720), views);
        auto* hand = view->handRow();
        const auto step = [&](const char* what, Qt::Key key, const std::function<void(const QRegion&)>& expect) {
            SCOPED_TRACE(what);
            shown.rest();
            settlePaints();
            PaintedArea onView(view), onHand(hand);
            shown.key(key);
            shown.rest();
            settlePaints();
            // The stage paints the whole view again of its own accord once it has kept its picture for a while,
            // so what a key repaints is measured on the view alone.
            if (!staged)
                expect(onView.region + onHand.region.translated(hand->mapTo(view, QPoint(0, 0))));
            EXPECT_EQ(test::shownPicture(shown.window()), test::wholePicture(shown.window()));
        };
        const auto reach = [&](int index) {
            return hand->cardRect(index).adjusted(-13, -13, 13, 13).toAlignedRect().translated(hand->mapTo(view, QPoint(0, 0)));
        };
        step("the cursor appears", Qt::Key_Right, [&](const QRegion& painted) {
            EXPECT_TRUE(reach(0).contains(painted.boundingRect()));
        });
        step("the cursor moves", Qt::Key_Right, [&](const QRegion& painted) {
            EXPECT_TRUE(reach(0).united(reach(1)).contains(painted.boundingRect()));
        });
        while (!hand->entry(hand->cursorIndex()).enabled)
            shown.key(Qt::Key_Right);
        const std::size_t before = view->engine().hand(0).size();
        step("a card played", Qt::Key_Return, [&](const QRegion& painted) {
            EXPECT_LT(areaOf(painted), 0.5 * view->width() * view->height());
        });
        EXPECT_EQ(view->engine().hand(0).size(), before - 1);
        session->dispose();
    }
}

// The keyboard cursor shows on every face: on a trump card (drawn with the lifted amber face) as on a plain one,
// its ring differs plainly from the card without the cursor and from the face it rings, in both themes.
TEST_F(ClimbingViews, TractorCursorShowsOnTrumpAndPlainCards)
{
    const auto apart = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    auto module = makeTractorModule("tractor_cards");
    for (const bool dark : { false, true }) {
        auto session = openSession(QStringLiteral("tractor_cards"));
        auto* view = openView<TractorView>(*module, *session, QSize(1280, 720), dark);
        view->setFocus();
        auto* hand = view->handRow();
        std::optional<int> trump, plain;
        for (int i = 0; i < hand->count(); ++i)
            (hand->entry(i).highlighted ? trump : plain) = (hand->entry(i).highlighted ? trump : plain).value_or(i);
        ASSERT_TRUE(trump && plain) << "the deal holds both kinds";
        for (const int card : { *trump, *plain }) {
            SCOPED_TRACE(::testing::Message() << (dark ? "dark, " : "light, ") << (card == *trump ? "trump" : "plain"));
            // The middle of the card's right edge, where the ring runs, and the face a few pixels inside it.
            const QRectF rect = hand->cardRect(card).translated(hand->mapTo(view, QPoint(0, 0)));
            const auto at = [](const QImage& picture, QPointF point) {
                return picture.pixelColor((point * picture.devicePixelRatio()).toPoint());
            };
            const auto ring = [&](const QImage& picture) { return at(picture, QPointF(rect.right() - 1, rect.center().y())); };
            const QImage without = view->grab().toImage();
            pressKey(view, Qt::Key_Right);
            while (hand->cursorIndex() < card)
                pressKey(view, Qt::Key_Right);
            settle();
            const QImage with = view->grab().toImage();
            EXPECT_GE(apart(ring(with), ring(without)), 150) << "the cursor changes the card's edge";
            EXPECT_GE(apart(ring(with), at(with, QPointF(rect.right() - 7, rect.center().y()))), 150)
                << "the ring stands out from the face";
            hand->setCursorIndex(-1);
            settle();
        }
        session->dispose();
    }
}

TEST_F(ClimbingViews, TractorDimsCardsThatMayNotBePlayedAndPlaysThirteenTricksByMouseAndKeys)
{
    auto module = makeTractorModule("tractor_cards");
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark);
        auto session = openSession(QStringLiteral("tractor_cards"));
        auto* view = openView<TractorView>(*module, *session, dark ? QSize(420, 720) : QSize(1280, 720), dark);
        const QString shot = dark ? QStringLiteral("tractor_420_dark") : QStringLiteral("tractor_light");
        EXPECT_EQ(view->chipTexts()[3], QStringLiteral("Round: 1/13"));
        EXPECT_TRUE(view->chipTexts()[0].startsWith(QStringLiteral("⭐ Trump: ")));
        auto* hand = view->handRow();
        ASSERT_EQ(hand->count(), 13);
        // The first trick by mouse: the player leads, so every card may be played.
        for (int i = 0; i < hand->count(); ++i)
            EXPECT_TRUE(hand->entry(i).enabled);
        click(hand, hand->cardRect(0).center());
        settle();
        EXPECT_EQ(view->engine().hand(0).size(), 12u);
        saveShot(view, shot + QStringLiteral("_play"));

        // The rest by keys: the cursor walks to the first card that may be played, Enter plays it; a dimmed
        // card ignores the key.
        for (int trick = 1; trick < 13 && session->status() == GameSessionStatus::playing; ++trick) {
            const std::size_t before = view->engine().hand(0).size();
            for (int i = 0; i < 14; ++i)
                pressKey(view, Qt::Key_Left);
            int target = 0;
            while (!hand->entry(target).enabled)
                ++target;
            if (target > 0) {
                pressKey(view, Qt::Key_Right);
                pressKey(view, Qt::Key_Return);
                if (!hand->entry(0).enabled) {
                    EXPECT_EQ(view->engine().hand(0).size(), before) << "a dimmed card is not played";
                }
            }
            for (int i = hand->cursorIndex(); i < target; ++i)
                pressKey(view, Qt::Key_Right);
            ASSERT_EQ(view->engine().hand(0).size(), before);
            pressKey(view, Qt::Key_Return);
            ASSERT_EQ(view->engine().hand(0).size(), before - 1);
        }
        settle();
        ASSERT_TRUE(view->engine().isOver());
        EXPECT_EQ(view->chipTexts()[3], QStringLiteral("Round: 13/13"));
        EXPECT_EQ(session->status(), view->engine().humanSideWon() ? GameSessionStatus::won : GameSessionStatus::lost);
        EXPECT_EQ(session->score(), view->engine().humanScore());
        saveShot(view, shot + QStringLiteral("_end"));
    }
}
