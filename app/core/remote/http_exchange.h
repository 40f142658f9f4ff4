// One HTTP request with a deadline for the whole exchange and a cap on the answer's size.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkRequest>
#include <chrono>
#include <functional>

#include "core/remote/web_service.h"

namespace tavlorin {

struct HttpAnswer {
    // The HTTP status, or 0 when no answer arrived (then `error` says why).
    int status = 0;
    QByteArray body;
    // The charset the answer declares, empty when it declares none.
    QByteArray charset;
    QString error;
    bool timedOut = false;
};

// The base address without one trailing "/".
QString trimBaseUrl(QString baseUrl);

// Sends `verb` with `body`; `done` runs once on the thread of `context`, and not at all once `context` is
// gone. An exchange that outlasts `timeout` or whose answer grows beyond `maxBodyBytes` is aborted.
void sendHttp(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
    const QByteArray& body, std::chrono::milliseconds timeout, qint64 maxBodyBytes, QObject* context,
    std::function<void(const HttpAnswer&)> done);

} // namespace tavlorin
