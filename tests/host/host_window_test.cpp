// The real program under X: one hidden-until-drawn window "tavlorin" of 1280 × 720 that shrinks to 420 × 640
// at least, exit codes.
#include "build_paths.h"
#include "held_database_lock.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

QString programPath() { return tavlorin::testing::besideTestProgram(QStringLiteral(TAVLORIN_EXE)); }

// Asks the window to close the way a window manager does (WM_DELETE_WINDOW).
void requestClose(xcb_window_t window)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto atom = [c](const char* name) {
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
        xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    };
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // A round trip before leaving: the server may drop requests it has not read yet from a client that has
    // already hung up, and this one would be lost.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Waits for a visible window of the process with the given title; returns its id or empty.
QString waitForWindow(qint64 pid, const QString& title, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        const QString id = run(QStringLiteral("xdotool"),
            { "search", "--onlyvisible", "--pid", QString::number(pid), "--name", "^" + title + "$" });
        if (!id.isEmpty())
            return id.split('\n').first();
        QThread::msleep(50);
    }
    return {};
}

// The program's environment with a home of its own, so a test never reads or writes the user's games and
// two test runs at once never share a database.
QProcessEnvironment privateHome(const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// What to print when the window never shows: the windows the program has, its output, and where each of its
// threads stands (when gdb is there), so a start-up that hangs can be told from one that is only slow.
std::string whatTheProgramShows(QProcess& program)
{
    const QString pid = QString::number(program.processId());
    QString report = QStringLiteral("windows: ") + run(QStringLiteral("xdotool"), { "search", "--pid", pid, "--name", "." })
        + QStringLiteral("\noutput: ") + QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    if (!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        report += QStringLiteral("\nthreads:\n")
            + run(QStringLiteral("gdb"), { "-p", pid, "-batch", "-ex", "thread apply all bt" });
    return report.toStdString();
}

// The red, green and blue of one pixel of a shown window, or none when the server cannot read it.
std::optional<std::array<int, 3>> windowPixel(xcb_window_t window, int x, int y)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto* image = xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u), nullptr);
    std::optional<std::array<int, 3>> pixel;
    if (image && xcb_get_image_data_length(image) >= 3) {
        const uint8_t* bgr = xcb_get_image_data(image);
        pixel = std::array<int, 3> { bgr[2], bgr[1], bgr[0] };
    }
    free(image);
    xcb_disconnect(c);
    return pixel;
}

bool haveX() { return !qEnvironmentVariableIsEmpty("DISPLAY") && !QStandardPaths::findExecutable("xdotool").isEmpty(); }

} // namespace

struct DpiCase {
    const char* scale;
    const char* size;
    const char* leastSize;
};

class HostWindowAtDpi : public ::testing::TestWithParam<DpiCase> { };

// 96 DPI is the X server's own; 120 DPI is Qt's scale factor 1.25 on the same server.
INSTANTIATE_TEST_SUITE_P(Dpi, HostWindowAtDpi,
    ::testing::Values(DpiCase { "1", "1280x720", "420 by 640" }, DpiCase { "1.25", "1600x900", "525 by 800" }));

TEST_P(HostWindowAtDpi, OpensScaledWindowAndExitsWithZero)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    const auto [scale, expectedSize, leastSize] = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment environment = privateHome(home);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    program.setProcessEnvironment(environment);
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString id = waitForWindow(program.processId(), QStringLiteral("tavlorin"), 20000);
    ASSERT_FALSE(id.isEmpty()) << whatTheProgramShows(program);
    const QString geometry = run(QStringLiteral("xdotool"), { "getwindowgeometry", id });
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: ") + QLatin1String(expectedSize))) << geometry.toStdString();
    // The window manager is told how far the player may shrink the window: to the screens' least size.
    if (!QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        const QString hints = run(QStringLiteral("xprop"), { "-id", id, "WM_NORMAL_HINTS" });
        EXPECT_TRUE(hints.contains(QStringLiteral("minimum size: ") + QLatin1String(leastSize))) << hints.toStdString();
    }
    // One top-level window only.
    const QString all = run(QStringLiteral("xdotool"), { "search", "--onlyvisible", "--pid", QString::number(program.processId()), "--name", "." });
    EXPECT_EQ(all.split('\n', Qt::SkipEmptyParts).size(), 1) << all.toStdString();

    // Like a window manager's close button, asked once as soon as the window shows, while the program is still
    // busy starting up.
    requestClose(static_cast<xcb_window_t>(id.toULong()));
    program.waitForFinished(20000);
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the close request was not acted on";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A damaged install: no library, one that is no library, and copies of the real one cut short, which the
// loader would map and fault on. Each ends the program with 1 and one line saying why, and no window.
TEST(HostWindow, MissingOrBrokenApplicationExitsWithOneAndShowsNothing)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("tavlorin"));
    ASSERT_TRUE(QFile::copy(programPath(), exe));
    QFile::setPermissions(exe, QFile::permissions(programPath()));
    QFile real(QFileInfo(programPath()).dir().filePath(QStringLiteral("data/libapp.so")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();

    const struct {
        const char* name;
        std::optional<QByteArray> library;
        const char* reason;
    } cases[] = {
        { "missing", std::nullopt, "Cannot load library" },
        { "not a library", QByteArray("not a library"), "Cannot load library" },
        { "cut at 4 KB", whole.left(4 * 1024), "the file is cut short" },
        { "cut at 64 KB", whole.left(64 * 1024), "the file is cut short" },
        { "cut at 1 MB", whole.left(1024 * 1024), "the file is cut short" },
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile library(dir.filePath(QStringLiteral("data/libapp.so")));
        library.remove();
        if (c.library) {
            ASSERT_TRUE(library.open(QIODevice::WriteOnly));
            library.write(*c.library);
            library.close();
        }
        QProcess program;
        program.setProcessEnvironment(privateHome(dir));
        program.start(exe, {});
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QStringList said = QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts)
                                     .filter(QStringLiteral("engine:"));
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said.front().contains(QLatin1String(c.reason))) << said.front().toStdString();
        const QString visible = run(QStringLiteral("xdotool"), { "search", "--onlyvisible", "--name", "^tavlorin$" });
        EXPECT_TRUE(visible.isEmpty());
    }
}

TEST(HostWindow, FollowsTheDesktopsDarkModeFromTheStart)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The theme follows the system, and the desktop (a stand-in gsettings first on the PATH) prefers dark.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config/tavlorin")));
    QFile preferences(home.filePath(QStringLiteral(".config/tavlorin/preferences.ini")));
    ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
    preferences.write("[General]\ntavlorin.theme_mode=i:0\n");
    preferences.close();
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("bin")));
    QFile gsettings(home.filePath(QStringLiteral("bin/gsettings")));
    ASSERT_TRUE(gsettings.open(QIODevice::WriteOnly));
    gsettings.write("#!/bin/sh\necho \"'prefer-dark'\"\n");
    gsettings.close();
    gsettings.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess program;
    QProcessEnvironment environment = privateHome(home);
    environment.insert(QStringLiteral("PATH"), home.filePath(QStringLiteral("bin")) + ':' + environment.value(QStringLiteral("PATH")));
    program.setProcessEnvironment(environment);
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString id = waitForWindow(program.processId(), QStringLiteral("tavlorin"), 20000);
    ASSERT_FALSE(id.isEmpty()) << whatTheProgramShows(program);
    const auto window = static_cast<xcb_window_t>(id.toULong());

    // The navigation rail, white in the light theme, turns dark once the desktop's answer is in. Only a hang
    // is bounded: on a loaded machine the first frames and the desktop's answer can take many seconds.
    std::optional<std::array<int, 3>> rail;
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(100);
        rail = windowPixel(window, 90, 500);
    } while (clock.elapsed() < 60000 && (!rail || (*rail)[0] + (*rail)[1] + (*rail)[2] > 300));
    ASSERT_TRUE(rail.has_value());
    EXPECT_LT((*rail)[0] + (*rail)[1] + (*rail)[2], 300) << (*rail)[0] << ',' << (*rail)[1] << ',' << (*rail)[2];

    requestClose(window);
    program.waitForFinished(20000);
    EXPECT_EQ(program.exitCode(), 0);
}

namespace {

// The real program with a home of its own and a location opened over the home screen, driven the way a player
// drives it: keys and clicks at places of the 1280 × 720 window.
class Player {
public:
    Player(const char* location, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment environment = privateHome(home_);
        environment.insert(QStringLiteral("TAVLORIN_OPEN_LOCATION"), QString::fromLatin1(location));
        for (const QString& name : extra.keys())
            environment.insert(name, extra.value(name));
        program_.setProcessEnvironment(environment);
        program_.start(programPath(), {});
        if (program_.waitForStarted())
            id_ = waitForWindow(program_.processId(), QStringLiteral("tavlorin"), 20000);
        // The first frames settle before the player acts.
        QThread::msleep(1500);
    }
    ~Player()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished();
        }
    }
    bool shown() const { return !id_.isEmpty(); }
    QString windowId() const { return id_; }
    std::string whatItShows() { return whatTheProgramShows(program_); }
    void key(const char* name) { run(QStringLiteral("xdotool"), { "key", "--window", id_, QString::fromLatin1(name) }); }
    void click(int x, int y)
    {
        run(QStringLiteral("xdotool"), { "mousemove", "--window", id_, QString::number(x), QString::number(y), "click", "1" });
        QThread::msleep(700);
    }
    // Closes the window as a window manager does and waits for the program to end.
    void close()
    {
        askToClose();
        program_.waitForFinished(30000);
    }
    void askToClose() { requestClose(static_cast<xcb_window_t>(id_.toULong())); }
    // Asks the program to end as a session that logs out does, without waiting.
    void terminate() { program_.terminate(); }
    // Whether the program still shows a window.
    bool showsAWindow()
    {
        return !run(QStringLiteral("xdotool"),
            { "search", "--onlyvisible", "--pid", QString::number(program_.processId()), "--name",
                "^tavlorin$" })
                    .isEmpty();
    }
    QProcess& program() { return program_; }
    QString databasePath() const
    {
        return QDir(home_.path()).filePath(QStringLiteral("Documents/tavlorin_db.sqlite"));
    }

    // The records of one game the program's database holds, read over a connection of the test's own; -1 while
    // there is no database to read.
    int recordsOf(const char* game) const
    {
        const QByteArray path = databasePath().toUtf8();
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM game_records WHERE game_id = ?", -1, &statement, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(statement, 1, game, -1, SQLITE_STATIC);
                if (sqlite3_step(statement) == SQLITE_ROW)
                    count = sqlite3_column_int(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return count;
    }

private:
    QTemporaryDir home_;
    QProcess program_;
    QString id_;
};

// A proxy that takes every connection and never answers: an exchange through it stays on its way.
class SilentProxy {
public:
    SilentProxy()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(socket_, 8) == 0
            && ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentProxy() { ::close(socket_); }
    int port() const { return port_; }
    // Whether a connection is waiting to be taken: the program's request has left.
    bool asked(int timeoutMs) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(socket_, &ready);
            timeval wait { 0, 100000 };
            if (::select(socket_ + 1, &ready, nullptr, nullptr, &wait) > 0)
                return true;
        }
        return false;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace

// Closing the window the way a window manager does ends the program with 0 wherever the player stands: inside a
// game (every game's frame releases its sounds and session as it goes), over a game's result card, paused, with
// the level sheet open, or while a sync is on its way. A run finished just before the close is kept.
TEST(HostWindowClose, InsideAnyGameExitsWithZero)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    for (const char* location : { "/g/tic_tac_toe", "/g/game_2048", "/g/sudoku", "/g/snake", "/g/chess",
             "/g/minesweeper", "/g/spider_solitaire", "/g/subway_lane_runner" }) {
        SCOPED_TRACE(location);
        Player player(location);
        ASSERT_TRUE(player.shown()) << player.whatItShows();
        player.close();
        ASSERT_EQ(player.program().state(), QProcess::NotRunning) << "the close request was not acted on";
        EXPECT_EQ(player.program().exitStatus(), QProcess::NormalExit) << "the program crashed on the close";
        EXPECT_EQ(player.program().exitCode(), 0);
    }
}

TEST(HostWindowClose, OverAResultCardPausedWithTheLevelSheetOrDuringASyncExitsWithZero)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    // At 1280 × 720 the title bar's last button is pause; 2048's level chip sits left of its difficulty menu.
    constexpr QPoint pauseButton(1247, 27), levelChip2048(851, 27), syncButton(861, 523);
    SilentProxy proxy;
    ASSERT_NE(proxy.port(), 0);
    QProcessEnvironment throughProxy;
    throughProxy.insert(QStringLiteral("https_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()));
    throughProxy.insert(QStringLiteral("http_proxy"), QStringLiteral("http://127.0.0.1:%1").arg(proxy.port()));

    const struct {
        const char* name;
        const char* location;
        std::function<void(Player&)> act;
        const char* keptRecordOf;
        QProcessEnvironment environment;
    } cases[] = {
        { "over the result card of a run just lost", "/g/flying_bird",
            [](Player& player) {
                // One flap starts the run; the bird falls to the ground and the run ends.
                player.key("space");
                QElapsedTimer clock;
                clock.start();
                while (player.recordsOf("flying_bird") < 1 && clock.elapsed() < 20000)
                    QThread::msleep(100);
            },
            "flying_bird", {} },
        { "paused", "/g/game_2048", [&](Player& player) { player.click(pauseButton.x(), pauseButton.y()); }, nullptr, {} },
        { "with the level sheet open", "/g/game_2048",
            [&](Player& player) { player.click(levelChip2048.x(), levelChip2048.y()); }, nullptr, {} },
        { "while a sync is on its way", "/settings",
            [&](Player& player) {
                player.click(syncButton.x(), syncButton.y());
                EXPECT_TRUE(proxy.asked(10000)) << "the sync never left";
            },
            nullptr, throughProxy },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.location, c.environment);
        ASSERT_TRUE(player.shown()) << player.whatItShows();
        c.act(player);
        player.close();
        ASSERT_EQ(player.program().state(), QProcess::NotRunning) << "the close request was not acted on";
        EXPECT_EQ(player.program().exitStatus(), QProcess::NormalExit) << "the program crashed on the close";
        EXPECT_EQ(player.program().exitCode(), 0);
        if (c.keptRecordOf) {
            EXPECT_EQ(player.recordsOf(c.keptRecordOf), 1) << "the run finished before the close was not kept";
        }
    }
}

namespace {

bool near(const std::optional<std::array<int, 3>>& pixel, std::array<int, 3> colour)
{
    return pixel && std::abs((*pixel)[0] - colour[0]) <= 12 && std::abs((*pixel)[1] - colour[1]) <= 12
        && std::abs((*pixel)[2] - colour[2]) <= 12;
}

// Whether flying bird's result card stands in the 1280 × 720 window: its white face, and its Restart button
// filled with the accent from one end to the other.
bool showsFlyingBirdsResultCard(xcb_window_t window)
{
    constexpr std::array<int, 3> white { 255, 255, 255 }, accent { 99, 102, 241 };
    return near(windowPixel(window, 640, 300), white) && near(windowPixel(window, 520, 398), accent)
        && near(windowPixel(window, 760, 398), accent);
}

} // namespace

// Another program (a backup or sync tool) holds the progress file as a run ends, and the program is closed
// once the result card shows, by the window manager or by the session logging out. The window goes at once;
// the finished run waits for the lock a bounded time with nothing on the screen. A lock that outlasts the try
// already under way at the close but goes within the close wait keeps the run; one that outlasts the wait
// gives the run up, and the program still ends with 0, the file whole.
TEST(HostWindowClose, UnderAnotherProgramsLockTheWindowGoesAtOnceAndTheRunWaitsABoundedTime)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    using namespace std::chrono_literals;
    // A try waits 5 s for the lock, and the close wait is 10 s: a lock gone 7 s after the close has outlasted
    // the try that was under way when the run ended, before the close, and goes with 3 s of the wait left.
    const struct {
        const char* name;
        bool logout;
        std::optional<std::chrono::milliseconds> heldAfterTheClose;
    } cases[] = {
        { "closed by the window manager, the lock gone 7 s later", false, 7000ms },
        { "ended by the session's logout, the lock gone 7 s later", true, 7000ms },
        { "closed by the window manager, the lock held on", false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player player("/g/flying_bird");
        ASSERT_TRUE(player.shown()) << player.whatItShows();
        const auto window = static_cast<xcb_window_t>(player.windowId().toULong());
        tavlorin::testing::HeldDatabaseLock lock(player.databasePath(), 120s, "BEGIN IMMEDIATE");
        ASSERT_TRUE(lock.held());
        // One flap starts the run; the bird falls to the ground and the run ends.
        player.key("space");
        QElapsedTimer running;
        running.start();
        while (!showsFlyingBirdsResultCard(window) && running.elapsed() < 60000)
            QThread::msleep(50);
        ASSERT_TRUE(showsFlyingBirdsResultCard(window)) << "the run never ended";
        ASSERT_EQ(player.recordsOf("flying_bird"), 0) << "the lock did not hold the run back";
        if (c.logout)
            player.terminate();
        else
            player.askToClose();
        QElapsedTimer closing;
        closing.start();
        while (player.showsAWindow() && closing.elapsed() < 5000)
            QThread::msleep(50);
        EXPECT_LT(closing.elapsed(), 1500) << "the window stayed on the screen while the program waited";
        if (c.heldAfterTheClose) {
            // The lock goes at its time, unless the program has given the run up and ended already.
            player.program().waitForFinished(int(std::max<qint64>(c.heldAfterTheClose->count() - closing.elapsed(), 1)));
            lock.release();
        }
        player.program().waitForFinished(30000);
        const qint64 ended = closing.elapsed();
        ASSERT_EQ(player.program().state(), QProcess::NotRunning) << "the program never ended";
        EXPECT_EQ(player.program().exitStatus(), QProcess::NormalExit) << "the program was killed or crashed";
        EXPECT_EQ(player.program().exitCode(), 0);
        if (!c.heldAfterTheClose) {
            EXPECT_LT(ended, 15000) << "the close waited past its bound";
        }
        lock.release();
        EXPECT_EQ(player.recordsOf("flying_bird"), c.heldAfterTheClose ? 1 : 0);
    }
}

namespace {

// Whether the process has mapped a file whose path ends with `name`: how far its start has come.
bool hasMapped(qint64 pid, const QByteArray& name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith(name))
            return true;
    return false;
}

} // namespace

// A session that logs out while the program is still starting, before its window shows: the program ends as a
// closed window does, with 0. The request comes as the application library has just been loaded, well before
// the window is made.
TEST(HostWindowClose, ALogoutBeforeTheWindowShowsExitsWithZero)
{
    if (!haveX())
        GTEST_SKIP() << "needs an X display and xdotool";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    program.setProcessEnvironment(privateHome(home));
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!hasMapped(program.processId(), "/data/libapp.so") && program.state() == QProcess::Running
           && clock.elapsed() < 60000)
        QThread::usleep(500);
    ASSERT_TRUE(hasMapped(program.processId(), "/data/libapp.so")) << "the program never loaded its library";
    program.terminate();
    program.waitForFinished(30000);
    ASSERT_EQ(program.state(), QProcess::NotRunning) << "the logout was not acted on";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(program.exitCode(), 0);
}
