// The main window: a Win32Window that hosts the engine's view.
#pragma once

#include "win32_window.h"

#include "engine/view_controller.h"

#include <memory>

namespace host {

class EngineHostWindow : public Win32Window {
    Q_OBJECT
public:
    explicit EngineHostWindow(engine::ProjectDescription project);
    ~EngineHostWindow() override;

    engine::ViewController* viewController() const { return controller_.get(); }

protected:
    bool onCreate() override;
    void onDestroy() override;
    bool event(QEvent* event) override;

private:
    engine::ProjectDescription project_;
    std::unique_ptr<engine::ViewController> controller_;
};

// The plug-ins in their registration order: audio playback, link opening, sharing.
void registerPlugins(engine::Engine& engine);
// Loads the libraries of the plug-ins registered on first call in the background (after the first frame).
void preloadPlugins(engine::Engine& engine);
// Answers the application's questions about the desktop (its light or dark preference).
void servePlatformChannel(engine::Engine& engine);

} // namespace host
