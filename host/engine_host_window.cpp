// The main window that hosts the engine.
#include "engine_host_window.h"

#include "audio_player/audio_player_plugin.h"
#include "channels.h"
#include "share/share_plugin.h"
#include "platform.h"
#include "url_launcher/url_launcher_plugin.h"

#include <QtCore/QEvent>

namespace host {

void registerPlugins(engine::Engine& engine)
{
    plugins::registerAudioPlayerPlugin(engine.registrarForPlugin(QString::fromLatin1(plugins::kAudioPlayerRegistrar)));
    plugins::registerUrlLauncherPlugin(engine.registrarForPlugin(QString::fromLatin1(plugins::kUrlLauncherRegistrar)));
    plugins::registerSharePlugin(engine.registrarForPlugin(QString::fromLatin1(plugins::kShareRegistrar)));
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
    controller_->engine()->setNextFrameCallback([this] { showWindow(); });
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
