// The application's HTTP requests, sent by the host's HTTP plug-in.
#pragma once

#include "engine/messenger.h"
#include "http_client/http_messages.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

namespace tavlorin {

using HttpRequest = plugins::HttpRequest;
using HttpAnswer = plugins::HttpAnswer;

// The base address without one trailing "/".
QString trimBaseUrl(QString baseUrl);

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Sends `request`; `done` runs once, later, on the thread of `context`, and not at all once `context` is
    // gone. An exchange that outlasts the request's time-out or whose answer grows beyond its cap is aborted.
    virtual void send(const HttpRequest& request, QObject* context, std::function<void(const HttpAnswer&)> done) = 0;
};

// Over the HTTP plug-in's channel. Without a messenger, or when the plug-in cannot be loaded, every request
// fails with status 0 and an error that says so.
class ChannelHttpClient : public HttpClient {
public:
    explicit ChannelHttpClient(engine::BinaryMessenger* messenger);
    void send(const HttpRequest& request, QObject* context, std::function<void(const HttpAnswer&)> done) override;

private:
    engine::BinaryMessenger* messenger_;
};

} // namespace tavlorin
