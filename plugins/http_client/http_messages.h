// What the application and the HTTP plug-in exchange on their channel: one request, one answer.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <chrono>
#include <utility>
#include <vector>

namespace plugins {

struct HttpRequest {
    QUrl url;
    QByteArray verb = QByteArrayLiteral("GET");
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // For the whole exchange; an answer not complete by then is aborted.
    std::chrono::milliseconds timeout { 10000 };
    // An answer that grows beyond this is aborted unread.
    qint64 maxBodyBytes = 4 * 1024 * 1024;
};

struct HttpAnswer {
    // The HTTP status, or 0 when no answer arrived (then `error` says why).
    int status = 0;
    // As sent: answers are asked for unencoded, and an encoded one is refused with an error.
    QByteArray body;
    // The charset the answer declares, empty when it declares none.
    QByteArray charset;
    QString error;
    bool timedOut = false;
    // The server answered, but its answer was not taken: larger than the cap, or in an encoding not asked
    // for. `status` stays 0, so no caller reads the answer as one.
    bool unreadable = false;
};

inline QVariantMap toMessage(const HttpRequest& request)
{
    QVariantMap headers;
    for (const auto& [name, value] : request.headers)
        headers.insert(QString::fromLatin1(name), value);
    return {
        { QStringLiteral("url"), request.url.toString(QUrl::FullyEncoded) },
        { QStringLiteral("verb"), request.verb },
        { QStringLiteral("body"), request.body },
        { QStringLiteral("headers"), headers },
        { QStringLiteral("timeoutMs"), qint64(request.timeout.count()) },
        { QStringLiteral("maxBodyBytes"), request.maxBodyBytes },
    };
}

inline HttpRequest requestFromMessage(const QVariantMap& message)
{
    HttpRequest request;
    request.url = QUrl(message.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    request.verb = message.value(QStringLiteral("verb")).toByteArray();
    request.body = message.value(QStringLiteral("body")).toByteArray();
    const QVariantMap headers = message.value(QStringLiteral("headers")).toMap();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.headers.emplace_back(it.key().toLatin1(), it.value().toByteArray());
    request.timeout = std::chrono::milliseconds(message.value(QStringLiteral("timeoutMs")).toLongLong());
    request.maxBodyBytes = message.value(QStringLiteral("maxBodyBytes")).toLongLong();
    return request;
}

inline QVariantMap toMessage(const HttpAnswer& answer)
{
    return {
        { QStringLiteral("status"), answer.status },
        { QStringLiteral("body"), answer.body },
        { QStringLiteral("charset"), answer.charset },
        { QStringLiteral("error"), answer.error },
        { QStringLiteral("timedOut"), answer.timedOut },
        { QStringLiteral("unreadable"), answer.unreadable },
    };
}

inline HttpAnswer answerFromMessage(const QVariantMap& message)
{
    HttpAnswer answer;
    answer.status = message.value(QStringLiteral("status")).toInt();
    answer.body = message.value(QStringLiteral("body")).toByteArray();
    answer.charset = message.value(QStringLiteral("charset")).toByteArray();
    answer.error = message.value(QStringLiteral("error")).toString();
    answer.timedOut = message.value(QStringLiteral("timedOut")).toBool();
    answer.unreadable = message.value(QStringLiteral("unreadable")).toBool();
    return answer;
}

} // namespace plugins
