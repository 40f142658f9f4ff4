// The engine layer: loading an application library, arguments, plug-in order, channels, first frame.
#include "engine_host_window.h"

#include "build_paths.h"
#include "channels.h"
#include "http_client/http_messages.h"
#include "test_http_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <optional>
#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {

// Builds a project whose assets and application library come from the test application's folder
// and whose plug-ins come from the plug-in folder. The arguments given here are handed to the
// entry point.
engine::ProjectDescription testProject(std::vector<std::string> arguments, QString library = QStringLiteral("data/test_app"))
{
    engine::ProjectDescription project;
    const QString appDir = tavlorin::testing::besideTestProgram(QStringLiteral(TEST_APP_DIR));
    project.assetsPath = appDir + QStringLiteral("/data/assets");
    // The library is named relative to the application folder, so a test can point at a missing
    // file by passing another name.
    project.applicationLibraryPath = appDir + QLatin1Char('/') + library;
    project.pluginsPath = tavlorin::testing::besideTestProgram(QStringLiteral(PLUGINS_DIR));
    project.entrypointArguments = std::move(arguments);
    return project;
}

// Creates one QApplication for the whole process, and later tests reuse it. argc and argv are
// static because QApplication keeps references to them for as long as it lives.
struct QtApp {
    QtApp()
    {
        static int argc = 1;
        static char name[] = "engine_test";
        static char* argv[] = { name, nullptr };
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

} // namespace

TEST(Engine, LoadsApplicationWithArguments)
{
    QtApp app;
    // The empty middle argument checks that empty strings are passed through in order, not
    // skipped.
    engine::ViewController controller(640, 480, testProject({ "one", "", "three" }));
    ASSERT_NE(controller.engine(), nullptr);
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_EQ(controller.view()->size(), QSize(640, 480));
    EXPECT_EQ(controller.view()->property("appArguments").toStringList(), (QStringList { "one", "", "three" }));
}

TEST(Engine, MissingLibraryOrEntryGivesNoEngine)
{
    QtApp app;
    // A missing library leaves both engine and view null. A present library with an unknown entry
    // point also gives no engine.
    engine::ViewController missing(10, 10, testProject({}, QStringLiteral("data/no_such_library")));
    EXPECT_EQ(missing.engine(), nullptr);
    EXPECT_EQ(missing.view(), nullptr);
    auto project = testProject({});
    project.entrypoint = QStringLiteral("noSuchEntry");
    engine::ViewController noEntry(10, 10, project);
    EXPECT_EQ(noEntry.engine(), nullptr);
}

#if defined(Q_OS_LINUX)
// A damaged install whose library was cut short: refused with a reason before the system's loader maps it,
// by the preload thread and by the load alike; mapped, its missing pages end the program with SIGBUS.
TEST(Engine, CutShortLibraryIsRefusedBeforeItIsMapped)
{
    QtApp app;
    // A real library of some megabytes: the Qt core this test runs on.
    Dl_info qtCore {};
    // dladdr on a Qt function gives the path of the Qt core library loaded in this process, a real
    // library of known good form.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &qtCore), 0);
    QFile whole(QString::fromLocal8Bit(qtCore.dli_fname));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    EXPECT_EQ(engine::libraryFileProblem(whole.fileName()), std::nullopt) << "the whole library";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    engine::ProjectDescription project = testProject({});
    project.applicationLibraryPath = dir.filePath(QStringLiteral("data/app"));
    // Cuts of 4 KiB, 64 KiB and 1 MiB, each checked to be below the whole file's size.
    for (const qsizetype cut : { 4 * 1024, 64 * 1024, 1024 * 1024 }) {
        SCOPED_TRACE(cut);
        ASSERT_LT(cut, bytes.size());
        QFile library(dir.filePath(QStringLiteral("data/libapp.so")));
        // Truncate makes each round start from an empty file, so the file holds exactly the first
        // cut bytes.
        ASSERT_TRUE(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(library.write(bytes.left(cut)), cut);
        library.close();

        const auto problem = engine::libraryFileProblem(library.fileName());
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->startsWith(QStringLiteral("the file is cut short"))) << problem->toStdString();
        engine::preloadApplicationLibrary(project);
        // The preload runs on the global thread pool. Waiting for it makes sure it has met the cut
        // file before the controller's own load runs.
        QThreadPool::globalInstance()->waitForDone();
        engine::ViewController controller(10, 10, project);
        EXPECT_EQ(controller.engine(), nullptr);
    }
}
#endif

TEST(Engine, PluginsRegisterInOrderAndChannelsRoundTrip)
{
    QtApp app;
    engine::ViewController controller(100, 100, testProject({}));
    ASSERT_NE(controller.engine(), nullptr);
    host::registerPlugins(*controller.engine());
    // Registration order is recorded, and it must be audio, HTTP, URL launcher and then share.
    EXPECT_EQ(controller.engine()->registrarOrder(),
        (std::vector<QString> { plugins::kAudioPlayerRegistrar, plugins::kHttpClientRegistrar, plugins::kUrlLauncherRegistrar,
            plugins::kShareRegistrar }));

    QVariant echoed;
    engine::MethodChannel echo(controller.engine()->messenger(), QStringLiteral("test/echo"));
    // The result is checked right after the call, so the echo answers before invokeMethod returns.
    // It sends back the method name and argument as a list.
    echo.invokeMethod(QStringLiteral("ping"), 42, [&](const QVariant& result, const QString& error) {
        EXPECT_TRUE(error.isEmpty());
        echoed = result;
    });
    EXPECT_EQ(echoed.toList(), (QVariantList { QStringLiteral("ping"), 42 }));

    QString missingError;
    // A channel with no handler answers with the engine's missing-plug-in error, not with silence.
    engine::MethodChannel nobody(controller.engine()->messenger(), QStringLiteral("test/nobody"));
    nobody.invokeMethod(QStringLiteral("x"), {}, [&](const QVariant&, const QString& error) { missingError = error; });
    EXPECT_EQ(missingError, QString::fromLatin1(engine::kMissingPluginError));

    // The application side reaches the share plug-in through its channel.
    QVariant shared;
    engine::MethodChannel share(controller.engine()->messenger(), QString::fromLatin1(plugins::kShareChannel));
    // Sharing text puts it on the clipboard and answers "success".
    share.invokeMethod(QStringLiteral("shareText"), QVariantMap { { "text", "hello" } },
        [&](const QVariant& result, const QString&) { shared = result; });
    EXPECT_EQ(shared.toString(), QStringLiteral("success"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));

    // With no sound device, playing reports false and never blocks.
    QVariant created;
    engine::MethodChannel audio(controller.engine()->messenger(), QString::fromLatin1(plugins::kAudioPlayerChannel));
    // create answers with a positive player id, which playAsset takes as "player".
    audio.invokeMethod(QStringLiteral("create"), {}, [&](const QVariant& result, const QString&) { created = result; });
    EXPECT_GT(created.toInt(), 0);
    QString pathError;
    // A path that climbs out of the assets folder is refused before any playing is tried.
    audio.invokeMethod(QStringLiteral("playAsset"), QVariantMap { { "player", created }, { "path", "../../etc/passwd" } },
        [&](const QVariant&, const QString& error) { pathError = error; });
    EXPECT_EQ(pathError, QStringLiteral("Invalid asset path"));
}

TEST(Engine, HttpPluginLoadsOnTheFirstRequestAndAnswersOnItsChannel)
{
    // Before the engine: the plug-in's connections close with the engine, and the server would wait them out.
    tavlorin::testing::TestHttpServer server;
    QtApp app;
    engine::ViewController controller(100, 100, testProject({}));
    ASSERT_NE(controller.engine(), nullptr);
    host::registerPlugins(*controller.engine());
    // The body is one Latin-1 byte for é. It must come back as raw bytes, with the charset read
    // from the quoted header parameter without its quotes.
    server.answer([](const auto&) { return tavlorin::testing::Reply { 200, "caf\xe9", "text/plain; charset=\"ISO-8859-1\"" }; });
    engine::MethodChannel http(controller.engine()->messenger(), QString::fromLatin1(plugins::kHttpClientChannel));
    plugins::HttpRequest request;
    request.url = QUrl(server.baseUrl() + QStringLiteral("/ping"));
    std::optional<plugins::HttpAnswer> answer;
    http.invokeMethod(QStringLiteral("send"), plugins::toMessage(request), [&](const QVariant& result, const QString& error) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        answer = plugins::answerFromMessage(result.toMap());
    });
    // Unlike the echo, the HTTP answer arrives later, so the test waits for it.
    ASSERT_TRUE(tavlorin::testing::waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, QByteArray("caf\xe9"));
    EXPECT_EQ(answer->charset, QByteArray("ISO-8859-1"));
    EXPECT_EQ(server.requests().size(), 1u);
    QString unknown;
    // The HTTP channel knows "send" but not "get", and answers that with its own error rather than
    // the missing-plug-in one.
    http.invokeMethod(QStringLiteral("get"), {}, [&](const QVariant&, const QString& error) { unknown = error; });
    EXPECT_EQ(unknown, QStringLiteral("Unknown method"));
}

TEST(Engine, PluginWithoutItsLibraryAnswersLikeAMissingOneAndTheOthersStillWork)
{
    QtApp app;
    auto project = testProject({});
    // The two string literals join into a plug-in folder path that does not exist.
    project.pluginsPath = tavlorin::testing::besideTestProgram(QStringLiteral(TEST_APP_DIR "/no_such_folder"));
    engine::ViewController controller(100, 100, project);
    ASSERT_NE(controller.engine(), nullptr);
    host::registerPlugins(*controller.engine());
    engine::MethodChannel audio(controller.engine()->messenger(), QString::fromLatin1(plugins::kAudioPlayerChannel));
    // The second call must answer the same as the first.
    for (int call = 0; call < 2; ++call) {
        QString error = QStringLiteral("no answer");
        audio.invokeMethod(QStringLiteral("create"), {}, [&](const QVariant&, const QString& e) { error = e; });
        EXPECT_EQ(error, QString::fromLatin1(engine::kMissingPluginError));
    }
    QVariant shared;
    engine::MethodChannel share(controller.engine()->messenger(), QString::fromLatin1(plugins::kShareChannel));
    share.invokeMethod(QStringLiteral("shareText"), QVariantMap { { "text", "still here" } },
        [&](const QVariant& result, const QString&) { shared = result; });
    EXPECT_EQ(shared.toString(), QStringLiteral("success"));
}

TEST(SharePlugin, WithoutAViewerTheImageStillReachesTheClipboard)
{
    QtApp app;
    // No program to open a file with, and a cache of the test's own: the poster has nobody to show it to.
    QTemporaryDir cache;
    QTemporaryDir emptyPath;
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    const QByteArray oldPath = qgetenv("PATH");
    // The cache is moved to a temporary folder, and PATH to an empty one, so no program can be
    // found to open the image.
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    engine::ViewController controller(100, 100, testProject({}));
    ASSERT_NE(controller.engine(), nullptr);
    host::registerPlugins(*controller.engine());
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded to PNG in memory because shareImage takes the bytes, not a file.
    image.save(&buffer, "PNG");

    engine::MethodChannel share(controller.engine()->messenger(), QString::fromLatin1(plugins::kShareChannel));
    QVariant answer;
    share.invokeMethod(QStringLiteral("shareImage"),
        QVariantMap { { "bytes", png }, { "name", QStringLiteral("tavlorin_game_2048.png") }, { "text", "look" } },
        [&](const QVariant& result, const QString&) { answer = result; });
    // The environment is restored as soon as the call has answered, before the checks.
    qputenv("PATH", oldPath);
    qputenv("XDG_CACHE_HOME", oldCache);

    // With no viewer, the answer is "unavailable", yet the clipboard holds the image and text.
    // There is no file link, and the cache folder is left empty.
    EXPECT_EQ(answer.toString(), QStringLiteral("unavailable"));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasImage());
    EXPECT_EQ(mime->text(), QStringLiteral("look"));
    EXPECT_TRUE(mime->urls().isEmpty()) << "no link to a file that is gone";
    EXPECT_TRUE(QDir(cache.path()).entryList(QDir::Files).isEmpty());
}

TEST(Engine, NextFrameCallbackFiresWhileHidden)
{
    QtApp app;
    engine::ViewController controller(100, 100, testProject({}));
    ASSERT_NE(controller.engine(), nullptr);
    int frames = 0;
    // The callback counts frames, and forceRedraw asks for one although the view has never been
    // shown.
    controller.engine()->setNextFrameCallback([&] { ++frames; });
    controller.engine()->forceRedraw();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames == 1; }, 10000));
    EXPECT_FALSE(controller.view()->isVisible());
}

TEST(EngineHostWindow, StaysHiddenUntilTheFirstFrameThenShows)
{
    QtApp app;
    host::EngineHostWindow window(testProject({}));
    // create succeeds but the window stays hidden at first. It becomes visible once the engine's
    // first frame arrives, within ten seconds.
    ASSERT_TRUE(window.create(QStringLiteral("tavlorin"), QPoint(10, 10), QSize(1280, 720)));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(1280, 720));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    ASSERT_NE(window.contentChild(), nullptr);
    window.resize(800, 600);
    // Resizing the host window resizes its content child to fill it exactly.
    EXPECT_EQ(window.contentChild()->geometry(), QRect(0, 0, 800, 600));

    host::EngineHostWindow broken(testProject({}, QStringLiteral("data/missing")));
    // create fails when the library is missing.
    EXPECT_FALSE(broken.create(QStringLiteral("tavlorin"), QPoint(10, 10), QSize(1280, 720)));
    // A sound window made after it shows on its first frame; the broken one's first frame would have come
    // before.
    host::EngineHostWindow later(testProject({}));
    ASSERT_TRUE(later.create(QStringLiteral("tavlorin"), QPoint(10, 10), QSize(1280, 720)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.isVisible(); }, 10000));
    EXPECT_FALSE(broken.isVisible());
}
