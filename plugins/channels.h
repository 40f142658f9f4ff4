// Channel and registrar names shared by the plug-ins and the application.
#pragma once

namespace plugins {

inline constexpr const char* kAudioPlayerRegistrar = "AudioPlayerPlugin";
inline constexpr const char* kUrlLauncherRegistrar = "UrlLauncherPlugin";
inline constexpr const char* kShareRegistrar = "SharePlugin";
inline constexpr const char* kHttpClientRegistrar = "HttpClientPlugin";

// A plug-in built as a library of its own (in the project's plug-in folder) exports this entry point, an
// `extern "C" void (engine::PluginRegistrar*)` that registers it.
inline constexpr const char* kPluginEntrySymbol = "tavlorinRegisterPlugin";
inline constexpr const char* kAudioPlayerLibrary = "tavlorin_audio_player";
inline constexpr const char* kHttpClientLibrary = "tavlorin_http_client";

inline constexpr const char* kAudioPlayerChannel = "tavlorin/audio_player";
// Events from the players back to the application ("completed" with the player id).
inline constexpr const char* kAudioPlayerEventsChannel = "tavlorin/audio_player/events";
inline constexpr const char* kUrlLauncherChannel = "tavlorin/url_launcher";
inline constexpr const char* kShareChannel = "tavlorin/share";
// "send": the request (see http_client/http_messages.h) in, its answer out.
inline constexpr const char* kHttpClientChannel = "tavlorin/http_client";
// The host's own platform answers: "systemPrefersDark" -> true, false or nothing when the system does not
// say; "systemThemeChanged" goes out on the events channel when the desktop's setting may have changed.
inline constexpr const char* kPlatformChannel = "tavlorin/platform";
inline constexpr const char* kPlatformEventsChannel = "tavlorin/platform/events";

} // namespace plugins

#if defined(_WIN32)
#define TAVLORIN_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define TAVLORIN_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
