// Pictures of every branch screen in both themes (and the catalogue in Arabic and Japanese), written only
// when TAVLORIN_SCREENSHOTS names a folder; the tests above check behaviour, these are for looking at.
#include "core/theme/app_theme.h"
#include "features/achievements/achievements_screen.h"
#include "features/catalog/catalog_screen.h"
#include "features/favorites/favorites_screen.h"
#include "features/home/home_screen.h"
#include "features/settings/cloud_sync_card.h"
#include "features/settings/settings_screen.h"

#include <QtCore/QDir>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <gtest/gtest.h>

#include "screen_fixture.h"

using namespace tavlorin;
using namespace tavlorin::fixtures;

namespace {

// Twelve modules with real title and description keys, spread over ten categories; only game_2048
// and sudoku are daily eligible.
std::vector<GameModulePtr> showcase()
{
    return { testModule("game_2048", GameCategory::puzzle, "game2048Title", "game2048Desc", true),
        testModule("sudoku", GameCategory::puzzle, "gameSudokuTitle", "gameSudokuDesc", true),
        testModule("chess", GameCategory::board, "gameChessTitle", "gameChessDesc"),
        testModule("snake", GameCategory::arcade, "gameSnakeTitle", "gameSnakeDesc"),
        testModule("water_sort", GameCategory::puzzle, "gameWaterSortTitle", "gameWaterSortDesc"),
        testModule("dou_dizhu", GameCategory::card, "gameDouDizhuTitle", "gameDouDizhuDesc"),
        testModule("bowling", GameCategory::sports, "gameBowlingTitle", "gameBowlingDesc"),
        testModule("hangman", GameCategory::word, "gameHangmanTitle", "gameHangmanDesc"),
        testModule("simon_sequence", GameCategory::brain, "gameSimonSequenceTitle", "gameSimonSequenceDesc"),
        testModule("space_shooter", GameCategory::action, "gameSpaceShooterTitle", "gameSpaceShooterDesc"),
        testModule("tap_battle", GameCategory::party, "gameTapBattleTitle", "gameTapBattleDesc"),
        testModule("fruit_merge", GameCategory::casual, "gameFruitMergeTitle", "gameFruitMergeDesc") };
}

// Sets the theme both on the container and on the screen's widget tree, then the direction and
// size, shows the screen and saves what it draws to `file`.
void shoot(QWidget& screen, AppContainer& container, bool dark, const QString& file, Qt::LayoutDirection direction = Qt::LeftToRight,
    QSize size = { 1024, 720 })
{
    container.setDarkTheme(dark);
    applyTheme(&screen, AppTheme::forBrightness(dark));
    screen.setLayoutDirection(direction);
    screen.resize(size);
    screen.show();
    // The file name in the message tells which picture's window never came up; the grab still runs
    // afterwards, so the file is written either way.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen, 10000)) << file.toStdString();
    screen.grab().save(file);
}

} // namespace

TEST(Screenshots, EveryScreenInBothThemes)
{
    const QString folder = qEnvironmentVariable("TAVLORIN_SCREENSHOTS");
    // With the variable unset, no folder is made and nothing is written.
    if (folder.isEmpty())
        GTEST_SKIP() << "set TAVLORIN_SCREENSHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    // The showcase data is seeded before any screen is built: three matches (two won, one lost
    // with score 0) and two favourites.
    ScreenFixture fx(showcase());
    ASSERT_TRUE(fx.liveDataReady());
    // play waits until the statistics show a higher play count for the game, so each match has
    // landed before the next one.
    ASSERT_TRUE(fx.play("chess", 1200));
    ASSERT_TRUE(fx.play("game_2048", 2048));
    ASSERT_TRUE(fx.play("snake", 0, false));
    fx.container->gameStorage().toggleFavorite("sudoku");
    fx.container->gameStorage().toggleFavorite("chess");
    // toggleFavorite's writes show up in favoriteIds later, so the count of 2 is awaited instead
    // of read at once.
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return fx.container->favoriteIds().value().size() == 2; }));

    // Every screen is built anew for each theme and destroyed at the end of its pass, so the dark
    // pass starts from fresh widgets.
    for (bool dark : { false, true }) {
        const QString theme = dark ? "dark" : "light";
        CatalogScreen catalog(*fx.container);
        shoot(catalog, *fx.container, dark, folder + "/catalog_" + theme + ".png");
        FavoritesScreen favorites(*fx.container);
        shoot(favorites, *fx.container, dark, folder + "/favorites_" + theme + ".png");
        HomeScreen home(*fx.container);
        shoot(home, *fx.container, dark, folder + "/home_" + theme + ".png");
        AchievementsScreen achievements(*fx.container);
        shoot(achievements, *fx.container, dark, folder + "/achievements_" + theme + ".png");
        // The same screen, switched to its second tab, is saved as the leaderboard picture.
        achievements.setCurrentTab(1);
        shoot(achievements, *fx.container, dark, folder + "/leaderboard_" + theme + ".png");
        SettingsScreen settings(*fx.container);
        // The sync card's code arrives later; without this wait the settings picture could show an
        // empty code.
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !settings.syncCard()->code().isEmpty(); }));
        shoot(settings, *fx.container, dark, folder + "/settings_" + theme + ".png");
        // The open list is a window of its own, so it is grabbed from the view's window rather
        // than from the settings screen.
        settings.languageBox()->showPopup();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(settings.languageBox()->view()->window(), 10000));
        settings.languageBox()->view()->window()->grab().save(folder + "/language_list_" + theme + ".png");
        settings.languageBox()->hidePopup();
        // The dialog comes back from editSyncCode and is closed after its picture so that it does
        // not cover the next shot.
        SyncCodeDialog* dialog = settings.syncCard()->editSyncCode();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
        dialog->grab().save(folder + "/sync_code_" + theme + ".png");
        dialog->close();
        settings.syncCard()->syncNow();
        // Only the layout is brought up to date: the sync's failure, on its way, would end the picture's spinner.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(settings.syncCard()->isSyncing());
        settings.syncCard()->grab().save(folder + "/sync_running_" + theme + ".png");
    }
    // The catalogue only, light theme; the locale is set before the screen is built, and "ar" is
    // laid out right to left.
    for (const char* locale : { "ar", "ja" }) {
        l10n::setCurrentLocale(l10n::Locale::parse(locale));
        CatalogScreen catalog(*fx.container);
        shoot(catalog, *fx.container, false, folder + "/catalog_" + locale + ".png",
            QString(locale) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // The settings at the window's usual and least size, in a right-to-left, a CJK and a tall-script locale.
    for (const char* locale : { "en", "ar", "ja", "th" }) {
        l10n::setCurrentLocale(l10n::Locale::parse(locale));
        const Qt::LayoutDirection direction = QString(locale) == "ar" ? Qt::RightToLeft : Qt::LeftToRight;
        // Four locales, two sizes and two themes give sixteen files, e.g.
        // settings_ar_420_dark.png.
        for (const QSize size : { QSize(1280, 720), QSize(420, 640) })
            for (bool dark : { false, true }) {
                SettingsScreen settings(*fx.container);
                shoot(settings, *fx.container, dark,
                    folder + QStringLiteral("/settings_%1_%2_%3.png").arg(locale).arg(size.width()).arg(dark ? "dark" : "light"),
                    direction, size);
            }
    }
    // Toggling the same two games again removes them, and the empty list is awaited so the last
    // picture shows the favourites screen with nothing in it.
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
    fx.container->gameStorage().toggleFavorite("sudoku");
    fx.container->gameStorage().toggleFavorite("chess");
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return fx.container->favoriteIds().value().isEmpty(); }));
    FavoritesScreen empty(*fx.container);
    shoot(empty, *fx.container, false, folder + "/favorites_empty_light.png");
}
