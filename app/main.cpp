// The application's entry point: waits for the preference store, builds the container, starts the root view.
#include "channels.h"
#include "core/providers/app_container.h"
#include "core/remote/remote_l10n_registry.h"
#include "core/remote/web_service.h"
#include "engine/app_entry.h"
#include "l10n/app_localizations.h"
#include "shared/icons/brand_logo.h"
#include "shared/icons/material_icon.h"
#include "shared/rendering/worker_pool.h"
#include "shell/game_catalog.h"
#include "shell/heap_policy.h"
#include "shell/shell_views.h"
#include "shell/tavlorin_app.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

namespace {

// The engine's view deletes its children in the order they were made, and the container is made before the root
// view that uses it: a game's frame, for one, releases its sounds through the container as it goes. This owner,
// made before the root view, ends both in the order that is safe, whatever the view does: the root view with
// everything in it first, then the container, which finishes the database's queued writes as it closes.
class AppLifetime final : public QObject {
public:
    AppLifetime(tavlorin::AppContainer* container, QObject* parent)
        : QObject(parent)
        , container_(container)
    {
    }
    ~AppLifetime() override
    {
        delete root_.data();
        delete container_;
    }
    void setRoot(QWidget* root) { root_ = root; }

private:
    tavlorin::AppContainer* container_;
    QPointer<QWidget> root_;
};

} // namespace

TAVLORIN_APP_EXPORT bool tavlorinAppMain(engine::AppContext* context)
{
    using namespace tavlorin;
    if (!context || !context->view)
        return false;
    keepPictureBuffersOnHeap();
    limitPaintThreads();
    prepareBrandLogo();
    prepareMaterialIcons();
    prepareDefaultCatalog();
    // The preference store is the one thing the first frame waits for; QSettings reads it synchronously.
    static KeyValueStore preferences(KeyValueStore::defaultFilePath());
    ContainerOptions options;
    options.serviceBaseUrl = QString::fromUtf8(kWebServiceBaseUrl.data(), qsizetype(kWebServiceBaseUrl.size()));
    options.catalogSources = defaultCatalogSources;
    auto* container = new AppContainer(&preferences, context->messenger, std::move(options), nullptr);
    auto* lifetime = new AppLifetime(container, context->view);
    l10n::setRemoteTextSource([](std::string_view key, std::string_view localeName) {
        return RemoteL10nRegistry::resolve(std::string(key), std::string(localeName));
    });

    auto* layout = new QVBoxLayout(context->view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new TavlorinApp(*container, applicationShellViews(*container), context->view);
    lifetime->setRoot(root);
    layout->addWidget(root);
    // The benchmarks' way in: a location opened over the home screen as a tile opens it, from a known state
    // and without driving the pointer. The command line is left alone; players never set this.
    if (const QByteArray location = qgetenv("TAVLORIN_OPEN_LOCATION"); !location.isEmpty())
        container->router().push(location.toStdString());

    engine::MethodChannel platform(context->messenger, QString::fromLatin1(plugins::kPlatformChannel));
    auto askSystemTheme = [platform, root = QPointer<TavlorinApp>(root)] {
        platform.invokeMethod(QStringLiteral("systemPrefersDark"), {}, [root](const QVariant& result, const QString& error) {
            if (!root || !error.isEmpty())
                return;
            root->setSystemPrefersDark(result.isValid() && !result.isNull() ? std::optional<bool>(result.toBool()) : std::nullopt);
        });
    };
    // Asked once the event loop runs: the host serves its channels only after this entry point returns, and a
    // question asked now would find no handler and never be answered.
    QTimer::singleShot(0, root, askSystemTheme);
    engine::MethodChannel(context->messenger, QString::fromLatin1(plugins::kPlatformEventsChannel))
        .setMethodCallHandler([askSystemTheme](const QString& method, const QVariant&, engine::MessageReply reply) {
            if (method == QLatin1String("systemThemeChanged"))
                askSystemTheme();
            reply({}, {});
        });
    return true;
}
