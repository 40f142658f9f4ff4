// The application's HTTP requests, sent by a plug-in of their own, so that the network libraries (and what
// they pull in) load with the first request instead of at start.
#pragma once

#include "engine/plugin_registrar.h"
#include "http_client/http_messages.h"

#include <QtCore/QObject>
#include <functional>

class QNetworkAccessManager;

namespace plugins {

// Sends `request`; `done` runs once, later, on the thread of `context`, and not at all once `context` is gone.
// Only http and https addresses are sent; any other is answered with an error at once.
void sendHttp(QNetworkAccessManager& network, const HttpRequest& request, QObject* context,
    std::function<void(const HttpAnswer&)> done);

// Serves "send" on kHttpClientChannel: a request message in, an answer message out.
void registerHttpClientPlugin(engine::PluginRegistrar* registrar);

} // namespace plugins
