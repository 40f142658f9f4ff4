// The host's small decisions.
#include "host_rules.h"

#include <algorithm>

namespace host {

// Physical pixels per logical pixel: 96 DPI gives 1.0, 144 gives 1.5, 192 gives 2.0.
double scaleForDpi(unsigned dpi) { return static_cast<double>(dpi) / 96.0; }

PixelRect scaleToDpi(PixelRect logical, unsigned dpi)
{
    const double scale = scaleForDpi(dpi);
    // The cast truncates toward zero: at 144 DPI a width of 101 becomes 151.5 and then 151, and an
    // x of -3 becomes -4.5 and then -4.
    auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    return { scaled(logical.x), scaled(logical.y), scaled(logical.width), scaled(logical.height) };
}

namespace {

    // Writes one code point as one to four UTF-8 bytes. It checks no range, so callers pass only
    // values that are valid scalar values.
    void appendUtf8(std::string& out, char32_t cp)
    {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

} // namespace

std::string utf8FromUtf16Argument(std::u16string_view argument)
{
    argument = argument.substr(0, std::min(argument.size(), kMaxArgumentUnits));
    std::string out;
    // A lone UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four bytes
    // for two units, so three per unit is always enough.
    out.reserve(argument.size() * 3);
    for (std::size_t i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument[i];
        // A high surrogate must be followed at once by a low one. Otherwise the whole argument is
        // rejected as empty, not partly converted.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= argument.size() || argument[i + 1] < 0xDC00 || argument[i + 1] > 0xDFFF)
                return {};
            // For D83D DE00: (0x3D << 10) is 0xF400, plus 0x10000 is 0x1F400, plus 0x200 gives
            // U+1F600.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (argument[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return {};
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string validatedUtf8Argument(std::string_view argument)
{
    std::size_t i = 0;
    while (i < argument.size()) {
        const auto lead = static_cast<unsigned char>(argument[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return {};
        }
        if (i + length > argument.size())
            return {};
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(argument[i + k]);
            if ((next & 0xC0) != 0x80)
                return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t minimum[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // C0 80 decodes to 0, below minimum[2] of 0x80, so it is rejected; ED A0 80 decodes to
        // 0xD800, a surrogate, so it is rejected too.
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return {};
        i += length;
    }
    return std::string(argument);
}

std::vector<std::string> applicationArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i] ? validatedUtf8Argument(argv[i]) : std::string());
    return arguments;
}

std::optional<bool> darkTitleBarFromAppsUseLightTheme(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    // Only 0 means dark; any nonzero value means light.
    return *appsUseLightTheme == 0;
}

std::optional<bool> darkFromColorScheme(std::string_view colorScheme)
{
    // "prefer-dark" is tested first, so it wins over the other two words. "default" counts as
    // light.
    if (colorScheme.find("prefer-dark") != std::string_view::npos)
        return true;
    if (colorScheme.find("prefer-light") != std::string_view::npos || colorScheme.find("default") != std::string_view::npos)
        return false;
    return std::nullopt;
}

} // namespace host
