// The main window that hosts the engine.
#include "engine_host_window.h"

#include "channels.h"
#include "share/share_plugin.h"
#include "platform.h"
#include "url_launcher/url_launcher_plugin.h"

#include <QtCore/QEvent>
#include <QtCore/QLibrary>
#include <QtCore/QThreadPool>
#include <cstdio>

namespace host {

namespace {

    using PluginEntry = void (*)(engine::PluginRegistrar*);

    // Registers a plug-in from its own library when its channel is first called, so that what the library
    // links (QtMultimedia and the sound system's libraries for audio, QtNetwork and Kerberos for HTTP) is not
    // loaded before the first frame.
    // The plug-in's registration replaces this handler, which then hands the first call on to it.
    QString pluginLibraryPath(const engine::Engine& engine, const char* library)
    {
        return engine::resolveProjectPath(engine.project().pluginsPath) + QLatin1Char('/') + QLatin1String(library);
    }

    void registerOnFirstCall(engine::Engine& engine, const char* registrarName, const char* channel, const char* library)
    {
        engine::PluginRegistrar* registrar = engine.registrarForPlugin(QString::fromLatin1(registrarName));
        engine::BinaryMessenger* messenger = registrar->messenger();
        const QString name = QString::fromLatin1(channel);
        const QString path = pluginLibraryPath(engine, library);
        messenger->setHandler(name, [registrar, messenger, name, path](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
            QLibrary module(path);
            const auto entry = reinterpret_cast<PluginEntry>(module.resolve(plugins::kPluginEntrySymbol));
            if (!entry) {
                std::fprintf(stderr, "host: cannot load the plug-in %s: %s\n", qPrintable(path), qPrintable(module.errorString()));
                // Answered like a channel without a plug-in from now on, without trying again.
                messenger->setHandler(name, [](const QString&, const QVariant&, engine::MessageReply missing) {
                    missing({}, QString::fromLatin1(engine::kMissingPluginError));
                });
                reply({}, QString::fromLatin1(engine::kMissingPluginError));
                return;
            }
            entry(registrar);
            messenger->send(name, method, arguments, std::move(reply));
        });
    }

} // namespace

void registerPlugins(engine::Engine& engine)
{
    registerOnFirstCall(engine, plugins::kAudioPlayerRegistrar, plugins::kAudioPlayerChannel, plugins::kAudioPlayerLibrary);
    registerOnFirstCall(engine, plugins::kHttpClientRegistrar, plugins::kHttpClientChannel, plugins::kHttpClientLibrary);
    plugins::registerUrlLauncherPlugin(engine.registrarForPlugin(QString::fromLatin1(plugins::kUrlLauncherRegistrar)));
    plugins::registerSharePlugin(engine.registrarForPlugin(QString::fromLatin1(plugins::kShareRegistrar)));
}

void preloadPlugins(engine::Engine& engine)
{
    // The loader maps and relocates the libraries on a pool thread; registering one on its first call then
    // takes no time, so the first sound does not wait for QtMultimedia, nor the first request for QtNetwork.
    for (const char* library : { plugins::kHttpClientLibrary, plugins::kAudioPlayerLibrary })
        QThreadPool::globalInstance()->start([path = pluginLibraryPath(engine, library)] { QLibrary(path).load(); });
}

void servePlatformChannel(engine::Engine& engine)
{
    engine::MethodChannel channel(engine.messenger(), QString::fromLatin1(plugins::kPlatformChannel));
    channel.setMethodCallHandler([](const QString& method, const QVariant&, engine::MessageReply reply) {
        if (method != QLatin1String("systemPrefersDark")) {
            reply({}, QStringLiteral("Unknown method"));
            return;
        }
        platform::querySystemPrefersDark([reply](std::optional<bool> dark) { reply(dark ? QVariant(*dark) : QVariant(), {}); });
    });
}

EngineHostWindow::EngineHostWindow(engine::ProjectDescription project)
    : project_(std::move(project))
{
}

EngineHostWindow::~EngineHostWindow() { controller_.reset(); }

bool EngineHostWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;
    const QRect area = clientArea();
    controller_.reset();
    controller_ = std::make_unique<engine::ViewController>(area.width(), area.height(), project_);
    if (!controller_->engine() || !controller_->view())
        return false;
    registerPlugins(*controller_->engine());
    servePlatformChannel(*controller_->engine());
    setContentChild(controller_->view());
    controller_->engine()->setNextFrameCallback([this] {
        showWindow();
        if (controller_ && controller_->engine())
            preloadPlugins(*controller_->engine());
    });
    controller_->engine()->forceRedraw();
    return true;
}

void EngineHostWindow::onDestroy()
{
    controller_.reset();
    Win32Window::onDestroy();
}

bool EngineHostWindow::event(QEvent* event)
{
    if (controller_) {
        if (auto handled = controller_->handleTopLevelWindowEvent(event))
            return *handled;
        if (event->type() == QEvent::ApplicationFontChange && controller_->engine())
            controller_->engine()->reloadSystemFonts();
        // The desktop's light or dark setting may have changed: the application asks again.
        if (event->type() == QEvent::ThemeChange && controller_->engine())
            engine::MethodChannel(controller_->engine()->messenger(), QString::fromLatin1(plugins::kPlatformEventsChannel))
                .invokeMethod(QStringLiteral("systemThemeChanged"));
    }
    return Win32Window::event(event);
}

} // namespace host
