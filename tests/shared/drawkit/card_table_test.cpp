// Tests of the card-table views: card labels, the hand's layout, tap and sweep selection driven with
// QTest input, the played pile, the banner and the seat avatars.
#include "probes.h"

#include "shared/rendering/cartoon_style.h"
#include "shared/widgets/card_table.h"

#include <gtest/gtest.h>

#include <QtGui/QPixmapCache>
#include <QtTest/QTest>

namespace tavlorin {
namespace {

    using test::near;
    using test::pixel;

    // Cards numbered as a full deck numbers them: id = (rank − 3) × 4 + suit, jokers 52 and 53.
    DdzCard card(int rank, int suit)
    {
        // Example: rank 5, suit 2 gives (5 − 3) × 4 + 2 = 10; the two jokers' ids ignore the suit.
        const int id = rank == 16 ? 52 : rank == 17 ? 53 : (rank - 3) * 4 + suit;
        return { id, rank, suit };
    }

    // Card i has rank 3 + i mod 13 and suit i / 13, so the first 13 cards are spades with id 4 ×
    // i: index 3 is id 12, and index 13 (rank 3, suit 1) is id 1. The hand tests below rely on ids
    // 0, 4, 8, … for indexes 0, 1, 2, ….
    std::vector<DdzCard> run(int count)
    {
        std::vector<DdzCard> cards;
        for (int i = 0; i < count; ++i)
            cards.push_back(card(3 + i % 13, i / 13));
        return cards;
    }

    // Ranks 11 to 15 print as letters or 2, and 16 and 17 as the jokers. Suits 4 and 5 share the
    // star, so either joker suit reads the same.
    TEST(DdzCard, LabelsAndSymbols)
    {
        const std::pair<int, const char*> ranks[] = { { 3, "3" }, { 10, "10" }, { 11, "J" }, { 12, "Q" }, { 13, "K" }, { 14, "A" },
            { 15, "2" }, { 16, "SJ" }, { 17, "BJ" } };
        for (const auto& [rank, label] : ranks)
            EXPECT_EQ(DdzCard({ 0, rank, 0 }).rankLabel(), label);
        const char* suits[] = { "♠", "♥", "♣", "♦", "★", "★" };
        for (int suit = 0; suit < 6; ++suit)
            EXPECT_EQ(DdzCard({ 0, 3, suit }).suitSymbol(), suits[suit]);
    }

    TEST(CardFace, JokersRedSuitsAndChineseLabels)
    {
        struct Case {
            DdzCard card;
            bool chinese;
            const char* rank;
            bool red, joker;
        };
        // Hearts (1), diamonds (3) and the big joker are red; the small joker is not. Among these
        // cases the chinese flag changes only the jokers' labels.
        const Case cases[] = {
            { card(16, 4), true, "小王", false, true },
            { card(16, 4), false, "SJ", false, true },
            { card(17, 4), true, "大王", true, true },
            { card(17, 4), false, "BJ", true, true },
            { card(15, 1), true, "2", true, false },
            { card(14, 3), false, "A", true, false },
            { card(12, 0), true, "Q", false, false },
            { card(10, 2), false, "10", false, false },
        };
        for (const Case& c : cases) {
            const PlayingCardFace face = cardFace(c.card, c.chinese);
            EXPECT_EQ(face.rankText, QString::fromUtf8(c.rank));
            EXPECT_EQ(face.suitText, QString::fromStdString(c.card.suitSymbol()));
            EXPECT_EQ(face.isRed, c.red) << c.rank;
            EXPECT_EQ(face.isJoker, c.joker) << c.rank;
        }
    }

    // fanWidth is (count − 1) × step + card width, and margin centres the fan when it fits. At 420
    // with 5 cards, 4 × 34.72 + 62 = 200.88; at 419 the card drops to 54 wide, giving 4 × 30.24 +
    // 54 = 174.96. Seventeen cards at 420 are too wide, so step becomes (420 − 62) / 16 = 22.375.
    // Twenty cards at 300 keep a step of 18, and the fan of 19 × 18 + 54 = 396 overruns the width
    // with margin 0.
    TEST(HandLayout, SizesStepsAndMargins)
    {
        struct Case {
            double width;
            int count;
            QSizeF card;
            double step, margin, fan;
        };
        const Case cases[] = {
            { 500, 1, { 62, 92 }, 34.72, 219, 62 },
            { 300, 20, { 54, 80 }, 18, 0, 396 },
            { 420, 5, { 62, 92 }, 34.72, (420 - 200.88) / 2, 200.88 },
            { 419, 5, { 54, 80 }, 30.24, (419 - 174.96) / 2, 174.96 },
            { 420, 17, { 62, 92 }, 22.375, 0, 420 }, // squeezed to fit exactly
        };
        for (const Case& c : cases) {
            const HandLayout layout = handLayout(c.width, c.count);
            EXPECT_EQ(layout.cardSize, c.card);
            EXPECT_NEAR(layout.step, c.step, 1e-9) << c.width << " " << c.count;
            EXPECT_NEAR(layout.margin, c.margin, 1e-9);
            EXPECT_NEAR(layout.fanWidth(), c.fan, 1e-9);
        }
    }

    TEST(HandLayout, HitIndexCoversVisibleStripsAndTheLastCardWhole)
    {
        // Each card but the last owns a strip one step wide, card i covering [18 i, 18 i + 18).
        // The last card starts at 342 and owns its whole width up to 396.
        const HandLayout layout = handLayout(300, 20); // step 18, card 54, fan 0 .. 396
        EXPECT_EQ(layout.hitIndex(0), 0);
        EXPECT_EQ(layout.hitIndex(17.9), 0);
        EXPECT_EQ(layout.hitIndex(18), 1);
        EXPECT_EQ(layout.hitIndex(395), 19);
        EXPECT_EQ(layout.hitIndex(396.5), -1);
        EXPECT_EQ(layout.hitIndex(-0.5), -1);
        // With no cards every position misses.
        EXPECT_EQ(handLayout(300, 0).hitIndex(10), -1);
    }

    class HandTest : public testing::Test {
    protected:
        // Selection, clock and callback are set before sizing and showing, so the first paint
        // already uses them. The height comes from heightForWidth, so the widget is exactly as
        // tall as the layout asks.
        void build(int count, int width, std::set<int> selected = {})
        {
            hand.setCards(run(count));
            hand.setSelectedIds(std::move(selected));
            // The hand animates against this manual clock, so a raise moves only when a test calls
            // advance.
            hand.setClock(clock);
            // Each report is kept as a whole set, so tests can check the full selection a tap or
            // sweep would produce.
            hand.setOnSelectionChanged([this](std::set<int> ids) { reports.push_back(std::move(ids)); });
            hand.resize(width, hand.heightForWidth(width));
            hand.show();
        }
        QPoint onCard(int index) const
        {
            const HandLayout layout = hand.layout();
            // Aims at the middle of the part of the card left uncovered. For 20 cards at 300, card
            // 19 starts at 342 and min(18, 54) / 2 = 9, giving x 351; y 50 lies within the card's
            // height.
            return QPoint(int(layout.cardLeft(index) + std::min(layout.step, layout.cardSize.width()) / 2), 50);
        }
        // Presses on the first index and moves across the rest without releasing, so the sweep
        // stays open for the test to inspect, release or cancel. The list must not be empty, since
        // its first element is read unchecked.
        void sweep(std::initializer_list<int> indexes)
        {
            auto it = indexes.begin();
            QTest::mousePress(&hand, Qt::LeftButton, {}, onCard(*it));
            for (++it; it != indexes.end(); ++it)
                QTest::mouseMove(&hand, onCard(*it));
        }

        // Declared before the hand, so the clock the hand was given outlives it when the fixture
        // is destroyed.
        ManualClock clock;
        OverlappingCardHand hand;
        std::vector<std::set<int>> reports;
    };

    TEST_F(HandTest, OneCardAtFiveHundredIsCentredAndDrawnThere)
    {
        build(1, 500);
        // The card's 92 plus 22: the unselected card's top at 18 leaves 4 below it (18 + 92 = 110
        // of 114).
        EXPECT_EQ(hand.height(), 92 + 22);
        // 219 is the centring margin (500 − 62) / 2. An unselected card sits 18 down and a
        // selected one at 0.
        EXPECT_EQ(hand.cardRect(0), QRectF(219, 18, 62, 92));
        const QImage image = hand.grab().toImage();
        // x 5 is left of the margin at 219, so it shows the widget's background.
        const QColor background = pixel(image, 5, 60);
        // The card's left border at x = 219 and the white face inside; nothing left of the margin.
        EXPECT_NE(pixel(image, 240, 100), background);
        EXPECT_TRUE(near(pixel(image, 219, 60), QColor::fromRgba(ink::dark), 40));
        // 214 and 286 lie 5 pixels either side of the card's span from 219 to 281.
        EXPECT_EQ(pixel(image, 214, 60), background);
        EXPECT_EQ(pixel(image, 286, 60), background);
    }

    TEST_F(HandTest, TwentyCardsRunPastTheRightEdgeAndTheHiddenPartTakesNoTaps)
    {
        build(20, 300);
        // Cards 80 high at this width, plus the same 22.
        EXPECT_EQ(hand.height(), 102);
        EXPECT_DOUBLE_EQ(hand.layout().fanWidth(), 396);
        // y 5 is above the cards' top at 18, so a difference at x 298 means a card face is drawn
        // there.
        const QImage image = hand.grab().toImage();
        // Cards are drawn to the box's right edge: the last visible strip still shows card faces.
        EXPECT_NE(pixel(image, 298, 60), pixel(image, 298, 5));
        QTest::mouseClick(&hand, Qt::LeftButton, {}, onCard(19)); // at x 351, outside the box
        // The click falls outside the 300-wide widget, so nothing is reported.
        EXPECT_TRUE(reports.empty());
        QTest::mouseClick(&hand, Qt::LeftButton, {}, onCard(3));
        ASSERT_EQ(reports.size(), 1u);
        // Index 3 is id 12.
        EXPECT_EQ(reports[0], std::set<int>({ run(20)[3].id }));
    }

    TEST_F(HandTest, TapTogglesOneCardAndTapsBesideTheFanDoNothing)
    {
        // Card index 1 (id 4) starts selected.
        build(5, 500, { 4 });
        const HandLayout layout = hand.layout();
        // These clicks land 3 pixels left of the fan and 3 pixels right of its end.
        QTest::mouseClick(&hand, Qt::LeftButton, {}, QPoint(int(layout.margin) - 3, 50));
        QTest::mouseClick(&hand, Qt::LeftButton, {}, QPoint(int(layout.margin + layout.fanWidth()) + 3, 50));
        EXPECT_TRUE(reports.empty());
        QTest::mouseClick(&hand, Qt::LeftButton, {}, onCard(1)); // id 4: selected, so it is removed
        QTest::mouseClick(&hand, Qt::LeftButton, {}, onCard(2)); // id 8: added to the caller's set
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0], std::set<int>());
        // Both reports start from the hand's own set {4}, since the hand did not apply the first
        // report: removing 4 gives {} and adding 8 gives {4, 8}.
        EXPECT_EQ(reports[1], std::set<int>({ 4, 8 }));
        // The hand never changes its own selection: a selected card is raised only when told.
        EXPECT_EQ(hand.cardRect(2).top(), 18);
        hand.setSelectedIds(reports[1]);
        // The raise eases in; after 110 ms the card stands at its raised place.
        clock.advance(110);
        EXPECT_EQ(hand.cardRect(2).top(), 0);
    }

    TEST_F(HandTest, SweepFromUnselectedSelectsEveryCardCrossedOnce)
    {
        build(8, 500, { 8 });
        // The first card crossed (id 4) is unselected, so the sweep selects. Going back over 2 and
        // 1 does not toggle them again.
        sweep({ 1, 2, 3, 2, 1, 2, 3, 4 });
        EXPECT_EQ(hand.previewIndexes(), std::set<int>({ 1, 2, 3, 4 }));
        EXPECT_TRUE(reports.empty());
        QTest::mouseRelease(&hand, Qt::LeftButton, {}, onCard(4));
        ASSERT_EQ(reports.size(), 1u);
        // Indexes 1 to 4 are ids 4, 8, 12 and 16; id 8 was already selected and stays so.
        EXPECT_EQ(reports[0], std::set<int>({ 4, 8, 12, 16 }));
        // The preview is cleared once the release has reported.
        EXPECT_TRUE(hand.previewIndexes().empty());
    }

    TEST_F(HandTest, SweepFromSelectedDeselectsAndLeavesUnselectedCardsAlone)
    {
        build(8, 500, { 8, 16, 28 });
        // Starting on a selected card (id 8) makes the sweep deselect: 8 and 16 leave, 12 and 20
        // stay out, and 28 at index 7 is not crossed.
        sweep({ 2, 3, 4, 5 }); // ids 8, 12, 16, 20
        QTest::mouseRelease(&hand, Qt::LeftButton, {}, onCard(5));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], std::set<int>({ 28 }));
    }

    TEST_F(HandTest, CancelledSweepReportsNothingAndPreviewedCardsShowTheirLook)
    {
        build(6, 500);
        const QImage before = hand.grab().toImage();
        sweep({ 0, 1, 2 });
        const QImage during = hand.grab().toImage();
        // A previewed card's face turns sky blue (0xFFE0F2FE to 0xFFBAE6FD) from near white.
        const QPoint face = hand.cardRect(0).topLeft().toPoint() + QPoint(20, 78);
        const QColor was = pixel(before, face.x(), face.y()), is = pixel(during, face.x(), face.y());
        // Before the sweep, blue is barely above red, as in near white; during it, blue is well
        // above red.
        EXPECT_LT(was.blue() - was.red(), 12);
        EXPECT_GT(is.blue() - is.red(), 30);
        // Losing window activation cancels the open sweep.
        QEvent cancel(QEvent::WindowDeactivate);
        QApplication::sendEvent(&hand, &cancel);
        EXPECT_TRUE(hand.previewIndexes().empty());
        QTest::mouseRelease(&hand, Qt::LeftButton, {}, onCard(2));
        EXPECT_TRUE(reports.empty());
        // The picture returns pixel for pixel to the one before the sweep.
        EXPECT_EQ(hand.grab().toImage(), before);
    }

    TEST_F(HandTest, EmptyHandIsNinetyEightHigh)
    {
        build(0, 400);
        // Even with no cards the hand keeps this height, and a click reports nothing.
        EXPECT_EQ(hand.height(), 98);
        QTest::mouseClick(&hand, Qt::LeftButton, {}, QPoint(200, 50));
        EXPECT_TRUE(reports.empty());
    }

    TEST(PlayedPile, RowWidthCaptionAndEmptyPile)
    {
        PlayedCards3DStack empty({}, false);
        // An empty pile is sized for one 46 × 66 card, and a null caption counts as none.
        EXPECT_EQ(empty.sizeHint(), QSize(46, 66));
        PlayedCards3DStack emptyCaption({}, false, QString());
        EXPECT_EQ(emptyCaption.sizeHint(), QSize(46, 66));

        PlayedCards3DStack three({ card(5, 0), card(5, 1), card(5, 2) }, false);
        // Each further card sits 24 to the right, so three take 2 × 24 + 46 = 94.
        EXPECT_EQ(three.rowRect(), QRectF(0, 0, 2 * 24 + 46, 66));
        three.resize(three.sizeHint());
        // (85, 12) lies in the third card, which spans x 48 to 94.
        const QImage image = three.grab().toImage();
        // The last card lies over the others: its white face shows near its top-right corner.
        EXPECT_GT(pixel(image, 85, 12).lightness(), 200);

        PlayedCards3DStack captioned({ card(5, 0) }, false, QStringLiteral("Pass"));
        // The caption's pill takes room above the row, pushing the row below 6 + 12.
        EXPECT_GT(captioned.rowRect().top(), 6 + 12);
        // The hint's height is the row's bottom rounded up.
        EXPECT_EQ(captioned.sizeHint().height(), int(std::ceil(captioned.rowRect().bottom())));
        captioned.resize(captioned.sizeHint());
        const QImage pill = captioned.grab().toImage();
        // The pill's gradient starts yellow on the left and ends orange on the right.
        const int y = int(captioned.rowRect().top() / 2);
        EXPECT_GT(pixel(pill, 6, y).green(), pixel(pill, captioned.width() - 7, y).green());
    }

    TEST(Banner, NormalAndErrorColours)
    {
        for (bool error : { false, true }) {
            CardRuleHintBanner banner(QStringLiteral("Pick a pair"), error);
            // 40 wider than the hint, so the sampled colours come from a box given more width than
            // it needs.
            banner.resize(banner.sizeHint().width() + 40, banner.sizeHint().height());
            const QImage image = banner.grab().toImage();
            const QRectF box = banner.boxRect();
            // x 6 at mid height samples the fill. The box's top edge at its centre samples the
            // outline: red for an error, dark ink otherwise.
            EXPECT_EQ(box.top(), 4);
            EXPECT_TRUE(near(pixel(image, 6, int(box.center().y())), QColor::fromRgba(error ? 0xFFFEF2F2 : 0xFFFEF9C3), 2));
            EXPECT_TRUE(near(pixel(image, int(box.center().x()), int(box.top())), QColor::fromRgba(error ? 0xFFEF4444 : ink::dark), 30));
        }
    }

    // A message of two lines gets a box for two lines, as wide as its longer line; one too wide for the
    // banner wraps inside it and the banner grows to hold it.
    TEST(Banner, MessagesOfSeveralLinesFitTheirBox)
    {
        // The font the test expects the banner to use.
        const QFontMetricsF metrics(cartoonFont(12, QFont::Black));
        const QString first = QStringLiteral("That play does not beat the table"), second = QStringLiteral("Try a pair");
        CardRuleHintBanner banner(first + QLatin1Char('\n') + second, true);
        const QSize hint = banner.sizeHint();
        // A width below both lines side by side shows they were not joined; the longer line plus
        // 24 still fits.
        EXPECT_LT(hint.width(), metrics.horizontalAdvance(first + second));
        EXPECT_GE(hint.width(), metrics.horizontalAdvance(first) + 24);
        banner.resize(hint);
        // Two line spacings plus 12 of padding.
        EXPECT_GE(banner.boxRect().height(), 2 * metrics.lineSpacing() + 12);
        EXPECT_LE(banner.boxRect().bottom(), hint.height());

        CardRuleHintBanner narrow(first, false);
        EXPECT_TRUE(narrow.hasHeightForWidth());
        // Half the line's width plus 24 forces a wrap to at least two lines; the − 1 allows for
        // rounding.
        const int wrapped = narrow.heightForWidth(int(metrics.horizontalAdvance(first) / 2 + 24));
        EXPECT_GE(wrapped, narrow.sizeHint().height() + metrics.lineSpacing() - 1);
        narrow.resize(int(metrics.horizontalAdvance(first) / 2 + 24), wrapped);
        EXPECT_LE(narrow.boxRect().bottom(), wrapped);
        EXPECT_GE(narrow.boxRect().height(), 2 * metrics.lineSpacing() + 12);
    }

    TEST(Avatar, FacesChipsAndWarnings)
    {
        // Negative and positive seat numbers of equal size give the same face in either mode.
        EXPECT_EQ(seatFaceEmoji(-7, false), seatFaceEmoji(7, false));
        EXPECT_EQ(seatFaceEmoji(-7, true), seatFaceEmoji(7, true));
        EXPECT_EQ(seatFaceEmoji(5, true), QStringLiteral("🎩"));
        EXPECT_EQ(seatFaceEmoji(0, false), QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x8C\xBE"));
        EXPECT_EQ(seatFaceEmoji(INT_MIN, false), seatFaceEmoji(2, false)); // 2147483648 mod 6 = 2

        struct Case {
            int cards;
            QString text;
            QRgb chip;
        };
        // Of these four counts, only 2 and 1 get the warning and the red chip; 0 and 3 on either
        // side keep the dark chip.
        const Case cases[] = { { 0, QStringLiteral("🂠 0"), 0xFF1E293B }, { 2, QStringLiteral("🂠 2 ⚠️"), 0xFFEF4444 },
            { 1, QStringLiteral("🂠 1 ⚠️"), 0xFFEF4444 }, { 3, QStringLiteral("🂠 3"), 0xFF1E293B } };
        for (const Case& c : cases) {
            EXPECT_EQ(cardsLeftText(c.cards), c.text);
            CartoonPlayerAvatar avatar({ QStringLiteral("Ana"), QStringLiteral("AI"), c.cards, false, false, 1, false });
            avatar.resize(avatar.sizeHint());
            const QImage image = avatar.grab().toImage();
            const QRectF chip = avatar.cardsChipRect();
            // 3 pixels in from the chip's left edge at mid height samples its fill.
            EXPECT_TRUE(near(pixel(image, int(chip.left()) + 3, int(chip.center().y())), QColor::fromRgba(c.chip), 3)) << c.cards;
        }
    }

    TEST(Avatar, LandlordAndActiveFaceEaseOver180ms)
    {
        ManualClock clock;
        CartoonPlayerAvatar avatar({ QStringLiteral("Bo"), QStringLiteral("AI"), 10, false, false, 3, false });
        avatar.setClock(clock);
        avatar.resize(avatar.sizeHint());
        const QRectF face = avatar.faceRect();
        // Left of the emoji, inside the outline: sky blue for a farmer, gold to orange for the landlord.
        const QPoint side = QPointF(face.left() + 7, face.center().y()).toPoint();
        EXPECT_NEAR(pixel(avatar.grab().toImage(), side.x(), side.y()).hslHueF(), QColor::fromRgba(0xFF7DD3FC).hslHueF(), 0.05);
        avatar.setSeat({ QStringLiteral("Bo"), QStringLiteral("AI"), 10, true, true, 3, false });
        // The full 180 ms, so the ease has ended.
        clock.advance(180);
        const QImage image = avatar.grab().toImage();
        const double hue = pixel(image, side.x(), side.y()).hslHueF();
        // The hue lies between orange's and yellow's, within the gold-to-orange range.
        EXPECT_GT(hue, QColor::fromRgba(0xFFF97316).hslHueF());
        EXPECT_LT(hue, QColor::fromRgba(0xFFFDE047).hslHueF());
        // The active outline is gold, 3.2 wide, on the face's left edge.
        EXPECT_TRUE(near(pixel(image, int(face.left()) + 1, int(face.center().y())), QColor::fromRgba(0xFFFACC15), 30));
    }

    // The seats, the pile and the banner draw from pictures kept per look: after each change each shows what it
    // shows drawn afresh with no picture kept, at rest and halfway through a change of turn.
    TEST(KeptTableParts, EachChangeShowsWhatAFreshDrawShows)
    {
        // What the widget shows with the pictures it keeps, and drawn afresh.
        const auto showsAsFresh = [](QWidget& widget) {
            // Grabs with the kept pictures, clears QPixmapCache, then grabs again, so a kept
            // picture left from an earlier look shows as a difference.
            const QImage shown = widget.grab().toImage();
            QPixmapCache::clear();
            return shown == widget.grab().toImage();
        };
        ManualClock clock;
        CartoonPlayerAvatar avatar({ QStringLiteral("Bo"), QStringLiteral("AI"), 13, false, false, 3, false });
        avatar.setClock(clock);
        avatar.resize(avatar.sizeHint());
        const PlayerSeat seats[] = { { QStringLiteral("Bo"), QStringLiteral("AI"), 12, false, true, 3, false },
            { QStringLiteral("Bo"), QStringLiteral("AI"), 12, false, false, 3, false },
            { QStringLiteral("Bo"), QStringLiteral("AI"), 2, false, false, 3, false },
            { QStringLiteral("Bo"), QStringLiteral("Landlord"), 2, true, true, 3, false },
            { QStringLiteral("You"), QStringLiteral("Farmer"), 1, false, false, 4, true } };
        for (const PlayerSeat& seat : seats) {
            SCOPED_TRACE((seat.name + QLatin1Char(' ') + QString::number(seat.cardsLeft)).toStdString());
            // Grabbing first puts the old look's pictures in the cache, so a stale one would be
            // reused after the change.
            avatar.grab();
            avatar.setSeat(seat);
            // The new seat may change the size hint.
            avatar.resize(avatar.sizeHint());
            // 90 ms is halfway through a 180 ms ease; 200 ms more ends it.
            clock.advance(90);
            EXPECT_TRUE(showsAsFresh(avatar)) << "halfway";
            clock.advance(200);
            EXPECT_TRUE(showsAsFresh(avatar)) << "at rest";
        }

        PlayedCards3DStack pile({ card(5, 0) }, false);
        // From one card to another, from one card to two, then a caption added, then a caption
        // changed with the same cards.
        const std::vector<std::pair<std::vector<DdzCard>, QString>> sets = { { { card(5, 1) }, {} },
            { { card(7, 0), card(7, 1) }, {} }, { { card(7, 0), card(7, 2) }, QStringLiteral("Pass") },
            { { card(7, 0), card(7, 2) }, QStringLiteral("AI 2") } };
        for (const auto& [cards, caption] : sets) {
            pile.resize(pile.sizeHint());
            pile.grab();
            pile.setCards(cards, caption);
            pile.resize(pile.sizeHint());
            EXPECT_TRUE(showsAsFresh(pile)) << cards.size() << " cards " << caption.toStdString();
        }

        CardRuleHintBanner banner(QStringLiteral("💡 Try: 3♠"), false);
        // The first two differ only in the error flag; the third is a two-line message.
        for (const auto& [message, error] : { std::pair { QStringLiteral("💡 Try: 4♠"), false }, std::pair { QStringLiteral("💡 Try: 4♠"), true },
                 std::pair { QStringLiteral("❌ Invalid play!\n💡 Try: 5♥"), true } }) {
            banner.resize(banner.sizeHint());
            banner.grab();
            banner.setMessage(message, error);
            banner.resize(banner.sizeHint());
            EXPECT_TRUE(showsAsFresh(banner)) << message.toStdString();
        }
    }

} // namespace
} // namespace tavlorin
