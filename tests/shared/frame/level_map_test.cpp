// The level map's rules: the snake order, unlocking, links and the look of each node, and its pixels.
#include "shared/frame/level_map.h"

#include "l10n/app_localizations.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include "qt_test_app.h"

using namespace tavlorin;
using namespace tavlorin::frame;

namespace {

QMap<int, int> starsOn(std::initializer_list<int> levels)
{
    QMap<int, int> stars;
    for (int level : levels)
        stars.insert(level, 2);
    return stars;
}

// The widget's own picture on a clear ground.
QImage rendered(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

int highestUnlocked(const QMap<int, int>& stars) { return stars.isEmpty() ? 1 : std::min(30, stars.lastKey() + 1); }

TEST(LevelMap, RowsSnakeAcrossTheMap)
{
    EXPECT_EQ(levelRow(0), (std::array<int, 5> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(levelRow(1), (std::array<int, 5> { 10, 9, 8, 7, 6 }));
    EXPECT_EQ(levelRow(5), (std::array<int, 5> { 30, 29, 28, 27, 26 }));
}

TEST(LevelMap, UnlockingAndLinksFollowTheHighestUnlockedLevel)
{
    struct Case {
        QMap<int, int> stars;
        int highest;
        bool row0Down, row1Down;
        int lastUnlocked;
    };
    const Case cases[] = {
        { {}, 1, false, false, 1 },
        { starsOn({ 1, 2, 3, 4, 5, 6, 7 }), 8, true, false, 8 },
        { starsOn({ 12 }), 13, true, true, 13 }, // levels 1 to 11 unlocked without stars
        { starsOn({ 30 }), 30, true, true, 30 },
    };
    for (const Case& c : cases) {
        const int highest = highestUnlocked(c.stars);
        EXPECT_EQ(highest, c.highest);
        EXPECT_EQ(verticalLinkLit(0, highest), c.row0Down);
        EXPECT_EQ(verticalLinkLit(1, highest), c.row1Down);
        for (int level = 1; level <= 30; ++level)
            EXPECT_EQ(levelNodeState(c.stars, level, 1, highest).unlocked, level <= c.lastUnlocked) << level;
    }
    // The left node in screen order decides, also on rows that run backwards: right of 9 is 8.
    EXPECT_TRUE(horizontalLinkLit(levelRow(1)[1], 10)); // 9 < 10
    EXPECT_FALSE(horizontalLinkLit(levelRow(1)[0], 10)); // 10 is not below 10
    EXPECT_EQ(totalStars({ { 1, 3 }, { 2, 1 }, { 7, 2 } }), 6);
}

TEST(LevelMap, NodeLooks)
{
    struct Case {
        const char* name;
        LevelNodeState node;
        QRgb fill, outline;
        double width, radius;
        bool shadow;
        const char* badge;
    };
    const QRgb ink = ink::frame;
    const Case cases[] = {
        { "locked", { 7, 0, false, false, false, false }, 0xFFCBD5E1, 0xFF94A3B8, 2.1, 14, false, "" },
        { "locked final", { 30, 0, false, false, true, false }, 0xFFCBD5E1, 0xFF94A3B8, 2.8, 18, false, "🏆" },
        { "current milestone", { 25, 0, true, true, false, true }, kYellow, kViolet, 2.8, 18, true, "👑" },
        { "final", { 30, 3, true, false, true, false }, 0xFFFEF08A, ink, 2.8, 18, true, "🏆" },
        { "milestone", { 10, 3, true, false, false, true }, 0xFFDDD6FE, kViolet, 2.1, 18, true, "👑" },
        { "with stars", { 3, 1, true, false, false, false }, 0xFFBBF7D0, ink, 2.1, 14, true, "" },
        { "open", { 4, 0, true, false, false, false }, 0xFFFFFFFF, ink, 2.1, 14, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelNodeLook look = levelNodeLook(c.node);
        EXPECT_EQ(look.fill.rgba(), c.fill);
        EXPECT_EQ(look.outline.rgba(), c.outline);
        EXPECT_DOUBLE_EQ(look.outlineWidth, c.width);
        EXPECT_DOUBLE_EQ(look.radius, c.radius);
        EXPECT_EQ(look.shadow.has_value(), c.shadow);
        EXPECT_EQ(look.badge, QString::fromUtf8(c.badge));
    }
    const LevelNodeState current = levelNodeState(starsOn({ 1 }), 25, 25, 30);
    EXPECT_TRUE(current.current && current.milestone && current.unlocked);
}

TEST(LevelMap, PathPaintsLitAndUnlitLinks)
{
    fixtures::ensureQtApp();
    const QMap<int, int> stars = starsOn({ 1, 2, 3, 4, 5, 6, 7 });
    LevelPathView path({ stars, 8, 8 }, false, {});
    path.resize(400, path.heightForWidth(400));
    const QImage image = rendered(&path);
    auto at = [&](QRectF r) { return image.pixelColor(r.center().toPoint()); };
    EXPECT_EQ(at(path.verticalLinkRect(0)), QColor(0xFF22C55E));
    EXPECT_EQ(at(path.verticalLinkRect(1)), QColor(0xFFCBD5E1));
    EXPECT_EQ(at(path.horizontalLinkRect(0, 0)), QColor(0xFF22C55E));
    EXPECT_EQ(at(path.horizontalLinkRect(2, 0)), QColor(0xFFCBD5E1));
    // The current node (8) is yellow near its edge; a locked node (20) is grey.
    const QRectF current = path.nodeRect(8);
    EXPECT_EQ(image.pixelColor(QPoint(int(current.left() + 8), int(current.center().y()))), QColor(kYellow));
    const QRectF locked = path.nodeRect(20);
    EXPECT_EQ(image.pixelColor(QPoint(int(locked.left() + 8), int(locked.center().y()))), QColor(0xFFCBD5E1));
}

} // namespace

namespace {

// A press, moves and a release on the path, at screen positions, as a finger dragging it.
void dragPath(LevelPathView* path, QPointF from, const std::vector<double>& dys)
{
    const auto send = [path](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, path->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(path, &event);
    };
    QPointF at = path->mapToGlobal(from);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (double dy : dys) {
        at.ry() += dy;
        send(QEvent::MouseMove, at, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

TEST(LevelMapSheet, ThePathDragsWithItsSheet)
{
    fixtures::ensureQtApp();
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    QWidget host;
    host.resize(420, 800);
    int chosen = 0;
    bool closed = false;
    auto* sheet = new LevelMapSheet({ starsOn({ 1, 2 }), 3, 3 }, false, [&](int level) { chosen = level; },
        [&] { closed = true; }, &host);
    host.show();
    LevelPathView* path = sheet->path();
    const double pathTop = path->mapTo(&host, QPoint(0, 0)).y();

    // Up from a node: the sheet grows by the drag and the path rises with it; the node is not chosen.
    dragPath(path, path->nodeRect(1).center(), { -10, -30, -40 });
    EXPECT_NEAR(sheet->fraction(), LevelMapSheet::kOpenFraction + 80.0 / 800, 1e-9);
    EXPECT_NEAR(path->mapTo(&host, QPoint(0, 0)).y(), pathTop - 80, 1.5);
    EXPECT_EQ(chosen, 0);

    // Down past the smallest size closes the sheet.
    dragPath(path, path->nodeRect(2).center(), { 100, 200, 300 });
    EXPECT_TRUE(closed);
    EXPECT_EQ(chosen, 0);

    // A tap still chooses.
    auto* again = new LevelMapSheet({ starsOn({ 1, 2 }), 3, 3 }, false, [&](int level) { chosen = level; }, [] { }, &host);
    again->show();
    dragPath(again->path(), again->path()->nodeRect(2).center(), {});
    EXPECT_EQ(chosen, 2);
}

// On a wide window the sheet stays a column in the middle, so the five nodes of a row keep the shape of a
// tile rather than stretching into bars; on a narrow one it spans the window.
TEST(LevelMapSheet, NodesKeepTheirShapeOnAWideWindow)
{
    fixtures::ensureQtApp();
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    for (const QSize size : { QSize(1280, 720), QSize(1920, 1080), QSize(420, 640) }) {
        SCOPED_TRACE(size.width());
        QWidget host;
        host.resize(size);
        auto* sheet = new LevelMapSheet({ starsOn({ 1 }), 2, 2 }, false, {}, {}, &host);
        host.show();
        QCoreApplication::processEvents();
        const QRectF node = sheet->path()->nodeRect(1);
        EXPECT_LE(node.width(), 1.5 * node.height());
        EXPECT_GE(node.width(), 0.75 * node.height());
        const QRectF panel = sheet->sheetRect();
        EXPECT_NEAR(panel.center().x(), size.width() / 2.0, 1);
        EXPECT_EQ(panel.width() == size.width(), size.width() < 600);
        const QRect path(sheet->path()->mapTo(&host, QPoint(0, 0)), sheet->path()->size());
        EXPECT_TRUE(panel.contains(path.topLeft()) && panel.right() >= path.right());
    }
}

// Right to left the map turns round: level 1 at the right, the path turning down at the left under the first
// row, the header's badge at the right and its close button at the left; a tap chooses the node drawn there.
TEST(LevelMapSheet, RightToLeftTheMapTurnsRound)
{
    fixtures::ensureQtApp();
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(420, 800);
        int chosen = 0;
        auto* sheet = new LevelMapSheet({ starsOn({ 1 }), 2, 2 }, false, [&](int level) { chosen = level; }, {}, &host);
        host.show();
        QCoreApplication::processEvents();
        LevelPathView* path = sheet->path();
        const double middle = path->width() / 2.0;
        EXPECT_EQ(path->nodeRect(1).center().x() > middle, rtl);
        EXPECT_EQ(path->nodeRect(5).center().x() < middle, rtl);
        EXPECT_EQ(path->verticalLinkRect(0).center().x() < middle, rtl);
        EXPECT_EQ(path->horizontalLinkRect(0, 0).center().x() > middle, rtl);
        EXPECT_EQ(sheet->closeButton()->geometry().center().x() < sheet->sheetRect().center().x(), rtl);

        const QImage image = rendered(path);
        const QRectF current = path->nodeRect(2);
        EXPECT_EQ(image.pixelColor(QPoint(int(current.left() + 8), int(current.center().y()))), QColor(kYellow));
        dragPath(path, current.center(), {});
        EXPECT_EQ(chosen, 2);
    }
}

// The keys walk the nodes as the player sees them, turning round with the map right to left, pass over a
// locked level without choosing it and bring a level scrolled out of sight into view.
TEST(LevelMapSheet, KeysWalkTheMapAsItStandsAndChooseAnOpenLevel)
{
    fixtures::ensureQtApp();
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
        const bool rtl = direction == Qt::RightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        QWidget host;
        host.setLayoutDirection(direction);
        host.resize(420, 560);
        int chosen = 0;
        auto* sheet = new LevelMapSheet({ starsOn({ 1, 2, 3, 4, 5, 6 }), 2, 7 }, false, [&](int level) { chosen = level; }, {}, &host);
        host.show();
        sheet->setFocus();
        QCoreApplication::processEvents();
        const auto key = [](Qt::Key k) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, k);
        };
        const Qt::Key towardSeven = rtl ? Qt::Key_Left : Qt::Key_Right;
        LevelPathView* path = sheet->path();

        key(Qt::Key_Return); // shows the ring on the current level, chooses nothing yet
        EXPECT_EQ(path->cursorLevel(), 2);
        EXPECT_EQ(chosen, 0);
        key(Qt::Key_Down); // under 2 on the screen stands 9, locked
        EXPECT_EQ(path->cursorLevel(), 9);
        key(Qt::Key_Space);
        EXPECT_EQ(chosen, 0);
        key(towardSeven);
        key(towardSeven);
        EXPECT_EQ(path->cursorLevel(), 7);
        key(towardSeven);
        key(towardSeven);
        key(towardSeven); // the row's end holds it
        EXPECT_EQ(path->cursorLevel(), 6);

        const QImage image = rendered(path);
        const QRectF ring = path->nodeRect(6);
        EXPECT_EQ(image.pixelColor(QPoint(int(ring.center().x()), int(ring.top() - 2))), QColor(kViolet));

        for (int row = 0; row < 6; ++row)
            key(Qt::Key_S);
        EXPECT_EQ(path->cursorLevel(), 26);
        const QRect seen = path->visibleRegion().boundingRect();
        EXPECT_TRUE(seen.contains(path->nodeRect(26).toRect())) << "level 26 was left out of sight";

        key(Qt::Key_W);
        key(Qt::Key_W);
        key(Qt::Key_W);
        key(Qt::Key_W);
        key(Qt::Key_Enter);
        EXPECT_EQ(chosen, 6);
    }
}
