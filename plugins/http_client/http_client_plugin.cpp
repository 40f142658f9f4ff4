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
    // Answers come unencoded, so the size cap counts the very bytes the caller gets. Left to itself the
    // network library asks for compressed answers and inflates them, and it ends an inflated brotli answer of
    // 4 to 8 MB at 4 MB without an error, which would pass a cut body on as a whole one.
    timed.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // The transfer time-out catches a stalled connection; the timer below bounds the whole exchange.
    timed.setTransferTimeout(static_cast<int>(request.timeout.count()));
    // Without a body the request starts at once, so the read limit below reaches the network thread before
    // the answer does; a body makes the manager start it a turn of the event loop later.
    QNetworkReply* reply = request.body.isEmpty() ? network.sendCustomRequest(timed, request.verb)
                                                  : network.sendCustomRequest(timed, request.verb, request.body);

    struct Transfer {
        QByteArray body;
        bool timedOut = false;
        bool tooLarge = false;
    };
    auto transfer = std::make_shared<Transfer>();
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, transfer] {
        transfer->timedOut = true;
        reply->abort();
    });
    deadline->start(request.timeout);
    const qint64 maxBodyBytes = std::max<qint64>(0, request.maxBodyBytes);
    // With no read limit the network thread reads an endless answer in one loop that never returns to its
    // event loop, so neither our abort nor the deadline reaches it and it reads on to the answer's end. The
    // limit must be set once the request has started, or it never reaches that thread: a request with a
    // body starts from the event loop, so it is set again from there.
    const qint64 readLimit = std::min<qint64>(maxBodyBytes + 1, 64 * 1024);
    reply->setReadBufferSize(readLimit);
    if (!request.body.isEmpty())
        QMetaObject::invokeMethod(reply, [reply, readLimit] { reply->setReadBufferSize(readLimit); }, Qt::QueuedConnection);
    // The answer is taken out of the reply as it comes, which lets the network thread read the next piece;
    // it stops for good one piece past the cap.
    const auto take = [reply, transfer, maxBodyBytes] {
        if (transfer->tooLarge || transfer->timedOut)
            return;
        transfer->body.append(reply->readAll());
        if (transfer->body.size() > maxBodyBytes) {
            transfer->tooLarge = true;
            transfer->body.clear();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, transfer, take, done = std::move(done)] {
        reply->deleteLater();
        const bool cancelled = reply->error() == QNetworkReply::OperationCanceledError;
        if (!cancelled)
            take();
        HttpAnswer answer;
        const QByteArray encoding = reply->rawHeader(QByteArrayLiteral("Content-Encoding")).trimmed().toLower();
        if (transfer->tooLarge) {
            answer.unreadable = true;
            answer.error = QStringLiteral("The answer is too large.");
        } else if (!cancelled && !encoding.isEmpty() && encoding != "identity") {
            // Sent encoded although asked for plain bytes: nothing here decodes it, and the bytes as they came
            // are not the answer.
            answer.unreadable = true;
            answer.error = QStringLiteral("The answer came in an encoding that was not asked for.");
        } else if (transfer->timedOut || cancelled) {
            // Both our deadline and the transfer time-out end as a cancelled operation.
            answer.timedOut = true;
            answer.error = QStringLiteral("The request timed out.");
        } else {
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (answer.status == 0) {
                answer.error = reply->errorString();
            } else {
                answer.body = std::move(transfer->body);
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
