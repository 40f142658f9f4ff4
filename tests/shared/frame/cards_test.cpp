// The pause and result card: its entrance on an injected clock, the shade and the buttons.
#include "shared/frame/overlay_card.h"
#include "probes.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "qt_test_app.h"

using namespace tavlorin;
using namespace tavlorin::frame;

namespace {

struct CardRig {
    ManualClock clock;
    int primary = 0, secondary = 0, shared = 0;
    OverlayCardConfig config(bool share, int stars)
    {
        OverlayCardConfig c;
        c.title = QStringLiteral("You Win!");
        c.subtitle = QStringLiteral("Level 1  •  Score: 10  •  Best: 10");
        c.stars = stars;
        c.primaryLabel = QStringLiteral("Next Level");
        c.onPrimary = [this] { ++primary; };
        c.secondaryLabel = QStringLiteral("Restart");
        c.onSecondary = [this] { ++secondary; };
        if (share) {
            c.shareLabel = QStringLiteral("📤 Share");
            c.onShare = [this] { ++shared; };
        }
        return c;
    }
};

TEST(OverlayCard, EntranceRunsOnceOnItsClock)
{
    fixtures::ensureQtApp();
    CardRig rig;
    OverlayCard card(rig.config(true, 3), false, rig.clock);
    card.resize(400, 600);
    card.show();
    EXPECT_DOUBLE_EQ(card.cardProgress(), 0.0);
    rig.clock.advance(190);
    EXPECT_GT(card.cardProgress(), 0.5);
    // The stars come one after another: the first is further on than the third.
    EXPECT_GT(card.starProgress(1), card.starProgress(3));
    rig.clock.advance(190);
    EXPECT_NEAR(card.cardProgress(), 1.0, 1e-6);
    EXPECT_GT(std::abs(card.starProgress(3) - 1.0), 1e-3); // still moving (ease-out-back overshoots 1)
    rig.clock.advance(400);
    EXPECT_NEAR(card.starProgress(3), 1.0, 1e-6);
    EXPECT_NEAR(card.cardTransform().m11(), 1.0, 1e-6); // settled: no tilt, full size
    // A new configuration (a rebuild) does not replay the entrance.
    card.setConfig(rig.config(true, 2));
    EXPECT_NEAR(card.cardProgress(), 1.0, 1e-6);
    EXPECT_LE(card.cardRect().width(), 330);
}

TEST(OverlayCard, ButtonsRunTheirActionsAndTheShadeNothing)
{
    fixtures::ensureQtApp();
    CardRig rig;
    OverlayCard card(rig.config(true, 3), false, rig.clock);
    card.resize(400, 600);
    card.show();
    rig.clock.advance(1000);
    for (auto b : { OverlayCard::Button::primary, OverlayCard::Button::secondary, OverlayCard::Button::share })
        QTest::mouseClick(&card, Qt::LeftButton, Qt::NoModifier, card.buttonRect(b)->center().toPoint());
    QTest::mouseClick(&card, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(rig.primary, 1);
    EXPECT_EQ(rig.secondary, 1);
    EXPECT_EQ(rig.shared, 1);
    // Without an action the share button is left out.
    OverlayCard plain(rig.config(false, 0), false, rig.clock);
    EXPECT_FALSE(plain.hasShareButton());
    EXPECT_FALSE(plain.buttonRect(OverlayCard::Button::share).has_value());
}

TEST(OverlayCard, ShadeIsDarkerInTheDarkTheme)
{
    fixtures::ensureQtApp();
    CardRig rig;
    for (bool dark : { false, true }) {
        OverlayCard card(rig.config(false, 0), dark, rig.clock);
        card.resize(400, 600);
        card.show();
        rig.clock.advance(1000);
        QImage image(card.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // Ink 0x1E293B over white at 55% or 72%: the red channel is 255 − (255 − 30) × opacity.
        const int expected = int(std::lround(255 - (255 - 0x1E) * (dark ? 0.72 : 0.55)));
        EXPECT_NEAR(image.pixelColor(2, 2).red(), expected, 2);
    }
}

// A page of stripes under the card, so a shade laid twice or left out shows.
class StripedPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int y = 0; y < height(); y += 10)
            p.fillRect(0, y, width(), 5, (y / 10) % 2 ? QColor(0xF5, 0x9E, 0x0B) : QColor(0x22, 0xC5, 0x5E));
    }
};

// What the card paints, paint by paint.
class CardPaints : public QObject {
public:
    explicit CardPaints(QWidget* card) { card->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST(OverlayCard, EntranceFramesRepaintOnlyTheCardAndLeaveThePictureOfAWholeRepaint)
{
    fixtures::ensureQtApp();
    CardRig rig;
    StripedPage page;
    page.resize(700, 600);
    auto* card = new OverlayCard(rig.config(true, 3), false, rig.clock, &page);
    card->setGeometry(page.rect());
    page.show();
    QCoreApplication::processEvents();
    const auto shown = [&] { return test::shownPicture(page); };
    const auto whole = [&] { return test::wholePicture(page); };
    for (int frame = 1; frame * 16 <= OverlayCard::starMs(3) + 32; ++frame) {
        CardPaints paints(card);
        rig.clock.advance(16);
        card->advanceFrame();
        QCoreApplication::processEvents();
        // The card grows from 78 % and tilts back; the shade beside it is left alone.
        EXPECT_FALSE(paints.painted.contains(QPoint(4, 4))) << "frame " << frame;
        if (frame % 8 == 0) {
            ASSERT_EQ(shown(), whole()) << "after frame " << frame;
        }
    }
    EXPECT_NEAR(card->cardProgress(), 1.0, 1e-6);
    EXPECT_EQ(shown(), whole());
    // Once settled, a repaint of the page under part of the card shows what a whole repaint does.
    page.update(QRect(QPoint(0, 0), card->cardRect().center().toPoint()));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), whole());
    // A pressed button is drawn sunk.
    const QPoint primary = card->buttonRect(OverlayCard::Button::primary)->center().toPoint();
    const QImage before = whole();
    QTest::mousePress(card, Qt::LeftButton, Qt::NoModifier, primary);
    QCoreApplication::processEvents();
    EXPECT_NE(whole(), before);
    EXPECT_EQ(shown(), whole());
    QTest::mouseRelease(card, Qt::LeftButton, Qt::NoModifier, primary);
    EXPECT_EQ(rig.primary, 1);
}

} // namespace

