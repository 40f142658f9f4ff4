// The catalogue service against a real HTTP server: request, version acceptance, cache and failures.
#include "core/remote/remote_catalog_service.h"

#include "http_plugin_client.h"
#include "test_http_server.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tavlorin {
namespace {

    using testing::Reply;
    using testing::TestHttpServer;

    class RemoteCatalogServiceTest : public ::testing::Test {
    protected:
        void SetUp() override { testing::ensureApplication(); }

        // Runs one fetch to its end and gives its result.
        std::optional<RemoteCatalogSnapshot> fetch(RemoteCatalogService& service, qint64 since)
        {
            bool finished = false;
            std::optional<RemoteCatalogSnapshot> result;
            service.fetchIfNewer(since, [&](std::optional<RemoteCatalogSnapshot> snapshot) {
                result = std::move(snapshot);
                finished = true;
            });
            // The service answers by its own deadline whatever the server does; a busy machine may need all of it.
            EXPECT_TRUE(testing::waitUntil([&] { return finished; }, int(RemoteCatalogService::kTimeout.count()) + 4000));
            return result;
        }

        QTemporaryDir dir_;
        KeyValueStore preferences_ { dir_.filePath("prefs.ini") };
        TestHttpServer server_;
        // After the server: its connections close before the server stops, which otherwise waits them out.
        std::shared_ptr<testing::PluginHttpClient> http_ = std::make_shared<testing::PluginHttpClient>();
    };

    std::string version(int v) { return R"({"version":)" + std::to_string(v) + R"(,"disabled_ids":["x"]})"; }

    TEST_F(RemoteCatalogServiceTest, RequestPathAndTrailingSlash)
    {
        RemoteCatalogService service(preferences_, server_.baseUrl() + "/", http_);
        fetch(service, -3);
        fetch(service, 42);
        const auto requests = server_.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].target, "/api/v1/catalog/remote?since_version=-3");
        EXPECT_EQ(requests[1].target, "/api/v1/catalog/remote?since_version=42");
    }

    TEST_F(RemoteCatalogServiceTest, AcceptsOnlyNewerVersionsAndCachesThem)
    {
        RemoteCatalogService service(preferences_, server_.baseUrl(), http_);
        EXPECT_EQ(service.loadCached(), RemoteCatalogSnapshot::empty());

        // While nothing is in force, version 0 is accepted, and again on the next run.
        server_.answer([](const auto&) { return Reply { 200, "{}" }; });
        EXPECT_TRUE(fetch(service, 0).has_value());
        EXPECT_TRUE(fetch(service, 0).has_value());
        server_.answer([](const auto&) { return Reply { 200, R"({"version":-1})" }; });
        EXPECT_FALSE(fetch(service, 0).has_value());

        server_.answer([](const auto&) { return Reply { 200, version(5) }; });
        const auto five = fetch(service, 0);
        ASSERT_TRUE(five.has_value());
        EXPECT_EQ(service.loadCached(), *five);
        EXPECT_EQ(service.loadCached().disabledIds, std::vector<std::string> { "x" });

        // The same version never replaces the cache, whatever it holds.
        server_.answer([](const auto&) { return Reply { 200, R"({"version":5,"disabled_ids":["other"]})" }; });
        EXPECT_FALSE(fetch(service, 5).has_value());
        server_.answer([](const auto&) { return Reply { 200, version(4) }; });
        EXPECT_FALSE(fetch(service, 5).has_value());
        EXPECT_EQ(service.loadCached(), *five);

        server_.answer([](const auto&) { return Reply { 200, version(6) }; });
        const auto six = fetch(service, 5);
        ASSERT_TRUE(six.has_value());
        EXPECT_EQ(six->version, 6);
        EXPECT_EQ(service.loadCached().version, 6);

        // The cached text survives a new store over the same file.
        preferences_.sync();
        KeyValueStore reopened(dir_.filePath("prefs.ini"));
        EXPECT_EQ(RemoteCatalogService(reopened, server_.baseUrl(), http_).loadCached(), *six);
    }

    TEST_F(RemoteCatalogServiceTest, ACopyTheStoreCannotWriteIsNotTakenOver)
    {
        // No settings file can be made below a plain file.
        QFile plain(dir_.filePath("config"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        KeyValueStore unwritable(dir_.filePath("config/prefs.ini"));
        RemoteCatalogService service(unwritable, server_.baseUrl(), http_);
        EXPECT_FALSE(service.saveCached(RemoteCatalogSnapshot::empty()));
        server_.answer([](const auto&) { return Reply { 200, version(6) }; });
        EXPECT_FALSE(fetch(service, 5).has_value());
        EXPECT_TRUE(RemoteCatalogService(preferences_, server_.baseUrl(), http_).saveCached(RemoteCatalogSnapshot::empty()));
    }

    TEST_F(RemoteCatalogServiceTest, BadAnswersGiveNoneAndLeaveTheCache)
    {
        RemoteCatalogService service(preferences_, server_.baseUrl(), http_);
        service.saveCached(RemoteCatalogSnapshot::fromJson(RemoteJson::parse(version(3))));
        const RemoteCatalogSnapshot cached = service.loadCached();

        const std::string deep = std::string(200000, '[') + std::string(200000, ']');
        std::string wide = R"({"version":9,"games":[)";
        for (int i = 0; i < 20000; ++i)
            wide += "{},";
        wide += "{}]}";
        const Reply answers[] = {
            { 304, "" },
            { 500, version(9) },
            { 404, version(9) },
            { 200, "" },
            { 200, "[1,2]" },
            { 200, R"({"version":9)" },
            { 200, "{\"version\":9,\"updated_at\":\"\xff\xfe\"}" },
            { 200, R"({"version":"nine","games":7})" },
            { 200, "{\"version\":9,\"a\":" + deep + "}" },
            { 200, wide },
            { 200, "{\"version\":9,\"pad\":\"" + std::string(RemoteCatalogService::kMaxDocumentBytes, 'x') + "\"}" },
        };
        for (const Reply& reply : answers) {
            server_.answer([&](const auto&) { return reply; });
            EXPECT_FALSE(fetch(service, 3).has_value()) << reply.status << " " << reply.body.substr(0, 40);
        }
        EXPECT_EQ(service.loadCached(), cached);

        // Garbage in the cache reads as the empty snapshot and stays until a download replaces it.
        preferences_.setString(RemoteCatalogService::kCacheKey, "{not json");
        EXPECT_EQ(service.loadCached(), RemoteCatalogSnapshot::empty());
        EXPECT_EQ(preferences_.getString(RemoteCatalogService::kCacheKey), "{not json");
    }

    TEST_F(RemoteCatalogServiceTest, LateAnswerAndNoServerGiveNone)
    {
        RemoteCatalogService service(preferences_, server_.baseUrl(), http_, std::chrono::milliseconds(100));
        // The server holds its answer until the fetch is over: the none can only come from the deadline, however
        // long a busy machine takes to get there.
        auto gate = std::make_shared<std::atomic<bool>>(false);
        server_.answer([gate](const auto&) {
            for (int waited = 0; !*gate && waited < 60000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return Reply { 200, version(7) };
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(fetch(service, 0).has_value());
        *gate = true;
        EXPECT_LT(clock.elapsed(), RemoteCatalogService::kTimeout.count()) << "the service's own deadline, not the default one";
        EXPECT_EQ(service.loadCached().version, 0);

        // A port with nothing listening.
        RemoteCatalogService offline(preferences_, "http://127.0.0.1:1", http_);
        EXPECT_FALSE(fetch(offline, 0).has_value());
    }

    TEST_F(RemoteCatalogServiceTest, NoPlugInOrAnAddressOtherThanHttpGivesNoneLater)
    {
        server_.answer([](const auto&) { return Reply { 200, version(7), "application/json" }; });
        // Without a messenger the channel answers at once; the service still hears back only later.
        RemoteCatalogService unplugged(preferences_, server_.baseUrl(), std::make_shared<ChannelHttpClient>(nullptr));
        bool finished = false;
        unplugged.fetchIfNewer(0, [&](auto snapshot) {
            EXPECT_FALSE(snapshot.has_value());
            finished = true;
        });
        EXPECT_FALSE(finished);
        EXPECT_TRUE(testing::waitUntil([&] { return finished; }));

        QTemporaryDir files;
        RemoteCatalogService local(preferences_, QUrl::fromLocalFile(files.path()).toString(), http_);
        EXPECT_FALSE(fetch(local, 0).has_value());
        EXPECT_TRUE(server_.requests().empty());
    }

    TEST_F(RemoteCatalogServiceTest, ResultIsDroppedWhenServiceIsGone)
    {
        server_.answer([](const auto&) { return Reply { 200, version(7), "application/json", 100 }; });
        bool called = false;
        {
            RemoteCatalogService service(preferences_, server_.baseUrl(), http_);
            service.fetchIfNewer(0, [&](auto) { called = true; });
        }
        ASSERT_TRUE(testing::waitUntil([&] { return http_->answered() == 1; })) << "the answer never came back";
        ASSERT_TRUE(testing::runQueuedCalls());
        EXPECT_FALSE(called);
    }

} // namespace
} // namespace tavlorin
