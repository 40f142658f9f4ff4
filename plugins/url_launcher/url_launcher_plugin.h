// Link-opening plug-in.
#pragma once

#include "engine/plugin_registrar.h"

namespace plugins {
// Serves "launch" on kUrlLauncherChannel, answering true only for a valid http or https link the
// desktop opened.
void registerUrlLauncherPlugin(engine::PluginRegistrar* registrar);
}
