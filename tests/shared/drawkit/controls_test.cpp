// Tests of the frame controls and cartoon controls, driven with QTest input on offscreen widgets.
#include "probes.h"

#include "shared/rendering/cartoon_3d.h"
#include "shared/widgets/cartoon_controls.h"
#include "shared/widgets/frame_controls.h"

#include <gtest/gtest.h>

#include <QtGui/QPaintEvent>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>

namespace tavlorin {
namespace {

    using test::near;
    using test::over;
    using test::pixel;


    // Converted to one format, so pixel reads compare alike whatever grab returns.
    QImage grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Each test gets a fresh icon button that counts its taps, runs on a manual clock and is shown
    // at its size hint.
    class PressSurfaceTest : public testing::Test {
    protected:
        void SetUp() override
        {
            // The surface has no parent, so TearDown deletes it, and that happens before the
            // fixture's clock is destroyed.
            surface = cartoonIconBtn([this] { ++taps; }, QStringLiteral("Restart"));
            surface->setClock(clock);
            surface->resize(surface->sizeHint());
            surface->show();
        }
        void TearDown() override { delete surface; }

        // The centre of the drawn shape, so presses land on it and not on the margins kept for
        // lift and shadow.
        QPoint middle() const { return surface->surfaceRect().center().toPoint(); }

        ManualClock clock;
        CartoonPressSurface* surface = nullptr;
        int taps = 0;
    };

    TEST_F(PressSurfaceTest, TapRunsOnReleaseNotOnPress)
    {
        // 20 icon + 7 + 7 inside + 2.2 outlines, 4 beside, 1 above for the lift and 4 below for the shadow.
        EXPECT_EQ(surface->sizeHint(), QSize(47, 44));
        // A press alone does not tap; it only marks the surface pressed.
        QTest::mousePress(surface, Qt::LeftButton, {}, middle());
        EXPECT_TRUE(surface->isPressed());
        EXPECT_EQ(taps, 0);
        clock.advance(90);
        // Pressed, the surface sinks 2.5 and the shadow shrinks from its resting 3 to 3 − 2.5 =
        // 0.5.
        EXPECT_DOUBLE_EQ(surface->offset(), 2.5);
        EXPECT_DOUBLE_EQ(surface->shadow(), 0.5);
        // Releasing over the surface runs the tap once and clears the press.
        QTest::mouseRelease(surface, Qt::LeftButton, {}, middle());
        EXPECT_EQ(taps, 1);
        EXPECT_FALSE(surface->isPressed());
    }

    TEST_F(PressSurfaceTest, ReleaseOutsideRunsNothingAndLifts)
    {
        QTest::mousePress(surface, Qt::LeftButton, {}, middle());
        clock.advance(90);
        // Moving off first means the release lands outside and must not tap.
        QTest::mouseMove(surface, QPoint(200, 200));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(200, 200));
        EXPECT_EQ(taps, 0);
        EXPECT_FALSE(surface->isPressed());
        clock.advance(45);
        // Halfway through the 90 ms ease the surface is still lowered; at its end it is back.
        EXPECT_GT(surface->offset(), 0.0); // easing back over 90 ms
        clock.advance(45);
        EXPECT_LE(surface->offset(), 0.0);
    }

    TEST_F(PressSurfaceTest, HoverLiftsAndLeavingClearsPressedAndHovered)
    {
        // Hover begins with an enter event sent straight to the surface.
        QEnterEvent enter(middle(), surface->mapToGlobal(middle()), surface->mapToGlobal(middle()));
        QApplication::sendEvent(surface, &enter);
        clock.advance(100);
        EXPECT_TRUE(surface->isHovered());
        // Hovered, the surface lifts by 1 and the shadow grows from 3 to 4.
        EXPECT_DOUBLE_EQ(surface->offset(), -1);
        EXPECT_DOUBLE_EQ(surface->shadow(), 4);
        QTest::mousePress(surface, Qt::LeftButton, {}, middle());
        // Leaving while pressed drops both the press and the hover.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(surface, &leave);
        EXPECT_FALSE(surface->isPressed());
        EXPECT_FALSE(surface->isHovered());
        clock.advance(100);
        EXPECT_DOUBLE_EQ(surface->offset(), 0);
        // Back at rest: no offset and the resting shadow of 3.
        EXPECT_DOUBLE_EQ(surface->shadow(), 3);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, middle());
        // Leaving cleared the press, so this release taps nothing.
        EXPECT_EQ(taps, 0);
    }

    TEST_F(PressSurfaceTest, RestingLookHasFillOutlineAndShadow)
    {
        const QImage image = grab(*surface);
        const QRectF shape = surface->surfaceRect();
        const QColor frameInk = QColor::fromRgba(ink::frame);
        // 4 below the top edge lies in the white fill; 1 below lies on the frame outline.
        EXPECT_EQ(pixel(image, int(shape.center().x()), int(shape.top()) + 4), QColor(Qt::white));
        EXPECT_TRUE(near(pixel(image, int(shape.center().x()), int(shape.top()) + 1), frameInk, 10));
        // The hard shadow: 3 below the bottom edge, straight down.
        EXPECT_TRUE(near(pixel(image, int(shape.center().x()), int(shape.bottom()) + 1), frameInk, 10));
        // Rounding bottom + 3 up lands just past the shadow, where the pixel matches the corner's
        // background.
        EXPECT_EQ(pixel(image, int(shape.center().x()), int(std::ceil(shape.bottom() + 3))), pixel(image, 0, 0));
    }

    TEST(MetricPill, AnimatedValueRestartsAndTimeNeverGrows)
    {
        ManualClock clock;
        // With the last argument true the value animates; the time pill gets false.
        MetricPill score(QStringLiteral("Score"), QStringLiteral("0"), Qt::red, {}, true);
        MetricPill time(QStringLiteral("Time"), QStringLiteral("00:00"), Qt::blue, {}, false);
        score.setClock(clock);
        time.setClock(clock);
        score.show();
        time.show();
        EXPECT_DOUBLE_EQ(score.valueScale(), 1.22); // grows when first shown
        clock.advance(250);
        EXPECT_DOUBLE_EQ(score.valueScale(), 1.0);

        // 150 ms after "10", the grow is part way through.
        score.setValue(QStringLiteral("10"));
        clock.advance(150);
        const double late = score.valueScale();
        score.setValue(QStringLiteral("20"));
        // A new text mid-animation starts again at 1.22 instead of continuing.
        EXPECT_DOUBLE_EQ(score.valueScale(), 1.22); // restarted, not continued
        EXPECT_NE(late, 1.22);
        score.setValue(QStringLiteral("20"));
        clock.advance(100);
        EXPECT_NE(score.valueScale(), 1.22); // the same text does not restart it

        time.setValue(QStringLiteral("00:01"));
        // The pill built with false does not grow, even when its value changes.
        EXPECT_DOUBLE_EQ(time.valueScale(), 1.0);
    }

    // Records where a widget was painted.
    class PaintRegions : public QObject {
    public:
        // One region for each paint event, in order.
        QList<QRegion> regions;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions << static_cast<QPaintEvent*>(event)->region();
            // Returning false lets every paint through, so the filter only watches.
            return false;
        }
    };

    TEST(MetricPill, ARunningValueRepaintsOnlyItsOwnBoxAndLeavesThePictureOfAWholeRepaint)
    {
        ManualClock clock;
        QWidget window;
        // The window fills its own background, so something is painted behind the pill for the
        // final comparison.
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(0xFFF1F5F9)));
        window.resize(320, 80);
        auto* pill = new MetricPill(QStringLiteral("Score"), QStringLiteral("0"), QColor(0xFFF97316), {}, true, &window);
        pill->setClock(clock);
        pill->setGeometry(10, 10, 300, 56);
        window.show();
        // The first paint and the 250 ms grow-in finish before the filter is installed, so only
        // repaints caused by value changes are recorded.
        QCoreApplication::processEvents();
        clock.advance(300);
        PaintRegions painted;
        pill->installEventFilter(&painted);
        // The top 16 pixels of the pill, where the test takes the label to sit.
        const QRect labelRow(0, 0, pill->width(), 16);

        // A running score, then one far wider and one narrower again: each repaint covers the old text too.
        for (const char* value : { "10", "20", "30", "12000", "40" }) {
            // Processing events after setValue and again after 50 ms delivers any repaint from the
            // change and from the running grow, so each is recorded.
            pill->setValue(QString::fromLatin1(value));
            QCoreApplication::processEvents();
            clock.advance(50);
            QCoreApplication::processEvents();
        }
        // Ends the last grow, then requests one repaint of the value area, so the list cannot be
        // empty even if no frame painted.
        clock.advance(300);
        pill->update(pill->valueArea());
        QCoreApplication::processEvents();
        ASSERT_FALSE(painted.regions.isEmpty());
        for (const QRegion& region : painted.regions)
            EXPECT_FALSE(region.intersects(labelRow)) << "the label row is drawn again for a new value";
        // Compares, through the probes helpers, the window as its partial repaints left it with
        // the window painted whole; equality means no trace of a wider, older value remains.
        EXPECT_EQ(test::shownPicture(window), test::wholePicture(window));
    }

    // In dark mode a white surface turns slate 0xFF1E293B; the same white in light mode, and a
    // surface already dark, are kept as given.
    TEST(CartoonBoard, WhiteSurfaceTurnsSlateInTheDarkButDarkSurfacesStay)
    {
        struct Case {
            QRgb surface;
            bool dark;
            QRgb expected;
        };
        for (const Case& c : { Case { 0xFFFFFFFF, true, 0xFF1E293B }, Case { 0xFFFFFFFF, false, 0xFFFFFFFF },
                 Case { 0xFF334155, true, 0xFF334155 } }) {
            auto* content = new QWidget;
            content->setFixedSize(100, 60);
            CartoonBoard3D board(content, { QColor::fromRgba(0xFF4F46E5), QColor::fromRgba(c.surface), { 8, 8, 8, 8 }, 22 },
                c.dark);
            board.resize(board.sizeHint());
            const QImage image = board.grab().toImage();
            // Inside the frame (2.6 + 5) and the inner outline, left of the content.
            EXPECT_TRUE(near(pixel(image, 12, board.height() / 2), QColor::fromRgba(c.expected), 2)) << std::hex << c.surface;
        }
    }

    // This fill leaves little room to lighten, so the test checks that the top matches the same
    // lighter stop the reference drawing below uses, and that the bottom falls below 0.9
    // lightness.
    TEST(CartoonBlock, VeryLightColourStillShowsAGradient)
    {
        const QImage image = test::render(QSize(80, 80), [](QPainter& p) {
            // The shape is 70 high in an 80-high image, leaving room below for its depth.
            paintCartoonBlock(p, QRectF(0, 0, 80, 70), { QColor::fromRgba(0xFFFEFEFE), 10, 3.5, 1.8 });
        });
        const QColor top = pixel(image, 40, 12), bottom = pixel(image, 40, 66);
        EXPECT_NEAR(top.lightnessF(), shiftLightness(QColor::fromRgba(0xFFFEFEFE), 0.14, 0, 0.96).lightnessF(), 0.03);
        EXPECT_LT(bottom.lightnessF(), 0.9);
        // The gloss strip: white at 28 % over the fill, 2 below the outline.
        EXPECT_GT(pixel(image, 40, 5).lightness(), pixel(image, 40, 12).lightness());
    }

    TEST(CartoonBlock, GlossStaysInsideRoundOutlines)
    {
        // On black, anything the gloss leaves outside the outline shows as grey. Round blocks (the moles) and
        // a large-radius extruded box alike.
        struct Case {
            const char* name;
            std::function<void(QPainter&)> draw;
            QPoint outside, onFace, belowGloss;
        };
        // Each outside point sits in a top-left corner beyond the rounded outline; onFace lies on
        // the gloss strip, and belowGloss lower on the same face.
        const Case cases[] = {
            { "pill block", [](QPainter& p) { paintCartoonBlock(p, QRectF(0, 0, 60, 60), { Qt::red, pillRadius, 3, 2 }); },
                { 7, 5 }, { 30, 5 }, { 30, 14 } },
            { "extruded box", [](QPainter& p) { Cartoon3D::drawExtrudedBox(p, QRectF(0, 0, 60, 60), Qt::red, 4, 30); },
                { 5, 4 }, { 30, 6 }, { 30, 24 } },
        };
        for (const Case& c : cases) {
            // Drawn on black, so anything leaking past the outline shows.
            const QImage image = test::render(QSize(70, 70), c.draw, Qt::black);
            EXPECT_EQ(pixel(image, c.outside.x(), c.outside.y()), QColor(Qt::black)) << c.name;
            EXPECT_GT(pixel(image, c.onFace.x(), c.onFace.y()).lightness(), pixel(image, c.belowGloss.x(), c.belowGloss.y()).lightness())
                << c.name << ": the gloss still lies on the face";
        }
    }

    // Blocks of many sizes, radii and borders, at fractional places under a scale and in mixed order, come out
    // exactly as when each cuts its gloss where it stands.
    TEST(CartoonBlock, EverySizeDrawsItsOwnGlossWhereverItStands)
    {
        // The reference: a vertical gradient, the shape with its border and depth in ink, then a
        // 4-high white strip at 28 % opacity, inset 3 from each side and 2 below the border. The
        // strip is cut to the inner rounded rectangle, whose radius is the outer radius less the
        // border and not below 0. For the first block, 40 × 37.5 with border 2.5 gives an inner 35
        // × 32.5, a strip 29 wide and an inner radius of 9 − 2.5 = 6.5.
        const auto direct = [](QPainter& p, const QRectF& shape, const BlockStyle& style) {
            QLinearGradient fill(QPointF(shape.center().x(), shape.top()), QPointF(shape.center().x(), shape.bottom()));
            fill.setColorAt(0, shiftLightness(style.color, 0.14, 0.0, 0.96));
            fill.setColorAt(1, shiftLightness(style.color, -0.14, 0.05, 1.0));
            paintCartoonShape(p, { shape, style.radius, fill, style.borderWidth, inkQColor, style.depth, inkQColor });
            const QRectF inner = shape.adjusted(style.borderWidth, style.borderWidth, -style.borderWidth, -style.borderWidth);
            const QRectF gloss(inner.left() + 3, inner.top() + 2, inner.width() - 6, 4);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(Qt::white, 0.28));
            p.drawPath(roundedRectPath(gloss, style.radius).intersected(roundedRectPath(inner, std::max(0.0, style.radius - style.borderWidth))));
            p.restore();
        };
        // Some sizes repeat with another radius, border or depth, and some styles repeat at
        // another size, so a gloss kept from one block and reused for another would show.
        const std::pair<QSizeF, BlockStyle> blocks[] = { { { 40, 37.5 }, { Qt::white, 9, 2.5, 1.8 } },
            { { 32, 33.5 }, { Qt::white, 8, 2.5, 1.6 } }, { { 40, 37.5 }, { Qt::white, 9, 3.5, 1.8 } },
            { { 60, 57 }, { Qt::red, pillRadius, 3, 2 } }, { { 120, 40 }, { Qt::green, 20, 3, 2 } },
            { { 32, 33.5 }, { Qt::blue, 14, 2.5, 1.6 } }, { { 32, 33.5 }, { Qt::blue, 8, 2.5, 2.2 } },
            { { 64, 37.5 }, { Qt::white, 9, 2.5, 1.8 } }, { { 90, 20 }, { Qt::white, 8, 2.5, 1.6 } } };
        // A fractional offset and a 0.87 scale put every block off the pixel grid. at is the
        // place, so the reversed pass draws the same blocks at the same places in the opposite
        // order.
        const auto board = [&](const std::function<void(QPainter&, const QRectF&, const BlockStyle&)>& draw, bool reversed) {
            return test::render(QSize(1080, 160), [&](QPainter& p) {
                p.translate(3.3, 5.7);
                p.scale(0.87, 0.87);
                for (int i = 0; i < int(std::size(blocks)); ++i) {
                    const int at = reversed ? int(std::size(blocks)) - 1 - i : i;
                    const auto& [size, style] = blocks[at];
                    draw(p, QRectF(QPointF(10.4 + at * 131.3, 20.2 + at * 1.7), size), style);
                }
            });
        };
        const QImage expected = board(direct, false);
        // Both orders must equal the reference pixel for pixel.
        EXPECT_EQ(board(paintCartoonBlock, false), expected);
        EXPECT_EQ(board(paintCartoonBlock, true), expected);
    }

    TEST(CartoonBlock, StyleChangeEasesOver180ms)
    {
        ManualClock clock;
        // The depth goes from 2 to 4 over 180 ms.
        CartoonBlock3D block({ Qt::red, 10, 2, 1.8 });
        block.setClock(clock);
        block.setStyle({ Qt::blue, 10, 4, 1.8 });
        clock.advance(90);
        const BlockStyle middle = block.currentStyle();
        // At half time ease-out-cubic has covered 1 − 0.5³ = 0.875 of the way, so the depth is 2 +
        // 2 × 0.875 = 3.75.
        EXPECT_GT(middle.depth, 3.0); // ease-out-cubic is past half-way at half time
        EXPECT_LT(middle.depth, 4.0);
        clock.advance(90);
        // At the full 180 ms, depth and colour land exactly on the new style.
        EXPECT_EQ(block.currentStyle().depth, 4.0);
        EXPECT_EQ(block.currentStyle().color, QColor(Qt::blue));
    }

    TEST(CartoonSurface, DepthZeroDrawsNoShadowAndGradientWinsOverColour)
    {
        // Draws a 100 × 40 surface into a 100 × 50 image, leaving 10 rows below for a shadow to
        // show in.
        auto draw = [](SurfaceStyle style) {
            return test::render(QSize(100, 50), [&](QPainter& p) { paintCartoonSurface(p, QRectF(0, 0, 100, 40), style, false); });
        };
        SurfaceStyle flat;
        flat.depth = 0;
        flat.color = Qt::yellow;
        // y 42 is 2 below the shape. With depth 0 it keeps the background white; with depth 3 the
        // ink shadow covers it.
        EXPECT_EQ(pixel(draw(flat), 50, 42), QColor(Qt::white));
        SurfaceStyle raised = flat;
        raised.depth = 3;
        EXPECT_TRUE(near(pixel(draw(raised), 50, 42), inkQColor, 2));

        // A gradient of one colour makes the check independent of where it is sampled, and it
        // shows although the colour is yellow.
        SurfaceStyle gradient = flat;
        QLinearGradient g(0, 0, 1, 0);
        g.setColorAt(0, Qt::green);
        g.setColorAt(1, Qt::green);
        gradient.gradient = g;
        EXPECT_TRUE(near(pixel(draw(gradient), 50, 20), Qt::green, 2));
    }

    TEST(PillButton, SlidingOffBeforeReleaseCancelsTheTap)
    {
        ManualClock clock;
        int taps = 0;
        CartoonPillButton button(QStringLiteral("Play"), [&] { ++taps; });
        button.setClock(clock);
        button.resize(button.sizeHint());
        button.show();
        const QPoint middle = button.rect().center();
        QTest::mousePress(&button, Qt::LeftButton, {}, middle);
        clock.advance(80);
        // After 80 ms pressed, the button is fully down.
        EXPECT_DOUBLE_EQ(button.pressDepth(), 1.0);
        // Moving off before the release cancels the tap.
        QTest::mouseMove(&button, QPoint(-30, -30));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-30, -30));
        EXPECT_EQ(taps, 0);
        EXPECT_FALSE(button.isPressed());
        clock.advance(80);
        // 80 ms after the cancel, the button is fully up again.
        EXPECT_DOUBLE_EQ(button.pressDepth(), 0.0);

        // A click over the middle still taps once, so the cancelled press left nothing behind.
        QTest::mouseClick(&button, Qt::LeftButton, {}, middle);
        EXPECT_EQ(taps, 1);
    }

    TEST(DPad, KeyFiresOnReleaseOnceAndOnlyItsOwn)
    {
        QStringList fired;
        CartoonDPad3D pad([&] { fired << "up"; }, [&] { fired << "down"; }, [&] { fired << "left"; }, [&] { fired << "right"; });
        pad.show();
        QWidget* left = pad.key(PadDirection::left);
        // A press alone fires nothing; the release on the same key fires its callback and no
        // other.
        QTest::mousePress(left, Qt::LeftButton, {}, QPoint(24, 20));
        EXPECT_TRUE(fired.isEmpty());
        QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(24, 20));
        EXPECT_EQ(fired, QStringList { "left" });
        // Layout: up centred above the row of three, 6 between them, 10 between keys.
        EXPECT_EQ(pad.key(PadDirection::down)->x() - left->x(), 58);
        EXPECT_EQ(pad.key(PadDirection::down)->y() - pad.key(PadDirection::up)->y(), 54);
        EXPECT_EQ(pad.key(PadDirection::up)->x(), pad.key(PadDirection::down)->x());
    }

    TEST(AppBar, PreferredHeightWithAndWithoutTabBar)
    {
        class TabBar : public QWidget {
        public:
            // A tab bar asking for 48 in height.
            QSize sizeHint() const override { return QSize(300, 48); }
        };
        CartoonAppBar plain(QStringLiteral("Games"));
        EXPECT_EQ(plain.sizeHint().height(), 59);
        CartoonAppBar withTabs(QStringLiteral("Achievements"), false, {}, new TabBar);
        // 59 + 48 = 107: the tab bar's hint is added to the plain height.
        EXPECT_EQ(withTabs.sizeHint().height(), 107);

        // In a page layout, the bar gets exactly that height; its bottom 2.6 is the ink outline.
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new CartoonAppBar(QStringLiteral("Games"), true);
        layout->addWidget(bar);
        layout->addStretch(1);
        page.resize(400, 300);
        page.show();
        // The layout gives the bar its preferred 59, and the page's extra height goes to the
        // stretch.
        EXPECT_EQ(bar->height(), 59);
        const QImage image = grab(*bar);
        // y 58 lies in the bottom outline; x 1 and 398 sample the gradient's left and right
        // colours.
        EXPECT_TRUE(near(pixel(image, 200, 58), inkQColor, 2));
        EXPECT_TRUE(near(pixel(image, 1, 30), QColor::fromRgba(0xFF4F46E5), 4));
        EXPECT_TRUE(near(pixel(image, 398, 30), QColor::fromRgba(0xFF7C3AED), 4));
    }

    TEST(AppBar, TheLogoStandsAtTheLeadingEdgeClearOfTheActions)
    {
        for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
            auto* action = new QWidget;
            action->setFixedSize(40, 40);
            CartoonAppBar bar(QStringLiteral("Tavlorin"), true, { action });
            QPixmap logo(30, 30);
            logo.fill(Qt::red);
            bar.setLogo(logo);
            bar.setLayoutDirection(direction);
            bar.resize(400, 59);
            bar.show();
            // Waits until the window is shown before grabbing.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
            const QImage image = grab(bar);
            // Scans the rectangle, including its right and bottom edges, for any pixel near red.
            auto redIn = [&image](const QRect& area) {
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        if (near(pixel(image, x, y), Qt::red, 10))
                            return true;
                return false;
            };
            const bool rtl = direction == Qt::RightToLeft;
            // 33 from the leading edge at y 28: x 33 left to right, 400 − 33 = 367 right to left.
            EXPECT_TRUE(redIn(QRect(rtl ? 400 - 33 : 33, 28, 1, 1)));
            // The action's geometry is in its parent's coordinates, so it is moved into the bar's
            // before scanning.
            EXPECT_FALSE(redIn(action->geometry().translated(action->parentWidget()->mapTo(&bar, QPoint()))));
        }
    }

    TEST(PolkaBackground, ThirtyByThirtyShowsOneDotAt12)
    {
        for (bool dark : { false, true }) {
            CartoonPolkaBackground background(nullptr, dark);
            background.resize(30, 30);
            const QImage image = grab(background);
            const QColor fill = QColor::fromRgba(dark ? 0xFF0B1120 : 0xFFF0F6FF);
            const QColor dot = QColor::fromRgba(dark ? 0xFF1E293B : 0xFFDBEAFE);
            // The dot's centre at (12, 12) shows the dot colour.
            EXPECT_TRUE(near(pixel(image, 12, 12), dot, 2));
            int marked = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    if (pixel(image, x, y) != fill) {
                        ++marked;
                        // Every pixel off the fill must lie within 3 of the dot's centre, measured
                        // from the pixel's centre.
                        EXPECT_LE(std::hypot(x + 0.5 - 12, y + 0.5 - 12), 3.0) << x << "," << y;
                    }
            // More than 8 such pixels, so the dot is more than a speck.
            EXPECT_GT(marked, 8);
        }
        // The next dot on a larger page sits 26 further.
        CartoonPolkaBackground wide;
        wide.resize(60, 30);
        // 12 + 26 = 38.
        EXPECT_TRUE(near(pixel(grab(wide), 38, 12), QColor::fromRgba(0xFFDBEAFE), 2));
    }

    TEST(PolkaBackground, TilesOnlyWherePeriodsAreWholeDevicePixels)
    {
        // Worked against the 26-unit period: scale 2 gives 52, a whole number, and tiles; 1.25
        // gives 32.5 and does not; 0.5 gives a whole 13 yet does not. A half-pixel offset, a scale
        // of 2 on one axis only, and a rotation do not tile either.
        struct Case {
            const char* name;
            QTransform transform;
            bool tiles;
        } cases[] = {
            { "identity", QTransform(), true },
            { "whole offset", QTransform::fromTranslate(238, -40), true },
            { "scale 2", QTransform::fromScale(2, 2), true },
            { "scale 1.25", QTransform::fromScale(1.25, 1.25), false },
            // A view the stage shows shrunk: a period of whole pixels, but a tile painted under one pixel a
            // unit would come out enlarged.
            { "scale 0.5", QTransform::fromScale(0.5, 0.5), false },
            { "half-pixel offset", QTransform::fromTranslate(0.5, 0), false },
            { "uneven scale", QTransform::fromScale(2, 1), false },
            { "rotation", QTransform().rotate(10), false },
        };
        // The image only hosts painters carrying each transform.
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A new painter for each case, ended at the close of the iteration, so only one is
            // active on the image at a time.
            QPainter painter(&image);
            painter.setTransform(c.transform);
            EXPECT_EQ(polkaBackgroundTiles(painter), c.tiles);
        }
    }

    TEST(PolkaBackground, PagesOfAnySizeAndScaleMatchDotByDotDrawing)
    {
        // Sizes that are not multiples of 26, a page too small for any dot (5 × 5, with the first
        // dot at 12), and scales where tiling is used (1, 2) and where it is not (1.25).
        struct Case {
            QSize size;
            qreal scale;
        } cases[] = { { { 300, 200 }, 1 }, { { 311, 207 }, 1 }, { { 13, 40 }, 1 }, { { 250, 130 }, 2 }, { { 250, 130 }, 1.25 }, { { 5, 5 }, 1 } };
        for (const Case& c : cases) {
            for (bool dark : { false, true }) {
                SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " at " << c.scale << (dark ? " dark" : ""));
                auto page = [&] {
                    // The image is size × scale device pixels with that device pixel ratio, so
                    // painting stays in logical units; magenta shows wherever a drawing leaves the
                    // page uncovered.
                    QImage image(c.size * c.scale, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(c.scale);
                    image.fill(Qt::magenta);
                    return image;
                };
                QImage tiled = page();
                {
                    QPainter painter(&tiled);
                    paintPolkaBackground(painter, c.size, dark);
                }
                QImage dotted = page();
                {
                    QPainter painter(&dotted);
                    painter.fillRect(QRectF(QPointF(), c.size), QColor::fromRgba(dark ? 0xFF0B1120 : 0xFFF0F6FF));
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor::fromRgba(dark ? 0xFF1E293B : 0xFFDBEAFE));
                    // Dots every 26 from 12 on both axes, as long as the centre lies on the page.
                    for (double y = 12; y < c.size.height(); y += 26)
                        for (double x = 12; x < c.size.width(); x += 26)
                            painter.drawEllipse(QPointF(x, y), 2.1, 2.1);
                }
                // Exact equality, so tiling must match drawing dot by dot, down to the
                // antialiasing.
                EXPECT_TRUE(tiled == dotted);
            }
        }
    }

} // namespace
} // namespace tavlorin
