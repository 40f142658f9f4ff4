// Copies statistics, favourites and achievements to and from the web service under a sync code.
#pragma once

#include "core/cloud/credential_store.h"
#include "core/kvstore/key_value_store.h"
#include "core/remote/http_exchange.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QString>
#include <nlohmann/json.hpp>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavlorin {

// How an operation of the cloud sync failed; `what()` is the message for the caller.
class CloudSyncError : public std::exception {
public:
    enum class Kind { argument, credentials, network, timeout, http, parse, storage };
    CloudSyncError(Kind kind, QString message, int httpStatus = 0);
    Kind kind() const { return kind_; }
    // The status of an answer the sync did not accept (kind http), else 0.
    int httpStatus() const { return httpStatus_; }
    QString message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    Kind kind_;
    int httpStatus_;
    QString message_;
    QByteArray utf8_;
};

// Futures fail with CloudSyncError (or with the storage's own exception for a failed merge or export).
class CloudSyncService {
public:
    virtual ~CloudSyncService() = default;
    virtual QFuture<QString> getOrCreateSyncCode() = 0;
    virtual QFuture<void> setSyncCode(const QString& code) = 0;
    // Pull, merge, export, push; gives the local time at which the upload was confirmed.
    virtual QFuture<QDateTime> syncNow() = 0;
};

// The two operations of the game storage that a sync needs; kept apart so tests can stand in for the database.
struct SyncSnapshotPort {
    std::function<QFuture<nlohmann::ordered_json>()> exportSnapshot;
    std::function<QFuture<void>(const nlohmann::json& snapshot)> mergeSnapshot;
};

class GameStorage;
// The game storage's own export and merge.
SyncSnapshotPort syncSnapshotPortFor(GameStorage& storage);

// What a downloaded body holds: valid JSON or not, and the snapshot to merge when there is one.
struct DownloadedCopy {
    bool validJson = false;
    std::optional<nlohmann::json> snapshot;
};
// Decodes the body in the declared charset (UTF-8 when none) and finds its "snapshot" object.
DownloadedCopy readDownloadedCopy(const QByteArray& body, const QByteArray& charset);

class HttpCloudSyncService : public QObject, public CloudSyncService {
public:
    static constexpr char kSyncCodeKey[] = "tavlorin_sync_code";
    static constexpr std::chrono::milliseconds kTimeout { 10000 };
    static constexpr qint64 kMaxDownloadBytes = 32 * 1024 * 1024;

    // `preferences` is read only for a code that an earlier installation kept there.
    HttpCloudSyncService(SyncSnapshotPort storage, CredentialStore& credentials, KeyValueStore& preferences,
        const QString& baseUrl, std::shared_ptr<HttpClient> http, std::chrono::milliseconds timeout = kTimeout,
        QObject* parent = nullptr);

    QFuture<QString> getOrCreateSyncCode() override;
    QFuture<void> setSyncCode(const QString& code) override;
    QFuture<QDateTime> syncNow() override;

    // Twelve characters of the unambiguous capitals and digits, from the system's secure generator.
    static QString newSyncCode();

private:
    void finishCodeRequests(const std::optional<QString>& code, const QString& error);
    void storeCode(const QString& code, std::function<void(const QString& error)> done);
    void download(const QString& code, std::shared_ptr<QPromise<QDateTime>> promise);
    void exportAndUpload(const QString& code, std::shared_ptr<QPromise<QDateTime>> promise);

    SyncSnapshotPort storage_;
    CredentialStore& credentials_;
    KeyValueStore& preferences_;
    QString baseUrl_;
    std::chrono::milliseconds timeout_;
    std::shared_ptr<HttpClient> http_;
    // Callers waiting for the code being read or made; all of them get the same code.
    std::vector<std::shared_ptr<QPromise<QString>>> codeRequests_;
};

} // namespace tavlorin
