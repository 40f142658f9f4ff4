// The HTTP plug-in stops reading at its size cap and at its deadline, against a real server on 127.0.0.1.
#include "http_client/http_client_plugin.h"
#include "qt_test_app.h"
#include "test_http_server.h"

#include <QtCore/QDeadlineTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <optional>
#include <thread>

namespace {

// Answers one connection with headers that give no length and then a body that never ends, written as fast
// as the client takes it or one small piece every `pauseMs`. Counts what the client accepted.
class EndlessServer {
public:
    explicit EndlessServer(int pauseMs)
        : pauseMs_(pauseMs)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~EndlessServer()
    {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/catalog").arg(port_)); }
    qint64 sent() const { return sent_; }
    bool accepted() const { return accepted_; }
    bool finished() const { return finished_; }

private:
    void serve()
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        accepted_ = true;
        // A small send buffer keeps what the kernel holds on the way out of the count of what the client read.
        const int sendBuffer = 64 * 1024;
        ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        char request[4096];
        (void)::recv(client, request, sizeof request, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
        (void)::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(pauseMs_ > 0 ? 16 : 64 * 1024, ' ');
        while (!stop_) {
            const ssize_t written = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (written <= 0)
                break;
            sent_ += written;
            if (pauseMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
        }
        finished_ = true;
        ::close(client);
    }

    int pauseMs_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_ { false };
    std::atomic<bool> accepted_ { false };
    std::atomic<bool> finished_ { false };
    std::atomic<qint64> sent_ { 0 };
    std::thread thread_;
};

// Asks `server` through the plug-in and waits for the answer; only a hang is bounded here, the plug-in's
// own deadline is what the tests look at.
std::optional<plugins::HttpAnswer> fetch(QNetworkAccessManager& network, const EndlessServer& server,
    qint64 maxBodyBytes, int timeoutMs, const QByteArray& verb = "GET", const QByteArray& body = {})
{
    plugins::HttpRequest request;
    request.url = server.url();
    request.verb = verb;
    request.body = body;
    request.maxBodyBytes = maxBodyBytes;
    request.timeout = std::chrono::milliseconds(timeoutMs);
    std::optional<plugins::HttpAnswer> answer;
    QObject context;
    plugins::sendHttp(network, request, &context, [&](const plugins::HttpAnswer& a) { answer = a; });
    QDeadlineTimer hang(60000);
    while (!answer && !hang.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return answer;
}

// Waits for the client to close the connection, which makes the server's writes fail. Only a hang is
// bounded: the close comes from the network thread, which a busy machine may hold back.
bool waitForClose(const EndlessServer& server)
{
    QDeadlineTimer closed(90000);
    while (!server.finished() && !closed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return server.finished();
}

} // namespace

// The test server compresses a JSON answer when the client lets it; an inflated answer can end at 4 MB
// without an error and arrive as if whole. Over the cap an answer fails, at the cap it arrives byte for
// byte, and a compressed answer nobody asked for fails at any size rather than pass its packed bytes on.
TEST(HttpClientPlugin, AnAnswerOverTheCapFailsOneAtTheCapArrivesWholeAndNoneIsCut)
{
    tavlorin::fixtures::ensureQtApp();
    constexpr qint64 cap = 4 * 1024 * 1024;
    struct Case {
        const char* name;
        bool packedHere; // gzip made here and sent whatever the request accepts
        bool chunked;
    };
    const Case cases[] = {
        { "JSON with a length", false, false },
        { "JSON in chunks", false, true },
        { "gzip with a length", true, false },
        { "gzip in chunks", true, true },
    };
    tavlorin::testing::TestHttpServer server;
    QNetworkAccessManager network;
    for (const Case& c : cases) {
        for (const qint64 size : { cap - 1, cap, cap + 1, qint64(5) * 1024 * 1024 }) {
            // A JSON document of `size` bytes that packs to a few KB.
            const std::string document = "{\"pad\":\"" + std::string(size - 10, 'x') + "\"}";
            tavlorin::testing::Reply reply { 200, document, "application/json" };
            reply.chunked = c.chunked;
            if (c.packedHere) {
                reply.body = tavlorin::testing::gzipped(document);
                reply.contentType = "application/octet-stream";
                reply.headers = { { "Content-Encoding", "gzip" } };
            }
            server.answer([&](const auto&) { return reply; });
            plugins::HttpRequest request;
            request.url = QUrl(server.baseUrl() + QStringLiteral("/catalog"));
            request.maxBodyBytes = cap;
            request.timeout = std::chrono::milliseconds(60000);
            std::optional<plugins::HttpAnswer> answer;
            QObject context;
            plugins::sendHttp(network, request, &context, [&](const plugins::HttpAnswer& a) { answer = a; });
            const std::string what = std::string(c.name) + ", " + std::to_string(size) + " bytes";
            ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return answer.has_value(); }, 60000)) << what;
            if (c.packedHere) {
                EXPECT_EQ(answer->status, 0) << what << ": " << answer->body.size() << " bytes arrived";
                EXPECT_EQ(answer->error, QStringLiteral("The answer came in an encoding that was not asked for.")) << what;
                EXPECT_TRUE(answer->unreadable) << what << ": the server answered";
                EXPECT_TRUE(answer->body.isEmpty()) << what;
            } else if (size > cap) {
                EXPECT_EQ(answer->status, 0) << what << ": " << answer->body.size() << " bytes arrived";
                EXPECT_EQ(answer->error, QStringLiteral("The answer is too large.")) << what;
                EXPECT_TRUE(answer->unreadable) << what << ": the server answered";
                EXPECT_TRUE(answer->body.isEmpty()) << what;
            } else {
                EXPECT_EQ(answer->status, 200) << what << ": " << answer->error.toStdString();
                EXPECT_EQ(answer->body.size(), size) << what;
                EXPECT_FALSE(answer->unreadable) << what;
                EXPECT_TRUE(answer->body == QByteArray::fromStdString(document)) << what;
            }
        }
    }
}

TEST(HttpClientPlugin, AnEndlessAnswerIsCutAtTheSizeCapAndTheClientStopsReading)
{
    tavlorin::fixtures::ensureQtApp();
    constexpr qint64 cap = 256 * 1024;
    // A request with a body starts later than one without, which once kept the read limit from the network
    // thread: that thread then read the endless answer on, hundreds of MB, in a loop nothing could stop.
    const std::pair<QByteArray, QByteArray> requests[] = { { "GET", {} }, { "POST", "{\"since\":0}" } };
    for (const auto& [verb, body] : requests) {
        QNetworkAccessManager network;
        EndlessServer server(0);
        const auto answer = fetch(network, server, cap, 60000, verb, body);
        ASSERT_TRUE(answer.has_value()) << verb.constData();
        EXPECT_EQ(answer->error, QStringLiteral("The answer is too large.")) << verb.constData();
        EXPECT_FALSE(answer->timedOut);
        EXPECT_TRUE(answer->unreadable);
        EXPECT_TRUE(answer->body.isEmpty());
        EXPECT_TRUE(waitForClose(server)) << verb.constData() << ": the client still reads after the cap";
        // What the client read is the cap and a piece, plus what the loopback connection holds in flight
        // (its receive window grows to a few MB); reading on gave hundreds.
        EXPECT_LT(server.sent(), cap + 16 * 1024 * 1024) << verb.constData();
        std::cout << "[ figures  ] " << verb.constData() << ": the server got rid of " << server.sent() / 1024
                  << " KB before the close, with a cap of " << cap / 1024 << " KB" << std::endl;
    }
}

TEST(HttpClientPlugin, AnAnswerThatTricklesOnEndsAtTheDeadline)
{
    tavlorin::fixtures::ensureQtApp();
    QNetworkAccessManager network;
    // The deadline runs from the call, and on a busy machine it can pass before the network thread has even
    // connected: that answer never trickled, so each try that found the server silent gives the next one
    // four times as long.
    bool trickled = false;
    for (int deadlineMs = 300; !trickled && deadlineMs <= 20000; deadlineMs *= 4) {
        EndlessServer server(20);
        const auto answer = fetch(network, server, 4 * 1024 * 1024, deadlineMs);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->timedOut) << deadlineMs << " ms";
        EXPECT_FALSE(answer->unreadable) << "no answer came in time";
        EXPECT_EQ(answer->status, 0);
        trickled = server.sent() > 0;
        if (server.accepted()) {
            EXPECT_TRUE(waitForClose(server)) << "the client still reads after the deadline of " << deadlineMs << " ms";
        }
    }
    EXPECT_TRUE(trickled) << "no try reached the server before its deadline";
}
