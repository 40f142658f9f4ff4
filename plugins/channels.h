// Channel and registrar names shared by the plug-ins and the application.
#pragma once

namespace plugins {

inline constexpr const char* kAudioPlayerRegistrar = "AudioPlayerPlugin";
inline constexpr const char* kUrlLauncherRegistrar = "UrlLauncherPlugin";
inline constexpr const char* kShareRegistrar = "SharePlugin";

// A plug-in built as a library of its own (in the project's plug-in folder) exports this entry point, an
// `extern "C" void (engine::PluginRegistrar*)` that registers it.
inline constexpr const char* kPluginEntrySymbol = "tavlorinRegisterPlugin";
inline constexpr const char* kAudioPlayerLibrary = "tavlorin_audio_player";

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
