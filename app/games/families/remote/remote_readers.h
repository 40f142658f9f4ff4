// Reading a remote game's configuration object: every JSON value is accepted, and a value that is missing,
// of the wrong kind or out of range gives the default or the nearest limit instead of an error.
#pragma once

#include "core/remote/remote_catalog.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavlorin::families {

class RemoteConfigReader {
public:
    explicit RemoteConfigReader(const RemoteJson& config) : config_(config) { }

    // A number truncated toward zero, or an integer text ("+12", " -3 ", "0x1F"); saturated, then limited.
    int intVal(std::string_view key, int fallback, int min, int max) const;
    // A number or a decimal text, limited; not-a-number and infinity end at max, minus infinity at min.
    double dblVal(std::string_view key, double fallback, double min, double max) const;
    // Only a JSON boolean counts; the text "true" is not one.
    bool boolVal(std::string_view key, bool fallback) const;
    // The value's text form, trimmed; the fallback when missing, null or blank.
    std::string strVal(std::string_view key, const std::string& fallback) const;
    // A list's elements as trimmed texts without blanks; the fallback when no list or nothing is left.
    std::vector<std::string> strListVal(std::string_view key, const std::vector<std::string>& fallback) const;
    std::uint32_t colorVal(std::string_view key, std::uint32_t fallback) const;
    // An icon keyword read as text and turned into an icon name.
    std::string iconVal(std::string_view key, std::string_view fallbackKeyword) const;
    // The position in `names` of the name equal to the trimmed text, ignoring case; 0 when none is.
    int choiceVal(std::string_view key, std::span<const std::string_view> names) const;

private:
    const RemoteJson* find(std::string_view key) const;

    const RemoteJson& config_;
};

// The icon name for a keyword of the remote catalogue; "star_rounded" for any other text.
std::string resolveRemoteIcon(std::string_view keyword);

// The words made only of the letters A to Z (upper-cased) with `length` letters; `builtIn` when fewer than
// `minimum` remain, so that a remote game can always be won.
std::vector<std::string> remoteWordBank(const std::vector<std::string>& words, int length,
    const std::vector<std::string>& builtIn, std::size_t minimum = 1);

} // namespace tavlorin::families
