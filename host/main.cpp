// The host program: opens the main window with the engine and runs the event loop.
#include "engine_host_window.h"
#include "host_rules.h"
#include "platform.h"

#include <QtCore/QThreadPool>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>

namespace {

engine::ProjectDescription buildProject(std::vector<std::string> arguments)
{
    const QString data = QStringLiteral("data");
    engine::ProjectDescription project;
    project.assetsPath = data + QLatin1Char('/') + QLatin1String(engine::kAssetsFolderName);
    project.textShapingDataPath = data + QLatin1Char('/') + QLatin1String(engine::kTextShapingDataName);
    project.pluginsPath = data + QLatin1Char('/') + QLatin1String(engine::kPluginsFolderName);
    project.applicationLibraryPath = data + QLatin1Char('/') + QLatin1String(engine::kApplicationLibraryName);
    project.entrypointArguments = std::move(arguments);
    return project;
}

} // namespace

int main(int argc, char** argv)
{
    host::platform::catchEndRequests();
    host::platform::prepareConsole();
    host::platform::prepareFonts();
    host::platform::prepareMemory();
    host::platform::initializeCom();
    QApplication application(argc, argv);
    // The main window alone decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
    auto arguments = host::platform::nativeArguments();
    engine::ProjectDescription project = buildProject(arguments ? std::move(*arguments) : host::applicationArguments(argc, argv));
    engine::preloadApplicationLibrary(project);
    host::platform::prepareAccessibility();
    // The first text measured waits for the font database to read every system font. Its functions are
    // thread-safe, so a pool thread fills it while the window is made and the application library loads.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });

    // Pool tasks such as the one above need the GUI part of the application object, which is gone before
    // its core part waits for the pool; so the pool is waited for here, before the object ends.
    const auto finish = [](int code) {
        QThreadPool::globalInstance()->waitForDone();
        return code;
    };
    auto window = std::make_unique<host::EngineHostWindow>(std::move(project));
    if (!window->create(QStringLiteral("tavlorin"), QPoint(10, 10), QSize(1280, 720))) {
        window.reset();
        return finish(1);
    }
    window->setQuitOnClose(true);
    host::platform::onEndRequested([target = window.get()] { target->close(); });
    const int code = QApplication::exec();
    host::platform::uninitializeCom();
    window.reset();
    return finish(code == 0 ? 0 : code);
}
