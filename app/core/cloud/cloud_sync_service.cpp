// Copies statistics, favourites and achievements to and from the web service under a sync code.
#include "core/cloud/cloud_sync_service.h"

#include "core/remote/http_exchange.h"
#include "core/remote/remote_catalog.h"
#include "core/storage/future_continuations.h"
#include "core/storage/game_storage.h"
#include "core/storage/sync_snapshot.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringDecoder>
#include <QtCore/QUrl>
#include <limits>
#include <string_view>
#include <vector>

namespace tavlorin {
namespace {

    // Codes shorter than this are refused by setSyncCode and replaced with a new one when read
    // from storage.
    constexpr qsizetype kMinCodeLength = 6;

    // Shared so that callbacks and the coalesced request list can hold the same promise; started
    // so its future reports running until finish.
    template <typename T> std::shared_ptr<QPromise<T>> startedPromise()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        return promise;
    }

    // The exception is set before finish, so a waiter sees a failed future and never an empty
    // result.
    template <typename T> void fail(QPromise<T>& promise, std::exception_ptr error)
    {
        promise.setException(error);
        promise.finish();
    }

    template <typename T> void fail(QPromise<T>& promise, CloudSyncError::Kind kind, const QString& message)
    {
        fail(promise, std::make_exception_ptr(CloudSyncError(kind, message)));
    }

    // The error of a network exchange that gave no answer to read.
    CloudSyncError transportError(const HttpAnswer& answer)
    {
        // The server did answer, only not in a form that can be read: its fault, not the network's.
        if (answer.unreadable)
            return CloudSyncError(CloudSyncError::Kind::parse, answer.error);
        // A status-0 answer without an unreadable body is a timeout only when the exchange says
        // so; every other case counts as a network error.
        return CloudSyncError(answer.timedOut ? CloudSyncError::Kind::timeout : CloudSyncError::Kind::network,
            answer.error);
    }

    // The stored exception of a finished future, if it failed.
    template <typename T> std::exception_ptr failureOf(QFuture<T>& future)
    {
        try {
            // waitForFinished rethrows an exception stored in the future, which the catch turns
            // back into an exception_ptr; a cancelled future carries none, so it becomes a storage
            // error.
            future.waitForFinished();
            if (future.isCanceled())
                return std::make_exception_ptr(
                    CloudSyncError(CloudSyncError::Kind::storage, QStringLiteral("The local data could not be read.")));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Builds the document of a download as far as the merge reads it: the body, its snapshot, the lists and
    // their entries, at most `maxMembers` in each. Anything deeper stays as an empty array or object, so an
    // entry with a field of the wrong kind still reads as such; anything past the count is skipped unbuilt.
    // A forged download of a few megabytes would otherwise become a tree ten times its size, of which the
    // merge looks at a few thousand entries.
    class BoundedDocument final : public nlohmann::json_sax<nlohmann::json> {
    public:
        // Containers are filled down to four nested levels: body, snapshot, list and entry; a
        // container one level deeper is placed empty and its contents are skipped.
        static constexpr std::size_t kOpenLevels = 4;

        explicit BoundedDocument(int maxMembers)
            : maxMembers_(maxMembers)
        {
        }

        nlohmann::json take() { return std::move(root_); }

        bool null() override { return scalar(nullptr); }
        bool boolean(bool value) override { return scalar(value); }
        bool number_integer(number_integer_t value) override { return scalar(value); }
        bool number_unsigned(number_unsigned_t value) override { return scalar(value); }
        bool number_float(number_float_t value, const string_t&) override { return scalar(value); }
        bool string(string_t& value) override { return scalar(std::move(value)); }
        // Returning false from a callback stops sax_parse, which then reports failure; binary
        // values and parse errors therefore make the whole body unreadable.
        bool binary(binary_t&) override { return false; }
        bool start_object(std::size_t) override { return open(nlohmann::json::object()); }
        bool start_array(std::size_t) override { return open(nlohmann::json::array()); }
        bool end_object() override { return close(); }
        bool end_array() override { return close(); }
        bool key(string_t& name) override
        {
            if (skipped_ == 0)
                key_ = std::move(name);
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    private:
        // Whether the next value of the open container is kept, counting it.
        bool admits()
        {
            if (skipped_ > 0)
                return false;
            // Members are counted per open container, keys excluded; with maxMembers 3 the fourth
            // element of an array is not kept, nor is anything after it in that array.
            return open_.empty() || ++counts_.back() <= maxMembers_;
        }
        nlohmann::json* place(nlohmann::json value)
        {
            if (open_.empty()) {
                root_ = std::move(value);
                return &root_;
            }
            nlohmann::json& parent = *open_.back();
            if (parent.is_array()) {
                parent.push_back(std::move(value));
                return &parent.back();
            }
            // A repeated key replaces the earlier value but still counts as a member.
            return &(parent[key_] = std::move(value));
        }
        template <typename Value> bool scalar(Value&& value)
        {
            if (admits())
                place(nlohmann::json(std::forward<Value>(value)));
            return true;
        }
        bool open(nlohmann::json empty)
        {
            // A refused container still gets its matching close, so it is counted in skipped_
            // rather than ignored.
            if (!admits()) {
                ++skipped_;
                return true;
            }
            nlohmann::json* container = place(std::move(empty));
            // The deep container is already placed, empty, in its parent; only its contents are
            // skipped.
            if (open_.size() >= kOpenLevels) {
                ++skipped_;
                return true;
            }
            open_.push_back(container);
            counts_.push_back(0);
            return true;
        }
        bool close()
        {
            // A close inside skipped content only unwinds the skip count; the kept stack pops only
            // when no skip is active.
            if (skipped_ > 0) {
                --skipped_;
            } else if (!open_.empty()) {
                open_.pop_back();
                counts_.pop_back();
            }
            return true;
        }

        const int maxMembers_;
        nlohmann::json root_;
        // The containers being filled (an element's address stays put until its own parent changes) and
        // the members each has had so far.
        std::vector<nlohmann::json*> open_;
        std::vector<int> counts_;
        // Levels entered inside a container whose content is not kept.
        int skipped_ = 0;
        std::string key_;
    };

} // namespace

CloudSyncError::CloudSyncError(Kind kind, QString message, int httpStatus)
    : kind_(kind)
    , httpStatus_(httpStatus)
    , message_(std::move(message))
    , utf8_(message_.toUtf8())
{
}

SyncSnapshotPort syncSnapshotPortFor(GameStorage& storage)
{
    // The port captures storage by reference, so the storage must outlive it.
    return { [&storage] { return storage.exportSyncSnapshot(); },
        [&storage](const nlohmann::json& snapshot) { return storage.mergeSyncSnapshot(snapshot); } };
}

DownloadedCopy readDownloadedCopy(const QByteArray& body, const QByteArray& charset)
{
    DownloadedCopy copy;
    std::string decoded;
    std::string_view text(body.constData(), std::size_t(body.size()));
    // An empty or utf-8 charset reads the bytes as they are; any other is decoded first, and an
    // unknown charset or a decoding error gives a copy with validJson false.
    if (!charset.isEmpty() && charset.compare("utf-8", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.constData());
        if (!decoder.isValid())
            return copy;
        const QString unicode = decoder.decode(body);
        if (decoder.hasError())
            return copy;
        decoded = unicode.toStdString();
        text = decoded;
    }
    // The merge reads only two levels; a deeper body is refused before it can strain the parser.
    if (!jsonWithinLimits(text, 64, std::numeric_limits<int>::max()))
        return copy;
    // SyncRules::maxEntries bounds the members of every kept container, not just the lists.
    BoundedDocument document(SyncRules::maxEntries);
    if (!nlohmann::json::sax_parse(text, &document))
        return copy;
    nlohmann::json json = document.take();
    // Valid JSON without a snapshot object still counts as valid; the caller then treats it like
    // an absent copy.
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
    // 32 symbols: bounded(32) gives indices 0 to 31, so the terminating NUL is never picked, and
    // 12 picks give 32^12 = 2^60 possible codes.
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    for (int i = 0; i < 12; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(32)]);
    return code;
}

QFuture<QString> HttpCloudSyncService::getOrCreateSyncCode()
{
    auto promise = startedPromise<QString>();
    // Every caller's promise joins one list; only the first starts the read, and all are settled
    // together by finishCodeRequests.
    codeRequests_.push_back(promise);
    // A read or creation is already under way: this caller gets its code too.
    if (codeRequests_.size() > 1)
        return promise->future();

    credentials_.read(QString::fromLatin1(kSyncCodeKey), [this](const CredentialRead& stored) {
        if (!stored.ok) {
            // A failed credential read fails every waiting caller with a credentials error.
            finishCodeRequests(std::nullopt, stored.error);
            return;
        }
        std::optional<QString> code = stored.value;
        bool moveLegacy = false;
        // No code in the credential store: a clear-text copy in the preferences is taken and, if
        // long enough, moved across.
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
        // A stored or legacy code shorter than six characters is replaced: a credential code of 4
        // characters leads to a fresh 12-character code being written.
        const QString chosen = code && code->size() >= kMinCodeLength ? *code : newSyncCode();
        storeCode(chosen, [this, chosen](const QString& error) {
            finishCodeRequests(error.isEmpty() ? std::optional<QString>(chosen) : std::nullopt, error);
        });
    });
    return promise->future();
}

void HttpCloudSyncService::finishCodeRequests(const std::optional<QString>& code, const QString& error)
{
    // The list is moved out and cleared before any promise is settled, so a request made
    // afterwards starts a new read instead of joining this batch.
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
    // Spaces are trimmed and letters upper-cased: " abc123 " becomes "ABC123", six characters,
    // accepted; anything shorter fails without touching the store.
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
    // The chain runs code, download, merge when a copy exists, export, upload; the future ends
    // with the upload's completion time or with the first error.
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
    // The code is percent-encoded into the path, and StrictMode makes a malformed URL invalid
    // rather than guessed at.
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
            // A 404 is treated as no copy yet: the local data is uploaded directly.
            if (answer.status == 404) {
                exportAndUpload(code, promise);
                return;
            }
            // Any other status but 200 fails with an http error carrying that status.
            if (answer.status != 200) {
                fail(*promise, std::make_exception_ptr(CloudSyncError(CloudSyncError::Kind::http,
                                   QStringLiteral("Cloud sync download failed (%1)").arg(answer.status), answer.status)));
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
            // The export starts only after the merge into local storage has finished, so the
            // upload follows the merge.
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
        // ordered_json keeps user_token before snapshot in the body.
        upload["user_token"] = code.toStdString();
        upload["snapshot"] = exported.result();
        // error_handler_t::replace turns invalid UTF-8 in strings into U+FFFD instead of throwing
        // during dump.
        const QByteArray body = QByteArray::fromStdString(
            upload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        HttpRequest request;
        request.url = QUrl(baseUrl_ + QStringLiteral("/api/v1/cloud-sync"));
        request.verb = QByteArrayLiteral("PUT");
        request.body = body;
        request.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
        request.timeout = timeout_;
        // The body limit also bounds the upload's reply.
        request.maxBodyBytes = kMaxDownloadBytes;
        http_->send(request, this, [promise](const HttpAnswer& answer) {
            if (answer.status == 0) {
                fail(*promise, std::make_exception_ptr(transportError(answer)));
            } else if (answer.status < 200 || answer.status > 299) {
                fail(*promise, std::make_exception_ptr(CloudSyncError(CloudSyncError::Kind::http,
                                   QStringLiteral("Cloud sync upload failed (%1)").arg(answer.status), answer.status)));
            } else {
                // The result is the local time at which the upload was acknowledged.
                promise->addResult(QDateTime::currentDateTime());
                promise->finish();
            }
        });
    });
}

} // namespace tavlorin
