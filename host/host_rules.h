// The host's small decisions, kept free of any window system so tests call them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Logical pixels at 96 DPI to physical pixels: scale = dpi / 96, each product truncated toward zero.
double scaleForDpi(unsigned dpi);
PixelRect scaleToDpi(PixelRect logical, unsigned dpi);

// Longest argument we hand on, in UTF-16 code units; longer ones are cut there.
inline constexpr std::size_t kMaxArgumentUnits = 32767;

// One argument from UTF-16 to UTF-8. Invalid UTF-16 (an unpaired surrogate) gives the empty string,
// never a replacement character.
std::string utf8FromUtf16Argument(std::u16string_view argument);

// One argument given as bytes (the POSIX command line) checked as UTF-8: invalid input gives the empty
// string, so an application never sees broken text.
std::string validatedUtf8Argument(std::string_view argument);

// The arguments after the program name, each validated, positions kept.
std::vector<std::string> applicationArguments(int argc, const char* const* argv);

// Dark title bar from the Windows "AppsUseLightTheme" value: none when the value could not be read.
std::optional<bool> darkTitleBarFromAppsUseLightTheme(std::optional<std::uint32_t> appsUseLightTheme);

// Dark preference from the desktop's colour-scheme setting as `gsettings get` prints it
// ("'prefer-dark'"): none when the text says nothing either way.
std::optional<bool> darkFromColorScheme(std::string_view colorScheme);

} // namespace host
