// Embedded icons render tinted, at the device pixel ratio; unknown names give nothing.
#include "shared/icons/material_icon.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace tavlorin;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "icons_test";
    static char* argv[] = { name, nullptr };
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}

} // namespace

TEST(MaterialIcon, RendersListedIconsTintedAndRefusesOthers)
{
    ensureApp();

    EXPECT_TRUE(hasMaterialIcon(QStringLiteral("round/home")));
    EXPECT_FALSE(hasMaterialIcon(QStringLiteral("round/not_listed_icon")));
    EXPECT_TRUE(materialIcon(QStringLiteral("round/not_listed_icon"), 24, Qt::red).isNull());

    const QPixmap pixmap = materialIcon(QStringLiteral("round/home"), 24, QColor(0xFA, 0xCC, 0x15), 2.0);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(48, 48));
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(24, 24));
    const QImage image = pixmap.toImage();
    // Under the roof ridge is painted in the tint; the corner stays clear.
    EXPECT_EQ(image.pixelColor(24, 18).rgb(), QColor(0xFA, 0xCC, 0x15).rgb());
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

// A view that a stage shows enlarged paints through a scale: its icons are drawn at the size they land at, as
// sharp as on a screen of that pixel ratio, not smaller pictures stretched.
TEST(MaterialIcon, AnEnlargedIconIsDrawnAtTheSizeItLandsAt)
{
    ensureApp();
    const QColor tint(0x3B, 0x82, 0xF6);
    for (const double scale : { 1.5, 2.0, 3.0 }) {
        const QSize pixels(int(40 * scale), int(40 * scale));
        QImage enlarged(pixels, QImage::Format_ARGB32_Premultiplied);
        enlarged.fill(Qt::white);
        QPainter p(&enlarged);
        p.scale(scale, scale);
        paintMaterialIcon(p, QRectF(8, 8, 24, 24), QStringLiteral("round/home"), tint);
        p.end();
        QImage dense(pixels, QImage::Format_ARGB32_Premultiplied);
        dense.setDevicePixelRatio(scale);
        dense.fill(Qt::white);
        p.begin(&dense);
        paintMaterialIcon(p, QRectF(8, 8, 24, 24), QStringLiteral("round/home"), tint);
        p.end();
        dense.setDevicePixelRatio(1);
        EXPECT_EQ(enlarged, dense) << scale;
    }
}
