// The application's HTTP client wired to the real HTTP plug-in over an in-process channel, as the host wires
// them, for tests that talk to a real server without a host.
#pragma once

#include "channels.h"
#include "core/remote/http_exchange.h"
#include "engine/plugin_registrar.h"
#include "http_client/http_client_plugin.h"

#include <QtCore/QHash>
#include <atomic>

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
        (*handler)(method, arguments, [this, reply = std::move(reply)](const QVariant& result, const QString& error) {
            reply(result, error);
            ++answered_;
        });
    }
    int answered() const { return answered_.load(); }

private:
    // Before the handlers: a plug-in that answers while it is being destroyed still counts into live memory.
    std::atomic<int> answered_ = 0;
    QHash<QString, engine::MessageHandler> handlers_;
};

class PluginHttpClient final : public HttpClient {
public:
    PluginHttpClient() { plugins::registerHttpClientPlugin(&registrar_); }
    void send(const HttpRequest& request, QObject* context, std::function<void(const HttpAnswer&)> done) override
    {
        client_.send(request, context, std::move(done));
    }
    // How many exchanges the plug-in has answered, whether or not their askers were still there to hear.
    int answered() const { return messenger_.answered(); }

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
