// The container: laziness, preferences, the single background refresh and the registry it re-assembles.
#include "core/providers/app_container.h"
#include "core/providers/catalog_assembly.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "fake_game_module.h"
#include "http_plugin_client.h"
#include "test_http_server.h"

using namespace tavlorin;

namespace {

// The options use the given base URL, a plugin HTTP client and a catalogue of three hand-built
// fakes only, so a registry built from them starts as block_puzzle, sudoku, chess in that order.
ContainerOptions optionsFor(const QString& baseUrl)
{
    ContainerOptions options;
    options.serviceBaseUrl = baseUrl;
    options.httpClient = std::make_shared<tavlorin::testing::PluginHttpClient>();
    // catalogSources is a factory, so each assembly gets newly built source lists instead of
    // sharing one set of modules.
    options.catalogSources = [] {
        CatalogSources sources;
        sources.handBuilt = [] { return fixtures::fakeModules({ "block_puzzle", "sudoku", "chess" }); };
        return sources;
    };
    return options;
}

// Returns the current registry's ids in registry order, or an empty list when gameRegistry gives
// null.
QStringList registryIds(AppContainer& container)
{
    QStringList ids;
    if (auto registry = container.gameRegistry())
        for (const auto& module : registry->all())
            ids << module->metadata().id;
    return ids;
}

} // namespace

// With no key-value store, preferences() throws a logic_error, the remote catalogue service is
// null, and a background refresh is turned down at once without ever counting as running.
TEST(AppContainer, WithoutTheStoreOnlyTheRemoteServiceIsSpared)
{
    tavlorin::testing::ensureApplication();
    AppContainer container(nullptr, nullptr, optionsFor(QStringLiteral("http://127.0.0.1:9")));
    try {
        container.preferences();
        FAIL() << "expected the missing override";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "sharedPreferencesProvider must be overridden");
    }
    EXPECT_EQ(container.remoteCatalogService(), nullptr);
    EXPECT_EQ(container.remoteCatalog().state(), RemoteCatalogSnapshot::empty());
    bool answered = false, taken = true;
    // The callback must run before refreshInBackground returns, because answered is checked
    // straight after the call with no waiting.
    container.remoteCatalog().refreshInBackground([&](bool t) {
        answered = true;
        taken = t;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(taken);
    EXPECT_FALSE(container.remoteCatalog().refreshing());
}

// The theme starts as light; each setter's future is awaited, and changed fires once per call, so
// four calls give four signals. A fresh PreferencesStore over the same store must then load the
// dark theme and the cleared locale.
TEST(AppContainer, PreferencesChangeAtOnceAndPersist)
{
    tavlorin::testing::ensureApplication();
    QTemporaryDir dir;
    KeyValueStore store(dir.filePath(QStringLiteral("prefs.ini")));
    AppContainer container(&store, nullptr, optionsFor(QStringLiteral("http://127.0.0.1:9")));
    EXPECT_EQ(container.preferences().state().themeMode, ThemeMode::light);
    int changes = 0;
    QObject::connect(&container.preferences(), &PreferencesNotifier::changed, [&] { ++changes; });
    container.preferences().setThemeMode(ThemeMode::dark).waitForFinished();
    container.preferences().setSfxEnabled(true).waitForFinished(); // same value: still a change
    container.preferences().setLocaleCode(QStringLiteral("ar")).waitForFinished();
    // Passing nullopt clears the locale, and the reread confirms that it is stored as none rather
    // than as an empty code.
    container.preferences().setLocaleCode(std::nullopt).waitForFinished();
    EXPECT_EQ(changes, 4);
    EXPECT_FALSE(container.hasGameAudio()); // no game opened: no audio made
    PreferencesStore reread(store);
    EXPECT_EQ(reread.load().themeMode, ThemeMode::dark);
    EXPECT_EQ(reread.load().localeCode, std::nullopt);
}

TEST(AppContainer, OneRefreshAtATimeAndANewerCatalogueReassembles)
{
    tavlorin::testing::ensureApplication();
    tavlorin::testing::TestHttpServer server;
    server.answer([](const tavlorin::testing::SeenRequest&) {
        // Every request gets the same answer, version 3 with sudoku disabled, so the later refresh
        // below sees no newer version.
        return tavlorin::testing::Reply { 200, R"({"version": 3, "disabled_ids": ["sudoku"]})", "application/json", 150 };
    });
    QTemporaryDir dir;
    KeyValueStore store(dir.filePath(QStringLiteral("prefs.ini")));
    AppContainer container(&store, nullptr, optionsFor(server.baseUrl()));
    EXPECT_EQ(registryIds(container), (QStringList { "block_puzzle", "sudoku", "chess" }));
    int reassembled = 0;
    QObject::connect(&container, &AppContainer::registryChanged, [&] { ++reassembled; });

    std::optional<bool> first, second;
    container.remoteCatalog().refreshInBackground([&](bool taken) { first = taken; });
    // This request arrives while the first is still in flight, so it is answered false at once and
    // never reaches the server; that is why one request is counted.
    container.remoteCatalog().refreshInBackground([&](bool taken) { second = taken; });
    EXPECT_EQ(second, false);
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return first.has_value(); }));
    EXPECT_EQ(first, true);
    EXPECT_EQ(server.requests().size(), 1u);
    // Taking version 3 re-assembles the registry exactly once; sudoku drops out and the remaining
    // games keep their order.
    EXPECT_EQ(reassembled, 1);
    EXPECT_EQ(registryIds(container), (QStringList { "block_puzzle", "chess" }));

    // The same version again is not taken and re-assembles nothing.
    std::optional<bool> third;
    container.remoteCatalog().refreshInBackground([&](bool taken) { third = taken; });
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return third.has_value(); }));
    EXPECT_EQ(third, false);
    EXPECT_EQ(reassembled, 1);
}

// favoriteIds begins in the loading state and becomes ready with an empty set. A toggle through
// gameStorage reaches the live value asynchronously, and a second container on the same database
// file finds the favourite after the first one is gone.
TEST(AppContainer, LiveValuesFollowTheDatabase)
{
    tavlorin::testing::ensureApplication();
    QTemporaryDir dir;
    KeyValueStore store(dir.filePath(QStringLiteral("prefs.ini")));
    ContainerOptions options = optionsFor(QStringLiteral("http://127.0.0.1:9"));
    options.databasePath = dir.filePath(QStringLiteral("tavlorin_db.sqlite"));
    {
        AppContainer container(&store, nullptr, options);
        EXPECT_EQ(container.favoriteIds().state(), LiveValue<QSet<QString>>::State::loading);
        ASSERT_TRUE(tavlorin::testing::waitUntil(
            [&] { return container.favoriteIds().state() == LiveValue<QSet<QString>>::State::ready; }));
        EXPECT_TRUE(container.favoriteIds().value().isEmpty());
        container.gameStorage().toggleFavorite(QStringLiteral("sudoku"));
        ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return container.favoriteIds().value().contains(QStringLiteral("sudoku")); }));
    }
    // The container closed the database on the way out; the favourite is on disk.
    AppContainer again(&store, nullptr, options);
    // The live value is touched once before the wait, as in the first block, so that loading has
    // begun when the wait starts polling.
    again.favoriteIds();
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return again.favoriteIds().value().contains(QStringLiteral("sudoku")); }));
}
