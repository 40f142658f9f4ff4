// The application's HTTP requests, sent by the host's HTTP plug-in.
#include "core/remote/http_exchange.h"

#include "channels.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace tavlorin {

QString trimBaseUrl(QString baseUrl)
{
    if (baseUrl.endsWith(QLatin1Char('/')))
        baseUrl.chop(1);
    return baseUrl;
}

ChannelHttpClient::ChannelHttpClient(engine::BinaryMessenger* messenger)
    : messenger_(messenger)
{
}

void ChannelHttpClient::send(const HttpRequest& request, QObject* context, std::function<void(const HttpAnswer&)> done)
{
    // Queued, since a channel without its plug-in answers from inside this call, and callers count on being
    // called back later. The context guards both the wait for the answer and the queued call.
    auto deliver = [target = QPointer<QObject>(context), done = std::move(done)](const HttpAnswer& answer) {
        if (target)
            QTimer::singleShot(0, target.data(), [done, answer] { done(answer); });
    };
    engine::MethodChannel(messenger_, QString::fromLatin1(plugins::kHttpClientChannel))
        .invokeMethod(QStringLiteral("send"), plugins::toMessage(request), [deliver](const QVariant& result, const QString& error) {
            if (!error.isEmpty()) {
                HttpAnswer failed;
                failed.error = QStringLiteral("The network is unavailable: %1").arg(error);
                deliver(failed);
                return;
            }
            deliver(plugins::answerFromMessage(result.toMap()));
        });
}

} // namespace tavlorin
