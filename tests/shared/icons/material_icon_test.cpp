// Embedded icons render tinted, at the device pixel ratio; unknown names give nothing.
#include "shared/icons/material_icon.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <gtest/gtest.h>

using namespace tavlorin;

TEST(MaterialIcon, RendersListedIconsTintedAndRefusesOthers)
{
    int argc = 1;
    char name[] = "icons_test";
    char* argv[] = { name, nullptr };
    QGuiApplication app(argc, argv);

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
