// The two themes: the roles they fix, and a generated scheme that is usable for text.
#include "core/theme/app_theme.h"

#include <QtCore/QEvent>
#include <QtGui/QColor>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include "qt_test_app.h"

using namespace tavlorin;

namespace {
double luminance(Argb argb)
{
    const QColor c = argbColor(argb);
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(Argb a, Argb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

TEST(AppTheme, LightFixesItsRolesDarkKeepsTheGeneratedOnes)
{
    const ThemeData light = AppTheme::light();
    EXPECT_EQ(light.scheme.primary, 0xFFFF6B00u);
    EXPECT_EQ(light.scheme.secondary, 0xFF2563EBu);
    EXPECT_EQ(light.scheme.surfaceContainerHighest, 0xFFD6E8FFu);
    EXPECT_EQ(light.pageBackground, 0xFFEEF6FFu);

    const ThemeData dark = AppTheme::dark();
    EXPECT_EQ(dark.scheme.surface, 0xFF0B1120u);
    EXPECT_NE(dark.scheme.primary, 0xFFFF6B00u);
    EXPECT_NE(dark.scheme.secondary, 0xFF2563EBu);
    // The generated dark primary is a light blue of the seed's hue.
    const QColor primary = argbColor(dark.scheme.primary);
    EXPECT_GT(primary.lightnessF(), 0.6);
    EXPECT_NEAR(primary.hslHueF() * 360, argbColor(AppTheme::kSeed).hslHueF() * 360, 25);
    EXPECT_TRUE(dark.styleSheet().contains(QStringLiteral("segment")));
    // Only the dark theme gives segments colours of its own; the light one keeps the toolkit's default
    // segmented look (the chosen segment in the secondary container colour), never the filled pill button.
    const QString lightSheet = light.styleSheet();
    EXPECT_TRUE(lightSheet.contains(QStringLiteral("[variant=\"segment\"]:checked { background: ")
        + argbColor(light.scheme.secondaryContainer).name()));
    EXPECT_FALSE(lightSheet.contains(QStringLiteral("#2563eb; color: white")));
}

TEST(AppTheme, GeneratedRolesKeepTextReadable)
{
    for (bool dark : { false, true }) {
        const ColorScheme s = schemeFromSeed(AppTheme::kSeed, dark);
        const std::pair<Argb, Argb> pairs[] = { { s.primary, s.onPrimary }, { s.secondary, s.onSecondary },
            { s.primaryContainer, s.onPrimaryContainer }, { s.surface, s.onSurface }, { s.error, s.onError } };
        for (auto [back, fore] : pairs)
            EXPECT_GE(contrast(back, fore), 4.5) << dark << std::hex << " " << back << " " << fore;
    }
}

TEST(AppTheme, ApplyingTheThemeInForceAgainLeavesTheWidgetsAlone)
{
    fixtures::ensureQtApp();
    struct StyleWatcher : QWidget {
        using QWidget::QWidget;
        int changes = 0;
        void changeEvent(QEvent* event) override
        {
            if (event->type() == QEvent::StyleChange)
                ++changes;
            QWidget::changeEvent(event);
        }
    };
    QWidget root;
    auto* child = new StyleWatcher(&root);
    applyTheme(&root, AppTheme::forBrightness(false));
    root.show();
    const int afterFirst = child->changes;
    // The system's answer about dark mode often repeats what is in force: no widget is polished again.
    applyTheme(&root, AppTheme::forBrightness(false));
    EXPECT_EQ(child->changes, afterFirst);
    applyTheme(&root, AppTheme::forBrightness(true));
    EXPECT_GT(child->changes, afterFirst);
    EXPECT_EQ(root.styleSheet(), AppTheme::forBrightness(true).styleSheet());
}

TEST(AppTheme, ScrollBarsAreAHandleInTheThemesColourOverTheSurfaceBehind)
{
    fixtures::ensureQtApp();
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ThemeData theme = AppTheme::forBrightness(dark);
        QWidget root;
        root.setAutoFillBackground(true);
        applyTheme(&root, theme);
        auto* area = new QScrollArea(&root);
        area->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        content->setMinimumHeight(2000);
        area->setWidget(content);
        area->setWidgetResizable(true);
        area->setGeometry(0, 0, 200, 300);
        root.resize(200, 300);
        root.show();
        const QImage picture = root.grab().toImage();
        const QScrollBar* bar = area->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        const QPoint corner = bar->mapTo(&root, QPoint(0, 0));
        const int x = corner.x() + bar->width() / 2;
        // Scrolled to the top, the handle (at least 28 px long) starts at the bar's top.
        auto at = [&](int y) { return QColor(picture.pixel(x, corner.y() + y)).name(); };
        EXPECT_EQ(at(14), argbColor(theme.scrollHandle()).name());
        EXPECT_EQ(at(bar->height() - 14), argbColor(theme.pageBackground).name());
    }
}
