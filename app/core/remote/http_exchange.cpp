// One HTTP request with a deadline for the whole exchange and a cap on the answer's size.
#include "core/remote/http_exchange.h"

#include <QtCore/QTimer>
#include <QtNetwork/QNetworkReply>
#include <memory>

namespace tavlorin {
namespace {

    QByteArray declaredCharset(const QNetworkReply& reply)
    {
        const QByteArray contentType = reply.header(QNetworkRequest::ContentTypeHeader).toByteArray();
        for (const QByteArray& part : contentType.split(';')) {
            const QByteArray parameter = part.trimmed();
            if (parameter.toLower().startsWith("charset="))
                return parameter.mid(8).trimmed().replace("\"", "");
        }
        return {};
    }

} // namespace

QString trimBaseUrl(QString baseUrl)
{
    if (baseUrl.endsWith(QLatin1Char('/')))
        baseUrl.chop(1);
    return baseUrl;
}

void sendHttp(QNetworkAccessManager& network, const QNetworkRequest& request, const QByteArray& verb,
    const QByteArray& body, std::chrono::milliseconds timeout, qint64 maxBodyBytes, QObject* context,
    std::function<void(const HttpAnswer&)> done)
{
    QNetworkRequest timed = request;
    // The transfer time-out catches a stalled connection; the timer below bounds the whole exchange.
    timed.setTransferTimeout(static_cast<int>(timeout.count()));
    QNetworkReply* reply = network.sendCustomRequest(timed, verb, body);

    struct Abort {
        bool timedOut = false;
        bool tooLarge = false;
    };
    auto abort = std::make_shared<Abort>();
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, abort] {
        abort->timedOut = true;
        reply->abort();
    });
    deadline->start(timeout);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, abort, maxBodyBytes](qint64 received) {
        if (received > maxBodyBytes && !abort->tooLarge) {
            abort->tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, abort, done = std::move(done)] {
        reply->deleteLater();
        HttpAnswer answer;
        if (abort->timedOut || reply->error() == QNetworkReply::OperationCanceledError) {
            // Both our deadline and the transfer time-out end as a cancelled operation.
            answer.timedOut = !abort->tooLarge;
            answer.error = abort->tooLarge ? QStringLiteral("The answer is too large.")
                                           : QStringLiteral("The request timed out.");
        } else if (abort->tooLarge) {
            answer.error = QStringLiteral("The answer is too large.");
        } else {
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (answer.status == 0) {
                answer.error = reply->errorString();
            } else {
                answer.body = reply->readAll();
                answer.charset = declaredCharset(*reply);
            }
        }
        done(answer);
    });
}

} // namespace tavlorin
