// The dependency container: every service of the application, created on first use and kept.
#pragma once

#include "core/audio/game_audio.h"
#include "core/cloud/cloud_sync_service.h"
#include "core/cloud/credential_store.h"
#include "core/daily/daily_challenge.h"
#include "core/kvstore/key_value_store.h"
#include "core/registry/game_registry.h"
#include "core/remote/remote_catalog.h"
#include "core/remote/remote_catalog_service.h"
#include "core/router/app_router.h"
#include "core/session/game_services_adapter.h"
#include "core/storage/app_database.h"
#include "core/storage/game_storage.h"
#include "core/storage/preferences_store.h"

#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class BinaryMessenger;
}

namespace tavlorin {

struct CatalogSources;

// The player's settings as the screens see them: changed at once, then stored.
class PreferencesNotifier : public QObject {
    Q_OBJECT
public:
    PreferencesNotifier(PreferencesStore& store, QObject* parent = nullptr);
    const AppPreferences& state() const { return state_; }
    QFuture<void> setThemeMode(ThemeMode mode);
    QFuture<void> setLocaleCode(const std::optional<QString>& code);
    QFuture<void> setSfxEnabled(bool enabled);
    QFuture<void> setBgmEnabled(bool enabled);
    QFuture<void> setHapticsEnabled(bool enabled);

signals:
    void changed(const AppPreferences& preferences);

private:
    void replace(AppPreferences next);
    PreferencesStore& store_;
    AppPreferences state_;
};

// The remote catalogue in force: the cached one at start, a newer one after the background refresh.
class RemoteCatalogNotifier : public QObject {
    Q_OBJECT
public:
    RemoteCatalogNotifier(RemoteCatalogService* service, QObject* parent = nullptr);
    const RemoteCatalogSnapshot& state() const { return state_; }
    // Asks the service for a newer catalogue once; `done` gets whether one was taken over. A second call
    // while one is under way answers false at once and sends nothing.
    void refreshInBackground(std::function<void(bool)> done = {});
    bool refreshing() const { return refreshing_; }

signals:
    void changed(const RemoteCatalogSnapshot& snapshot);

private:
    RemoteCatalogService* service_;
    RemoteCatalogSnapshot state_;
    bool refreshing_ = false;
};

// The latest result of a watched database query. While loading, or after a failure, its value is empty; a
// screen that shows progress tells a failure apart from an empty result by its state.
template <typename T>
class LiveValue {
public:
    enum class State { loading, ready, failed };
    State state() const { return state_; }
    // The value, or an empty one while loading or failed.
    const T& value() const { return value_; }
    void set(T value)
    {
        value_ = std::move(value);
        state_ = State::ready;
    }
    void fail()
    {
        value_ = T {};
        state_ = State::failed;
    }

private:
    State state_ = State::loading;
    T value_ {};
};

struct ContainerOptions {
    // The web service's base address (the remote catalogue and cloud sync).
    QString serviceBaseUrl;
    // The game database file; the documents folder's "tavlorin_db.sqlite" when empty.
    QString databasePath;
    // How long a read waits for a lock another program holds on the file before its screen tells that it
    // could not load; the read goes on waiting, and every write waits, until the lock goes.
    std::chrono::milliseconds databaseLockWait = AppDatabase::defaultLockWait;
    // The credential store of the sync code; the platform's own when null.
    std::function<std::unique_ptr<CredentialStore>()> credentialStore;
    // What sends the web service's requests; the messenger's HTTP plug-in when null.
    std::shared_ptr<HttpClient> httpClient;
    // The sources of the catalogue assembly, which the program gives; no games when empty.
    std::function<CatalogSources()> catalogSources;
};

class AppContainer : public QObject {
    Q_OBJECT
public:
    // `sharedPreferences` is the store `main` waited for; a null store makes every provider that needs it
    // fail (the remote catalogue service is then simply absent).
    AppContainer(KeyValueStore* sharedPreferences, engine::BinaryMessenger* messenger, ContainerOptions options,
        QObject* parent = nullptr);
    ~AppContainer() override;

    KeyValueStore& sharedPreferences();
    AppDatabase& database();
    // The problems of the game database and the settings file told so far this run, oldest first;
    // `storageProblem` tells each.
    const QList<StorageProblem>& storageProblems() const { return storageProblems_; }
    // Tells, once a run, that the settings file took no change: the choices hold only until the program ends.
    void tellPreferencesUnsaved();
    GameStorage& gameStorage();
    // The adapters a game session talks through (the frame hands them to the session controller).
    SessionStorage& sessionStorage();
    SessionAudio& sessionAudio();
    // Watched queries, started on first use; `liveDataChanged` tells when any of them has a new result.
    const LiveValue<QList<GameStat>>& allStats();
    const LiveValue<QSet<QString>>& favoriteIds();
    const LiveValue<QList<Achievement>>& achievements();
    // Created when the settings screen first shows.
    CloudSyncService& cloudSyncService();
    PreferencesStore& preferencesStore();
    PreferencesNotifier& preferences();
    const DailyChallengeService& dailyChallengeService() const { return daily_; }
    // Created when the first game frame asks; follows the preference switches from then on.
    GameAudio& gameAudio();
    bool hasGameAudio() const { return audio_ != nullptr; }
    // None when it cannot be made.
    RemoteCatalogService* remoteCatalogService();
    RemoteCatalogNotifier& remoteCatalog();
    // The one client of the web service's requests (the options' own, else over the messenger).
    std::shared_ptr<HttpClient> httpClient();
    // The assembled registry, or null with registryError() set when the built-in lists repeat an id.
    std::shared_ptr<const GameRegistry> gameRegistry();
    QString registryError() const { return registryError_; }
    AppRouter& router();
    engine::BinaryMessenger* messenger() const { return messenger_; }
    // Whether the theme in force is dark; the root view sets it from the theme mode and the system.
    bool isDarkTheme() const { return darkTheme_; }
    void setDarkTheme(bool dark);
    const ContainerOptions& options() const { return options_; }

signals:
    void registryChanged();
    void liveDataChanged();
    void storageProblem(const StorageProblem& problem);
    void darkThemeChanged(bool dark);

private:
    void assembleRegistry();
    void tell(const StorageProblem& problem);

    KeyValueStore* sharedPreferences_;
    engine::BinaryMessenger* messenger_;
    ContainerOptions options_;
    std::unique_ptr<AppDatabase> database_;
    QList<StorageProblem> storageProblems_;
    bool preferencesUnsavedTold_ = false;
    std::unique_ptr<GameStorage> storage_;
    std::unique_ptr<GameStorageSessionAdapter> sessionStorage_;
    std::unique_ptr<GameAudioSessionAdapter> sessionAudio_;
    std::optional<Subscription> statsWatch_, favoritesWatch_, achievementsWatch_;
    LiveValue<QList<GameStat>> allStats_;
    LiveValue<QSet<QString>> favoriteIds_;
    LiveValue<QList<Achievement>> achievements_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<HttpCloudSyncService> cloudSync_;
    std::unique_ptr<PreferencesStore> preferencesStore_;
    std::unique_ptr<PreferencesNotifier> preferences_;
    DailyChallengeService daily_;
    std::unique_ptr<GameAudio> audio_;
    bool remoteServiceTried_ = false;
    std::unique_ptr<RemoteCatalogService> remoteService_;
    std::unique_ptr<RemoteCatalogNotifier> remoteCatalog_;
    std::shared_ptr<const GameRegistry> registry_;
    bool registryAssembled_ = false;
    QString registryError_;
    std::unique_ptr<AppRouter> router_;
    bool darkTheme_ = false;
};

} // namespace tavlorin
