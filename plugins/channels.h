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
// The host's own platform answers: "systemPrefersDark" -> true, false or nothing when the system does not
// say; "systemThemeChanged" goes out on the events channel when the desktop's setting may have changed.
inline constexpr const char* kPlatformChannel = "tavlorin/platform";
inline constexpr const char* kPlatformEventsChannel = "tavlorin/platform/events";

} // namespace plugins
