// Cloud sync against a real HTTP server: the sync code, the pull-merge-push exchange and its failures.
#include "core/cloud/cloud_sync_service.h"
#include "core/storage/app_database.h"
#include "core/storage/game_storage.h"

#include "http_plugin_client.h"
#include "test_http_server.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <qt6keychain/keychain.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace tavlorin {

// GoogleTest calls this overload to print a Kind in failure messages, including inside the
// optional that failureKindOf returns; without it the enum prints as a bare number.
void PrintTo(CloudSyncError::Kind kind, std::ostream* out)
{
    // Indexed by the enumerator's integer value, so the names must stay in the same order as
    // CloudSyncError::Kind's enumerators.
    static constexpr const char* names[]
        = { "argument", "credentials", "network", "timeout", "http", "parse", "storage" };
    *out << names[int(kind)];
}

namespace {

    using testing::Reply;
    using testing::TestHttpServer;

    // An in-memory credential store that answers later, like the real one, and can be made to fail.
    class FakeCredentialStore : public CredentialStore {
    public:
        // The answer is posted through a zero-delay timer, so done runs later from the event loop
        // and never before read has returned.
        void read(const QString& key, std::function<void(const CredentialRead&)> done) override
        {
            // The lambda captures this, so the store must outlive any timer it has queued.
            QTimer::singleShot(0, [this, key, done] {
                CredentialRead result;
                // When broken, ok is false, the error text is set, and value stays unset even for
                // stored keys. Otherwise a missing key gives ok with no value.
                result.ok = !broken;
                result.error = broken ? QStringLiteral("No keychain") : QString();
                if (!broken && values.count(key))
                    result.value = values[key];
                done(result);
            });
        }
        // Like read, the write completes later. A failed write leaves values and the counter
        // unchanged, and done receives an empty string on success or the error text.
        void write(const QString& key, const QString& value, std::function<void(const QString&)> done) override
        {
            QTimer::singleShot(0, [this, key, value, done] {
                if (!broken) {
                    values[key] = value;
                    // Counts only successful writes, which the tests use to show a code is written
                    // once or not at all.
                    ++writes;
                }
                done(broken ? QStringLiteral("No keychain") : QString());
            });
        }
        // Keyed by credential key. Tests write into it directly to start from a stored code, and
        // read it back through storedCode().
        std::map<QString, QString> values;
        // Makes every read and write fail with "No keychain", as when no credential store can be
        // reached.
        bool broken = false;
        int writes = 0;
    };

    // One machine's progress, reduced to a set of favourites that merge by union.
    struct FakeMachine {
        std::set<std::string> favorites;
        std::vector<nlohmann::json> merged;
        bool mergeFails = false;

        // Returns the export and merge callbacks. Both capture this, so the machine must outlive
        // any service built on the port.
        SyncSnapshotPort port()
        {
            return { [this] {
                        // ordered_json keeps version before favorites in the uploaded body, and
                        // the std::set serialises as a sorted array, so {"sudoku","chess"} exports
                        // as ["chess","sudoku"].
                        nlohmann::ordered_json snapshot { { "version", 1 }, { "favorites", favorites } };
                        return QtFuture::makeReadyFuture(snapshot);
                    },
                [this](const nlohmann::json& snapshot) {
                    // Every downloaded snapshot is recorded before success or failure is decided,
                    // so merged counts merge attempts, failed ones included.
                    merged.push_back(snapshot);
                    // The promise is started and finished before it is returned, so the service
                    // always gets a finished future. A failing merge carries its exception inside
                    // that future instead of throwing.
                    QPromise<void> promise;
                    promise.start();
                    if (mergeFails) {
                        promise.setException(std::make_exception_ptr(std::runtime_error("disk full")));
                    } else {
                        // A snapshot without favorites merges nothing. Present ids are unioned, so
                        // merging ["chess"] into {"sudoku"} leaves {"chess","sudoku"}.
                        for (const auto& id : snapshot.value("favorites", nlohmann::json::array()))
                            favorites.insert(id.get<std::string>());
                    }
                    promise.finish();
                    return promise.future();
                } };
        }
    };

    // Returns waitUntil's verdict on whether the future finished; callers assert on it before they
    // read a result.
    template <typename T> bool settle(QFuture<T> future) { return testing::waitUntil([&] { return future.isFinished(); }); }

    // The failure message of a finished future, empty when it succeeded.
    template <typename T> std::string failureOf(QFuture<T> future)
    {
        // A future that does not settle is recorded here as a test failure.
        EXPECT_TRUE(settle(future));
        try {
            // waitForFinished rethrows the exception held by a failed future, which is how its
            // message reaches the catch below.
            future.waitForFinished();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    // The kind of a sync's failure; none when it succeeded or failed otherwise.
    std::optional<CloudSyncError::Kind> failureKindOf(QFuture<QDateTime> future)
    {
        // Settles like failureOf, but only a CloudSyncError yields a kind. A plain std::exception,
        // such as the fake merge's runtime_error, maps to nullopt just as success does.
        EXPECT_TRUE(settle(future));
        try {
            future.waitForFinished();
        } catch (const CloudSyncError& error) {
            return error.kind();
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }

    class CloudSyncTest : public ::testing::Test {
    protected:
        void SetUp() override { testing::ensureApplication(); }

        // Each call builds a fresh service over the fixture's shared credentials, preferences,
        // server and client, so every service in a test sees the same stored code. The base URL
        // gets a trailing slash here, while other tests pass it bare, so both forms are exercised.
        std::unique_ptr<HttpCloudSyncService> service(FakeMachine& machine, std::chrono::milliseconds timeout
                                                                            = HttpCloudSyncService::kTimeout)
        {
            return std::make_unique<HttpCloudSyncService>(
                machine.port(), credentials_, preferences_, server_.baseUrl() + "/", http_, timeout);
        }

        // std::map::operator[] inserts an empty entry when the key is absent, so this returns an
        // empty QString before any code is stored.
        QString storedCode() { return credentials_.values[HttpCloudSyncService::kSyncCodeKey]; }

        // Declared before preferences_ because members initialise in declaration order, and the
        // preferences file lives inside this directory.
        QTemporaryDir dir_;
        KeyValueStore preferences_ { dir_.filePath("prefs.ini") };
        FakeCredentialStore credentials_;
        TestHttpServer server_;
        // After the server: its connections close before the server stops, which otherwise waits them out.
        std::shared_ptr<HttpClient> http_ = std::make_shared<testing::PluginHttpClient>();
        FakeMachine machine_;
    };

    TEST_F(CloudSyncTest, NewCodeIsMadeOnceAndKept)
    {
        const QString code = HttpCloudSyncService::newSyncCode();
        EXPECT_EQ(code.size(), 12);
        EXPECT_TRUE(QRegularExpression("^[A-HJ-NP-Z2-9]{12}$").match(code).hasMatch()) << code.toStdString();

        auto sync = service(machine_);
        // Two callers at once get the same code, and it is stored once.
        QFuture<QString> first = sync->getOrCreateSyncCode();
        QFuture<QString> second = sync->getOrCreateSyncCode();
        ASSERT_TRUE(settle(first) && settle(second));
        EXPECT_EQ(first.result(), second.result());
        EXPECT_EQ(first.result(), storedCode());
        EXPECT_EQ(credentials_.writes, 1);
        // A later call, after the first has settled, reads the stored code back and writes nothing
        // new.
        QFuture<QString> again = sync->getOrCreateSyncCode();
        ASSERT_TRUE(settle(again));
        EXPECT_EQ(again.result(), first.result());
        EXPECT_EQ(credentials_.writes, 1);

        // A stored code that is too short counts as none.
        credentials_.values[HttpCloudSyncService::kSyncCodeKey] = "ABCDE";
        // "ABCDE" has five characters, one fewer than the six that setSyncCode accepts. It is
        // replaced by a fresh twelve-character code, which is written back.
        QFuture<QString> replaced = sync->getOrCreateSyncCode();
        ASSERT_TRUE(settle(replaced));
        EXPECT_EQ(replaced.result().size(), 12);
        EXPECT_EQ(storedCode(), replaced.result());
    }

    TEST_F(CloudSyncTest, LegacyPreferenceCodeMovesIntoTheCredentialStore)
    {
        // A code under the credential key in the plain preferences file is the legacy location the
        // service moves codes out of.
        preferences_.setString(HttpCloudSyncService::kSyncCodeKey, "OLDCODE1");
        credentials_.broken = true;
        auto sync = service(machine_);
        // Without a credential store the code stays where it was and no request is sent.
        EXPECT_FALSE(failureOf(sync->syncNow()).empty());
        EXPECT_EQ(preferences_.getString(HttpCloudSyncService::kSyncCodeKey), "OLDCODE1");
        EXPECT_TRUE(server_.requests().empty());
        // Setting a code also needs the credential store, so it fails while the store is broken.
        EXPECT_FALSE(failureOf(sync->setSyncCode("ANOTHER1")).empty());

        // Once the store works, the first lookup moves the code: it is returned, written to the
        // store and removed from the preferences.
        credentials_.broken = false;
        QFuture<QString> code = sync->getOrCreateSyncCode();
        ASSERT_TRUE(settle(code));
        EXPECT_EQ(code.result(), "OLDCODE1");
        EXPECT_EQ(storedCode(), "OLDCODE1");
        EXPECT_FALSE(preferences_.contains(HttpCloudSyncService::kSyncCodeKey));
    }

    TEST_F(CloudSyncTest, LegacyPreferenceCodeGoesWhenTheCredentialStoreAlreadyHoldsOne)
    {
        preferences_.setString(HttpCloudSyncService::kSyncCodeKey, "OLDCODE1");
        credentials_.values[HttpCloudSyncService::kSyncCodeKey] = "KEPTCODE2";
        // The store's code wins over the legacy one. Nothing is written, and the preference entry
        // is still deleted.
        auto sync = service(machine_);
        QFuture<QString> code = sync->getOrCreateSyncCode();
        ASSERT_TRUE(settle(code));
        EXPECT_EQ(code.result(), "KEPTCODE2");
        EXPECT_EQ(credentials_.writes, 0);
        EXPECT_FALSE(preferences_.contains(HttpCloudSyncService::kSyncCodeKey));
    }

    TEST_F(CloudSyncTest, SetSyncCodeNormalisesAndRefusesShortCodes)
    {
        auto sync = service(machine_);
        // Input is trimmed before the length check: "  ab12c  " leaves five characters and is
        // refused before any write.
        EXPECT_EQ(failureOf(sync->setSyncCode("  ab12c  ")), "Sync code must be at least 6 characters.");
        EXPECT_EQ(credentials_.writes, 0);
        // "  ab12cd " trims to six characters, passes, and is stored upper-cased as AB12CD.
        EXPECT_EQ(failureOf(sync->setSyncCode("  ab12cd ")), "");
        EXPECT_EQ(storedCode(), "AB12CD");
    }

    TEST_F(CloudSyncTest, FirstSyncUploadsAndSecondMachineMerges)
    {
        // The web service: keeps one copy per code.
        std::map<std::string, std::string> copies;
        // The handler may run on another thread than the test, so it locks before touching copies.
        std::mutex copiesMutex;
        server_.answer([&](const testing::SeenRequest& request) {
            std::lock_guard lock(copiesMutex);
            // A PUT stores the whole body under its user_token. Any other method is treated as the
            // download, whose code is the last path segment of the target.
            if (request.method == "PUT") {
                const auto body = nlohmann::json::parse(request.body);
                copies[body["user_token"]] = body.dump();
                return Reply { 200, "{}" };
            }
            const std::string code = request.target.substr(request.target.rfind('/') + 1);
            // An unknown code answers 404, which the service treats as no copy yet, and the first
            // sync then goes on to upload.
            if (!copies.count(code))
                return Reply { 404, "" };
            return Reply { 200, copies[code], "application/json; charset=utf-8" };
        });

        machine_.favorites = { "chess" };
        auto first = service(machine_);
        const QDateTime before = QDateTime::currentDateTime();
        // The first machine has no code yet, so syncNow creates one, downloads (404), skips the
        // merge and uploads its own snapshot.
        QFuture<QDateTime> synced = first->syncNow();
        ASSERT_TRUE(settle(synced));
        // Allows one second of slack between the test's clock reading and the time the sync
        // reports.
        EXPECT_GE(synced.result(), before.addSecs(-1));
        const QString code = storedCode();
        auto requests = server_.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, "/api/v1/cloud-sync/" + code.toStdString());
        EXPECT_EQ(requests[1].method, "PUT");
        EXPECT_EQ(requests[1].target, "/api/v1/cloud-sync");
        EXPECT_EQ(requests[1].contentType, "application/json");
        // Compared byte for byte: user_token comes before snapshot, and the snapshot keeps the
        // port's version-then-favorites order.
        EXPECT_EQ(requests[1].body,
            R"({"user_token":")" + code.toStdString() + R"(","snapshot":{"version":1,"favorites":["chess"]}})");
        EXPECT_TRUE(machine_.merged.empty());

        // A second machine takes the first one's code, typed in lower case with spaces.
        FakeMachine other;
        other.favorites = { "sudoku" };
        FakeCredentialStore otherCredentials;
        KeyValueStore otherPreferences(dir_.filePath("other.ini"));
        // Its own credentials and preferences make it a separate installation; only the server and
        // the HTTP client are shared.
        HttpCloudSyncService second(other.port(), otherCredentials, otherPreferences, server_.baseUrl(), http_);
        // setSyncCode trims and upper-cases the input, so the padded lower-case text is stored as
        // the first machine's exact code and addresses the same copy.
        ASSERT_EQ(failureOf(second.setSyncCode(" " + code.toLower() + " ")), "");
        EXPECT_EQ(failureOf(second.syncNow()), "");
        // The merge receives the downloaded snapshot with chess only. The union happens in
        // FakeMachine, and the upload afterwards carries both favourites in sorted order.
        ASSERT_EQ(other.merged.size(), 1u);
        EXPECT_EQ(other.merged[0]["favorites"], nlohmann::json::array({ "chess" }));
        EXPECT_EQ(nlohmann::json::parse(copies[code.toStdString()])["snapshot"]["favorites"],
            nlohmann::json::array({ "chess", "sudoku" }));
    }

    TEST_F(CloudSyncTest, AnswersAndTheirOutcomes)
    {
        // One pair of server answers and its expected outcome: the exact failure text, whether a
        // PUT followed the GET, and how many times the merge ran.
        struct Case {
            const char* name;
            Reply download;
            Reply upload;
            std::string error; // empty: the sync succeeds
            bool uploaded;
            size_t merges;
        };
        // Failed or unreadable downloads stop before the upload, and 100 nested arrays count as
        // unreadable. A copy without a snapshot object still uploads, with no merge. A 404
        // download means no copy, and its upload passes on 201 but fails on 304. In "upload 500"
        // the empty snapshot is merged once, then the PUT's 500 fails the sync after two requests.
        const Case cases[] = {
            { "download 500", { 500, "{}" }, { 200, "" }, "Cloud sync download failed (500)", false, 0 },
            { "download 403", { 403, "" }, { 200, "" }, "Cloud sync download failed (403)", false, 0 },
            { "not JSON", { 200, "<html>" }, { 200, "" }, "The downloaded copy is not valid JSON.", false, 0 },
            { "too deep", { 200, std::string(100, '[') + std::string(100, ']') }, { 200, "" },
                "The downloaded copy is not valid JSON.", false, 0 },
            { "no snapshot", { 200, R"({"other":1})" }, { 200, "" }, "", true, 0 },
            { "array snapshot", { 200, R"({"snapshot":[1]})" }, { 200, "" }, "", true, 0 },
            { "latin-1", { 200, "{\"snapshot\":{\"favorites\":[\"caf\xe9\"]}}", "application/json; charset=iso-8859-1" },
                { 200, "" }, "", true, 1 },
            { "upload 201", { 404, "" }, { 201, "" }, "", true, 0 },
            { "upload 500", { 200, R"({"snapshot":{}})" }, { 500, "" }, "Cloud sync upload failed (500)", true, 1 },
            { "upload 304", { 404, "" }, { 304, "" }, "Cloud sync upload failed (304)", true, 0 },
        };
        // Each case gets its own server, client and machine, so request counts and merges start at
        // zero. The fixture's credentials and preferences are shared, so the code made in the
        // first case is reused by the rest.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            FakeMachine machine;
            TestHttpServer server;
            auto http = std::make_shared<testing::PluginHttpClient>();
            server.answer([&](const testing::SeenRequest& request) { return request.method == "GET" ? c.download : c.upload; });
            HttpCloudSyncService sync(machine.port(), credentials_, preferences_, server.baseUrl(), http);
            EXPECT_EQ(failureOf(sync.syncNow()), c.error);
            EXPECT_EQ(server.requests().size(), c.uploaded ? 2u : 1u);
            EXPECT_EQ(machine.merged.size(), c.merges);
        }
    }

    // The server answered, so the player must not read "offline": an answer cut off at the size cap or sent
    // compressed fails as one that cannot be read, which the settings tell as a server error.
    TEST_F(CloudSyncTest, AnAnswerCutForItsSizeOrSentCompressedIsAServerError)
    {
        const std::string snapshot = R"({"snapshot":{"favorites":["chess"]}})";
        Reply compressed { 200, testing::gzipped(snapshot) };
        compressed.headers = { { "Content-Encoding", "gzip" } };
        const struct {
            const char* name;
            Reply download;
            Reply upload;
            bool uploaded;
        } cases[] = {
            { "a download of 50 MB",
                { 200, R"({"snapshot":{"pad":")" + std::string(50 << 20, 'x') + R"("}})" }, { 200, "" },
                false },
            { "a compressed download", compressed, { 200, "" }, false },
            { "a compressed answer to the upload", { 404, "" }, compressed, true },
        };
        // All three cases share the fixture's server, so requests are counted from before each
        // sync. The first case pads the body with 50 << 20 = 52,428,800 characters. A failed
        // download sends one request; in the third case the download's 404 lets the upload
        // through, and its answer then fails.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            FakeMachine machine;
            server_.answer([&](const testing::SeenRequest& request) {
                return request.method == "GET" ? c.download : c.upload;
            });
            const size_t before = server_.requests().size();
            // The temporary service lives until the end of this full expression, so it outlasts
            // the settling inside failureKindOf.
            EXPECT_EQ(failureKindOf(service(machine)->syncNow()), CloudSyncError::Kind::parse);
            EXPECT_EQ(server_.requests().size() - before, c.uploaded ? 2u : 1u);
            // The merge never runs: in the first two cases the download cannot be read, and in the
            // third nothing was downloaded.
            EXPECT_TRUE(machine.merged.empty());
        }
    }

    TEST_F(CloudSyncTest, LatinOneBodyIsDecodedInItsCharset)
    {
        // The named charset turns the single Latin-1 byte into its two-byte UTF-8 form before the
        // JSON is parsed.
        const DownloadedCopy copy = readDownloadedCopy("{\"snapshot\":{\"f\":\"caf\xe9\"}}", "ISO-8859-1");
        ASSERT_TRUE(copy.snapshot.has_value());
        EXPECT_EQ((*copy.snapshot)["f"], "caf\xc3\xa9");
        // Without a charset the same bytes are not valid JSON, and a charset name that cannot be
        // resolved fails even for an empty object.
        EXPECT_FALSE(readDownloadedCopy("{\"snapshot\":{\"f\":\"caf\xe9\"}}", "").validJson);
        EXPECT_FALSE(readDownloadedCopy("{}", "no-such-charset").validJson);
    }

    // A forged download far longer than any catalogue is read only as far as the merge reads it, and keeps
    // what the merge needs to judge its entries.
    TEST(ReadDownloadedCopy, KeepsTheFirstEntriesOfEachListAndTheKindOfEveryField)
    {
        // Each stats entry holds a nested list and a nested object, so the test can see what
        // survives below the kept depth. 20,000 entries are far more than the 4096-entry cap
        // checked below.
        std::string stats, favorites;
        for (int i = 0; i < 20000; ++i) {
            const std::string comma = i ? "," : "";
            stats += comma + R"({"game_id":"g)" + std::to_string(i)
                + R"(","best_score":[1,[2]],"extra":{"a":{"b":1}}})";
            favorites += comma + "\"f" + std::to_string(i) + "\"";
        }
        // Members k0 to k4999, each followed by a comma, build an object wider than the same 4096
        // cap.
        std::string members;
        for (int i = 0; i < 5000; ++i)
            members += R"("k)" + std::to_string(i) + R"(":)" + std::to_string(i) + ",";
        // The long lists appear both outside the snapshot, under "other", and inside it, followed
        // by a small version field that must still be read after them.
        const std::string body = R"({"other":[)" + stats + R"(],"snapshot":{"stats":[)" + stats
            + R"(],"favorites":[)" + favorites + R"(],"version":1}})";
        const DownloadedCopy copy = readDownloadedCopy(QByteArray::fromStdString(body), "");
        ASSERT_TRUE(copy.validJson);
        ASSERT_TRUE(copy.snapshot.has_value());
        const nlohmann::json& snapshot = *copy.snapshot;
        // Lists keep their first 4096 entries, indices 0 to 4095, so g4095 is the last one kept.
        ASSERT_EQ(snapshot["stats"].size(), 4096u);
        EXPECT_EQ(snapshot["stats"][4095]["game_id"], "g4095");
        // Containers below the kept depth are emptied but keep their kind: [1,[2]] becomes [] and
        // {"a":{"b":1}} becomes {}.
        EXPECT_EQ(snapshot["stats"][0]["best_score"], nlohmann::json::array()) << "still a list, not a number";
        EXPECT_EQ(snapshot["stats"][0]["extra"], nlohmann::json::object());
        ASSERT_EQ(snapshot["favorites"].size(), 4096u);
        EXPECT_EQ(snapshot["favorites"][4095], "f4095");
        // The field after both cut lists is still read, so a cut skips the rest of a list instead
        // of ending the parse.
        EXPECT_EQ(snapshot["version"], 1);

        // An object with more members than that keeps its first ones only.
        const DownloadedCopy wide
            = readDownloadedCopy(QByteArray::fromStdString(R"({"snapshot":{)" + members + R"("last":0}})"), "");
        ASSERT_TRUE(wide.snapshot.has_value());
        // Of 5001 members only k0 to k4095 remain, so "last" is dropped.
        EXPECT_EQ(wide.snapshot->size(), 4096u);
        EXPECT_TRUE(wide.snapshot->contains("k0"));
        EXPECT_FALSE(wide.snapshot->contains("last"));
        // Dropping the final brace makes the body unparseable, even though every part past the
        // caps would have been discarded anyway.
        EXPECT_FALSE(readDownloadedCopy(QByteArray::fromStdString(body.substr(0, body.size() - 1)), "").validJson)
            << "a cut document is still no JSON";
    }

    TEST_F(CloudSyncTest, CodeIsPercentEncodedInTheAddressOnly)
    {
        // Downloads get 404, so the sync goes straight to the upload without a merge.
        server_.answer([](const testing::SeenRequest& request) { return Reply { request.method == "GET" ? 404 : 200, "" }; });
        auto sync = service(machine_);
        // Ten characters satisfy the six-character minimum and include a slash, question mark,
        // space, percent and hash, each of which changes a URL path if left raw.
        ASSERT_EQ(failureOf(sync->setSyncCode("ab/c?d e%#")), "");
        EXPECT_EQ(failureOf(sync->syncNow()), "");
        const auto requests = server_.requests();
        ASSERT_EQ(requests.size(), 2u);
        // Upper-casing comes first, then each of these characters is escaped: / as %2F, ? as %3F,
        // space as %20, % as %25 and # as %23.
        EXPECT_EQ(requests[0].target, "/api/v1/cloud-sync/AB%2FC%3FD%20E%25%23");
        // The JSON body carries the same upper-cased code without escaping.
        EXPECT_EQ(nlohmann::json::parse(requests[1].body)["user_token"], "AB/C?D E%#");
    }

    TEST_F(CloudSyncTest, FailuresOfTransportAndStorage)
    {
        // The server holds its answer until the client has given up. A fixed delay would race the deadline: a
        // busy machine that held the test's thread back past both would let the answer in before its timer.
        auto gate = std::make_shared<std::atomic<bool>>(false);
        // The handler polls the gate every 5 ms for at most 60,000 ms, so its thread is released
        // once the test opens the gate.
        server_.answer([gate](const auto&) {
            for (int waited = 0; !*gate && waited < 60000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return Reply { 200, R"({"snapshot":{}})" };
        });
        // A 100 ms deadline against an answer held until the gate opens makes the timeout certain.
        auto slow = service(machine_, std::chrono::milliseconds(100));
        EXPECT_EQ(failureKindOf(slow->syncNow()), CloudSyncError::Kind::timeout);
        *gate = true;
        EXPECT_TRUE(machine_.merged.empty());

        server_.answer([](const auto&) { return Reply { 200, R"({"snapshot":{}})" }; });
        machine_.mergeFails = true;
        // The merge's own exception text reaches the caller unchanged, and the sync stops before
        // uploading.
        EXPECT_EQ(failureOf(service(machine_)->syncNow()), "disk full");
        // Downloads only: the timed-out one may never have reached the server on a busy machine.
        const auto uploads = [this] {
            const auto requests = server_.requests();
            return std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.method != "GET"; });
        };
        EXPECT_EQ(uploads(), 0);
        const size_t seen = server_.requests().size();
        // The second sync's download reached the server, so at least one request is recorded.
        EXPECT_GE(seen, 1u);

        // Port 1 on the loopback address gives a connection the service cannot complete. Only the
        // failure is checked, not its kind.
        HttpCloudSyncService offline(machine_.port(), credentials_, preferences_, "http://127.0.0.1:1", http_);
        EXPECT_FALSE(failureOf(offline.syncNow()).empty());

        // Without the HTTP plug-in the sync fails as a network failure, and sends nothing.
        HttpCloudSyncService unplugged(machine_.port(), credentials_, preferences_, server_.baseUrl(),
            std::make_shared<ChannelHttpClient>(nullptr));
        // ChannelHttpClient over a null channel has no transport, and the service classes the
        // failure as network.
        EXPECT_EQ(failureKindOf(unplugged.syncNow()), CloudSyncError::Kind::network);
        EXPECT_EQ(uploads(), 0);
        // The total stays within the timed-out download, if it arrived, plus the failed merge's
        // download; neither the offline nor the unplugged service reached this server.
        EXPECT_LE(server_.requests().size(), 2u);
    }

    // Two installations with real databases meet through the web service under one code.
    TEST_F(CloudSyncTest, AForgedBestStopsAtWhatTheGameCanScore)
    {
        // Three forged bests: 999,999,999 for tic_tac_toe and sudoku and 5000 for reversi, each
        // with one play and one win.
        const std::string forged = R"({"snapshot":{"version":1,"stats":[
            {"game_id":"tic_tac_toe","play_count":1,"win_count":1,"best_score":999999999,"total_duration_ms":1000},
            {"game_id":"reversi","play_count":1,"win_count":1,"best_score":5000,"total_duration_ms":1000},
            {"game_id":"sudoku","play_count":1,"win_count":1,"best_score":999999999,"total_duration_ms":1000}]}})";
        std::string uploaded;
        std::mutex uploadedMutex;
        // Downloads always return the forged copy, and the last PUT body is kept so the test can
        // check what the sync sent back.
        server_.answer([&](const testing::SeenRequest& request) {
            std::lock_guard lock(uploadedMutex);
            if (request.method == "PUT") {
                uploaded = request.body;
                return Reply { 200, "" };
            }
            return Reply { 200, forged };
        });
        AppDatabase database(dir_.filePath("forged.sqlite"));
        GameStorage storage(database);
        // A best an earlier, unbounded merge left behind.
        ASSERT_TRUE(settle(storage.recordMatchResult({ "normal", 1000, "chess", "won", 999'999'999 })));
        // syncSnapshotPortFor ties the service to the real storage: export reads from the database
        // and merge writes into it.
        HttpCloudSyncService sync(syncSnapshotPortFor(storage), credentials_, preferences_, server_.baseUrl(), http_);
        ASSERT_EQ(failureOf(sync.syncNow()), "");
        // Reads a game's stored best after the sync, or -1 when the game has no stats row.
        const auto bestOf = [&](const char* gameId) {
            QFuture<std::optional<GameStat>> stat = storage.getStats(QString::fromLatin1(gameId));
            EXPECT_TRUE(settle(stat));
            return stat.result() ? stat.result()->bestScore : -1;
        };
        // The forged values come down to 500 for tic_tac_toe and 1280 for reversi, and the local
        // chess best to 1000, while sudoku keeps the forged figure.
        EXPECT_EQ(bestOf("tic_tac_toe"), 500);
        EXPECT_EQ(bestOf("reversi"), 1280);
        EXPECT_EQ(bestOf("chess"), 1000);
        EXPECT_EQ(bestOf("sudoku"), 999'999'999) << "a game whose score play decides keeps the general bound";
        std::lock_guard lock(uploadedMutex);
        const nlohmann::json stats = nlohmann::json::parse(uploaded)["snapshot"]["stats"];
        // The uploaded snapshot already carries the bounded bests for tic_tac_toe and chess, not
        // the forged or earlier values.
        for (const auto& stat : stats) {
            if (stat["game_id"] == "tic_tac_toe" || stat["game_id"] == "chess") {
                EXPECT_LE(stat["best_score"].get<qint64>(), 1000) << stat.dump();
            }
        }
    }

    TEST_F(CloudSyncTest, TwoDatabasesSyncThroughTheService)
    {
        std::string stored;
        std::mutex storedMutex;
        // The service keeps a single copy whatever the code, which is enough for two installations
        // sharing one code; it answers 404 until the first upload.
        server_.answer([&](const testing::SeenRequest& request) {
            std::lock_guard lock(storedMutex);
            if (request.method == "PUT") {
                stored = nlohmann::json::parse(request.body).dump();
                return Reply { 200, "" };
            }
            return stored.empty() ? Reply { 404, "" } : Reply { 200, stored };
        });
        AppDatabase firstDatabase(dir_.filePath("first.sqlite"));
        AppDatabase secondDatabase(dir_.filePath("second.sqlite"));
        GameStorage first(firstDatabase);
        GameStorage second(secondDatabase);
        // Converting the exported favourites to a set makes the comparison ignore order.
        const auto favouritesOf = [](GameStorage& storage) {
            QFuture<nlohmann::ordered_json> exported = storage.exportSyncSnapshot();
            EXPECT_TRUE(settle(exported));
            return exported.result()["favorites"].get<std::set<std::string>>();
        };
        ASSERT_TRUE(settle(first.toggleFavorite("chess")));
        ASSERT_TRUE(settle(second.toggleFavorite("sudoku")));

        HttpCloudSyncService firstSync(syncSnapshotPortFor(first), credentials_, preferences_, server_.baseUrl(), http_);
        // The first sync finds no copy, uploads chess, and stores a new code in the fixture's
        // credential store.
        ASSERT_EQ(failureOf(firstSync.syncNow()), "");
        FakeCredentialStore secondCredentials;
        KeyValueStore secondPreferences(dir_.filePath("second.ini"));
        HttpCloudSyncService secondSync(syncSnapshotPortFor(second), secondCredentials, secondPreferences,
            server_.baseUrl(), http_);
        // The second installation takes the first one's code, downloads chess, merges it with
        // sudoku and uploads both.
        ASSERT_EQ(failureOf(secondSync.setSyncCode(storedCode())), "");
        ASSERT_EQ(failureOf(secondSync.syncNow()), "");
        EXPECT_EQ(favouritesOf(second), (std::set<std::string> { "chess", "sudoku" }));
        // A second sync on the first installation downloads the union and merges it in, so both
        // databases end with the same favourites.
        ASSERT_EQ(failureOf(firstSync.syncNow()), "");
        EXPECT_EQ(favouritesOf(first), (std::set<std::string> { "chess", "sudoku" }));
    }

    // The desktop's real keychain; the test script provides a session bus with an unlocked keyring.
    TEST(KeychainCredentialStore, StoresAndReadsBack)
    {
        testing::ensureApplication();
        // Without a session bus the keychain cannot be reached, so the test is skipped instead of
        // failed.
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no session bus";
        // The process id in the service name keeps concurrent runs from touching each other's
        // entries.
        const QString service = QStringLiteral("tavlorin-test-%1").arg(QCoreApplication::applicationPid());
        KeychainCredentialStore store(service);
        std::optional<CredentialRead> read;
        // Reading an absent key succeeds with no value, which is distinct from a read that fails.
        store.read("missing", [&](const CredentialRead& result) { read = result; });
        ASSERT_TRUE(testing::waitUntil([&] { return read.has_value(); }));
        ASSERT_TRUE(read->ok) << read->error.toStdString();
        EXPECT_FALSE(read->value.has_value());

        std::optional<QString> written;
        store.write("code", "ABCDEF234567", [&](const QString& error) { written = error; });
        ASSERT_TRUE(testing::waitUntil([&] { return written.has_value(); }));
        ASSERT_EQ(*written, "");
        read.reset();
        store.read("code", [&](const CredentialRead& result) { read = result; });
        ASSERT_TRUE(testing::waitUntil([&] { return read.has_value(); }));
        EXPECT_EQ(read->value, "ABCDEF234567");

        // Removes the entry written above. The outcome is not checked; the test only waits for the
        // job to finish, and ignores how the wait ends.
        auto* cleanup = new QKeychain::DeletePasswordJob(service);
        cleanup->setKey("code");
        bool deleted = false;
        QObject::connect(cleanup, &QKeychain::Job::finished, [&] { deleted = true; });
        cleanup->start();
        testing::waitUntil([&] { return deleted; });
    }

    // The sync service and its store go with the container while a read may still be out: a late answer would
    // reach a service that is gone.
    TEST(KeychainCredentialStore, AnAnswerAfterTheStoreIsGoneIsDropped)
    {
        testing::ensureApplication();
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no session bus";
        const QString service = QStringLiteral("tavlorin-test-%1").arg(QCoreApplication::applicationPid());
        bool answered = false;
        {
            // The store is destroyed at the end of this block while its read is still pending.
            KeychainCredentialStore store(service);
            store.read("missing", [&](const CredentialRead&) { answered = true; });
        }
        // A second store's read, made after, answers after the first one would have.
        KeychainCredentialStore later(service);
        bool laterAnswered = false;
        later.read("missing", [&](const CredentialRead&) { laterAnswered = true; });
        ASSERT_TRUE(testing::waitUntil([&] { return laterAnswered; }));
        // answered is captured by reference, so the flag would be set had the first read's
        // callback run at all.
        EXPECT_FALSE(answered) << "the read answered after its store was gone";
    }

} // namespace
} // namespace tavlorin
