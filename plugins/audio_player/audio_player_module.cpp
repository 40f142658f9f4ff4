// The entry point of the audio plug-in's own library.
#include "audio_player/audio_player_plugin.h"

#if defined(_WIN32)
#define TAVLORIN_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define TAVLORIN_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TAVLORIN_PLUGIN_EXPORT void tavlorinRegisterPlugin(engine::PluginRegistrar* registrar)
{
    plugins::registerAudioPlayerPlugin(registrar);
}
