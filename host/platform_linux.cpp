// Linux counterparts of the host's platform calls.
#include "engine/heap_pages.h"
#include "host_rules.h"
#include "platform.h"

#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtDBus/QDBusConnection>
#include <QtGui/QGuiApplication>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using FontMatch = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

// The installed font with the pattern's file and index, prepared for rendering; none when the pattern names
// no file or no such font is installed.
FcPattern* matchFontFile(FcConfig* config, FcPattern* pattern)
{
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch
        || FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch)
        return nullptr;
    for (FcSetName name : { FcSetSystem, FcSetApplication }) {
        FcFontSet* fonts = FcConfigGetFonts(config, name);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* fontFile = nullptr;
            int fontIndex = 0;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &fontFile) == FcResultMatch
                && std::strcmp(reinterpret_cast<const char*>(fontFile), reinterpret_cast<const char*>(file)) == 0
                && FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &fontIndex) == FcResultMatch && fontIndex == index)
                return FcFontRenderPrepare(config, pattern, fonts->fonts[i]);
        }
    }
    return nullptr;
}

// Answers of fontconfig's search, for patterns asked again while the installed fonts stay the same.
class MatchCache {
public:
    FcPattern* match(FcConfig* config, FcPattern* pattern, FcResult* result, FontMatch search)
    {
        // Adding or removing fonts changes a set's address or size; a new configuration has a new address.
        FcConfig* current = config ? config : FcConfigGetCurrent();
        FcFontSet* system = FcConfigGetFonts(current, FcSetSystem);
        FcFontSet* application = FcConfigGetFonts(current, FcSetApplication);
        const Fonts fonts { current, system, system ? system->nfont : 0, application, application ? application->nfont : 0 };
        {
            std::lock_guard lock(mutex_);
            for (const Entry& entry : entries_) {
                if (entry.fonts == fonts && FcPatternEqual(entry.request, pattern)) {
                    if (result)
                        *result = FcResultMatch;
                    return FcPatternDuplicate(entry.match);
                }
            }
        }
        FcPattern* found = search(config, pattern, result);
        if (!found)
            return nullptr;
        std::lock_guard lock(mutex_);
        if (entries_.size() == kCapacity) {
            FcPatternDestroy(entries_.front().request);
            FcPatternDestroy(entries_.front().match);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({ fonts, FcPatternDuplicate(pattern), FcPatternDuplicate(found) });
        return found;
    }

private:
    struct Fonts {
        FcConfig* config;
        FcFontSet* system;
        int systemCount;
        FcFontSet* application;
        int applicationCount;
        bool operator==(const Fonts&) const = default;
    };
    struct Entry {
        Fonts fonts;
        FcPattern* request;
        FcPattern* match;
    };
    static constexpr std::size_t kCapacity = 64;
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace

// Qt asks fontconfig's search for a match in two places on the way to every text: for each font engine it
// makes (one per family, size and weight), with a pattern that names the font's own file, only to read its
// antialiasing and hinting settings; and for each fallback family of each engine, with the family name
// alone. The search scores every installed font, and the first frame asks dozens of times. The font with the pattern's file and index is what the search returns (the
// file is its first criterion), so it is prepared directly; other patterns asked before get the earlier
// answer. This definition in the program takes the place of the library's for every caller in the process.
extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result)
{
    static const auto search = reinterpret_cast<FontMatch>(dlsym(RTLD_NEXT, "FcFontMatch"));
    if (FcPattern* prepared = matchFontFile(config, pattern)) {
        if (result)
            *result = FcResultMatch;
        return prepared;
    }
    if (!search) {
        if (result)
            *result = FcResultNoMatch;
        return nullptr;
    }
    // Never destroyed: a font asked for while the program ends still finds it.
    static MatchCache& cache = *new MatchCache;
    return cache.match(config, pattern, result, search);
}

namespace host::platform {

void prepareConsole() { }
void initializeCom() { }
void uninitializeCom() { }

void prepareFonts()
{
    // Parsing fontconfig's XML configuration and loading its caches is work the first text measured would
    // otherwise wait for. Joined when the program ends, so it never runs into the exit.
    static std::jthread reader([] { FcInit(); });
}

void prepareMemory()
{
    // A page the program writes for the first time costs a fault, and under a hypervisor one more on the host,
    // and the first frame writes hundreds of new pages of heap on the main thread. Blocks taken from the heap here are written by a thread of their own and freed one
    // by one as they are done; the allocator then serves the main thread from pages that are already there.
    engine::HeapBlocks blocks = engine::takeHeapBlocks(127 * 1024, 40);
    if (blocks.blocks.empty())
        return;
    static std::jthread writer([blocks = std::move(blocks)] { engine::writeAndFreeHeapBlocks(blocks); });
}

void prepareAccessibility()
{
    // Qt's accessibility bridge connects to the session bus when the first label gets its text, long before
    // the window shows, and waits for the connection there (where no bus runs, libdbus even starts one
    // through dbus-launch). Made on a pool thread while the window and the application are built, the
    // connection is ready when the bridge asks; the application object waits for the pool when it ends.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

std::optional<std::vector<std::string>> nativeArguments() { return std::nullopt; }

// Qt places and scales the window under X11 and Wayland; the window manager draws the frame.
void placeOuterFrame(std::uintptr_t, PixelRect) { }

namespace {

    // Reads a helper program's standard output. posix_spawn starts it without copying the program's page
    // tables (fork would, and every page the program then writes would fault once more), which matters
    // while the window is being made. `done` gets the output of a normal exit with status 0, else nothing;
    // a helper that runs for more than two seconds is killed.
    class HelperProcess final : public QObject {
    public:
        using Done = std::function<void(std::optional<QByteArray>)>;

        static void run(const QByteArray& program, const std::vector<QByteArray>& arguments, Done done)
        {
            int pipe[2];
            if (::pipe2(pipe, O_CLOEXEC) != 0) {
                done(std::nullopt);
                return;
            }
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            std::vector<char*> argv { const_cast<char*>(program.constData()) };
            for (const QByteArray& argument : arguments)
                argv.push_back(const_cast<char*>(argument.constData()));
            argv.push_back(nullptr);
            pid_t pid = 0;
            const int failed = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            ::close(pipe[1]);
            if (failed != 0) {
                ::close(pipe[0]);
                done(std::nullopt);
                return;
            }
            new HelperProcess(pid, pipe[0], std::move(done));
        }

    private:
        HelperProcess(pid_t pid, int output, Done done)
            : pid_(pid)
            , output_(output)
            , done_(std::move(done))
            , notifier_(output, QSocketNotifier::Read, this)
        {
            connect(&notifier_, &QSocketNotifier::activated, this, [this] { readOutput(); });
            reaper_.setInterval(5);
            connect(&reaper_, &QTimer::timeout, this, [this] { reap(); });
            QTimer::singleShot(kTimeoutMs, this, [this] { giveUp(); });
        }

        ~HelperProcess() override { ::close(output_); }

        void readOutput()
        {
            char buffer[512];
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got > 0 && text_.size() < kMaxOutput) {
                text_.append(buffer, got);
                return;
            }
            if (got < 0 && errno == EINTR)
                return;
            // End of the output (or an error, or too much of it): the helper is about to exit, or is given
            // until the time limit.
            notifier_.setEnabled(false);
            reap();
            if (!finished_)
                reaper_.start();
        }

        void reap()
        {
            int status = 0;
            const pid_t result = ::waitpid(pid_, &status, WNOHANG);
            if (result == 0)
                return;
            finish(result == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        void giveUp()
        {
            if (finished_)
                return;
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            finish(false);
        }

        void finish(bool ok)
        {
            finished_ = true;
            notifier_.setEnabled(false);
            reaper_.stop();
            done_(ok ? std::optional<QByteArray>(text_) : std::nullopt);
            deleteLater();
        }

        static constexpr qint64 kTimeoutMs = 2000;
        static constexpr qsizetype kMaxOutput = 4096;

        pid_t pid_;
        int output_;
        Done done_;
        QByteArray text_;
        QSocketNotifier notifier_;
        QTimer reaper_;
        bool finished_ = false;
    };

} // namespace

void querySystemPrefersDark(std::function<void(std::optional<bool>)> done)
{
    // The desktop's colour-scheme setting; where gsettings is missing the system has no opinion. Callers
    // that ask while a helper runs share its answer. The helper runs while the program starts, never in
    // its way.
    static std::vector<std::function<void(std::optional<bool>)>> waiting;
    waiting.push_back(std::move(done));
    if (waiting.size() > 1)
        return;
    auto answer = [](std::optional<bool> dark) {
        auto callers = std::move(waiting);
        waiting.clear();
        for (auto& caller : callers)
            caller(dark);
    };
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) {
        answer(std::nullopt);
        return;
    }
    HelperProcess::run(QFile::encodeName(gsettings), { "get", "org.gnome.desktop.interface", "color-scheme" },
        [answer](std::optional<QByteArray> output) {
            answer(output ? darkFromColorScheme(output->toStdString()) : std::nullopt);
        });
}

namespace {

// The pipe the signal handler tells the event loop through; a handler may do little else. A request that
// comes before the event loop listens waits in it.
int endRequestWriter = -1;
int endRequestReader = -1;

void requestEnd(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endRequestWriter, &byte, 1);
    errno = saved;
}

xcb_connection_t* xcbConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void flushWindowRequests()
{
    if (xcb_connection_t* connection = xcbConnection())
        xcb_flush(connection);
}

void catchEndRequests()
{
    int ends[2];
    if (endRequestWriter >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    endRequestReader = ends[0];
    endRequestWriter = ends[1];
    // A session that logs out or shuts down sends this before it kills what is left.
    struct sigaction action { };
    action.sa_handler = requestEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

void onEndRequested(std::function<void()> close)
{
    static bool listening = false;
    catchEndRequests();
    if (listening || endRequestReader < 0)
        return;
    listening = true;
    // Lives as long as the application object; the pipe, like the handler, for the rest of the process. A
    // request already in the pipe is heard as soon as the event loop runs.
    auto* notifier = new QSocketNotifier(endRequestReader, QSocketNotifier::Read, qGuiApp);
    QObject::connect(
        notifier, &QSocketNotifier::activated, notifier, [fd = endRequestReader, close = std::move(close)] {
            char drained[16];
            while (::read(fd, drained, sizeof drained) > 0) { }
            close();
        });
}

void applyTitleBarTheme(std::uintptr_t nativeWindow, bool dark)
{
    xcb_connection_t* connection = xcbConnection();
    if (!connection || !nativeWindow)
        return;
    static constexpr char name[] = "_GTK_THEME_VARIANT";
    auto cookie = xcb_intern_atom(connection, 0, sizeof(name) - 1, name);
    auto* atomReply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!atomReply)
        return;
    auto utf8Cookie = xcb_intern_atom(connection, 0, 11, "UTF8_STRING");
    auto* utf8Reply = xcb_intern_atom_reply(connection, utf8Cookie, nullptr);
    if (utf8Reply) {
        const char* variant = dark ? "dark" : "light";
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(nativeWindow), atomReply->atom,
            utf8Reply->atom, 8, static_cast<uint32_t>(std::char_traits<char>::length(variant)), variant);
        xcb_flush(connection);
        free(utf8Reply);
    }
    free(atomReply);
}

} // namespace host::platform
