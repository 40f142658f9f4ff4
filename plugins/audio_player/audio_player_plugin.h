// Audio playback plug-in: asset files and in-memory WAV bytes.
#pragma once

#include "engine/plugin_registrar.h"

namespace plugins {
void registerAudioPlayerPlugin(engine::PluginRegistrar* registrar);
}
