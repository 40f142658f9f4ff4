// What a native plug-in receives when the host registers it.
#pragma once

#include "engine/messenger.h"

class QWidget;

namespace engine {

class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;
    virtual QString pluginName() const = 0;
    virtual BinaryMessenger* messenger() = 0;
    // The engine's view, for plug-ins that need a parent window (dialogs, clipboard owners).
    virtual QWidget* view() = 0;
    // The absolute folder of the application's assets.
    virtual QString assetsDirectory() const = 0;
};

} // namespace engine
