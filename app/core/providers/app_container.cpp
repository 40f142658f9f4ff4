// The dependency container.
#include "core/providers/app_container.h"

#include "core/providers/catalog_assembly.h"
#include "core/remote/remote_l10n_registry.h"

#include <QtCore/QPromise>
#include <stdexcept>

namespace tavlorin {

PreferencesNotifier::PreferencesNotifier(PreferencesStore& store, QObject* parent)
    : QObject(parent)
    , store_(store)
    , state_(store.load())
{
}

void PreferencesNotifier::replace(AppPreferences next)
{
    // state_ is replaced before the signal goes out, so a slot that calls state() while handling
    // changed already reads the value it was sent.
    state_ = std::move(next);
    emit changed(state_);
}

QFuture<void> PreferencesNotifier::setThemeMode(ThemeMode mode)
{
    // The state changes and is announced before the save starts, so screens follow at once. The
    // returned future is only the store's save, and nothing here rolls state_ back if that save
    // fails.
    replace(state_.copyWith({ .themeMode = mode }));
    return store_.saveThemeMode(mode);
}

QFuture<void> PreferencesNotifier::setLocaleCode(const std::optional<QString>& code)
{
    replace(state_.copyWith({ .localeCode = [code] { return code; } }));
    return store_.saveLocaleCode(code);
}

QFuture<void> PreferencesNotifier::setSfxEnabled(bool enabled)
{
    replace(state_.copyWith({ .sfxEnabled = enabled }));
    return store_.saveSfxEnabled(enabled);
}

QFuture<void> PreferencesNotifier::setBgmEnabled(bool enabled)
{
    replace(state_.copyWith({ .bgmEnabled = enabled }));
    return store_.saveBgmEnabled(enabled);
}

QFuture<void> PreferencesNotifier::setHapticsEnabled(bool enabled)
{
    replace(state_.copyWith({ .hapticsEnabled = enabled }));
    return store_.saveHapticsEnabled(enabled);
}

RemoteCatalogNotifier::RemoteCatalogNotifier(RemoteCatalogService* service, QObject* parent)
    : QObject(parent)
    , service_(service)
    , state_(service ? service->loadCached() : RemoteCatalogSnapshot::empty())
{
    // The remote texts are filled from the starting snapshot right away, before any refresh. With
    // no service, that is the empty snapshot.
    RemoteL10nRegistry::replaceFromSnapshot(state_);
}

void RemoteCatalogNotifier::refreshInBackground(std::function<void(bool)> done)
{
    // finish drops the report when no callback was given, so every exit below can call it without
    // checking.
    auto finish = [done](bool taken) {
        if (done)
            done(taken);
    };
    // refreshing_ is the only guard against overlapping fetches. A second call, or a call with no
    // service, answers false at once and contacts nothing.
    if (refreshing_ || !service_) {
        finish(false);
        return;
    }
    refreshing_ = true;
    service_->fetchIfNewer(state_.version, [this, finish](std::optional<RemoteCatalogSnapshot> snapshot) {
        // The flag is cleared before anything else in the answer, so an empty answer still lets
        // the next refreshInBackground call fetch again.
        refreshing_ = false;
        // An empty answer leaves state_ and the remote texts as they were and reports false.
        if (!snapshot) {
            finish(false);
            return;
        }
        // The texts are replaced before state_ and the signal, so the container's reassembly slot,
        // run from changed, already sees the new texts along with the new snapshot.
        RemoteL10nRegistry::replaceFromSnapshot(*snapshot);
        state_ = std::move(*snapshot);
        emit changed(state_);
        finish(true);
    });
}

AppContainer::AppContainer(KeyValueStore* sharedPreferences, engine::BinaryMessenger* messenger,
    ContainerOptions options, QObject* parent)
    : QObject(parent)
    , sharedPreferences_(sharedPreferences)
    , messenger_(messenger)
    , options_(std::move(options))
{
}

AppContainer::~AppContainer()
{
    // Audio is disposed before any member is destroyed, and only if it was ever created.
    if (audio_)
        audio_->dispose();
    // Watches go before the storage they read; the database finishes its queued work and closes.
    statsWatch_.reset();
    favoritesWatch_.reset();
    achievementsWatch_.reset();
    // The sync service was built over game storage, so it is dropped before the database closes as
    // well.
    cloudSync_.reset();
    if (database_)
        database_->close().waitForFinished();
}

AppDatabase& AppContainer::database()
{
    if (!database_) {
        // The database tells from its worker, which ends before this object does; the problem is kept and
        // announced on this object's thread.
        auto onProblem = [this](const StorageProblem& problem) {
            // The problem is captured by value for the queued call. Because this is the call's
            // context, Qt discards the call if the container is gone by the time it would run.
            QMetaObject::invokeMethod(this, [this, problem] { tell(problem); }, Qt::QueuedConnection);
        };
        // An empty databasePath falls back to the database's own default file, and the lock wait
        // is passed on unchanged.
        database_ = std::make_unique<AppDatabase>(
            options_.databasePath.isEmpty() ? AppDatabase::defaultFilePath() : options_.databasePath, onProblem,
            options_.databaseLockWait);
    }
    return *database_;
}

void AppContainer::tell(const StorageProblem& problem)
{
    // The problem is appended before the signal, so a slot that reads storageProblems() finds it
    // last in the list.
    storageProblems_.append(problem);
    emit storageProblem(problem);
}

void AppContainer::tellPreferencesUnsaved()
{
    // std::exchange sets the flag and returns its old value, so only the first call in a run
    // tells; later calls return at once.
    if (std::exchange(preferencesUnsavedTold_, true))
        return;
    // It is reported as a read-only settings problem naming the settings file. sharedPreferences()
    // throws here when the container was given no store.
    tell({ StorageProblem::Kind::unavailable, StorageProblem::Cause::readOnly, sharedPreferences().filePath(), {},
        QStringLiteral("the settings file took no change"), StorageProblem::Store::settings });
}

GameStorage& AppContainer::gameStorage()
{
    if (!storage_) {
        // Asking for database() creates the database on first use, so the storage and its database
        // come into being together.
        storage_ = std::make_unique<GameStorage>(database());
        // A sync takes in and sends out only games of the catalogue in force; without one (its lists are
        // broken) only the form of the ids is checked, so a sync never drops what the player has.
        storage_->setSyncGames([this]() -> std::optional<QSet<QString>> {
            // The registry is read at each sync, not captured once, so a reassembled catalogue
            // applies from the next sync on. The call assembles the registry if that has not
            // happened yet.
            const auto registry = gameRegistry();
            if (!registry)
                return std::nullopt;
            QSet<QString> ids;
            // Ids are gathered from each module's metadata, and the set merges any repeats.
            for (const GameModulePtr& module : registry->all())
                ids.insert(module->metadata().id);
            return ids;
        });
    }
    return *storage_;
}

SessionStorage& AppContainer::sessionStorage()
{
    if (!sessionStorage_)
        sessionStorage_ = std::make_unique<GameStorageSessionAdapter>(gameStorage());
    return *sessionStorage_;
}

SessionAudio& AppContainer::sessionAudio()
{
    if (!sessionAudio_)
        sessionAudio_ = std::make_unique<GameAudioSessionAdapter>(gameAudio());
    return *sessionAudio_;
}

namespace {

    // Starts one watched query on first use; its results and failures land in `value`.
    template <typename T, typename Watch>
    const LiveValue<T>& startLive(AppContainer* container, std::optional<Subscription>& watch, LiveValue<T>& value, Watch start)
    {
        // Only the first call starts the watch; later calls return the same LiveValue. It stays in
        // the loading state until the first result or failure arrives.
        if (!watch) {
            watch = start(
                container,
                [container, &value](const T& result) {
                    // The value is stored before the signal. The one liveDataChanged signal serves
                    // all three watches, so a slot re-reads whichever values it shows.
                    value.set(result);
                    emit container->liveDataChanged();
                },
                [container, &value](const QString&) {
                    // The error text is ignored: fail() empties the value and marks it failed.
                    value.fail();
                    emit container->liveDataChanged();
                });
        }
        return value;
    }

} // namespace

const LiveValue<QList<GameStat>>& AppContainer::allStats()
{
    // gameStorage() is called only inside the start function, so game storage is built only when a
    // watch is first started.
    return startLive(this, statsWatch_, allStats_, [this](auto... args) { return gameStorage().watchAllStats(args...); });
}

const LiveValue<QSet<QString>>& AppContainer::favoriteIds()
{
    return startLive(this, favoritesWatch_, favoriteIds_, [this](auto... args) { return gameStorage().watchFavoriteIds(args...); });
}

const LiveValue<QList<Achievement>>& AppContainer::achievements()
{
    return startLive(this, achievementsWatch_, achievements_, [this](auto... args) { return gameStorage().watchAchievements(args...); });
}

CloudSyncService& AppContainer::cloudSyncService()
{
    if (!cloudSync_) {
        // credentials_ keeps the credential store alive beside the service, which receives it
        // dereferenced. A factory in the options takes precedence over the platform keychain
        // store.
        credentials_ = options_.credentialStore ? options_.credentialStore() : std::make_unique<KeychainCredentialStore>();
        cloudSync_ = std::make_unique<HttpCloudSyncService>(syncSnapshotPortFor(gameStorage()), *credentials_,
            sharedPreferences(), options_.serviceBaseUrl, httpClient());
    }
    return *cloudSync_;
}

KeyValueStore& AppContainer::sharedPreferences()
{
    // A null store given to the constructor surfaces here as an exception, at the first provider
    // that needs it.
    if (!sharedPreferences_)
        throw std::logic_error("sharedPreferencesProvider must be overridden");
    return *sharedPreferences_;
}

PreferencesStore& AppContainer::preferencesStore()
{
    // The store is built over sharedPreferences(), so this throws when the container has no
    // settings store.
    if (!preferencesStore_)
        preferencesStore_ = std::make_unique<PreferencesStore>(sharedPreferences());
    return *preferencesStore_;
}

PreferencesNotifier& AppContainer::preferences()
{
    if (!preferences_)
        preferences_ = std::make_unique<PreferencesNotifier>(preferencesStore());
    return *preferences_;
}

GameAudio& AppContainer::gameAudio()
{
    if (!audio_) {
        audio_ = std::make_unique<GameAudio>(messenger_);
        // follow copies the three switches into the audio settings. It is applied once to the
        // current state and then on every change. With this as the connection's context, the
        // connection ends with the container.
        auto follow = [this](const AppPreferences& p) {
            audio_->updateSettings({ .bgmEnabled = p.bgmEnabled, .hapticsEnabled = p.hapticsEnabled, .sfxEnabled = p.sfxEnabled });
        };
        follow(preferences().state());
        connect(&preferences(), &PreferencesNotifier::changed, this, follow);
    }
    return *audio_;
}

std::shared_ptr<HttpClient> AppContainer::httpClient()
{
    // The client is created once and stored back in options_, so the remote catalogue and cloud
    // sync share it.
    if (!options_.httpClient)
        options_.httpClient = std::make_shared<ChannelHttpClient>(messenger_);
    return options_.httpClient;
}

RemoteCatalogService* AppContainer::remoteCatalogService()
{
    if (!remoteServiceTried_) {
        // The flag is set before trying, so a failed construction is never retried and the service
        // stays null for the rest of the run.
        remoteServiceTried_ = true;
        try {
            // With no settings store, sharedPreferences() throws std::logic_error. The catch below
            // turns that into an absent service as well.
            remoteService_ = std::make_unique<RemoteCatalogService>(sharedPreferences(), options_.serviceBaseUrl, httpClient());
        } catch (const std::exception&) {
            remoteService_.reset();
        }
    }
    return remoteService_.get();
}

RemoteCatalogNotifier& AppContainer::remoteCatalog()
{
    if (!remoteCatalog_) {
        // The notifier accepts a null service and then starts from the empty snapshot.
        remoteCatalog_ = std::make_unique<RemoteCatalogNotifier>(remoteCatalogService());
        connect(remoteCatalog_.get(), &RemoteCatalogNotifier::changed, this, [this] {
            // A new catalogue reassembles the registry only if it was assembled before. Otherwise
            // the first gameRegistry() call assembles it from the current snapshot anyway.
            if (registryAssembled_)
                assembleRegistry();
        });
    }
    return *remoteCatalog_;
}

void AppContainer::assembleRegistry()
{
    // The flag is set before assembling, so it holds even when assembly throws; gameRegistry()
    // then returns null instead of trying again.
    registryAssembled_ = true;
    // Without a catalogSources function, the sources are empty and assemble to no games.
    const CatalogSources sources = options_.catalogSources ? options_.catalogSources() : CatalogSources {};
    try {
        // remoteCatalog() may be created here, which loads the cached snapshot and fills the
        // remote texts before assembly reads it.
        registry_ = tavlorin::assembleRegistry(sources, remoteCatalog().state());
        registryError_.clear();
    } catch (const std::exception& error) {
        // A failure also drops the previous registry, so gameRegistry() returns null while
        // registryError() holds the exception text.
        registry_.reset();
        registryError_ = QString::fromUtf8(error.what());
    }
    emit registryChanged();
}

std::shared_ptr<const GameRegistry> AppContainer::gameRegistry()
{
    if (!registryAssembled_)
        assembleRegistry();
    return registry_;
}

void AppContainer::setDarkTheme(bool dark)
{
    // Setting the value it already has emits nothing.
    if (dark == darkTheme_)
        return;
    darkTheme_ = dark;
    emit darkThemeChanged(dark);
}

AppRouter& AppContainer::router()
{
    if (!router_)
        router_ = std::make_unique<AppRouter>("/");
    return *router_;
}

} // namespace tavlorin
