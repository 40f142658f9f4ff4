// Fetches the remote catalogue from the web service and keeps the last accepted copy in the preferences.
#include "core/remote/remote_catalog_service.h"

#include <QtCore/QUrl>

namespace tavlorin {

RemoteCatalogService::RemoteCatalogService(KeyValueStore& preferences, const QString& baseUrl,
    std::shared_ptr<HttpClient> http, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , baseUrl_(trimBaseUrl(baseUrl))
    , timeout_(timeout)
    , http_(std::move(http))
{
}

void RemoteCatalogService::fetchIfNewer(
    qint64 sinceVersion, std::function<void(std::optional<RemoteCatalogSnapshot>)> done)
{
    const QUrl url(baseUrl_ + QStringLiteral("/api/v1/catalog/remote?since_version=") + QString::number(sinceVersion));
    HttpRequest request;
    request.url = url;
    request.timeout = timeout_;
    request.maxBodyBytes = kMaxDocumentBytes;
    http_->send(request, this,
        [this, sinceVersion, done = std::move(done)](const HttpAnswer& answer) {
            if (answer.status != 200) {
                done(std::nullopt);
                return;
            }
            // The document is UTF-8 whatever the answer declares; the JSON reader refuses other bytes.
            std::optional<RemoteCatalogSnapshot> snapshot = RemoteCatalogSnapshot::tryDecode(answer.body.toStdString());
            const bool newer = snapshot
                && (snapshot->version > sinceVersion || (sinceVersion == 0 && snapshot->version >= 0));
            if (!newer) {
                done(std::nullopt);
                return;
            }
            // A copy the store could not keep is not taken over: the next run would start without it.
            if (!saveCached(*snapshot)) {
                done(std::nullopt);
                return;
            }
            done(std::move(snapshot));
        });
}

RemoteCatalogSnapshot RemoteCatalogService::loadCached() const
{
    const std::optional<QString> text = preferences_.getString(QString::fromLatin1(kCacheKey));
    if (!text)
        return RemoteCatalogSnapshot::empty();
    return RemoteCatalogSnapshot::tryDecode(text->toStdString()).value_or(RemoteCatalogSnapshot::empty());
}

bool RemoteCatalogService::saveCached(const RemoteCatalogSnapshot& snapshot)
{
    return preferences_.setString(QString::fromLatin1(kCacheKey), QString::fromStdString(snapshot.encode()));
}

} // namespace tavlorin
