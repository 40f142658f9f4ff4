// The HTTP plug-in stops reading at its size cap and at its deadline, against a real server on 127.0.0.1.
#include "http_client/http_client_plugin.h"
#include "qt_test_app.h"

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
    bool finished() const { return finished_; }

private:
    void serve()
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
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
    std::atomic<bool> finished_ { false };
    std::atomic<qint64> sent_ { 0 };
    std::thread thread_;
};

// Asks `server` through the plug-in and waits for the answer; only a hang is bounded here, the plug-in's
// own deadline is what the tests look at.
std::optional<plugins::HttpAnswer> fetch(
    QNetworkAccessManager& network, const EndlessServer& server, qint64 maxBodyBytes, int timeoutMs)
{
    plugins::HttpRequest request;
    request.url = server.url();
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

} // namespace

TEST(HttpClientPlugin, AnEndlessAnswerIsCutAtTheSizeCapAndTheClientStopsReading)
{
    tavlorin::fixtures::ensureQtApp();
    QNetworkAccessManager network;
    EndlessServer server(0);
    const auto answer = fetch(network, server, 256 * 1024, 60000);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->error, QStringLiteral("The answer is too large."));
    EXPECT_FALSE(answer->timedOut);
    EXPECT_TRUE(answer->body.isEmpty());
    // The connection is closed once the cap is passed, so the server's writes fail: an aborted reply alone
    // leaves it open, and the network thread reads the endless answer on.
    // Only a hang is bounded: the close waits for the network thread, which a busy machine may hold back.
    QDeadlineTimer closed(90000);
    while (!server.finished() && !closed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(server.finished()) << "the client still reads after the cap";
    std::cout << "[ figures  ] the server got rid of " << server.sent() / (1024 * 1024) << " MB before the close"
              << std::endl;
}

TEST(HttpClientPlugin, AnAnswerThatTricklesOnEndsAtTheDeadline)
{
    tavlorin::fixtures::ensureQtApp();
    QNetworkAccessManager network;
    EndlessServer server(20);
    const auto answer = fetch(network, server, 4 * 1024 * 1024, 300);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->timedOut);
    EXPECT_EQ(answer->status, 0);
}
