// Fetches the remote catalogue from the web service and keeps the last accepted copy in the preferences.
#pragma once

#include "core/kvstore/key_value_store.h"
#include "core/remote/http_exchange.h"
#include "core/remote/remote_catalog.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavlorin {

class RemoteCatalogService : public QObject {
public:
    static constexpr char kCacheKey[] = "tavlorin.remote_catalog.v1";
    static constexpr std::chrono::milliseconds kTimeout { 6000 };
    // Far beyond any real catalogue; a larger answer is refused unread.
    static constexpr qint64 kMaxDocumentBytes = 4 * 1024 * 1024;

    RemoteCatalogService(KeyValueStore& preferences, const QString& baseUrl, std::shared_ptr<HttpClient> http,
        std::chrono::milliseconds timeout = kTimeout, QObject* parent = nullptr);

    // Gives a downloaded catalogue newer than `sinceVersion` (any version from 0 while 0 is in force),
    // after caching it; none on every failure. `done` runs later on this object's thread.
    void fetchIfNewer(qint64 sinceVersion, std::function<void(std::optional<RemoteCatalogSnapshot>)> done);
    // The cached copy, or the empty snapshot when there is none or it does not decode.
    RemoteCatalogSnapshot loadCached() const;
    // False when the preference store could not write it.
    bool saveCached(const RemoteCatalogSnapshot& snapshot);

private:
    KeyValueStore& preferences_;
    QString baseUrl_;
    std::chrono::milliseconds timeout_;
    std::shared_ptr<HttpClient> http_;
};

} // namespace tavlorin
