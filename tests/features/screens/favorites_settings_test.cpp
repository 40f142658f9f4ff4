// The favourites screen, the settings screen and the cloud-sync card against a real server on 127.0.0.1.
#include "core/theme/app_theme.h"
#include "features/achievements/achievements_screen.h"
#include "features/catalog/catalog_screen.h"
#include "features/favorites/favorites_screen.h"
#include "features/home/home_screen.h"
#include "features/settings/cloud_sync_card.h"
#include "features/settings/settings_screen.h"
#include "shell/heap_policy.h"
#include "shell/storage_notice.h"
#include "shared/widgets/game_card.h"
#include "shared/widgets/game_grid.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "screen_fixture.h"
#include "unwritable.h"

using namespace tavlorin;
using namespace tavlorin::fixtures;

namespace {

std::vector<GameModulePtr> catalogue()
{
    return { testModule("game_2048", GameCategory::puzzle, "game2048Title"), testModule("sudoku", GameCategory::puzzle, "gameSudokuTitle"),
        testModule("chess", GameCategory::board, "gameChessTitle") };
}

// The settings screen as the root view shows it in one theme and reading direction.
struct ShownSettings {
    ShownSettings(bool dark, Qt::LayoutDirection direction = Qt::LeftToRight)
        : fx(catalogue())
    {
        fx.container->setDarkTheme(dark);
        screen.emplace(*fx.container);
        applyTheme(&*screen, AppTheme::forBrightness(dark));
        screen->setLayoutDirection(direction);
        screen->resize(800, 900);
        screen->show();
        shown = QTest::qWaitForWindowExposed(&*screen);
    }
    QImage picture() { return screen->grab().toImage(); }
    QPoint at(const QWidget* widget, QPoint point) const { return widget->mapTo(&*screen, point); }

    ScreenFixture fx;
    std::optional<SettingsScreen> screen;
    bool shown = false;
};

QStringList tileIds(const GameGrid* grid)
{
    QStringList out;
    for (const GameCard* card : grid->tiles())
        out << card->gameId();
    return out;
}

} // namespace

TEST(FavoritesScreen, HeartOnTheCatalogueListsInRegistrationOrder)
{
    ScreenFixture fx(catalogue());
    ASSERT_TRUE(fx.liveDataReady());
    CatalogScreen catalog(*fx.container);
    FavoritesScreen favorites(*fx.container);
    catalog.resize(900, 700);
    catalog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&catalog));
    EXPECT_TRUE(favorites.showsEmptyState());
    const SharePayload empty = favorites.sharePayload();
    EXPECT_EQ(empty.title, "❤️ Favorites (0)");
    EXPECT_EQ(empty.subtitle, "No favorite games yet. Tap the heart on any game to pin it here.");
    EXPECT_EQ(empty.highlights.front(), "❤️ 0");
    EXPECT_TRUE(empty.itemTitles.empty());

    // Chess first, then sudoku: the list still follows the registry.
    for (const char* id : { "chess", "sudoku" }) {
        GameCard* tile = catalog.grid()->tileFor(QString::fromLatin1(id));
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->favoriteButtonRect().center().toPoint());
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return tile->isFavorite(); }));
    }
    EXPECT_FALSE(favorites.showsEmptyState());
    EXPECT_EQ(tileIds(favorites.grid()), (QStringList { "sudoku", "chess" }));
    const SharePayload poster = favorites.sharePayload();
    EXPECT_EQ(poster.title, "❤️ Favorites (2)");
    EXPECT_EQ(poster.subtitle, "Sudoku · Chess");
    EXPECT_EQ(poster.gradientColors, (std::vector<std::uint32_t> { 0xFFEC4899, 0xFF8B5CF6 }));

    // Unmarking on the favourites' own tiles empties the screen at once; its button switches branch.
    for (const char* id : { "sudoku", "chess" }) {
        favorites.resize(900, 700);
        favorites.show();
        GameCard* tile = favorites.grid()->tileFor(QString::fromLatin1(id));
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->favoriteButtonRect().center().toPoint());
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !catalog.grid()->tileFor(QString::fromLatin1(id))->isFavorite(); }));
    }
    EXPECT_TRUE(favorites.showsEmptyState());
    fx.container->router().push("/g/chess");
    QTest::mouseClick(favorites.browseButton(), Qt::LeftButton);
    EXPECT_EQ(fx.container->router().currentBranch(), Branch::catalog);
    EXPECT_TRUE(fx.container->router().pageLocations().empty());
}

// Ten favourites, more than the poster's subtitle names and more than its list holds, registered in no
// alphabetical order, marked in the reverse of it, and with a game left unmarked among the first four.
TEST(FavoritesScreen, ThePosterNamesTheFirstFourAndListsTheFirstEightInRegistrationOrder)
{
    const std::vector<std::pair<const char*, const char*>> games { { "otter", "Otter" }, { "heron", "Heron" },
        { "unmarked", "Unmarked" }, { "badger", "Badger" }, { "wren", "Wren" }, { "finch", "Finch" },
        { "moth", "Moth" }, { "crab", "Crab" }, { "lynx", "Lynx" }, { "ibis", "Ibis" }, { "newt", "Newt" } };
    std::vector<GameModulePtr> modules;
    for (const auto& [id, title] : games)
        modules.push_back(testModule(id, GameCategory::casual, title));
    ScreenFixture fx(modules);
    ASSERT_TRUE(fx.liveDataReady());
    for (auto game = games.rbegin(); game != games.rend(); ++game)
        if (std::string_view(game->first) != "unmarked")
            fx.container->gameStorage().toggleFavorite(QString::fromLatin1(game->first));
    ASSERT_TRUE(
        tavlorin::testing::waitUntil([&] { return fx.container->favoriteIds().value().size() == 10; }));

    // Assembled before the screen is made, as the shell's home screen, always made first, leaves it.
    ASSERT_TRUE(fx.container->gameRegistry());
    FavoritesScreen favorites(*fx.container);
    EXPECT_EQ(tileIds(favorites.grid()),
        (QStringList { "otter", "heron", "badger", "wren", "finch", "moth", "crab", "lynx", "ibis", "newt" }))
        << "the screen itself shows every favourite";
    const SharePayload poster = favorites.sharePayload();
    EXPECT_EQ(poster.title, "❤️ Favorites (10)");
    EXPECT_EQ(poster.highlights.front(), "❤️ 10");
    EXPECT_EQ(poster.subtitle, "Otter · Heron · Badger · Wren");
    EXPECT_EQ(poster.itemTitles,
        (std::vector<std::string> { "Otter", "Heron", "Badger", "Wren", "Finch", "Moth", "Crab", "Lynx" }));
}

TEST(SettingsScreen, ControlsWriteThePreferencesAtOnce)
{
    ScreenFixture fx(catalogue());
    SettingsScreen screen(*fx.container);
    PreferencesNotifier& preferences = fx.container->preferences();
    screen.resize(800, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    // Exactly one theme segment is selected, and a choice applies at once.
    const auto selected = [&] {
        int n = 0;
        for (ThemeMode mode : { ThemeMode::system, ThemeMode::light, ThemeMode::dark })
            n += screen.themeSegment(mode)->isChecked();
        return n;
    };
    EXPECT_TRUE(screen.themeSegment(ThemeMode::light)->isChecked());
    QTest::mouseClick(screen.themeSegment(ThemeMode::dark), Qt::LeftButton);
    EXPECT_EQ(preferences.state().themeMode, ThemeMode::dark);
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(screen.themeSegment(ThemeMode::dark)->isChecked());
    fx.container->setDarkTheme(true); // what the root view does on the change
    EXPECT_TRUE(screen.isDark());

    // The drop-down: "Follow System", then the 30 languages.
    QComboBox* language = screen.languageBox();
    ASSERT_EQ(language->count(), 31);
    EXPECT_EQ(language->itemText(0), "Follow System");
    EXPECT_EQ(language->itemText(3), "繁體中文");
    EXPECT_EQ(language->currentIndex(), 0);
    language->activated(3);
    EXPECT_EQ(preferences.state().localeCode, QStringLiteral("zh_Hant"));
    language->activated(0);
    EXPECT_EQ(preferences.state().localeCode, std::nullopt);

    // Each switch is its own.
    QTest::mouseClick(screen.sfxSwitch(), Qt::LeftButton);
    QTest::mouseClick(screen.bgmSwitch(), Qt::LeftButton);
    EXPECT_FALSE(preferences.state().sfxEnabled);
    EXPECT_FALSE(preferences.state().bgmEnabled);
    EXPECT_TRUE(preferences.state().hapticsEnabled);
    EXPECT_FALSE(screen.sfxSwitch()->isChecked());
    EXPECT_TRUE(screen.hapticsSwitch()->isChecked());

    const SharePayload poster = screen.sharePayload();
    EXPECT_EQ(poster.title, "Tavlorin");
    EXPECT_EQ(poster.highlights.front(), "3 3D Games");
}

TEST(SettingsScreen, AChoiceTheSettingsFileCannotTakeIsToldOnce)
{
    const struct {
        const char* name;
        bool lockFile;
        bool lockFolder;
        bool directoryAtPath;
    } cases[] = {
        { "a directory at the path", false, false, true },
        { "a locked file", true, false, false },
        { "a locked folder", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture fx(catalogue());
        const QString file = fx.store->filePath();
        ASSERT_TRUE(fx.store->setBool(QStringLiteral("guide_seen_chess"), true)); // the file exists
        if (c.directoryAtPath) {
            QFile::remove(file);
            ASSERT_TRUE(QDir().mkpath(file));
        }
        std::optional<tavlorin::testing::Unwritable> locked;
        if (c.lockFile || c.lockFolder) {
            locked.emplace(c.lockFile ? file : QFileInfo(file).absolutePath());
            if (!locked->holds())
                continue; // nothing keeps this user from writing
        }
        SettingsScreen screen(*fx.container);
        screen.resize(800, 900);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        QTest::mouseClick(screen.themeSegment(ThemeMode::dark), Qt::LeftButton);
        QTest::mouseClick(screen.sfxSwitch(), Qt::LeftButton);
        screen.languageBox()->activated(3);
        QCoreApplication::processEvents();
        EXPECT_EQ(fx.container->preferences().state().themeMode, ThemeMode::dark) << "the choice holds for this run";
        const QList<StorageProblem>& told = fx.container->storageProblems();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].kind, StorageProblem::Kind::unavailable);
        EXPECT_EQ(told[0].filePath, file);
        EXPECT_EQ(told[0].store, StorageProblem::Store::settings);
        EXPECT_TRUE(storageNoticeText(told[0]).contains(QStringLiteral("can't be written"))) << storageNoticeText(told[0]).toStdString();
    }
}

// Each control writes its choice in a place of its own, so each is tried alone: told together, one telling
// place would hide another that tells nothing.
TEST(SettingsScreen, EachChoiceAloneThatTheSettingsFileCannotTakeIsTold)
{
    const struct {
        const char* name;
        std::function<void(SettingsScreen&)> choose;
    } choices[] = {
        { "the theme", [](SettingsScreen& screen) { QTest::mouseClick(screen.themeSegment(ThemeMode::dark), Qt::LeftButton); } },
        { "the language", [](SettingsScreen& screen) { screen.languageBox()->activated(3); } },
        { "a sound switch", [](SettingsScreen& screen) { QTest::mouseClick(screen.sfxSwitch(), Qt::LeftButton); } },
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.name);
        ScreenFixture fx(catalogue());
        // A folder where the file goes keeps every user out, the superuser's included.
        ASSERT_TRUE(QDir().mkpath(fx.store->filePath()));
        SettingsScreen screen(*fx.container);
        screen.resize(800, 900);
        screen.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
        c.choose(screen);
        QCoreApplication::processEvents();
        const QList<StorageProblem>& told = fx.container->storageProblems();
        ASSERT_EQ(told.size(), 1) << "not told";
        EXPECT_EQ(told[0].filePath, fx.store->filePath());
    }
}

TEST(SettingsScreen, TheLanguageListDropsBelowItsBoxInTheThemesColours)
{
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ShownSettings settings(dark);
        ASSERT_TRUE(settings.shown);
        QComboBox* language = settings.screen->languageBox();
        language->showPopup();
        QWidget* popup = language->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        // A plain drop-down list under the box, not Qt's own popup laid over it.
        EXPECT_GE(popup->mapToGlobal(QPoint(0, 0)).y(), language->mapToGlobal(QPoint(0, language->height())).y() - 2);
        // Around the items only the theme's card outline (the list lies over a card of its own fill), and
        // nothing of the other brightness in the scroll bar.
        const QImage shown = popup->grab().toImage();
        const QRect list(language->view()->mapTo(popup, QPoint(0, 0)), language->view()->size());
        QRect bar;
        if (const QScrollBar* scroll = language->view()->verticalScrollBar(); scroll->isVisible())
            bar = QRect(scroll->mapTo(popup, QPoint(0, 0)), scroll->size());
        const QColor outline = QColor::fromRgba(dark ? 0xFF475569 : 0xFF1E293B);
        int around = 0, inBar = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (!list.contains(x, y))
                    around += pixel != outline;
                else if (bar.contains(x, y))
                    inBar += dark ? pixel.lightnessF() > 0.8 : pixel.lightnessF() < 0.35;
            }
        EXPECT_EQ(around, 0) << "of " << shown.width() << " × " << shown.height() << " pixels around the items";
        EXPECT_EQ(inBar, 0) << "of the scroll bar's " << bar.width() << " × " << bar.height() << " pixels";
        language->hidePopup();
    }
}

TEST(SettingsScreen, TheSyncButtonIsATonalPill)
{
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ShownSettings settings(dark);
        ASSERT_TRUE(settings.shown);
        const QPushButton* sync = settings.screen->syncCard()->syncButton();
        const QImage shown = settings.picture();
        const QPoint corner = settings.at(sync, QPoint(3, 3));
        const QPoint top = settings.at(sync, QPoint(sync->width() / 2, 5));
        // The corner of its box shows the card; the button is filled in the scheme's tonal colour.
        EXPECT_EQ(shown.pixelColor(corner).name(), dark ? "#1e293b" : "#ffffff");
        EXPECT_EQ(shown.pixelColor(top), argbColor(AppTheme::forBrightness(dark).scheme.secondaryContainer)) << shown.pixelColor(top).name().toStdString();

        // A running sync turns its arc in the label's colour, not greyed out with the disabled button.
        settings.screen->syncCard()->syncNow();
        QWidget* spinner = sync->findChild<QWidget*>();
        ASSERT_TRUE(spinner && spinner->isVisible());
        const QImage arc = spinner->grab().toImage();
        const QColor label = argbColor(AppTheme::forBrightness(dark).scheme.onSecondaryContainer);
        int inLabelColour = 0;
        for (int y = 0; y < arc.height(); ++y)
            for (int x = 0; x < arc.width(); ++x) {
                const QColor pixel = arc.pixelColor(x, y);
                inLabelColour += std::abs(pixel.red() - label.red()) + std::abs(pixel.green() - label.green()) + std::abs(pixel.blue() - label.blue()) < 40;
            }
        EXPECT_GT(inLabelColour, 5);
    }
}

TEST(SettingsScreen, SwitchesThemeSegmentsAndLanguageBoxTurnRoundRightToLeft)
{
    for (const bool dark : { false, true })
        for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            const bool rtl = direction == Qt::RightToLeft;
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + (rtl ? "right to left" : "left to right"));
            ShownSettings settings(dark, direction);
            ASSERT_TRUE(settings.shown);
            const QImage shown = settings.picture();

            // An "on" switch has its white knob at the far end of the reading direction.
            const CartoonSwitch* toggle = settings.screen->sfxSwitch();
            ASSERT_TRUE(toggle->isChecked());
            const int knobX = toggle->width() / 4;
            const QString start = shown.pixelColor(settings.at(toggle, QPoint(rtl ? toggle->width() - knobX : knobX, toggle->height() / 2))).name();
            const QString end = shown.pixelColor(settings.at(toggle, QPoint(rtl ? knobX : toggle->width() - knobX, toggle->height() / 2))).name();
            EXPECT_EQ(end, "#ffffff");
            EXPECT_NE(start, "#ffffff");

            // The row of segments is rounded at its two outer ends, whichever segment stands there.
            const QPushButton* left = settings.screen->themeSegment(rtl ? ThemeMode::dark : ThemeMode::system);
            const QPushButton* right = settings.screen->themeSegment(rtl ? ThemeMode::system : ThemeMode::dark);
            const QString fill = shown.pixelColor(settings.at(left, QPoint(left->width() / 2, 4))).name();
            EXPECT_NE(shown.pixelColor(settings.at(left, QPoint(3, 3))).name(), fill);
            EXPECT_NE(shown.pixelColor(settings.at(right, QPoint(right->width() - 4, 3))).name(), fill);
            // ... and square where two segments meet.
            EXPECT_EQ(shown.pixelColor(settings.at(left, QPoint(left->width() - 4, 4))).name(), fill);

            // The language box's name begins at the reading start, just inside the box's padding; its arrow
            // stands at the far end.
            const QComboBox* box = settings.screen->languageBox();
            const QColor boxFill = shown.pixelColor(settings.at(box, QPoint(box->width() / 2, 5)));
            const auto inkBetween = [&](int from, int to) {
                int ink = 0;
                for (int x = from; x < to; ++x)
                    for (int y = 8; y < box->height() - 8; ++y) {
                        const QColor pixel = shown.pixelColor(settings.at(box, QPoint(rtl ? box->width() - 1 - x : x, y)));
                        ink += std::abs(pixel.lightness() - boxFill.lightness()) > 60;
                    }
                return ink;
            };
            EXPECT_GT(inkBetween(8, 30), 10);
            EXPECT_GT(inkBetween(box->width() - 30, box->width() - 8), 10);
        }
}

// The open language list draws every name at one weight in both themes. Qt blends the glyphs of the CJK
// fonts (CFF outlines, stem-darkened) with gamma correction, which makes light-on-dark CJK names read bold
// beside the Latin ones; the share of a row that the name inks must not swing with the theme.
TEST(SettingsScreen, LanguageListNamesKeepTheirWeightInBothThemes)
{
    const auto inkShare = [](bool dark, int row) {
        ShownSettings settings(dark);
        QComboBox* box = settings.screen->languageBox();
        box->showPopup();
        QAbstractItemView* list = box->view();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list->window(), 10000)) << "the list never opened";
        const QRect item = list->visualRect(box->model()->index(row, 0));
        const QImage picture = list->viewport()->grab(item).toImage().convertToFormat(QImage::Format_RGB32);
        box->hidePopup();
        // The item's own fill is its left column of pixels; ink is how far each pixel moved towards the text.
        const QRgb fill = picture.pixel(1, picture.height() / 2);
        const QRgb text = dark ? qRgb(255, 255, 255) : qRgb(0x1e, 0x29, 0x3b);
        double ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink += std::abs(qGray(picture.pixel(x, y)) - qGray(fill)) / double(std::abs(qGray(text) - qGray(fill)));
        return ink;
    };
    for (const int row : { 2, 4, 6 }) { // simplified Chinese, Japanese, Spanish
        SCOPED_TRACE(row);
        const double light = inkShare(false, row), dark = inkShare(true, row);
        ASSERT_GT(light, 20);
        EXPECT_NEAR(dark / light, 1.0, 0.08);
    }
}

TEST(SettingsScreen, ANewLocaleRedrawsTheScreen)
{
    ScreenFixture fx(catalogue());
    SettingsScreen screen(*fx.container);
    l10n::setCurrentLocale(l10n::Locale::parse("zh_Hant"));
    fx.container->preferences().setLocaleCode(QStringLiteral("zh_Hant"));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.languageBox()->currentIndex(), 3);
    EXPECT_EQ(screen.languageBox()->itemText(0), QString::fromUtf8(l10n::AppLocalizations::of().settingsLanguageSystem().data()));
    EXPECT_NE(screen.languageBox()->itemText(0), "Follow System");
    l10n::setCurrentLocale(l10n::Locale::parse("en"));
}

class SyncCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_.answer([this](const tavlorin::testing::SeenRequest& request) {
            ++requests_;
            if (request.method == "GET")
                return tavlorin::testing::Reply { 404, "", "application/json", delayMs_ };
            return tavlorin::testing::Reply { 200, "{}", "application/json", 0 };
        });
    }

    tavlorin::testing::TestHttpServer server_;
    std::atomic<int> requests_ { 0 };
    int delayMs_ = 0;
};

TEST_F(SyncCardTest, SyncShowsTheTimeAndOneRunsAtATime)
{
    ScreenFixture fx(catalogue(), server_.baseUrl());
    CloudSyncCard card(*fx.container);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card.code().isEmpty(); }));
    EXPECT_EQ(card.code().size(), 12);
    EXPECT_EQ(card.codeLine(), "Sync Code: " + card.code());
    EXPECT_FALSE(card.status());

    card.syncNow();
    card.syncNow();
    EXPECT_TRUE(card.isSyncing());
    EXPECT_FALSE(card.syncButton()->isEnabled());
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card.isSyncing(); }));
    EXPECT_EQ(requests_.load(), 2); // one download, one upload
    ASSERT_TRUE(card.status());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Cross-Device Sync \\(tavlorin\\.app\\) · \\d\\d:\\d\\d$")).match(*card.status()).hasMatch())
        << card.status()->toStdString();
    EXPECT_TRUE(card.syncButton()->isEnabled());

    card.copyCode();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), card.code());
}

TEST_F(SyncCardTest, EditingTheCodeStoresItAndSyncs)
{
    ScreenFixture fx(catalogue(), server_.baseUrl());
    CloudSyncCard card(*fx.container);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card.code().isEmpty(); }));
    const QString original = card.code();

    // Five characters after trimming: nothing happens.
    SyncCodeDialog* dialog = card.editSyncCode();
    dialog->field()->setText(QStringLiteral("  abcde  "));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(card.code(), original);
    EXPECT_EQ(requests_.load(), 0);

    dialog = card.editSyncCode();
    dialog->field()->clear();
    QTest::keyClicks(dialog->field(), QStringLiteral(" abc234xyz "));
    EXPECT_EQ(dialog->field()->text(), " ABC234XYZ ");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return card.code() == "ABC234XYZ" && card.status().has_value(); }));
    EXPECT_EQ(card.codeLine(), "Sync Code: ABC234XYZ");
    EXPECT_GE(requests_.load(), 2);
}

TEST(SyncCard, WithoutAServerTheStatusReadsOffline)
{
    ScreenFixture fx(catalogue(), QStringLiteral("http://127.0.0.1:9"));
    CloudSyncCard card(*fx.container);
    card.syncNow();
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card.isSyncing(); }, 15000));
    EXPECT_EQ(card.status(), QString::fromUtf8("Offline — saved locally"));
    EXPECT_TRUE(card.syncButton()->isEnabled());
}

TEST(SyncCard, TheStatusSaysWhatWentWrong)
{
    const struct {
        const char* name;
        int download;
        int upload;
        const char* body;
        const char* status;
    } cases[] = {
        { "the download answered 500", 500, 200, "", "Sync server error — saved locally" },
        { "the upload answered 503", 404, 503, "", "Sync server error — saved locally" },
        { "the download is no JSON", 200, 200, "<html>", "Sync server error — saved locally" },
        { "the upload was refused", 404, 413, "", "Sync refused by the server — saved locally" },
        { "the download was refused", 403, 200, "", "Sync refused by the server — saved locally" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tavlorin::testing::TestHttpServer server;
        server.answer([&](const tavlorin::testing::SeenRequest& request) {
            return request.method == "GET" ? tavlorin::testing::Reply { c.download, c.body, "application/json", 0 }
                                           : tavlorin::testing::Reply { c.upload, "{}", "application/json", 0 };
        });
        ScreenFixture fx(catalogue(), server.baseUrl());
        CloudSyncCard card(*fx.container);
        card.syncNow();
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card.isSyncing(); }, 15000));
        EXPECT_EQ(card.status(), QString::fromUtf8(c.status));
    }
}

// The server answers with a copy that this device cannot keep (its database takes no write): the status says
// so, not that the sync was offline and saved here.
TEST(SyncCard, ACopyThatCannotBeSavedHereIsToldAsThat)
{
    for (const bool newerRelease : { false, true }) {
        SCOPED_TRACE(newerRelease ? "a newer release's file" : "a read-only file and folder");
        tavlorin::testing::TestHttpServer server;
        server.answer([](const tavlorin::testing::SeenRequest& request) {
            return request.method == "GET"
                ? tavlorin::testing::Reply { 200,
                      R"({"snapshot":{"stats":[{"game_id":"chess","play_count":4,"win_count":2,"best_score":700}]}})",
                      "application/json", 0 }
                : tavlorin::testing::Reply { 200, "{}", "application/json", 0 };
        });
        ScreenFixture fx(catalogue(), server.baseUrl());
        const QString file = fx.dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
        {
            AppDatabase database(file);
            GameStorage(database).toggleFavorite(QStringLiteral("sudoku")).waitForFinished();
            if (newerRelease)
                database.run([](SqlConnection& connection) { connection.exec("PRAGMA user_version = 3"); }).waitForFinished();
        }
        // Taken after the fixture, so given back before its folder goes.
        std::optional<tavlorin::testing::Unwritable> lockedFolder, lockedFile;
        if (!newerRelease) {
            lockedFolder.emplace(fx.dir.path());
            lockedFile.emplace(file);
            if (!lockedFolder->holds() || !lockedFile->holds())
                continue; // nothing keeps this user from writing
        }
        CloudSyncCard card(*fx.container);
        card.syncNow();
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card.isSyncing(); }, 15000));
        EXPECT_EQ(card.status(), QString::fromUtf8("Sync failed — progress can't be saved on this device"));
        fx.container.reset(); // the database lets go of the file before it is given back
    }
}

// The card lives in a block of the test's own, filled with a pattern once the card is gone: whatever the late
// result wrote there would show.
TEST(SyncCard, AResultAfterTheCardIsGoneIsDropped)
{
    tavlorin::testing::TestHttpServer server;
    // The download answers late, the upload at once; the sync then fails, after the card is gone.
    server.answer([](const tavlorin::testing::SeenRequest& request) {
        return tavlorin::testing::Reply { 404, "", "application/json", request.method == "GET" ? 300 : 0 };
    });
    ScreenFixture fx(catalogue(), server.baseUrl());
    alignas(CloudSyncCard) std::array<unsigned char, sizeof(CloudSyncCard)> place;
    auto* card = new (place.data()) CloudSyncCard(*fx.container);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return !card->code().isEmpty(); }));
    card->syncNow();
    card->~CloudSyncCard();
    place.fill(0xA5);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return fx.http->answered() == 2; })) << "the sync ran on";
    ASSERT_TRUE(tavlorin::testing::runQueuedCalls()); // the upload's answer reaches the sync and is dropped
    EXPECT_TRUE(std::all_of(place.begin(), place.end(), [](unsigned char byte) { return byte == 0xA5; }))
        << "the result wrote where the card was";
}

TEST(BranchScreens, ARepeatedGameIdShowsTheRegistryErrorOverEveryScreen)
{
    ScreenFixture fx({ testModule("sudoku", GameCategory::puzzle), testModule("sudoku", GameCategory::brain) });
    std::vector<std::unique_ptr<BranchScreen>> screens;
    screens.push_back(std::make_unique<HomeScreen>(*fx.container));
    screens.push_back(std::make_unique<CatalogScreen>(*fx.container));
    screens.push_back(std::make_unique<FavoritesScreen>(*fx.container));
    screens.push_back(std::make_unique<AchievementsScreen>(*fx.container));
    screens.push_back(std::make_unique<SettingsScreen>(*fx.container));
    for (auto& screen : screens) {
        screen->resize(800, 600);
        screen->show();
        QWidget* cover = screen->registryErrorCover();
        ASSERT_NE(cover, nullptr) << screen->metaObject()->className();
        EXPECT_TRUE(cover->isVisible());
        EXPECT_EQ(cover->geometry(), screen->rect());
        EXPECT_EQ(cover->accessibleName(), QStringLiteral("Duplicate GameModule registration for id \"sudoku\"."));
        screen->resize(500, 400);
        EXPECT_EQ(cover->geometry(), screen->rect());
    }
    // A sound registry draws the screens themselves.
    ScreenFixture sound({ testModule("sudoku", GameCategory::puzzle) });
    CatalogScreen catalog(*sound.container);
    catalog.show();
    EXPECT_EQ(catalog.registryErrorCover(), nullptr);
}

TEST(BranchScreens, ProgressThatCannotBeReadIsToldWhereItWouldShow)
{
    const QString told = QStringLiteral("Could not load your progress.");
    for (const auto database : { ScreenFixture::Database::usable, ScreenFixture::Database::unreadable }) {
        const bool unreadable = database == ScreenFixture::Database::unreadable;
        ScreenFixture fx({ testModule("sudoku", GameCategory::puzzle), testModule("chess", GameCategory::board) },
            QStringLiteral("http://127.0.0.1:9"), database);
        ASSERT_TRUE(fx.liveDataReady());
        if (!unreadable) {
            ASSERT_TRUE(fx.play(QStringLiteral("chess"), 5));
        }
        HomeScreen home(*fx.container);
        CatalogScreen catalog(*fx.container);
        FavoritesScreen favorites(*fx.container);
        AchievementsScreen achievements(*fx.container);
        for (BranchScreen* screen : std::initializer_list<BranchScreen*> { &home, &catalog, &favorites, &achievements }) {
            screen->resize(900, 700);
            screen->show();
        }
        // Home's tiles and the catalogue's would otherwise read as nothing played.
        EXPECT_EQ(home.progressUnavailable()->isVisible(), unreadable);
        EXPECT_EQ(home.progressUnavailable()->text(), told);
        EXPECT_EQ(home.recentTiles().size(), unreadable ? 0 : 1);
        EXPECT_EQ(catalog.progressUnavailable()->isVisible(), unreadable);
        EXPECT_EQ(catalog.progressUnavailable()->text(), told);
        EXPECT_EQ(catalog.grid()->tileFor(QStringLiteral("chess"))->showsTrophy(), !unreadable);
        EXPECT_TRUE(favorites.showsEmptyState());
        bool favoritesTell = false;
        for (QLabel* label : favorites.findChildren<QLabel*>())
            favoritesTell = favoritesTell || (label->isVisible() && label->text() == told);
        EXPECT_EQ(favoritesTell, unreadable);
        EXPECT_EQ(achievements.showsAchievementsUnavailable(), unreadable);
    }
}

// A download of 20,000 rows in each list, most with ids and values no game makes: the merge keeps only the
// catalogue's games, nothing forged is sent back, and the screens that show the merged progress afterwards
// cost about what they cost before it.
TEST(BranchScreens, AHostileSyncDownloadKeepsTheCatalogueAndMemoryBounded)
{
    constexpr int games = 250, rows = 20000;
    const auto id = [](int i) {
        const std::string n = std::to_string(i);
        return i % 4 == 0
            ? QStringLiteral("game_%1").arg(i / 4 % games, 3, 10, QLatin1Char('0')).toStdString()
            : i % 4 == 1 ? "'; DROP TABLE game_stats;--" + n
            : i % 4 == 2 ? "../../etc/passwd/" + n
                         : "unknown_game_" + n;
    };
    // Written into one buffer taken at once: a document tree or growing strings would leave heap behind that
    // the program could then grow into unseen.
    std::string body;
    body.reserve(std::size_t(rows) * 320);
    body += R"({"snapshot":{"stats":[)";
    for (int i = 0; i < rows; ++i)
        body.append(i ? "," : "")
            .append(R"({"game_id":")")
            .append(id(i))
            .append(R"(","play_count":)")
            .append(std::to_string(9000000000LL + i))
            .append(R"(,"win_count":-5,"best_score":9223372036854775807,"total_duration_ms":)")
            .append(std::to_string(i))
            .append("}");
    body += R"(],"favorites":[)";
    for (int i = 0; i < rows; ++i)
        body.append(i ? ",\"" : "\"").append(id(i)).append("\"");
    body += R"(],"achievements":[)";
    for (int i = 0; i < rows; ++i)
        body.append(i ? "," : "")
            .append(R"({"achievement_id":")")
            .append(i % 2 ? "ten_games" : "made_up_" + std::to_string(i))
            .append(R"(","progress":)")
            .append(std::to_string(i))
            .append(R"(,"target":-5,"unlocked_at":"2999-01-01T00:00:00Z"})");
    body += "]}}";
    // The heap keeps what is freed as the program's does, so what the download leaves behind shows.
    keepPictureBuffersOnHeap();
    tavlorin::testing::TestHttpServer server;
    // Sent as plain bytes: the test server would spend seconds compressing a JSON answer of this size.
    server.answer([&body](const tavlorin::testing::SeenRequest& request) {
        return request.method == "GET" ? tavlorin::testing::Reply { 200, body, "application/octet-stream" }
                                       : tavlorin::testing::Reply { 200, "{}" };
    });
    ScreenFixture fx(manyModules(games), server.baseUrl());
    ASSERT_TRUE(fx.liveDataReady());

    // The three screens a player visits after the sync, as the window shows them: one at a time.
    const auto visit = [&fx] {
        HomeScreen home(*fx.container);
        FavoritesScreen favorites(*fx.container);
        AchievementsScreen achievements(*fx.container);
        for (BranchScreen* screen :
            std::initializer_list<BranchScreen*> { &home, &favorites, &achievements }) {
            screen->resize(1280, 720);
            screen->show();
            QCoreApplication::processEvents();
            screen->repaint();
            screen->hide();
        }
    };
    visit();
    const double before = residentMb();

    QFuture<QDateTime> sync = fx.container->cloudSyncService().syncNow();
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return sync.isFinished(); }, 30000));
    try {
        sync.waitForFinished();
    } catch (const std::exception& error) {
        FAIL() << "the sync goes through with the valid entries: " << error.what();
    }
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] {
        return fx.container->allStats().value().size() == games
            && fx.container->favoriteIds().value().size() == games;
    })) << fx.container->allStats().value().size()
        << " statistics rows, " << fx.container->favoriteIds().value().size() << " favourites";
    for (const GameStat& stat : fx.container->allStats().value())
        EXPECT_LE(stat.bestScore, 999999999) << stat.gameId.toStdString();
    for (const Achievement& achievement : fx.container->achievements().value())
        EXPECT_FALSE(achievement.unlockedAt && achievement.progress < achievement.target)
            << achievement.achievementId.toStdString();
    visit();
    const double after = residentMb();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].body.find("DROP TABLE"), std::string::npos);
    EXPECT_EQ(requests[1].body.find("passwd"), std::string::npos);
    EXPECT_EQ(requests[1].body.find("unknown_game"), std::string::npos);
    std::cout << "[ figures  ] a " << body.size() / 1024 << " KB download of " << rows
              << " rows a list: resident " << before << " MB before, " << after
              << " MB after the merge and visiting "
              << "home, favourites and awards; " << requests[1].body.size() / 1024 << " KB sent back"
              << std::endl;
    // Showing 250 played favourites takes some memory and the answer's buffers stay on the heap for reuse; a
    // download read whole into a tree would take more than the bound allows.
    EXPECT_LT(after - before, 28.0);
}
