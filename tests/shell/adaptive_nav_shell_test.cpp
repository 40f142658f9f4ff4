// The navigation frame: breakpoints, branches kept alive across layout changes, taps.
#include "shell/adaptive_nav_shell.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <vector>
#include <gtest/gtest.h>

#include "qt_test_app.h"

using namespace tavlorin;

namespace {

std::array<NavDestination, kBranchCount> destinations()
{
    return { NavDestination { "round/home", "outlined/home", "Home" }, { "round/grid_view", "outlined/grid_view", "Games" },
        { "round/favorite", "round/favorite_border", "Favorites" }, { "round/emoji_events", "outlined/emoji_events", "Awards" },
        { "round/settings", "outlined/settings", "Settings" } };
}
} // namespace

TEST(AdaptiveNavShell, BreakpointsAndBranchStateAcrossLayouts)
{
    fixtures::ensureQtApp();
    EXPECT_EQ(navLayoutForWidth(1000), NavLayout::wideRail);
    EXPECT_EQ(navLayoutForWidth(999), NavLayout::compactRail);
    EXPECT_EQ(navLayoutForWidth(720), NavLayout::compactRail);
    EXPECT_EQ(navLayoutForWidth(719), NavLayout::bottomBar);

    int created = 0;
    std::vector<QWidget*> parents;
    AdaptiveNavShell shell([&](Branch, QWidget* parent) {
        ++created;
        parents.push_back(parent);
        return new QLineEdit(parent);
    });
    shell.navigation()->setDestinations(destinations());
    shell.resize(1280, 720);
    shell.show();
    EXPECT_EQ(created, 1); // only the home branch so far
    shell.showBranch(Branch::catalog);
    auto* search = qobject_cast<QLineEdit*>(shell.branchWidget(Branch::catalog));
    ASSERT_NE(search, nullptr);
    // Screens are made inside the shell (styled once, as they are built), and one made while the shell is
    // on the screen still shows.
    for (QWidget* parent : parents)
        EXPECT_TRUE(parent && shell.isAncestorOf(parent));
    EXPECT_TRUE(search->isVisible());
    search->setText(QStringLiteral("sudo"));

    for (int width : { 999, 719, 1000 }) {
        shell.resize(width, 700);
        EXPECT_EQ(shell.layoutKind(), navLayoutForWidth(width));
        EXPECT_EQ(shell.currentBranch(), Branch::catalog);
        EXPECT_EQ(shell.branchWidget(Branch::catalog), search);
        EXPECT_EQ(search->text(), QStringLiteral("sudo"));
    }
    EXPECT_EQ(shell.navigation()->width(), kWideRailWidth);
    EXPECT_EQ(created, 2);
}

TEST(AdaptiveNavShell, TapsSwitchBranchesAndReselectReturnsHome)
{
    fixtures::ensureQtApp();
    AdaptiveNavShell shell([](Branch, QWidget*) { return new QWidget; });
    shell.navigation()->setDestinations(destinations());
    for (int width : { 1280, 800, 500 }) {
        shell.resize(width, 700);
        shell.show();
        shell.showBranch(Branch::home);
        QSignalSpy reselected(&shell, &AdaptiveNavShell::branchReselected);
        NavigationBarWidget* nav = shell.navigation();
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->destinationRect(3).center().toPoint());
        EXPECT_EQ(shell.currentBranch(), Branch::achievements) << width;
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->destinationRect(3).center().toPoint());
        ASSERT_EQ(reselected.count(), 1) << width;
        EXPECT_EQ(reselected.at(0).at(0).value<Branch>(), Branch::achievements);
    }
}

TEST(AdaptiveNavShell, SelectedDestinationIsYellow)
{
    fixtures::ensureQtApp();
    AdaptiveNavShell shell([](Branch, QWidget*) { return new QWidget; });
    shell.navigation()->setDestinations(destinations());
    shell.resize(1280, 720);
    shell.showBranch(Branch::favorites);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.navigation()->selectionAnimating(); }, 5000));
    const QImage image = shell.navigation()->grab().toImage();
    const QRectF item = shell.navigation()->destinationRect(2);
    EXPECT_EQ(image.pixelColor(QPoint(int(item.right()) - 12, int(item.center().y()))).rgb(), QColor(0xFA, 0xCC, 0x15).rgb());
    const QRectF other = shell.navigation()->destinationRect(0);
    EXPECT_NE(image.pixelColor(QPoint(int(other.right()) - 12, int(other.center().y()))).rgb(), QColor(0xFA, 0xCC, 0x15).rgb());
}

// Switching to a language written right to left moves the rail to the right edge at once and puts each
// destination's icon at the item's right end; left to right the icon stands at the left end.
TEST(AdaptiveNavShell, RightToLeftMirrorsTheRailAtOnce)
{
    fixtures::ensureQtApp();
    AdaptiveNavShell shell([](Branch, QWidget*) { return new QWidget; });
    shell.navigation()->setDestinations(destinations());
    shell.resize(1280, 720);
    shell.show();
    shell.showBranch(Branch::favorites);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.navigation()->selectionAnimating(); }, 5000));
    // Pixels of ink in a strip of the selected (yellow) item, 10 to 40 px in from one of its ends.
    const auto inkAt = [&](bool rightEnd) {
        const QImage image = shell.navigation()->grab().toImage();
        const QRectF item = shell.navigation()->destinationRect(2);
        int ink = 0;
        for (int y = int(item.center().y()) - 8; y <= int(item.center().y()) + 8; ++y)
            for (int dx = 10; dx < 40; ++dx) {
                const int x = rightEnd ? int(item.right()) - dx : int(item.left()) + dx;
                ink += image.pixelColor(x, y).rgb() != QColor(0xFA, 0xCC, 0x15).rgb();
            }
        return ink;
    };
    EXPECT_EQ(shell.navigation()->x(), 0);
    EXPECT_GT(inkAt(false), 20);
    EXPECT_EQ(inkAt(true), 0);

    shell.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(shell.navigation()->geometry().right(), shell.width() - 1);
    EXPECT_GT(inkAt(true), 20);
    EXPECT_EQ(inkAt(false), 0);
}

// Right to left the bottom bar reads from the right: the first destination, selected, stands at the right
// end, and a click near the left end goes to the last.
TEST(AdaptiveNavShell, RightToLeftTurnsTheBottomBarRound)
{
    fixtures::ensureQtApp();
    AdaptiveNavShell shell([](Branch, QWidget*) { return new QWidget; });
    shell.navigation()->setDestinations(destinations());
    shell.setLayoutDirection(Qt::RightToLeft);
    shell.resize(420, 640);
    shell.show();
    ASSERT_EQ(shell.layoutKind(), NavLayout::bottomBar);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.navigation()->selectionAnimating(); }, 5000));
    NavigationBarWidget* nav = shell.navigation();
    const QImage image = nav->grab().toImage();
    const auto yellowIn = [&](int left, int right) {
        int count = 0;
        for (int x = left; x < right; ++x)
            count += image.pixelColor(x, 25).rgb() == QColor(0xFA, 0xCC, 0x15).rgb();
        return count;
    };
    EXPECT_GT(yellowIn(nav->width() - 84, nav->width()), 10);
    EXPECT_EQ(yellowIn(0, nav->width() - 84), 0);
    QTest::mouseClick(nav, Qt::LeftButton, {}, QPoint(20, 36));
    EXPECT_EQ(shell.currentBranch(), Branch::settings);
}

// A label too long for one line even at the least size breaks between its words onto two lines, each within
// its destination, and the bar still holds them.
TEST(AdaptiveNavShell, ALongBarLabelTakesTwoLines)
{
    fixtures::ensureQtApp();
    AdaptiveNavShell shell([](Branch, QWidget*) { return new QWidget; });
    auto labels = destinations();
    labels[4].label = QStringLiteral("Configuración general");
    shell.navigation()->setDestinations(labels);
    shell.resize(420, 640);
    shell.show();
    NavigationBarWidget* nav = shell.navigation();
    const NavigationBarWidget::DestinationLabel label = nav->destinationLabel(4);
    ASSERT_EQ(label.lines, QStringList({ QStringLiteral("Configuración"), QStringLiteral("general") }));
    for (const QString& line : label.lines)
        EXPECT_LE(QFontMetricsF(label.font).horizontalAdvance(line), nav->destinationRect(4).width() - 4);
    EXPECT_EQ(nav->destinationLabel(0).lines, QStringList { QStringLiteral("Home") });
    const QImage image = nav->grab().toImage();
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, image.height() - 1), image.pixel(0, image.height() - 1)) << x;
}
