// The contract between the engine and the application library it loads.
#pragma once

#include "engine/messenger.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace engine {

struct AppContext {
    // The host's command-line arguments without the program name, as UTF-8.
    std::vector<std::string> arguments;
    // The engine's view; the application puts its root view inside it.
    QWidget* view = nullptr;
    BinaryMessenger* messenger = nullptr;
    // Runs `callback` once after the next frame the view draws.
    std::function<void(std::function<void()>)> addNextFrameCallback;
};

// The application's default entry point, exported by the application library.
using AppEntryPoint = bool (*)(AppContext*);
inline constexpr const char* kAppEntrySymbol = "tavlorinAppMain";

} // namespace engine

#if defined(_WIN32)
#define TAVLORIN_APP_EXPORT extern "C" __declspec(dllexport)
#else
#define TAVLORIN_APP_EXPORT extern "C" __attribute__((visibility("default")))
#endif
