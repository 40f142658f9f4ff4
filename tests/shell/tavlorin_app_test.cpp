// The root view: locale parsing, theme choice, the first screen, right-to-left and game pages.
#include "core/providers/catalog_assembly.h"
#include "core/storage/app_database.h"
#include "core/storage/game_storage.h"
#include "features/catalog/catalog_screen.h"
#include "features/settings/cloud_sync_card.h"
#include "features/settings/settings_screen.h"
#include "games/game_2048/ui/game_2048_module.h"
#include "l10n/qt_text.h"
#include "shared/frame/game_scaffold.h"
#include "shared/rendering/worker_pool.h"
#include "shared/widgets/game_card.h"
#include "shared/widgets/game_grid.h"
#include "shell/heap_policy.h"
#include "shell/shell_views.h"
#include "shell/storage_notice.h"
#include "shell/tavlorin_app.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

#include "page_faults.h"

#include "fake_game_module.h"
#include "held_database_lock.h"
#include "memory_credential_store.h"
#include "qt_test_app.h"
#include "unwritable.h"

using namespace tavlorin;

TEST(ParseLocale, ForcesOnlySupportedLanguages)
{
    struct Case {
        std::optional<QString> code;
        std::optional<l10n::Locale> expected;
    } cases[] = {
        { std::nullopt, std::nullopt },
        { QString(), std::nullopt },
        { QStringLiteral("zh_TW"), l10n::Locale { "zh", "Hant", "" } },
        { QStringLiteral("ZH-HK"), l10n::Locale { "zh", "Hant", "" } },
        { QStringLiteral("zh-Hant"), l10n::Locale { "zh", "Hant", "" } },
        { QStringLiteral("zh-hant-tw"), l10n::Locale { "zh", "", "" } },
        { QStringLiteral("zh-SG"), l10n::Locale { "zh", "", "" } },
        { QStringLiteral("pt_BR"), l10n::Locale { "pt", "", "" } },
        { QStringLiteral("en-GB"), l10n::Locale { "en", "", "" } },
        { QStringLiteral("fil"), l10n::Locale { "fil", "", "" } },
        { QStringLiteral("no"), std::nullopt },
        { QStringLiteral("iw"), std::nullopt },
        { QStringLiteral("xx"), std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseLocale(c.code), c.expected) << c.code.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(SystemUiLocale, NoLanguageFollowsEnglish)
{
    struct Case {
        QStringList languages;
        const char* expected;
    } cases[] = {
        { { QStringLiteral("C") }, "en" },
        { { QStringLiteral("POSIX") }, "en" },
        { { QStringLiteral("C.UTF-8") }, "en" },
        { {}, "en" },
        { { QStringLiteral("C"), QStringLiteral("de-DE") }, "en" },
        { { QStringLiteral("de-DE"), QStringLiteral("en-US") }, "de" },
        { { QStringLiteral("ar-EG") }, "ar" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemUiLocale(c.languages).language, c.expected) << c.languages.join(',').toStdString();
}

TEST(ThemeChoice, ModeThenSystem)
{
    EXPECT_TRUE(themeIsDark(ThemeMode::dark, false));
    EXPECT_FALSE(themeIsDark(ThemeMode::light, true));
    EXPECT_TRUE(themeIsDark(ThemeMode::system, true));
    EXPECT_FALSE(themeIsDark(ThemeMode::system, std::nullopt));
}

namespace {

struct AppFixture {
    QTemporaryDir dir;
    KeyValueStore store { dir.filePath(QStringLiteral("prefs.ini")) };
    std::unique_ptr<AppContainer> container;
    std::unique_ptr<TavlorinApp> app;

    QString databasePath = dir.filePath(QStringLiteral("db.sqlite"));
    std::chrono::milliseconds databaseLockWait = AppDatabase::defaultLockWait;
    // Set, the sync code is kept here instead of the desktop keychain.
    std::optional<std::map<QString, QString>> credentials;

    void start(std::function<std::vector<GameModulePtr>()> modules = {}, bool realViews = false)
    {
        ContainerOptions options;
        options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.databasePath = databasePath;
        options.databaseLockWait = databaseLockWait;
        if (credentials)
            options.credentialStore = [this] { return std::make_unique<fixtures::MemoryCredentialStore>(&*credentials); };
        if (!modules)
            modules = [] { return fixtures::fakeModules({ "sudoku", "chess" }); };
        options.catalogSources = [modules] {
            CatalogSources sources;
            sources.handBuilt = modules;
            return sources;
        };
        container = std::make_unique<AppContainer>(&store, nullptr, options);
        ShellViews views = realViews ? applicationShellViews(*container) : ShellViews {};
        if (!realViews)
            views.gameFrame = [](GameModulePtr module, const GameRouteArgs&, QWidget* parent) {
                return new QLabel(module->metadata().id, parent);
            };
        app = std::make_unique<TavlorinApp>(*container, views);
        app->resize(1280, 720);
        app->show();
    }
};

} // namespace

TEST(TavlorinApp, StartsAtHomeInTheStoredThemeAndLanguage)
{
    fixtures::ensureQtApp();
    {
        AppFixture f;
        f.start();
        EXPECT_EQ(f.app->navShell()->currentBranch(), Branch::home);
        EXPECT_FALSE(f.container->isDarkTheme()); // empty preferences start light
    }
    AppFixture f;
    f.store.setInt(QStringLiteral("tavlorin.theme_mode"), 2);
    f.store.setString(QStringLiteral("tavlorin.locale_code"), QStringLiteral("ja"));
    f.start();
    EXPECT_TRUE(f.container->isDarkTheme());
    EXPECT_EQ(f.app->locale().language, "ja");
    EXPECT_EQ(f.app->layoutDirection(), Qt::LeftToRight);

    // Arabic mirrors at once, and the screen stays where it was.
    f.container->router().go("/catalog");
    f.container->preferences().setLocaleCode(QStringLiteral("ar")).waitForFinished();
    EXPECT_EQ(f.app->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(f.app->navShell()->currentBranch(), Branch::catalog);
    f.container->preferences().setThemeMode(ThemeMode::light).waitForFinished();
    EXPECT_FALSE(f.container->isDarkTheme());
    EXPECT_EQ(f.app->navShell()->currentBranch(), Branch::catalog);
}

TEST(TavlorinApp, TheLanguagesFontsKeepTheDefaultFontsDigitsAndBlanks)
{
    fixtures::ensureQtApp();
    QFont plain = QApplication::font();
    plain.setFamilies({ QFontInfo(plain).family() });
    plain.setPixelSize(20);
    const QString text = QStringLiteral("Play Offline 2026-12-15");
    const double plainWidth = QFontMetricsF(plain).horizontalAdvance(text);
    for (const char* code : { "en", "ja", "ar" }) {
        SCOPED_TRACE(code);
        AppFixture f;
        f.store.setString(QStringLiteral("tavlorin.locale_code"), QString::fromLatin1(code));
        f.start();
        QFont font = QApplication::font();
        ASSERT_GE(font.families().size(), 2) << "the list with the fallbacks is set";
        font.setPixelSize(20);
        EXPECT_NEAR(QFontMetricsF(font).horizontalAdvance(text), plainWidth, 0.5);
    }
}

TEST(TavlorinApp, CjkLanguagesTakeTheirOwnRegionsFamily)
{
    // Every CJK collection family writes all four languages, but each draws some ideographs in its own
    // region's form: Japanese text in the Hong Kong family would look foreign to a Japanese player.
    fixtures::ensureQtApp();
    const std::pair<const char*, const char*> cases[] = {
        { "ja", "Noto Sans CJK JP" },
        { "ko", "Noto Sans CJK KR" },
        { "zh", "Noto Sans CJK SC" },
        { "zh-Hant", "Noto Sans CJK TC" },
    };
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK JP")))
        GTEST_SKIP() << "the CJK fonts are not installed";
    for (const auto& [code, family] : cases) {
        SCOPED_TRACE(code);
        AppFixture f;
        f.store.setString(QStringLiteral("tavlorin.locale_code"), QString::fromLatin1(code));
        f.start();
        const QStringList families = QApplication::font().families();
        ASSERT_GE(families.size(), 2);
        EXPECT_EQ(families.at(1).toStdString(), family);
    }
}

TEST(TavlorinApp, GamePagesStandOverTheFrameAndGoBack)
{
    fixtures::ensureQtApp();
    AppFixture f;
    f.start();
    f.container->router().go("/favorites");
    f.container->router().push(gameLocation("sudoku"));
    ASSERT_NE(f.app->topPage(), nullptr);
    auto* frame = qobject_cast<QLabel*>(f.app->topPage()->frame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->text(), QStringLiteral("sudoku"));

    f.container->router().push("/g/no_such_game");
    EXPECT_TRUE(f.app->topPage()->showsNotFound());
    f.container->router().pop();
    f.container->router().pop();
    EXPECT_EQ(f.app->topPage(), nullptr);
    EXPECT_EQ(f.app->navShell()->currentBranch(), Branch::favorites);
}

// In every language, each destination's label stands whole in the bottom bar of the narrowest window and in
// the compact rail, in the fonts the language is drawn with, however it is fitted (smaller, or in the bar on
// two lines), and nothing is drawn past the bar's bottom edge.
TEST(TavlorinApp, NavigationLabelsStandWholeInEveryLanguage)
{
    fixtures::ensureQtApp();
    AppFixture f;
    f.start();
    NavigationBarWidget* nav = f.app->navShell()->navigation();
    const auto withoutBlanks = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (const QSize size : { kLeastWindowSize, QSize(800, 640) }) {
        f.app->resize(size);
        QCoreApplication::processEvents();
        const bool bar = size.width() < 720;
        ASSERT_EQ(f.app->navShell()->layoutKind(), bar ? NavLayout::bottomBar : NavLayout::compactRail);
        for (const l10n::Locale& locale : l10n::supportedLocales()) {
            SCOPED_TRACE(locale.name() + (bar ? " bar" : " rail"));
            f.container->preferences().setLocaleCode(QString::fromStdString(locale.name())).waitForFinished();
            const l10n::AppLocalizations& t = l10n::AppLocalizations::of();
            const std::string_view texts[] = { t.navHome(), t.navAllGames(), t.navFavorites(), t.navAchievements(), t.navSettings() };
            for (int i = 0; i < kBranchCount; ++i) {
                const NavigationBarWidget::DestinationLabel label = nav->destinationLabel(i);
                const QString text = l10n::toQString(texts[i]);
                EXPECT_EQ(withoutBlanks(label.lines.join(QString())).toStdString(), withoutBlanks(text).toStdString());
                EXPECT_LE(label.lines.size(), bar ? 2 : 1) << text.toStdString();
                EXPECT_GE(label.font.pixelSize(), bar ? 10 : 8) << text.toStdString();
                const QFontMetricsF metrics(label.font);
                for (const QString& line : label.lines)
                    EXPECT_LE(metrics.horizontalAdvance(line), nav->destinationRect(i).width() - 4) << line.toStdString();
            }
            if (!bar)
                continue;
            const QImage picture = nav->grab().toImage();
            const QRgb ground = picture.pixel(0, picture.height() - 1);
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(picture.pixel(x, picture.height() - 1), ground) << "ink on the bar's last row at x " << x;
        }
    }
}

namespace {

bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    // Only a hang is bounded: a loaded machine may take seconds to build a page.
    while (!condition() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

// At the narrowest window, in every language and in the fonts it is drawn with, no branch screen is wider
// than the window (a page that scrolls only up and down would cut its right side off), and no label is
// shorter than its wrapped text or narrower than its line.
TEST(TavlorinApp, EveryBranchFitsTheNarrowestWindowInEveryLanguage)
{
    fixtures::ensureQtApp();
    AppFixture f;
    f.credentials.emplace();
    f.start([] { return fixtures::fakeModules({ "sudoku", "chess", "game_2048" }); }, true);
    f.app->resize(kLeastWindowSize);
    // The sync card shows its code, the longest line of the settings.
    f.container->router().go(branchLocation(Branch::settings));
    auto* settings = qobject_cast<SettingsScreen*>(f.app->navShell()->branchWidget(Branch::settings));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !settings->syncCard()->codeLine().endsWith(QLatin1String("...")); }));
    const Branch branches[] = { Branch::home, Branch::catalog, Branch::favorites, Branch::achievements, Branch::settings };
    for (const l10n::Locale& locale : l10n::supportedLocales())
        for (const ThemeMode theme : { ThemeMode::light, ThemeMode::dark }) {
        SCOPED_TRACE(locale.name() + (theme == ThemeMode::dark ? " dark" : " light"));
        f.container->preferences().setLocaleCode(QString::fromStdString(locale.name())).waitForFinished();
        f.container->preferences().setThemeMode(theme).waitForFinished();
        for (const Branch branch : branches) {
            SCOPED_TRACE(branchLocation(branch));
            f.container->router().go(branchLocation(branch));
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QWidget* screen = f.app->navShell()->branchWidget(branch);
            for (const QScrollArea* area : screen->findChildren<QScrollArea*>()) {
                if (area->isVisible() && area->widget() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                    EXPECT_LE(area->widget()->width(), area->viewport()->width());
                }
            }
            for (const QLabel* label : screen->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                if (label->wordWrap()) {
                    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
                } else {
                    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
                }
            }
        }
    }
}

TEST(TavlorinApp, AGameOpenedFromItsTileTakesTheKeyboardAtOnce)
{
    fixtures::ensureQtApp();
    AppFixture f;
    f.start([] { return std::vector<GameModulePtr> { makeGame2048Module("game_2048") }; }, true);
    // The window is the active one, as the host's is; nothing inside it is given the focus by hand.
    f.app->activateWindow();
    QApplication::setActiveWindow(f.app.get());
    f.container->router().go("/catalog");
    QCoreApplication::processEvents();
    auto* catalog = qobject_cast<CatalogScreen*>(f.app->navShell()->branchWidget(Branch::catalog));
    ASSERT_NE(catalog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !catalog->grid()->tiles().empty() && catalog->grid()->tiles().front()->isVisible(); }));
    GameCard* tile = catalog->grid()->tiles().front();
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());

    ASSERT_NE(f.app->topPage(), nullptr);
    auto* frame = dynamic_cast<GameScaffold*>(f.app->topPage()->frame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(waitUntil([&] { return frame->gameView() && frame->gameView()->isVisible(); }));
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<Game2048View*>(frame->gameView());
    ASSERT_NE(view, nullptr);
    const auto before = view->engine().board();
    // Keys go where the window sends them: to its focus widget.
    for (Qt::Key key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down }) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }
    EXPECT_NE(view->engine().board(), before);
}

// Each storage problem is told above the page in its own words, once, until dismissed, while play goes on:
// a file that is no database is kept aside whole, a newer release's file and a read-only one are left as they
// are, and a place that cannot be written at all is told with its reason.
TEST(TavlorinApp, AStorageProblemIsToldAboveThePageUntilDismissed)
{
    fixtures::ensureQtApp();
    const QByteArray garbage(4096, 'x');
    const auto plantGarbage = [&garbage](const QString& file) {
        QFile planted(file);
        planted.open(QIODevice::WriteOnly);
        planted.write(garbage);
    };
    // A file with one favourite, as this release writes it, then given `version`.
    const auto plantDatabase = [](const QString& file, int version) {
        AppDatabase database(file);
        GameStorage(database).toggleFavorite(QStringLiteral("chess")).waitForFinished();
        database.run([version](SqlConnection& connection) { connection.exec(("PRAGMA user_version = " + std::to_string(version)).c_str()); })
            .waitForFinished();
        database.close().waitForFinished();
    };
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct Case {
        const char* name;
        // Readies the folder and gives where the database goes, below it.
        std::function<QString(const QDir&)> prepare;
        const char* told;
        bool movedAside;
        // The database's folder and file refuse writes.
        bool locked = false;
    } cases[] = {
        { "not a database",
            [&](const QDir& dir) {
                plantGarbage(dir.filePath(QStringLiteral("db.sqlite")));
                return QStringLiteral("db.sqlite");
            },
            "Your progress file was damaged. It was kept as", true },
        { "its folder would be below a plain file",
            [&](const QDir& dir) {
                plantGarbage(dir.filePath(QStringLiteral("db.sqlite")));
                return QStringLiteral("db.sqlite/progress/db.sqlite");
            },
            "Progress can't be saved", false },
        { "a newer release's file",
            [&](const QDir& dir) {
                plantDatabase(dir.filePath(QStringLiteral("db.sqlite")), 3);
                return QStringLiteral("db.sqlite");
            },
            "Your progress file is from a newer version of Tavlorin.", false },
        { "a read-only folder",
            [&](const QDir& dir) {
                dir.mkdir(QStringLiteral("locked"));
                plantDatabase(dir.filePath(QStringLiteral("locked/db.sqlite")), 2);
                return QStringLiteral("locked/db.sqlite");
            },
            "Progress can't be saved: the file or its folder can't be written.", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture f;
        const QDir dir(f.dir.path());
        f.databasePath = dir.filePath(c.prepare(dir));
        // Taken after the fixture, so given back before its folder goes.
        std::optional<tavlorin::testing::Unwritable> lockedFolder, lockedFile;
        if (c.locked) {
            lockedFolder.emplace(QFileInfo(f.databasePath).absolutePath());
            lockedFile.emplace(f.databasePath);
            if (!lockedFolder->holds() || !lockedFile->holds())
                continue; // nothing keeps this user from writing
        }
        const QByteArray before = c.movedAside ? QByteArray() : bytes(f.databasePath);
        f.start({}, true); // the real home screen reads the player's progress at once
        // The player marks a favourite: the write a read alone would not try.
        f.container->gameStorage().toggleFavorite(QStringLiteral("sudoku"));
        auto* notice = f.app->findChild<StorageNotice*>();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        EXPECT_TRUE(notice->text().startsWith(QString::fromUtf8(c.told))) << notice->text().toStdString();
        EXPECT_EQ(f.app->navShell()->currentBranch(), Branch::home) << "play goes on under the notice";
        EXPECT_TRUE(f.app->rect().contains(notice->geometry()));
        // A strip above the page, which makes room for it: none of the page's controls lies under it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(notice->geometry().intersects(f.app->navShell()->geometry()));
        const QStringList kept = QDir(f.dir.path()).entryList({ QStringLiteral("db.damaged-*.sqlite") }, QDir::Files);
        ASSERT_EQ(kept.size(), c.movedAside ? 1 : 0);
        if (c.movedAside) {
            QFile file(f.dir.filePath(kept.front()));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), garbage) << "kept whole";
            EXPECT_TRUE(notice->text().contains(kept.front()));
        } else if (!before.isEmpty()) {
            EXPECT_EQ(bytes(f.databasePath), before) << "left as it was";
        }
        QTest::mouseClick(notice->dismissButton(), Qt::LeftButton);
        EXPECT_FALSE(notice->isVisible());
        // The same problem is not told again in this run.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(notice->isVisible());
        // The database lets go of the file before it is given back.
        f.app.reset();
        f.container.reset();
    }
}

// A settings file that takes no choice loses only the choices, which the notice says: the player's progress
// still goes to its own file.
TEST(TavlorinApp, SettingsTheFileCannotTakeAreToldAsSettingsThatWillNotLast)
{
    fixtures::ensureQtApp();
    for (const bool directoryAtPath : { true, false }) {
        SCOPED_TRACE(directoryAtPath ? "a directory at the path" : "a locked file");
        AppFixture f;
        const QString file = f.store.filePath();
        if (directoryAtPath)
            ASSERT_TRUE(QDir().mkpath(file));
        else
            ASSERT_TRUE(f.store.setBool(QStringLiteral("guide_seen_chess"), true)); // the file exists
        // Taken after the fixture, so given back before its folder goes.
        std::optional<tavlorin::testing::Unwritable> locked;
        if (!directoryAtPath) {
            locked.emplace(file);
            if (!locked->holds())
                continue; // nothing keeps this user from writing
        }
        f.start({}, true);
        f.container->router().go(branchLocation(Branch::settings));
        auto* settings = qobject_cast<SettingsScreen*>(f.app->navShell()->branchWidget(Branch::settings));
        ASSERT_NE(settings, nullptr);
        QTest::mouseClick(settings->themeSegment(ThemeMode::dark), Qt::LeftButton);
        auto* notice = f.app->findChild<StorageNotice*>();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        const QString told = notice->text();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Settings can't be saved: the file or its folder can't be written. ")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("the settings you choose will only last until Tavlorin closes.")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("Progress"))) << told.toStdString();
        EXPECT_TRUE(f.container->isDarkTheme()) << "the choice holds for this run";
        f.app.reset();
        f.container.reset();
    }
}

// With progress that cannot be read, home says so where the player looks first, above the featured tiles that
// would show best scores, without scrolling, at a desktop size and at the smallest window.
TEST(TavlorinApp, HomeSaysProgressCouldNotLoadInSightAboveTheTiles)
{
    fixtures::ensureQtApp();
    for (const QSize size : { QSize(900, 700), QSize(420, 640) }) {
        SCOPED_TRACE(size.width());
        AppFixture f;
        // No folder can be made below a plain file, so the database never opens.
        QFile plain(f.dir.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        f.databasePath = f.dir.filePath(QStringLiteral("plain/progress/db.sqlite"));
        f.start(
            [] {
                std::vector<GameModulePtr> modules;
                for (int i = 0; i < 20; ++i)
                    modules.push_back(std::make_shared<fixtures::FakeGameModule>(QStringLiteral("game_%1").arg(i)));
                return modules;
            },
            true);
        f.app->resize(size);
        ASSERT_TRUE(waitUntil([&] { return f.container->allStats().state() == LiveValue<QList<GameStat>>::State::failed; }));
        auto* notice = f.app->findChild<StorageNotice*>();
        ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }));
        // The banner over it shows its whole text, the file's place last.
        const QLabel* noticeText = notice->findChild<QLabel*>();
        EXPECT_GE(noticeText->height(), noticeText->heightForWidth(noticeText->width()));
        QTest::mouseClick(notice->dismissButton(), Qt::LeftButton);
        QCoreApplication::processEvents();

        QWidget* home = f.app->navShell()->branchWidget(Branch::home);
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->isVisible());
        QLabel* told = nullptr;
        for (QLabel* label : home->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QStringLiteral("Could not load your progress."))
                told = label;
        ASSERT_NE(told, nullptr) << "home tells it";
        // Whole in sight: neither scrolled away nor cut by the page.
        EXPECT_EQ(told->visibleRegion(), QRegion(told->rect())) << "seen " << told->visibleRegion().boundingRect().height()
                                                                << " of " << told->height() << " pixels";
        const QRect inWindow(told->mapTo(f.app.get(), QPoint(0, 0)), told->size());
        EXPECT_TRUE(f.app->rect().contains(inWindow));
        GameCard* firstTile = home->findChild<GameCard*>();
        ASSERT_NE(firstTile, nullptr);
        EXPECT_LT(inWindow.top(), firstTile->mapTo(f.app.get(), QPoint(0, 0)).y()) << "above the tiles";
        EXPECT_FALSE(firstTile->showsTrophy());
    }
}

namespace {

// SQL on the game database by a handle of the test's own, as another program would run it.
void runOnFile(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The label on home that says the progress could not be read, when it shows.
bool homeSaysProgressCouldNotLoad(TavlorinApp& app)
{
    QWidget* home = app.navShell()->branchWidget(Branch::home);
    for (QLabel* label : home->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == QStringLiteral("Could not load your progress."))
            return true;
    return false;
}

GameCard* homeTile(TavlorinApp& app, const QString& gameId)
{
    for (GameCard* tile : app.navShell()->branchWidget(Branch::home)->findChildren<GameCard*>())
        if (tile->gameId() == gameId)
            return tile;
    return nullptr;
}

} // namespace

// Another program holds the game database as the program starts (a second instance, a backup or sync tool)
// and lets it go: a lock the wait covers costs nothing, and a longer one, which home tells while it holds,
// ends with home reading the file by itself, with no step of the player's. The win after it is kept, and
// nothing is told as lost. The lock goes a time after the program has started, or once home has told it.
TEST(TavlorinApp, ADatabaseLockedAtStartCostsTheRunNothingOnceTheLockGoes)
{
    fixtures::ensureQtApp();
    const tavlorin::testing::HeldLockCase cases[] = {
        { "a lock the wait covers", std::chrono::milliseconds(1000), AppDatabase::defaultLockWait, true },
        { "a lock longer than the wait", std::chrono::milliseconds(0), std::chrono::milliseconds(200), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture f;
        f.databaseLockWait = c.wait;
        {
            AppDatabase database(f.databasePath);
            GameStorage(database).recordMatchResult({ QStringLiteral("normal"), 1000, QStringLiteral("chess"), QStringLiteral("won"), 300 }).waitForFinished();
        }
        tavlorin::testing::HeldDatabaseLock lock(f.databasePath, std::chrono::seconds(60));
        ASSERT_TRUE(lock.held());
        f.start({}, true);
        if (c.waitCovers) {
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < c.hold.count())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            lock.release();
        }
        ASSERT_TRUE(waitUntil([&] { return f.container->allStats().state() != LiveValue<QList<GameStat>>::State::loading; }));
        EXPECT_EQ(homeSaysProgressCouldNotLoad(*f.app), !c.waitCovers);
        ASSERT_NE(homeTile(*f.app, QStringLiteral("chess")), nullptr);
        if (c.waitCovers) {
            EXPECT_TRUE(waitUntil([&] { return homeTile(*f.app, QStringLiteral("chess"))->bestScore() == 300; }));
        }
        lock.release();
        EXPECT_TRUE(waitUntil([&] { return homeTile(*f.app, QStringLiteral("chess"))->bestScore() == 300; }))
            << "home read again by itself once the lock went";
        EXPECT_FALSE(homeSaysProgressCouldNotLoad(*f.app));
        f.container->gameStorage().recordMatchResult(
            { QStringLiteral("normal"), 1000, QStringLiteral("chess"), QStringLiteral("won"), 500 });
        EXPECT_TRUE(waitUntil([&] { return homeTile(*f.app, QStringLiteral("chess"))->bestScore() == 500; }));
        EXPECT_FALSE(homeSaysProgressCouldNotLoad(*f.app));
        auto* notice = f.app->findChild<StorageNotice*>();
        EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
        f.app.reset();
        f.container.reset();
        EXPECT_EQ(QDir(f.dir.path()).entryList({ QStringLiteral("*.damaged-*") }, QDir::Files), QStringList());
    }
}

// A game saved in an earlier run, opened while another program holds the file past the wait: the board waits
// for the lock to go and then shows the saved game, which no fresh game is written over. The lock is taken
// as the program starts, or later, by a backup tool that takes the file just as the game reads its save.
TEST(TavlorinApp, ASavedGameOpenedUnderALockShowsOnceTheLockGoesAndIsNeverWrittenOver)
{
    fixtures::ensureQtApp();
    AppFixture f;
    f.databaseLockWait = std::chrono::milliseconds(200);
    const auto modules = [] { return std::vector<GameModulePtr> { makeGame2048Module("game_2048") }; };
    const auto shownView = [&]() -> Game2048View* {
        auto* frame = f.app->topPage() ? dynamic_cast<GameScaffold*>(f.app->topPage()->frame()) : nullptr;
        return frame ? dynamic_cast<Game2048View*>(frame->gameView()) : nullptr;
    };
    f.start(modules, true);
    f.container->router().push(gameLocation("game_2048"));
    Game2048View* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = shownView()) != nullptr && view->isVisible(); }));
    for (int round = 0; round < 40 && view->engine().score() < 16; ++round)
        for (Qt::Key key : { Qt::Key_Left, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down })
            QTest::keyClick(view, key);
    ASSERT_GT(view->engine().score(), 0);
    const std::vector<int> savedBoard = view->engine().board();
    const int savedScore = view->engine().score();
    const auto storedSave
        = [&] { return f.container->gameStorage().loadGameState(QStringLiteral("game_2048")).result(); };
    // A move that scores nothing changes the board alone: the save must have both.
    const auto savedAs = [&](const std::vector<int>& board, int score) {
        const std::optional<nlohmann::json> save = storedSave();
        return save && save->value("score", -1) == score && save->value("board", std::vector<int>()) == board;
    };
    ASSERT_TRUE(waitUntil([&] { return savedAs(savedBoard, savedScore); }))
        << storedSave().value_or(nlohmann::json()).dump();
    f.app.reset();
    f.container.reset();

    for (const bool lockedBeforeTheStart : { true, false }) {
        SCOPED_TRACE(lockedBeforeTheStart ? "locked as the program starts" : "locked as the save is read");
        std::optional<tavlorin::testing::HeldDatabaseLock> lockedEarly;
        std::optional<tavlorin::testing::StatementTrap> trap;
        if (lockedBeforeTheStart)
            lockedEarly.emplace(f.databasePath, std::chrono::seconds(60));
        f.start(modules, true);
        if (!lockedBeforeTheStart) {
            trap.emplace(
                f.databasePath,
                [](std::string_view sql) { return sql.starts_with("SELECT payload_json FROM game_saves"); },
                std::chrono::seconds(60));
            f.container->database().run([&](SqlConnection& connection) { trap->install(connection.handle()); }).waitForFinished();
        }
        f.container->router().push(gameLocation("game_2048"));
        if (trap) {
            ASSERT_TRUE(waitUntil([&] { return trap->sprung(); })) << "the game never read its save";
        }
        tavlorin::testing::HeldDatabaseLock& lock = trap ? trap->lock() : *lockedEarly;
        ASSERT_TRUE(lock.held());
        // Many times the wait: a load the lock refused would answer "no save" by now, and a fresh board
        // would take the player's keys.
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 1500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (Game2048View* shown = shownView(); shown && shown->engine().score() == 0)
                for (Qt::Key key : { Qt::Key_Left, Qt::Key_Down })
                    QTest::keyClick(shown, key);
        }
        lock.release();
        ASSERT_TRUE(waitUntil([&] { return (view = shownView()) && view->engine().score() == savedScore; }))
            << "the saved game shows once the lock goes";
        EXPECT_EQ(view->engine().board(), savedBoard);
        ASSERT_TRUE(waitUntil([&] { return savedAs(savedBoard, savedScore); }))
            << "a fresh game was written over the save: " << storedSave().value_or(nlohmann::json()).dump();
        f.app.reset();
        f.container.reset();
    }
    // The restored game goes on and is saved as played.
    f.start(modules, true);
    f.container->router().push(gameLocation("game_2048"));
    ASSERT_TRUE(waitUntil([&] { return (view = shownView()) && view->engine().score() == savedScore; }));
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return savedAs(view->engine().board(), view->engine().score()); }));
    EXPECT_GE(view->engine().score(), savedScore);
}

// An achievement the file refuses is lost, not the win beside it: the win's best shows and is stored, and
// the notice says what was lost.
TEST(TavlorinApp, ARefusedAchievementIsToldAsThatWhileTheWinBesideItIsKept)
{
    fixtures::ensureQtApp();
    AppFixture f;
    f.start({}, true);
    f.container->gameStorage().getStats(QStringLiteral("chess")).waitForFinished(); // the file is made
    runOnFile(f.databasePath, "CREATE TRIGGER no_achievements BEFORE INSERT ON achievements "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // As a finished run reaches the storage: the match, its level's stars and the end of its save in one
    // piece.
    RunRecord run { QStringLiteral("chess"), GameDifficulty::normal, QStringLiteral("won"), 500, 1000, 1, 3 };
    QFuture<QMap<int, int>> stars = f.container->sessionStorage().recordFinish(run);
    auto* notice = f.app->findChild<StorageNotice*>();
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }));
    const QString told = notice->text();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Achievement progress can't be saved. Your scores and results are kept."))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("nothing new will be kept"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(f.databasePath))) << told.toStdString();
    ASSERT_TRUE(waitUntil([&] { return homeTile(*f.app, QStringLiteral("chess")) && homeTile(*f.app, QStringLiteral("chess"))->bestScore() == 500; }));
    const std::optional<GameStat> stored = f.container->gameStorage().getStats(QStringLiteral("chess")).result();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->winCount, 1);
    EXPECT_EQ(stars.result(), (QMap<int, int> { { 1, 3 } }));
}

// AddressSanitizer serves the heap itself, so glibc's page keeping is not there to measure.
#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
using tavlorin::testing::pagesTakenNewByPictures;

// Once home is on the screen, the pages the first game's pictures take are written off the main thread: four
// window-sized pictures drawn after that find them, where taken new they would fault in a page each 4 KB.
TEST(TavlorinApp, TheFirstGamesPicturePagesAreWrittenOnceHomeIsShown)
{
    fixtures::ensureQtApp();
    keepPictureBuffersOnHeap();
    AppFixture f;
    f.start();
    ASSERT_TRUE(waitUntil([&] { return f.app->windowHandle() && f.app->windowHandle()->isExposed(); }));
    f.app->repaint();
    QCoreApplication::processEvents();
    workerPool().waitForDone();

    const long taken = pagesTakenNewByPictures(f.app->size() * f.app->devicePixelRatioF(), 4);
    EXPECT_LT(taken, 100) << "pages taken new by four pictures of " << f.app->width() << " × " << f.app->height();
}
#endif
