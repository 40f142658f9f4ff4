// The root view: locale parsing, theme choice, the first screen, right-to-left and game pages.
#include "core/providers/catalog_assembly.h"
#include "shell/tavlorin_app.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include "fake_game_module.h"
#include "qt_test_app.h"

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

    void start()
    {
        ContainerOptions options;
        options.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.databasePath = dir.filePath(QStringLiteral("db.sqlite"));
        options.catalogSources = [] {
            CatalogSources sources;
            sources.handBuilt = [] { return fixtures::fakeModules({ "sudoku", "chess" }); };
            return sources;
        };
        container = std::make_unique<AppContainer>(&store, nullptr, options);
        ShellViews views;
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
