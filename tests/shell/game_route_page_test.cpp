// The game route page: 404, same game on both routes, registry rebuilds.
#include "shell/game_route_page.h"

#include "core/router/app_location.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "fake_game_module.h"
#include "qt_test_app.h"

using namespace tavlorin;

namespace {

// Each call builds a new registry holding only fake modules with these ids, so each `setRegistry`
// below receives a new registry object.
std::shared_ptr<const GameRegistry> registryOf(std::initializer_list<const char*> ids)
{
    return std::make_shared<const GameRegistry>(fixtures::fakeModules(ids));
}

} // namespace

TEST(GameRoutePage, ShowsTheFrameOr404AndFollowsRegistryRebuilds)
{
    fixtures::ensureQtApp();
    int framesMade = 0;
    // The frame's text is the module id, a bar, then the daily date or nothing. This lets the test
    // read which game and which date reached the frame, while the counter records how many frames
    // were built.
    auto factory = [&](GameModulePtr module, const GameRouteArgs& args, QWidget* parent) {
        ++framesMade;
        auto* frame = new QLabel(module->metadata().id + QStringLiteral("|") + QString::fromStdString(args.dailyDate.value_or("")), parent);
        return frame;
    };

    // Both route forms carry the same game and the same query, and both are expected to give the
    // same frame text.
    for (const char* location : { "/g/sudoku?dailyDate=2025-03-05&dailySeed=x1", "/play/sudoku?dailyDate=2025-03-05&dailySeed=x1" }) {
        GameRoutePage page(matchLocation(location).game, factory);
        page.setRegistry(registryOf({ "chess", "sudoku" }));
        auto* frame = qobject_cast<QLabel*>(page.frame());
        ASSERT_NE(frame, nullptr) << location;
        EXPECT_EQ(frame->text(), QStringLiteral("sudoku|2025-03-05"));
        // The page's args are expected to hold no daily seed, even though both locations carry
        // `dailySeed=x1`.
        EXPECT_EQ(page.args().dailySeed, std::nullopt);

        // A rebuilt registry that still has the game keeps the very same frame.
        page.setRegistry(registryOf({ "sudoku" }));
        EXPECT_EQ(page.frame(), frame);
        // One without it shows the not-found page.
        page.setRegistry(registryOf({ "chess" }));
        EXPECT_TRUE(page.showsNotFound());
        EXPECT_EQ(page.frame(), nullptr);
    }
    // Two frames are made, one per location: the rebuild that keeps sudoku reuses the existing
    // frame, and the one without sudoku builds no frame.
    EXPECT_EQ(framesMade, 2);

    GameRoutePage missing(matchLocation("/g/no_such_game").game, factory);
    missing.setRegistry(registryOf({ "chess" }));
    auto* text = missing.findChild<QLabel*>(QStringLiteral("notFoundText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("404: no_such_game"));
    // The id taken from the location is shown as plain text, so it is never read as rich-text
    // markup.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
}
