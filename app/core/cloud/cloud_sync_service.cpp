// Copies statistics, favourites and achievements to and from the web service under a sync code.
#include "core/cloud/cloud_sync_service.h"

#include "core/remote/http_exchange.h"
#include "core/remote/remote_catalog.h"
#include "core/storage/future_continuations.h"
#include "core/storage/game_storage.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringDecoder>
#include <QtCore/QUrl>
#include <limits>

namespace tavlorin {
namespace {

    constexpr qsizetype kMinCodeLength = 6;

    template <typename T> std::shared_ptr<QPromise<T>> startedPromise()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        return promise;
    }

    template <typename T> void fail(QPromise<T>& promise, std::exception_ptr error)
    {
        promise.setException(error);
        promise.finish();
    }

    template <typename T> void fail(QPromise<T>& promise, CloudSyncError::Kind kind, const QString& message)
    {
        fail(promise, std::make_exception_ptr(CloudSyncError(kind, message)));
    }

    // The error of a network exchange that got no answer.
    CloudSyncError transportError(const HttpAnswer& answer)
    {
        return CloudSyncError(answer.timedOut ? CloudSyncError::Kind::timeout : CloudSyncError::Kind::network,
            answer.error);
    }

    // The stored exception of a finished future, if it failed.
    template <typename T> std::exception_ptr failureOf(QFuture<T>& future)
    {
        try {
            future.waitForFinished();
            if (future.isCanceled())
                return std::make_exception_ptr(
                    CloudSyncError(CloudSyncError::Kind::storage, QStringLiteral("The local data could not be read.")));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

} // namespace

CloudSyncError::CloudSyncError(Kind kind, QString message)
    : kind_(kind)
    , message_(std::move(message))
    , utf8_(message_.toUtf8())
{
}

SyncSnapshotPort syncSnapshotPortFor(GameStorage& storage)
{
    return { [&storage] { return storage.exportSyncSnapshot(); },
        [&storage](const nlohmann::json& snapshot) { return storage.mergeSyncSnapshot(snapshot); } };
}

DownloadedCopy readDownloadedCopy(const QByteArray& body, const QByteArray& charset)
{
    DownloadedCopy copy;
    std::string text;
    if (charset.isEmpty() || charset.compare("utf-8", Qt::CaseInsensitive) == 0) {
        text = body.toStdString();
    } else {
        QStringDecoder decoder(charset.constData());
        if (!decoder.isValid())
            return copy;
        const QString decoded = decoder.decode(body);
        if (decoder.hasError())
            return copy;
        text = decoded.toStdString();
    }
    // The merge reads only two levels; a deeper body is refused before it can strain the parser.
    if (!jsonWithinLimits(text, 64, std::numeric_limits<int>::max()))
        return copy;
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return copy;
    copy.validJson = true;
    if (json.is_object()) {
        auto snapshot = json.find("snapshot");
        if (snapshot != json.end() && snapshot->is_object())
            copy.snapshot = std::move(*snapshot);
    }
    return copy;
}

HttpCloudSyncService::HttpCloudSyncService(SyncSnapshotPort storage, CredentialStore& credentials,
    KeyValueStore& preferences, const QString& baseUrl, std::shared_ptr<HttpClient> http,
    std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , storage_(std::move(storage))
    , credentials_(credentials)
    , preferences_(preferences)
    , baseUrl_(trimBaseUrl(baseUrl))
    , timeout_(timeout)
    , http_(std::move(http))
{
}

QString HttpCloudSyncService::newSyncCode()
{
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int i = 0; i < 12; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(32)]);
    return code;
}

QFuture<QString> HttpCloudSyncService::getOrCreateSyncCode()
{
    auto promise = startedPromise<QString>();
    codeRequests_.push_back(promise);
    // A read or creation is already under way: this caller gets its code too.
    if (codeRequests_.size() > 1)
        return promise->future();

    credentials_.read(QString::fromLatin1(kSyncCodeKey), [this](const CredentialRead& stored) {
        if (!stored.ok) {
            finishCodeRequests(std::nullopt, stored.error);
            return;
        }
        std::optional<QString> code = stored.value;
        bool moveLegacy = false;
        if (!code) {
            code = preferences_.getString(QString::fromLatin1(kSyncCodeKey));
            moveLegacy = code.has_value();
        }
        if (code && code->size() >= kMinCodeLength && !moveLegacy) {
            // The credential store holds the code, so a clear-text copy left beside it has no reason to stay.
            if (preferences_.contains(QString::fromLatin1(kSyncCodeKey)))
                preferences_.remove(QString::fromLatin1(kSyncCodeKey));
            finishCodeRequests(code, {});
            return;
        }
        const QString chosen = code && code->size() >= kMinCodeLength ? *code : newSyncCode();
        storeCode(chosen, [this, chosen](const QString& error) {
            finishCodeRequests(error.isEmpty() ? std::optional<QString>(chosen) : std::nullopt, error);
        });
    });
    return promise->future();
}

void HttpCloudSyncService::finishCodeRequests(const std::optional<QString>& code, const QString& error)
{
    const auto waiting = std::move(codeRequests_);
    codeRequests_.clear();
    for (const auto& promise : waiting) {
        if (code) {
            promise->addResult(*code);
            promise->finish();
        } else {
            fail(*promise, CloudSyncError::Kind::credentials, error);
        }
    }
}

void HttpCloudSyncService::storeCode(const QString& code, std::function<void(const QString& error)> done)
{
    credentials_.write(QString::fromLatin1(kSyncCodeKey), code, [this, done = std::move(done)](const QString& error) {
        // Only once the credential store holds the code may the clear-text copy of an earlier installation go.
        if (error.isEmpty())
            preferences_.remove(QString::fromLatin1(kSyncCodeKey));
        done(error);
    });
}

QFuture<void> HttpCloudSyncService::setSyncCode(const QString& code)
{
    auto promise = startedPromise<void>();
    const QString normalised = code.trimmed().toUpper();
    if (normalised.size() < kMinCodeLength) {
        fail(*promise, CloudSyncError::Kind::argument, QStringLiteral("Sync code must be at least 6 characters."));
        return promise->future();
    }
    storeCode(normalised, [promise](const QString& error) {
        if (error.isEmpty())
            promise->finish();
        else
            fail(*promise, CloudSyncError::Kind::credentials, error);
    });
    return promise->future();
}

QFuture<QDateTime> HttpCloudSyncService::syncNow()
{
    auto promise = startedPromise<QDateTime>();
    getOrCreateSyncCode().then(this, [this, promise](QFuture<QString> code) {
        if (const std::exception_ptr error = failureOf(code)) {
            fail(*promise, error);
            return;
        }
        download(code.result(), promise);
    });
    return promise->future();
}

void HttpCloudSyncService::download(const QString& code, std::shared_ptr<QPromise<QDateTime>> promise)
{
    const QUrl url = QUrl::fromEncoded(
        (baseUrl_ + QStringLiteral("/api/v1/cloud-sync/")).toUtf8() + QUrl::toPercentEncoding(code), QUrl::StrictMode);
    HttpRequest request;
    request.url = url;
    request.timeout = timeout_;
    request.maxBodyBytes = kMaxDownloadBytes;
    http_->send(request, this,
        [this, code, promise](const HttpAnswer& answer) {
            if (answer.status == 0) {
                fail(*promise, std::make_exception_ptr(transportError(answer)));
                return;
            }
            if (answer.status == 404) {
                exportAndUpload(code, promise);
                return;
            }
            if (answer.status != 200) {
                fail(*promise, CloudSyncError::Kind::http,
                    QStringLiteral("Cloud sync download failed (%1)").arg(answer.status));
                return;
            }
            DownloadedCopy copy = readDownloadedCopy(answer.body, answer.charset);
            if (!copy.validJson) {
                fail(*promise, CloudSyncError::Kind::parse, QStringLiteral("The downloaded copy is not valid JSON."));
                return;
            }
            if (!copy.snapshot) {
                exportAndUpload(code, promise);
                return;
            }
            continueWith(storage_.mergeSnapshot(*copy.snapshot), this, [this, code, promise](QFuture<void> merged) {
                if (const std::exception_ptr error = failureOf(merged)) {
                    fail(*promise, error);
                    return;
                }
                exportAndUpload(code, promise);
            });
        });
}

void HttpCloudSyncService::exportAndUpload(const QString& code, std::shared_ptr<QPromise<QDateTime>> promise)
{
    continueWith(storage_.exportSnapshot(), this, [this, code, promise](QFuture<nlohmann::ordered_json> exported) {
        if (const std::exception_ptr error = failureOf(exported)) {
            fail(*promise, error);
            return;
        }
        nlohmann::ordered_json upload = nlohmann::ordered_json::object();
        upload["user_token"] = code.toStdString();
        upload["snapshot"] = exported.result();
        const QByteArray body = QByteArray::fromStdString(
            upload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        HttpRequest request;
        request.url = QUrl(baseUrl_ + QStringLiteral("/api/v1/cloud-sync"));
        request.verb = QByteArrayLiteral("PUT");
        request.body = body;
        request.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
        request.timeout = timeout_;
        request.maxBodyBytes = kMaxDownloadBytes;
        http_->send(request, this, [promise](const HttpAnswer& answer) {
            if (answer.status == 0) {
                fail(*promise, std::make_exception_ptr(transportError(answer)));
            } else if (answer.status < 200 || answer.status > 299) {
                fail(*promise, CloudSyncError::Kind::http,
                    QStringLiteral("Cloud sync upload failed (%1)").arg(answer.status));
            } else {
                promise->addResult(QDateTime::currentDateTime());
                promise->finish();
            }
        });
    });
}

} // namespace tavlorin
