// Channel and registrar names shared by the plug-ins and the application.
#pragma once

namespace plugins {

inline constexpr const char* kAudioPlayerRegistrar = "AudioPlayerPlugin";
inline constexpr const char* kUrlLauncherRegistrar = "UrlLauncherPlugin";
inline constexpr const char* kShareRegistrar = "SharePlugin";

inline constexpr const char* kAudioPlayerChannel = "tavlorin/audio_player";
// Events from the players back to the application ("completed" with the player id).
inline constexpr const char* kAudioPlayerEventsChannel = "tavlorin/audio_player/events";
inline constexpr const char* kUrlLauncherChannel = "tavlorin/url_launcher";
inline constexpr const char* kShareChannel = "tavlorin/share";

} // namespace plugins
