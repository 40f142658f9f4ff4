// The entry point of the audio plug-in's own library.
#include "audio_player/audio_player_plugin.h"

#include "channels.h"

TAVLORIN_PLUGIN_EXPORT void tavlorinRegisterPlugin(engine::PluginRegistrar* registrar)
{
    plugins::registerAudioPlayerPlugin(registrar);
}
