// Link-opening plug-in: "launch" {url} -> whether the desktop opened it.
#include "url_launcher/url_launcher_plugin.h"
#include "channels.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace plugins {

void registerUrlLauncherPlugin(engine::PluginRegistrar* registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(kUrlLauncherChannel));
    channel.setMethodCallHandler([](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
        if (method != QLatin1String("launch")) {
            reply({}, QStringLiteral("Unknown method"));
            return;
        }
        const QUrl url(arguments.toMap().value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        // Only web links: a link is never a way to start a local program.
        const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
        reply(web && QDesktopServices::openUrl(url), {});
    });
}

} // namespace plugins
