// The application's HTTP requests, with a deadline for the whole exchange and a cap on the answer's size.
#include "http_client/http_client_plugin.h"

#include "channels.h"

#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <algorithm>
#include <memory>

namespace plugins {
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

    class HttpClientPlugin : public QObject {
    public:
        using QObject::QObject;
        QNetworkAccessManager network;
    };

} // namespace

void sendHttp(QNetworkAccessManager& network, const HttpRequest& request, QObject* context,
    std::function<void(const HttpAnswer&)> done)
{
    const QString scheme = request.url.scheme();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Answered later all the same: callers count on never being called back from inside their own call.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            HttpAnswer answer;
            answer.error = QStringLiteral("Only http and https addresses can be requested.");
            done(answer);
        });
        return;
    }
    QNetworkRequest timed(request.url);
    for (const auto& [name, value] : request.headers)
        timed.setRawHeader(name, value);
    // The transfer time-out catches a stalled connection; the timer below bounds the whole exchange.
    timed.setTransferTimeout(static_cast<int>(request.timeout.count()));
    QNetworkReply* reply = network.sendCustomRequest(timed, request.verb, request.body);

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
    deadline->start(request.timeout);
    const qint64 maxBodyBytes = std::max<qint64>(0, request.maxBodyBytes);
    // The reply takes no more than one byte over the cap, so an endless answer can neither grow its buffer
    // nor flood this thread with data that holds back the signals the checks below wait for.
    reply->setReadBufferSize(maxBodyBytes + 1);
    const auto stopWhenTooLarge = [reply, abort, maxBodyBytes, manager = &network](qint64 received) {
        if (received > maxBodyBytes && !abort->tooLarge) {
            abort->tooLarge = true;
            reply->abort();
            // An aborted reply leaves its connection to the manager, which reads an answer without a length
            // on to its end before it reuses it; only dropping the cached connections closes the socket.
            manager->clearConnectionCache();
        }
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, stopWhenTooLarge);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, stopWhenTooLarge] {
        stopWhenTooLarge(reply->bytesAvailable());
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

void registerHttpClientPlugin(engine::PluginRegistrar* registrar)
{
    // Lives as long as its handler: the engine's messenger ends it, with any request still running.
    auto plugin = std::make_shared<HttpClientPlugin>();
    registrar->messenger()->setHandler(QString::fromLatin1(kHttpClientChannel),
        [plugin](const QString& method, const QVariant& arguments, engine::MessageReply reply) {
            if (method != QLatin1String("send")) {
                reply({}, QStringLiteral("Unknown method"));
                return;
            }
            sendHttp(plugin->network, requestFromMessage(arguments.toMap()), plugin.get(),
                [reply](const HttpAnswer& answer) { reply(toMessage(answer), {}); });
        });
}

} // namespace plugins
