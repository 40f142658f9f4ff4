// What the host needs of the operating system. Windows and Linux each implement it in one file.
#pragma once

#include "host_rules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::platform {

// Attaches to the parent's console, or opens one under a debugger. Linux programs keep their terminal.
void prepareConsole();
void initializeCom();
void uninitializeCom();

// Reads the system's font configuration on a thread of its own, before the application object exists: the
// font database, filled once that object exists, then starts from it. Called once, first thing.
void prepareFonts();

// Has a thread of its own touch the heap memory the first frame will take, so the main thread finds its pages
// already there. Called once on the main thread, before the application object exists.
void prepareMemory();

// Starts, off the main thread, what the system's accessibility bridge will wait for when the first widget
// reports a change. Called once the application object exists.
void prepareAccessibility();

// The arguments after the program name as the system splits its own command line, or none where the
// C runtime's argv is already the truth (POSIX).
std::optional<std::vector<std::string>> nativeArguments();

// Whether the user prefers dark applications; none when the system does not say. The answer may come
// later (Linux asks a helper process), always on the calling thread; `done` is called exactly once.
void querySystemPrefersDark(std::function<void(std::optional<bool>)> done);

// Puts the outer frame (title bar and borders included) of a created top-level window at `logical`
// scaled to the DPI of the monitor nearest the logical origin, each product truncated. Does nothing
// where the window system places and scales windows itself (Linux).
void placeOuterFrame(std::uintptr_t nativeWindow, PixelRect logical);

// Sends the window system what the program asked of it so far (a window hidden), without waiting for the
// event loop: the program may be about to block. Does nothing where such requests take effect at once.
void flushWindowRequests();

// From now on a request of the system to end the program (the session logging out or shutting down) is kept
// for `onEndRequested`, however early it comes: called first thing in main, so that a logout while the window
// is still being made ends the program as a close does. Does nothing where the system ends a session through
// the window's own messages (Windows).
void catchEndRequests();

// Calls `close` from the event loop of the calling thread when the system asks the program to end, or has
// asked since `catchEndRequests`, so that it ends as a closed window does and keeps what was finished.
// Called once, after the application object exists. Does nothing where the system ends a session through the
// window's own messages, which reach it as a close (Windows).
void onEndRequested(std::function<void()> close);

// Makes the title bar of a top-level native window dark or light.
void applyTitleBarTheme(std::uintptr_t nativeWindow, bool dark);

} // namespace host::platform
