// Tests of the shared painters: curves, shades, the 3-D painters, the frame's glyphs and texts.
#include "probes.h"

#include "shared/rendering/animation.h"
#include "shared/rendering/cartoon_3d.h"
#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/frame_glyphs.h"
#include "shared/rendering/playing_card.h"

#include <gtest/gtest.h>

#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>

#include <cmath>

namespace tavlorin {
namespace {

    using test::near;
    using test::over;
    using test::pixel;
    using test::render;


    TEST(Curves, EndPointsMidpointsAndOvershoot)
    {
        for (const CubicCurve* curve : { &curves::easeOut, &curves::easeOutCubic, &curves::easeOutBack }) {
            EXPECT_DOUBLE_EQ((*curve)(0), 0);
            EXPECT_DOUBLE_EQ((*curve)(1), 1);
        }
        // The ease-out family runs ahead of linear time; only ease-out-back passes 1 before settling.
        // Reference values of the three curves at half time, solved independently.
        EXPECT_NEAR(curves::easeOut(0.5), 0.68464, 1e-4);
        EXPECT_NEAR(curves::easeOutCubic(0.5), 0.87509, 1e-4);
        double peak = 0;
        for (int i = 0; i <= 100; ++i)
            peak = std::max(peak, curves::easeOutBack(i / 100.0));
        EXPECT_NEAR(peak, 1.08686, 1e-3);
        EXPECT_LT(curves::easeOut(0.3), curves::easeOut(0.31));
    }

    TEST(Shades, VeryLightAndVeryDarkColoursStillGetTwoShades)
    {
        EXPECT_NEAR(shiftLightness(Qt::white, 0.24, 0, 0.96).lightnessF(), 0.96, 0.01);
        EXPECT_NEAR(shiftLightness(Qt::white, -0.22, 0.05, 1).lightnessF(), 0.78, 0.01);
        EXPECT_NEAR(shiftLightness(Qt::black, 0.24, 0, 0.96).lightnessF(), 0.24, 0.01);
        EXPECT_NEAR(shiftLightness(Qt::black, -0.22, 0.05, 1).lightnessF(), 0.05, 0.01);
        // Hue and alpha survive the shift.
        const QColor shifted = shiftLightness(QColor::fromRgba(0x80F97316), 0.1, 0, 1);
        EXPECT_EQ(shifted.alpha(), 0x80);
        EXPECT_NEAR(shifted.hslHueF(), QColor::fromRgba(0xFFF97316).hslHueF(), 0.01);
        EXPECT_NEAR(relativeLuminance(Qt::white), 1.0, 1e-9);
        EXPECT_NEAR(relativeLuminance(QColor::fromRgba(0xFFE0F2FE)), 0.87, 0.02);
    }

    TEST(Contrast, ReadableInkReachesTheRatioAndKeepsItsHue)
    {
        EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-6);
        EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-6);
        struct Case {
            QRgb ink, background;
        };
        // Accent inks of the puzzles and word games on white boxes, cream cards and the dark card.
        const Case cases[] = { { 0xFFEAB308, 0xFFFFFFFF }, { 0xFFD97706, 0xFFFFFFFF }, { 0xFF0F766E, 0xFF1E293B },
            { 0xFFDC2626, 0xFF1E293B }, { 0xFFFACC15, 0xFFFFFBEB }, { 0xFF4F46E5, 0xFF0F172A } };
        for (const Case& c : cases) {
            const QColor ink = QColor::fromRgba(c.ink), background = QColor::fromRgba(c.background);
            const QColor readable = readableOn(ink, background);
            EXPECT_GE(contrastRatio(readable, background), 4.5) << std::hex << c.ink << " on " << c.background;
            EXPECT_LT(contrastRatio(readable, background), 5.5) << "no farther than needed";
            EXPECT_NEAR(readable.hslHueF(), ink.hslHueF(), 0.02) << std::hex << c.ink;
        }
        // Ink that reads already stays as it is.
        EXPECT_EQ(readableOn(inkQColor, Qt::white), inkQColor);
    }

    // Whether every pixel that is not background is a shade of blue laid on white (no colour picture).
    bool onlyBlueInk(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - c.green()) > 6 || c.blue() < c.red())
                    return false;
            }
        return true;
    }

    TEST(Suits, SignsAndSuitTextTakeTheirInk)
    {
        for (const CardSuit suit : { CardSuit::spades, CardSuit::hearts, CardSuit::clubs, CardSuit::diamonds }) {
            const QImage image = render(QSize(40, 40), [&](QPainter& p) { paintSuitSign(p, QRectF(5, 5, 30, 30), suit, Qt::blue); });
            EXPECT_EQ(pixel(image, 20, 20), QColor(Qt::blue)) << int(suit);
            EXPECT_EQ(pixel(image, 3, 3), QColor(Qt::white)) << int(suit);
            EXPECT_TRUE(onlyBlueInk(image)) << int(suit);
        }
        // Suit characters in a font list with a colour emoji family (as the application's is) come out in the
        // pen's colour.
        QFont font = cartoonFont(30, QFont::Black);
        font.setFamilies({ QFontInfo(font).family(), QStringLiteral("Noto Color Emoji") });
        const QString text = QStringLiteral("2\u2660 \u2665\u2663\u2666");
        const QImage image = render(QSize(200, 50), [&](QPainter& p) {
            p.setFont(withTextSuits(font, text));
            p.setPen(Qt::blue);
            p.drawText(QRectF(0, 0, 200, 50), Qt::AlignCenter, text);
        });
        EXPECT_TRUE(onlyBlueInk(image));
        EXPECT_EQ(withTextSuits(font, QStringLiteral("no suits")), font);
    }

    // The remembered widths: every font (size, weight, family list) and text keeps its own, asked in any order.
    TEST(TextWidth, EachFontAndTextKeepsItsOwnWidth)
    {
        QFont emoji = cartoonFont(13, QFont::Black);
        emoji.setFamilies({ QFontInfo(emoji).family(), QStringLiteral("Noto Color Emoji") });
        QFont suits = withTextSuits(emoji, QStringLiteral("\u2660"));
        QFont spaced = cartoonFont(13, QFont::Black);
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        const QFont fonts[] = { cartoonFont(13), cartoonFont(13, QFont::Black), cartoonFont(26, QFont::Black), emoji, suits, spaced };
        const QString texts[] = { QStringLiteral("\U0001F524 Goal: 5"), QStringLiteral("Goal: 5"), QStringLiteral("\u2660\u2665 W"),
            QString() };
        for (int round = 0; round < 2; ++round)
            for (const QFont& font : fonts)
                for (const QString& text : texts)
                    EXPECT_EQ(textWidth(font, text), QFontMetricsF(font).horizontalAdvance(text)) << qPrintable(font.toString()) << " " << qPrintable(text);
        EXPECT_GT(textWidth(cartoonFont(26, QFont::Black), QStringLiteral("Goal")), textWidth(cartoonFont(13, QFont::Black), QStringLiteral("Goal")));
    }

    TEST(Sphere, GroundShadowSizeAndOpacityFollowTheScale)
    {
        struct Case {
            double scale, halfWidth, opacity;
        };
        // Radius 100: the shadow is 185 s wide; its opacity is 0.24 × clamp(s, 0.3, 1).
        for (const Case& c : { Case { 0.3, 27.75, 0.072 }, Case { 0.2, 18.5, 0.072 }, Case { 1.0, 92.5, 0.24 },
                 Case { 1.5, 138.75, 0.24 } }) {
            SCOPED_TRACE(c.scale);
            const QPointF shadow(200, 360);
            const QImage image = render(QSize(400, 420), [&](QPainter& p) {
                SphereOptions options;
                options.groundShadowCenter = shadow;
                options.shadowScale = c.scale;
                Cartoon3D::drawSphere(p, { 200, 110 }, QColor::fromRgba(0xFF38BDF8), 100, options);
            });
            EXPECT_TRUE(near(pixel(image, 200, 360), over(inkQColor, c.opacity, Qt::white), 2));
            EXPECT_TRUE(near(pixel(image, int(200 + c.halfWidth - 3), 360), over(inkQColor, c.opacity, Qt::white), 2));
            EXPECT_EQ(pixel(image, int(200 + c.halfWidth + 3), 360), QColor(Qt::white));
        }
    }

    TEST(Sphere, LeavesNeitherClipNorTransformBehind)
    {
        const QImage image = render(QSize(200, 100), [](QPainter& p) {
            const QTransform before = p.transform();
            SphereOptions soccer;
            soccer.pattern = SpherePattern::soccer;
            Cartoon3D::drawSphere(p, { 50, 50 }, Qt::red, 30, soccer);
            SphereOptions basketball;
            basketball.pattern = SpherePattern::basketball;
            Cartoon3D::drawSphere(p, { 50, 50 }, Qt::red, 30, basketball);
            EXPECT_FALSE(p.hasClipping());
            EXPECT_EQ(p.transform(), before);
            p.fillRect(QRect(150, 10, 20, 20), Qt::blue);
        });
        EXPECT_EQ(pixel(image, 160, 20), QColor(Qt::blue));
        // The ball's middle carries the soccer patch in ink at 0.8 over the body.
        EXPECT_LT(pixel(image, 50, 52).lightness(), 80);
    }

    TEST(Starburst, RaysStartAtPlusXAndNoRaysDrawNothing)
    {
        const QImage empty = render(QSize(100, 100), [](QPainter& p) { Cartoon3D::drawStarburst(p, { 50, 50 }, 40, 0); });
        EXPECT_EQ(empty, render(QSize(100, 100), [](QPainter&) { }));

        const QImage ten = render(QSize(100, 100), [](QPainter& p) { Cartoon3D::drawStarburst(p, { 50, 50 }, 40, 10); });
        const QColor yellow = QColor::fromRgba(0xFFFACC15);
        auto onRay = [&](double degrees) {
            const double a = degrees * M_PI / 180;
            return pixel(ten, int(std::lround(50 + 30 * std::cos(a))), int(std::lround(50 + 30 * std::sin(a))));
        };
        EXPECT_TRUE(near(onRay(0), yellow, 8));
        EXPECT_TRUE(near(onRay(36), yellow, 8));
        EXPECT_TRUE(near(onRay(72), yellow, 8));
        EXPECT_EQ(onRay(18), QColor(Qt::white));
        // Rays begin at 0.45 of the radius: the centre stays clear.
        EXPECT_EQ(pixel(ten, 50, 50), QColor(Qt::white));
    }

    TEST(ExtrudedBox, OccupiesRectAndDepthWithItsShadowBelow)
    {
        const QColor color = QColor::fromRgba(0xFF22C55E);
        const QImage image = render(QSize(120, 120), [&](QPainter& p) {
            Cartoon3D::drawExtrudedBox(p, QRectF(10, 10, 100, 60), color, 8, 10);
        });
        // Face at the bottom of the gradient is the colour itself; the side below is the dark shade.
        EXPECT_TRUE(near(pixel(image, 60, 67), color, 10));
        EXPECT_TRUE(near(pixel(image, 60, 74), shiftLightness(color, -0.2, 0.05, 1), 6));
        // Below the outline (y 10..78), the 2.5 drop shadow in ink at 0.22.
        EXPECT_TRUE(near(pixel(image, 60, 79), over(inkQColor, 0.22, Qt::white), 6));
        EXPECT_EQ(pixel(image, 60, 81), QColor(Qt::white));
    }

    TEST(Arena, GrassWinsTheBandsAndRoadWinsTheLines)
    {
        const QColor floor = QColor::fromRgba(0xFF84CC16);
        auto draw = [&](ArenaOptions options) {
            return render(QSize(300, 300), [&](QPainter& p) {
                Cartoon3D::drawPerspectiveArena(p, { 300, 300 }, floor, floor, Qt::blue, Qt::blue, 0.0, options);
            });
        };
        const QImage both = draw({ true, true });
        const QImage grass = draw({ true, false });
        // Band 0 (y 0 .. 300 × (1/6)^1.55 ≈ 19) is tinted green on both; x = 4 stays clear of the lines.
        EXPECT_EQ(pixel(both, 4, 10), pixel(grass, 4, 10));
        EXPECT_TRUE(near(pixel(grass, 4, 10), over(QColor::fromRgba(0xFF15803D), 0.14, floor), 3));
        // The centre line is brighter on the road.
        EXPECT_GT(pixel(both, 150, 200).lightness(), pixel(grass, 150, 200).lightness());
    }

    TEST(Hoop, NetSwingShiftsTheBottomOfTheNet)
    {
        auto netBottom = [](double swing) {
            const QImage image = render(QSize(200, 200), [&](QPainter& p) {
                Cartoon3D::drawBasketballHoop(p, { 100, 120 }, 80, swing);
            }, Qt::black);
            // The bottom rung lies at y = 120 + 3 + (49.6 − 3); find its left end.
            const int y = 120 + 3 + int(std::lround(0.62 * 80 - 3));
            for (int x = 0; x < 200; ++x)
                if (pixel(image, x, y).lightness() > 128)
                    return x;
            return -1;
        };
        EXPECT_NEAR(netBottom(1) - netBottom(0), 8, 1);
    }

    TEST(Bullseye, RingsFromTheOutside)
    {
        const QColor color = QColor::fromRgba(0xFFEF4444);
        const QImage image = render(QSize(200, 200), [&](QPainter& p) { Cartoon3D::drawBullseyeTarget(p, { 100, 100 }, color, 80); });
        EXPECT_EQ(pixel(image, 100 + 70, 100), QColor(Qt::white)); // outer white ring
        EXPECT_TRUE(near(pixel(image, 100 + 45, 100), color, 2));
        EXPECT_EQ(pixel(image, 100 + 30, 100), QColor(Qt::white)); // inner white ring
        EXPECT_NEAR(pixel(image, 100, 100).hslHueF(), QColor::fromRgba(0xFFF59E0B).hslHueF(), 0.03); // the bull
    }

    TEST(FormatDuration, MinutesAndSecondsPaddedAndUncapped)
    {
        const std::pair<int, const char*> cases[] = { { 0, "00:00" }, { 75, "01:15" }, { 3599, "59:59" }, { 3600, "60:00" },
            { 6000, "100:00" } };
        for (const auto& [seconds, text] : cases)
            EXPECT_EQ(formatDuration(seconds), QString::fromLatin1(text)) << seconds;
    }

    TEST(SpeakerGlyph, RepaintsWhenMutedOrColourChanges)
    {
        const SpeakerGlyph base { false, Qt::black };
        EXPECT_FALSE((SpeakerGlyph { false, Qt::black }).needsRepaint(base));
        EXPECT_TRUE((SpeakerGlyph { false, Qt::red }).needsRepaint(base));
        EXPECT_TRUE((SpeakerGlyph { true, Qt::black }).needsRepaint(base));

        auto draw = [](bool muted) {
            return render(QSize(100, 100), [&](QPainter& p) { SpeakerGlyph { muted, Qt::black }.paint(p, QRectF(0, 0, 100, 100)); });
        };
        const QImage sounding = draw(false), muted = draw(true);
        EXPECT_EQ(pixel(sounding, 20, 50), QColor(Qt::black)); // the box
        EXPECT_EQ(pixel(sounding, 50, 50), QColor(Qt::black)); // the cone
        EXPECT_LT(pixel(sounding, 89, 50).lightness(), 60);     // the outer wave at 0.57w + 0.32w
        EXPECT_EQ(pixel(muted, 89, 50), QColor(Qt::white));
        EXPECT_LT(pixel(muted, 82, 50).lightness(), 60); // the cross's middle
        EXPECT_LT(pixel(muted, 80, 78).lightness(), 60); // the slash at (0.8w, 0.784h)
    }

} // namespace
} // namespace tavlorin
