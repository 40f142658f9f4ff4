// The application's HTTP client wired to the real HTTP plug-in over an in-process channel, as the host wires
// them, for tests that talk to a real server without a host.
#pragma once

#include "channels.h"
#include "core/remote/http_exchange.h"
#include "engine/plugin_registrar.h"
#include "http_client/http_client_plugin.h"

#include <QtCore/QHash>

namespace tavlorin::testing {

// Channels answered in this process; a call on a channel without a handler gets the missing plug-in's error.
class LocalMessenger final : public engine::BinaryMessenger {
public:
    void setHandler(const QString& channel, engine::MessageHandler handler) override
    {
        if (handler)
            handlers_.insert(channel, std::move(handler));
        else
            handlers_.remove(channel);
    }
    void send(const QString& channel, const QString& method, const QVariant& arguments, engine::MessageReply reply) override
    {
        if (!reply)
            reply = [](const QVariant&, const QString&) {};
        const auto handler = handlers_.constFind(channel);
        if (handler == handlers_.constEnd()) {
            reply({}, QString::fromLatin1(engine::kMissingPluginError));
            return;
        }
        (*handler)(method, arguments, std::move(reply));
    }

private:
    QHash<QString, engine::MessageHandler> handlers_;
};

class PluginHttpClient final : public HttpClient {
public:
    PluginHttpClient() { plugins::registerHttpClientPlugin(&registrar_); }
    void send(const HttpRequest& request, QObject* context, std::function<void(const HttpAnswer&)> done) override
    {
        client_.send(request, context, std::move(done));
    }

private:
    struct Registrar final : engine::PluginRegistrar {
        explicit Registrar(LocalMessenger* messenger)
            : channels(messenger)
        {
        }
        QString pluginName() const override { return QString::fromLatin1(plugins::kHttpClientRegistrar); }
        engine::BinaryMessenger* messenger() override { return channels; }
        QWidget* view() override { return nullptr; }
        QString assetsDirectory() const override { return {}; }
        LocalMessenger* channels;
    };

    LocalMessenger messenger_;
    Registrar registrar_ { &messenger_ };
    ChannelHttpClient client_ { &messenger_ };
};

} // namespace tavlorin::testing
