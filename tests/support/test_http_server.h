// A real HTTP server on 127.0.0.1 for the network tests, and a Qt event loop to wait on answers.
#pragma once

#include <httplib.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavlorin::testing {

struct SeenRequest {
    std::string method;
    std::string target; // as sent, still percent-encoded
    std::string body;
    std::string contentType;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;
    // Sent as they are, e.g. a Content-Encoding for a body compressed beforehand.
    std::vector<std::pair<std::string, std::string>> headers = {};
    // Sent in chunks with no Content-Length.
    bool chunked = false;
};

class TestHttpServer {
public:
    using Handler = std::function<Reply(const SeenRequest&)>;

    TestHttpServer()
    {
        const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            const SeenRequest seen { request.method, request.target, request.body,
                request.get_header_value("Content-Type") };
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(seen);
                handler = handler_;
            }
            const Reply reply = handler ? handler(seen) : Reply { 404, "", "text/plain", 0 };
            if (reply.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            response.status = reply.status;
            for (const auto& [name, value] : reply.headers)
                response.set_header(name.c_str(), value);
            if (!reply.chunked) {
                response.set_content(reply.body, reply.contentType.c_str());
                return;
            }
            response.set_chunked_content_provider(reply.contentType,
                [body = reply.body](size_t offset, httplib::DataSink& sink) {
                    if (offset < body.size())
                        return sink.write(body.data() + offset, std::min<size_t>(64 * 1024, body.size() - offset));
                    sink.done();
                    return true;
                });
        };
        server_.Get(".*", serve);
        server_.Put(".*", serve);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the accept loop has started would be missed and the join would never return.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestHttpServer()
    {
        server_.stop();
        thread_.join();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    void answer(Handler handler)
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }

    std::vector<SeenRequest> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<SeenRequest> requests_;
};

// `body` in gzip, as a server sends a document it keeps compressed.
inline std::string gzipped(const std::string& body)
{
    std::string packed;
    httplib::detail::gzip_compressor().compress(
        body.data(), body.size(), true, [&](const char* data, size_t size) {
            packed.append(data, size);
            return true;
        });
    return packed;
}

// The tests' application object; QtNetwork needs one.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "tavlorin-test";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Runs the event loop until `done` holds; false when it still does not after `limitMs`. The default bounds
// only a hang: a loaded machine can hold a database write or a first request back for seconds.
inline bool waitUntil(const std::function<bool()>& done, int limitMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop until what is queued on this thread now has run, and what that queues in turn: an HTTP
// answer reaches its asker through a queued call, and the asker may hand its result on through one more.
inline bool runQueuedCalls()
{
    auto ran = std::make_shared<bool>(false);
    QObject* app = QCoreApplication::instance();
    QMetaObject::invokeMethod(
        app, [app, ran] { QMetaObject::invokeMethod(app, [ran] { *ran = true; }, Qt::QueuedConnection); },
        Qt::QueuedConnection);
    return waitUntil([&] { return *ran; });
}

} // namespace tavlorin::testing
