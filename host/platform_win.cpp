// Windows platform calls of the host: console, COM, command line, the applications theme and the
// dark title bar. Compiled only on Windows (and cross-checked by CI against the real Windows headers).
#include "host_rules.h"
#include "platform.h"

#include <windows.h>

#include <dwmapi.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

namespace host::platform {
namespace {

    void createOwnConsole()
    {
        if (!AllocConsole())
            return;
        FILE* unused = nullptr;
        if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
            _dup2(_fileno(stdout), 1);
        if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
            _dup2(_fileno(stdout), 2);
        std::ios::sync_with_stdio();
    }

    // The effective DPI of a monitor (Windows 8.1 on); the system DPI before that.
    unsigned monitorDpi(HMONITOR monitor)
    {
        unsigned dpi = 0;
        if (HMODULE shcore = LoadLibraryA("Shcore.dll")) {
            using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
            if (auto getDpi = reinterpret_cast<GetDpiForMonitorFn>(
                    reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))) {
                UINT x = 0;
                UINT y = 0;
                constexpr int kEffectiveDpi = 0;
                if (SUCCEEDED(getDpi(monitor, kEffectiveDpi, &x, &y)))
                    dpi = x;
            }
            FreeLibrary(shcore);
        }
        if (dpi == 0) {
            if (HDC screen = GetDC(nullptr)) {
                dpi = static_cast<unsigned>(GetDeviceCaps(screen, LOGPIXELSX));
                ReleaseDC(nullptr, screen);
            }
        }
        return dpi ? dpi : 96u;
    }

} // namespace

void prepareConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (IsDebuggerPresent())
        createOwnConsole();
}

void initializeCom() { (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
void uninitializeCom() { CoUninitialize(); }

// Windows has no font configuration to read ahead: its font list comes with the first font asked for.
void prepareFonts() { }

// Nothing is touched ahead here: the gain comes where a first write to a page also faults on a hypervisor.
void prepareMemory() { }

// Windows reaches its accessibility clients through the window itself.
void prepareAccessibility() { }

std::optional<std::vector<std::string>> nativeArguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return arguments;
    for (int i = 1; i < count; ++i) {
        if (!argv[i]) {
            arguments.emplace_back();
            continue;
        }
        std::size_t length = 0;
        while (argv[i][length] != L'\0' && length < kMaxArgumentUnits)
            ++length;
        arguments.push_back(utf8FromUtf16Argument(
            std::u16string_view(reinterpret_cast<const char16_t*>(argv[i]), length)));
    }
    LocalFree(argv);
    return arguments;
}

void querySystemPrefersDark(std::function<void(std::optional<bool>)> done)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG result = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (result != ERROR_SUCCESS)
        done(darkTitleBarFromAppsUseLightTheme(std::nullopt));
    else
        done(darkTitleBarFromAppsUseLightTheme(static_cast<std::uint32_t>(value)));
}

void placeOuterFrame(std::uintptr_t nativeWindow, PixelRect logical)
{
    // Qt would size the client area and round by its own scale; the outer frame follows the host's rule
    // instead: 1280 x 720 outside at 96 DPI, the truncated products at any other.
    const HWND window = reinterpret_cast<HWND>(nativeWindow);
    const HMONITOR monitor = MonitorFromPoint(POINT { logical.x, logical.y }, MONITOR_DEFAULTTONEAREST);
    const PixelRect outer = scaleToDpi(logical, monitorDpi(monitor));
    SetWindowPos(window, nullptr, outer.x, outer.y, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void flushWindowRequests()
{
}

void catchEndRequests()
{
}

void onEndRequested(std::function<void()>)
{
}

void applyTitleBarTheme(std::uintptr_t nativeWindow, bool dark)
{
    const HWND window = reinterpret_cast<HWND>(nativeWindow);
    // Non-client DPI scaling exists from Windows 10 1607 on; older systems go without.
    if (HMODULE user32 = LoadLibraryA("User32.dll")) {
        using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
        if (auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
                reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
            enable(window);
        FreeLibrary(user32);
    }
    const BOOL useDark = dark ? TRUE : FALSE;
    constexpr DWORD kUseImmersiveDarkMode = 20;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &useDark, sizeof(useDark));
}

} // namespace host::platform
