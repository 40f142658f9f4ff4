// Tests of the kept pictures: a part drawn from its picture gives the pixels of drawing it directly, at any
// scale and place, and a card shown enlarged is made at the size it lands at.
#include "pixel_difference.h"
#include "probes.h"

#include "shared/rendering/cartoon_style.h"
#include "shared/rendering/kept_picture.h"
#include "shared/rendering/playing_card.h"

#include <gtest/gtest.h>

#include <QtGui/QFontInfo>

namespace tavlorin {
namespace {

    using test::render;

    int worstDifference(const QImage& a, const QImage& b) { return test::largestDifference(a, b).worst; }

    // A rounded box with an outline, drawn about `box`.
    void badge(QPainter& p, const QRectF& box)
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(0xFF0F172A), 1.8));
        p.setBrush(QColor::fromRgba(0xFFFACC15));
        p.drawRoundedRect(box, 9, 9);
    }

    // The painter's scales (a view the stage shows shrunk among them) and the places a part stands at: whole
    // pixels, and fractions that fall between device pixels after scaling.
    constexpr double scales[] = { 0.9, 1.0, 1.25, 2.0 };
    const QPointF places[] = { { 10, 8 }, { 10.3, 7.7 }, { 5.5, 3.125 } };

    // A canvas drawn on at `scale`, its origin between device pixels.
    QImage shifted(double scale, const std::function<void(QPainter&)>& draw)
    {
        return render(QSize(160, 90), [&](QPainter& p) {
            p.translate(0.5, 0.25);
            p.scale(scale, scale);
            draw(p);
        });
    }

    TEST(KeptPicture, ShapesLandAsDrawnDirectlyAtEveryScaleAndPlace)
    {
        for (const double scale : scales)
            for (const QPointF at : places) {
                const QRectF box(at, QSizeF(46.4, 21.5));
                const auto scaled = [&](const std::function<void(QPainter&)>& draw) { return shifted(scale, draw); };
                const QImage direct = scaled([&](QPainter& p) { badge(p, box); });
                // Twice: once made, once from the kept picture.
                for (int round = 0; round < 2; ++round) {
                    const QImage kept = scaled([&](QPainter& p) {
                        drawKeptPicture(p, QStringLiteral("test-badge"), box.adjusted(-2, -2, 2, 2), [&](QPainter& q) { badge(q, box); });
                    });
                    EXPECT_LE(worstDifference(direct, kept), 1) << scale << " at " << at.x() << "," << at.y() << " round " << round;
                }
            }
    }

    TEST(KeptPicture, TextsWithEmojiLandAsDrawnDirectly)
    {
        QFont font = cartoonFont(14, QFont::Black);
        font.setFamilies({ QFontInfo(font).family(), QStringLiteral("Noto Color Emoji") });
        const QString text = QStringLiteral("\U0001F0A0 Draw: 33 \u2665");
        for (const double scale : scales)
            for (const QPointF at : places) {
                const QPointF origin = at + QPointF(0, 20);
                const auto scaled = [&](const std::function<void(QPainter&)>& draw) {
                    return render(QSize(320, 80), [&](QPainter& p) {
                        p.scale(scale, scale);
                        draw(p);
                    });
                };
                const QImage direct = scaled([&](QPainter& p) {
                    p.setFont(font);
                    p.setPen(Qt::darkRed);
                    p.drawText(origin, text);
                });
                const QImage kept = scaled([&](QPainter& p) { drawTextPicture(p, origin, font, Qt::darkRed, text); });
                EXPECT_LE(worstDifference(direct, kept), 1) << scale << " at " << at.x() << "," << at.y();
                EXPECT_NE(direct, render(QSize(320, 80), [](QPainter&) {})) << "the text drew nothing";
            }
    }

    // A turned painter has no device pixels to copy onto: the part is drawn itself.
    TEST(KeptPicture, ATurnedPainterDrawsThePartItself)
    {
        const QRectF box(30, 20, 40, 20);
        const auto turned = [&](const std::function<void(QPainter&)>& draw) {
            return render(QSize(120, 120), [&](QPainter& p) {
                p.translate(60, 10);
                p.rotate(30);
                draw(p);
            });
        };
        EXPECT_EQ(turned([&](QPainter& p) { badge(p, box); }),
            turned([&](QPainter& p) { drawKeptPicture(p, QStringLiteral("test-turned"), box.adjusted(-2, -2, 2, 2), [&](QPainter& q) { badge(q, box); }); }));
    }

    // A stage that shows a card table enlarged paints through a scale: the card is made at the size it lands
    // at, as sharp as on a screen of that pixel ratio, not a smaller picture stretched.
    TEST(PlayingCard, AnEnlargedCardIsMadeAtTheSizeItLandsAt)
    {
        const PlayingCardFace face { QStringLiteral("Q"), QStringLiteral("\u2665"), true };
        const QRectF card(8, 8, 54, 74);
        for (const double scale : { 1.25, 2.0 }) {
            const QSize pixels(int(80 * scale), int(100 * scale));
            const QImage enlarged = render(pixels, [&](QPainter& p) {
                p.scale(scale, scale);
                paintPlayingCard(p, card, face);
            });
            QImage dense(pixels, QImage::Format_ARGB32_Premultiplied);
            dense.setDevicePixelRatio(scale);
            dense.fill(Qt::white);
            QPainter p(&dense);
            paintPlayingCard(p, card, face);
            p.end();
            dense.setDevicePixelRatio(1);
            EXPECT_EQ(enlarged, dense) << scale;
        }
    }

    // A view the stage shows shrunk (its least width wider than a narrow window) paints its cards through a
    // scale under one: the card lands whole at its smaller size, its outline where the box ends, not enlarged
    // and cut off by a picture made to the smaller size.
    TEST(PlayingCard, AShrunkCardLandsWholeAtItsSmallerSize)
    {
        const PlayingCardFace face { QStringLiteral("3"), QStringLiteral("\u2663"), false };
        const QRectF card(8, 8, 48, 68);
        for (const double scale : { 0.85, 0.6 }) {
            const QImage shrunk = render(QSize(80, 100), [&](QPainter& p) {
                p.scale(scale, scale);
                paintPlayingCard(p, card, face);
            });
            // The outline crosses the middle of the card's bottom and right edges, as the box is scaled.
            const auto outlineNear = [&](QPoint at, QPoint step) {
                for (int i = -2; i <= 1; ++i)
                    if (shrunk.pixelColor(at + i * step).lightness() < 110)
                        return true;
                return false;
            };
            const QPoint bottom(int(card.center().x() * scale), int(std::round(card.bottom() * scale)) - 1);
            const QPoint right(int(std::round(card.right() * scale)) - 1, int(card.center().y() * scale));
            EXPECT_TRUE(outlineNear(bottom, QPoint(0, 1))) << "no outline at the bottom edge, scale " << scale;
            EXPECT_TRUE(outlineNear(right, QPoint(1, 0))) << "no outline at the right edge, scale " << scale;
        }
    }

    // A board's backdrop kept whole, shown by a stage at its scale: copied one to one, it gives the pixels of
    // drawing it directly, and it is drawn once.
    TEST(CachedBackdrop, LandsAsDrawnDirectlyAtEveryScaleAndPlaceAndIsDrawnOnce)
    {
        for (const double scale : scales)
            for (const QPointF at : places) {
                const QRectF box(at + QPointF(2.25, 2.5), QSizeF(46.4, 21.5));
                const auto scaled = [&](const std::function<void(QPainter&)>& draw) { return shifted(scale, draw); };
                const QImage direct = scaled([&](QPainter& p) { badge(p, box); });
                CachedBackdrop backdrop;
                int drawn = 0;
                for (int round = 0; round < 2; ++round) {
                    const QImage kept = scaled([&](QPainter& p) {
                        backdrop.paint(p, QRectF(at, QSizeF(52, 28)), 7, [&](QPainter& q) {
                            ++drawn;
                            badge(q, box);
                        });
                    });
                    EXPECT_LE(worstDifference(direct, kept), 1) << scale << " at " << at.x() << "," << at.y() << " round " << round;
                }
                EXPECT_EQ(drawn, 1) << scale << " at " << at.x() << "," << at.y();
            }
    }

} // namespace
} // namespace tavlorin
