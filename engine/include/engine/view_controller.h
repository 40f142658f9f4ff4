// Our stand-in for the UI engine's desktop embedding: loads the application library and hosts its view.
#pragma once

#include "engine/app_entry.h"
#include "engine/plugin_registrar.h"

#include <QtCore/QLibrary>
#include <QtWidgets/QWidget>
#include <map>
#include <memory>
#include <optional>

namespace engine {

// Where the application's files lie, relative to the executable's folder.
struct ProjectDescription {
    QString assetsPath;
    QString textShapingDataPath;
    QString applicationLibraryPath;
    // The folder of the plug-ins that are loaded on their first call.
    QString pluginsPath;
    QString entrypoint; // empty: the application's default entry point
    std::vector<std::string> entrypointArguments;
};

// Fixed names inside the data folder.
inline constexpr const char* kAssetsFolderName = "assets";
inline constexpr const char* kTextShapingDataName = "unicode.dat";
inline constexpr const char* kApplicationLibraryName = "app";
inline constexpr const char* kPluginsFolderName = "plugins";

class Engine;

// The engine's drawing surface. Frame callbacks fire after it has painted.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(Engine* engine, QWidget* parent = nullptr);
    quintptr nativeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Engine* engine_;
};

class Engine {
public:
    explicit Engine(ProjectDescription project);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads the application library and runs its entry point inside `view`. False on any failure,
    // reported on standard error.
    bool run(View* view);

    BinaryMessenger* messenger();
    PluginRegistrar* registrarForPlugin(const QString& name);
    // Registrar names in the order the host first asked for them.
    const std::vector<QString>& registrarOrder() const { return registrarOrder_; }
    void reloadSystemFonts();
    void setNextFrameCallback(std::function<void()> callback);
    void addNextFrameCallback(std::function<void()> callback);
    // Schedules a frame even while the window is hidden, so a pending next-frame callback fires.
    void forceRedraw();
    void frameDrawn();
    const ProjectDescription& project() const { return project_; }

private:
    class Messenger;
    class Registrar;
    ProjectDescription project_;
    std::unique_ptr<Messenger> messenger_;
    std::map<QString, std::unique_ptr<Registrar>> registrars_;
    std::vector<QString> registrarOrder_;
    std::vector<std::function<void()>> frameCallbacks_;
    View* view_ = nullptr;
    bool redrawQueued_ = false;
    QLibrary library_;
};

class ViewController {
public:
    // Creates and starts the engine. engine() and view() are null when that fails.
    ViewController(int width, int height, const ProjectDescription& project);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const { return engine_.get(); }
    View* view() const { return view_.get(); }
    // Offers a top-level window event; a value means the engine handled it.
    std::optional<bool> handleTopLevelWindowEvent(QEvent* event);

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<View> view_;
};

// Starts loading the project's application library on a pool thread (where the system's loader allows it),
// so that mapping and relocating it overlaps with making the window; Engine::run then finds it loaded.
// Called after the application object exists: the library's static initialisers may use Qt.
void preloadApplicationLibrary(const ProjectDescription& project);

// Why the shared library file at `filePath` cannot be mapped whole: its own ELF headers place a program
// segment (or the table of them) past the end of the file, as in a copy cut short. The system's loader
// would map such a file and fault on the missing pages. None for a whole file, and for one that is not an
// ELF file of this machine's byte order, which the loader refuses by itself.
std::optional<QString> libraryFileProblem(const QString& filePath);

// Resolves a project path against the folder of the running executable.
QString resolveProjectPath(const QString& relativePath);

} // namespace engine
