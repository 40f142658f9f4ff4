// The catalogue screen: counts, category pills, live search, random launch, poster and the filter's cost.
#include "features/catalog/catalog_screen.h"
#include "shared/widgets/game_card.h"
#include "shared/widgets/game_grid.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include "screen_fixture.h"

using namespace tavlorin;
using namespace tavlorin::fixtures;

namespace {

// Six modules: three puzzle games, one each of board, brain and arcade, and no card game. Two of
// them (killer_sudoku, mini_sudoku_6x6) get no title key, yet the search test still finds them by
// "SuD".
std::vector<GameModulePtr> smallCatalogue()
{
    return { testModule("game_2048", GameCategory::puzzle, "game2048Title"),
        testModule("sudoku", GameCategory::puzzle, "gameSudokuTitle"),
        testModule("chess", GameCategory::board, "gameChessTitle"),
        testModule("killer_sudoku", GameCategory::brain),
        testModule("snake", GameCategory::arcade, "gameSnakeTitle"),
        testModule("mini_sudoku_6x6", GameCategory::puzzle) };
}

// Reads the ids in the order the grid holds its tiles, so a comparison also checks the order.
QStringList shownIds(const GameGrid* grid)
{
    QStringList out;
    for (const GameCard* card : grid->tiles())
        out << card->gameId();
    return out;
}

} // namespace

TEST(CatalogScreen, CountsPillsAndCategoryFilter)
{
    ScreenFixture fx(smallCatalogue());
    CatalogScreen screen(*fx.container);
    EXPECT_EQ(screen.title(), "Games (6)");
    EXPECT_EQ(screen.pill(std::nullopt)->label(), "🎮 All (6)");
    EXPECT_TRUE(screen.pill(std::nullopt)->isSelected());
    // Three puzzle modules are counted: game_2048, sudoku and mini_sudoku_6x6.
    EXPECT_EQ(screen.pill(GameCategory::puzzle)->label(), "🧩 Puzzle (3)");
    EXPECT_EQ(screen.pill(GameCategory::arcade)->label(), "🕹️ Arcade (1)");
    // A category with no registered game keeps its pill but hides it.
    EXPECT_TRUE(screen.pill(GameCategory::card)->isHidden()); // no card game registered
    EXPECT_FALSE(screen.pill(GameCategory::board)->isHidden());

    // The screen is sized and shown first so the pills have a place on screen for the simulated
    // clicks.
    screen.resize(900, 700);
    screen.show();
    QTest::mouseClick(screen.pill(GameCategory::puzzle), Qt::LeftButton);
    EXPECT_EQ(screen.category(), GameCategory::puzzle);
    EXPECT_TRUE(screen.pill(GameCategory::puzzle)->isSelected());
    EXPECT_FALSE(screen.pill(std::nullopt)->isSelected());
    // The filtered tiles keep registration order, not title order.
    EXPECT_EQ(shownIds(screen.grid()), (QStringList { "game_2048", "sudoku", "mini_sudoku_6x6" }));
    // Tapping the selected pill again keeps it selected; the counts never follow the filter.
    QTest::mouseClick(screen.pill(GameCategory::puzzle), Qt::LeftButton);
    EXPECT_EQ(screen.category(), GameCategory::puzzle);
    EXPECT_EQ(screen.pill(GameCategory::puzzle)->label(), "🧩 Puzzle (3)");
    EXPECT_EQ(screen.title(), "Games (6)");
}

TEST(CatalogScreen, SearchNarrowsAsTypedKeepingFocusAndTiles)
{
    ScreenFixture fx(smallCatalogue());
    CatalogScreen screen(*fx.container);
    screen.resize(900, 700);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    GameCard* sudokuTile = screen.grid()->tileFor(QStringLiteral("sudoku"));
    screen.searchField()->setFocus();
    QTest::keyClicks(screen.searchField(), QStringLiteral("  SuD"));
    EXPECT_EQ(shownIds(screen.grid()), (QStringList { "sudoku", "killer_sudoku", "mini_sudoku_6x6" }));
    QTest::keyClicks(screen.searchField(), QStringLiteral("oKu  "));
    EXPECT_EQ(screen.query(), "  SuDoKu  ");
    EXPECT_EQ(shownIds(screen.grid()), (QStringList { "sudoku", "killer_sudoku", "mini_sudoku_6x6" }));
    EXPECT_TRUE(screen.searchField()->hasFocus());
    // The same tile object survives both keystrokes, so typing reuses tiles instead of rebuilding
    // them.
    EXPECT_EQ(screen.grid()->tileFor(QStringLiteral("sudoku")), sudokuTile);
    // A resolved title matches too ("Snake"), and both narrowings combine.
    screen.searchField()->setText(QStringLiteral("snak"));
    EXPECT_EQ(shownIds(screen.grid()), (QStringList { "snake" }));
    // Snake is arcade, so adding the board category on top of "snak" leaves nothing.
    screen.selectCategory(GameCategory::board);
    EXPECT_TRUE(screen.results().empty());
    EXPECT_EQ(screen.grid()->count(), 0);

    // Nothing found: the dice does nothing and the poster counts 0.
    screen.launchRandom();
    // With no results, launchRandom pushes no page.
    EXPECT_TRUE(fx.container->router().pageLocations().empty());
    const SharePayload poster = screen.sharePayload();
    // The poster takes its title from the selected category's pill, with the filtered count of 0.
    EXPECT_EQ(poster.title, "♟️ Board (0)");
    EXPECT_EQ(poster.highlights.front(), "0 3D Games");
    EXPECT_TRUE(poster.itemTitles.empty());
    EXPECT_NE(poster.link.find("board"), std::string::npos);
    EXPECT_EQ(poster.gradientColors, (std::vector<std::uint32_t> { 0xFF6366F1, 0xFF06B6D4 }));
}

TEST(CatalogScreen, RandomLaunchAndPosterOfTheWholeCatalogue)
{
    ScreenFixture fx(smallCatalogue());
    CatalogScreen screen(*fx.container);
    screen.selectCategory(GameCategory::board);
    screen.launchRandom();
    // Chess is the only board game, so the random pick is certain and the route can be compared
    // exactly.
    EXPECT_EQ(fx.container->router().pageLocations(), (std::vector<std::string> { "/g/chess" }));
    screen.selectCategory(std::nullopt);
    const SharePayload poster = screen.sharePayload();
    EXPECT_EQ(poster.title, "Games (6)");
    EXPECT_EQ(poster.highlights, (std::vector<std::string> { "6 3D Games", "30 Levels", "Zero Ads" }));
    EXPECT_EQ(poster.itemTitles.size(), 6u);
    EXPECT_EQ(poster.itemTitles.front(), "2048");
    EXPECT_EQ(poster.contentType, ShareContentType::page);
}

TEST(CatalogScreen, BestScoresFollowTheStatistics)
{
    ScreenFixture fx(smallCatalogue());
    ASSERT_TRUE(fx.liveDataReady());
    CatalogScreen screen(*fx.container);
    EXPECT_EQ(screen.grid()->tileFor(QStringLiteral("chess"))->bestScore(), std::nullopt);
    // The screen was never shown yet, and the tile still picks up the new best score at once.
    ASSERT_TRUE(fx.play(QStringLiteral("chess"), 42));
    EXPECT_EQ(screen.grid()->tileFor(QStringLiteral("chess"))->bestScore(), 42);

    // Hidden under a game, the screen takes the game's result only once it shows again.
    screen.show();
    screen.hide();
    ASSERT_TRUE(fx.play(QStringLiteral("chess"), 90));
    EXPECT_EQ(screen.grid()->tileFor(QStringLiteral("chess"))->bestScore(), 42);
    screen.show();
    EXPECT_EQ(screen.grid()->tileFor(QStringLiteral("chess"))->bestScore(), 90);
}

TEST(CatalogScreen, FiltersAKeystrokeOf250TilesWithinAFrame)
{
    ScreenFixture fx(manyModules(250));
    CatalogScreen screen(*fx.container);
    screen.resize(1280, 720);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(screen.title(), "Games (250)");
    screen.searchField()->setFocus();
    // Each step types one key, alternately narrowing to nothing and widening to everything; the key alone
    // (search and tile placement) and the key with the repaint of the screen are timed apart.
    qint64 filterNs = 0, paintedNs = 0, worstPaintedNs = 0;
    int steps = 0;
    const auto step = [&](auto press) {
        QElapsedTimer timer;
        timer.start();
        press();
        // The timer is not restarted, so the painted time includes the filter time.
        const qint64 filtered = timer.nsecsElapsed();
        screen.repaint();
        const qint64 painted = timer.nsecsElapsed();
        filterNs += filtered;
        paintedNs += painted;
        worstPaintedNs = std::max(worstPaintedNs, painted);
        ++steps;
    };
    // Five rounds of four keys and four backspaces make 40 steps, and the field is empty at the
    // end of every round.
    for (int round = 0; round < 5; ++round) {
        for (char key : { 'g', '1', '_', '2' })
            step([&] { QTest::keyClick(screen.searchField(), key); });
        for (int i = 0; i < 4; ++i)
            step([&] { QTest::keyClick(screen.searchField(), Qt::Key_Backspace); });
    }
    std::printf("catalogue keystroke with 250 tiles: filter %.2f ms, with repaint %.2f ms (worst %.2f ms)\n",
        filterNs / 1e6 / steps, paintedNs / 1e6 / steps, worstPaintedNs / 1e6);
    // After the last backspace the query is empty, so all 250 tiles show again.
    EXPECT_EQ(screen.grid()->count(), 250);
    // The filter itself stays well inside a frame even on a busy machine.
    EXPECT_LT(filterNs / steps, 16'000'000);
}
