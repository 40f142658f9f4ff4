// Built-in texts of the catalogue-held games and the family entries, in English and both Chinese scripts.
#pragma once

#include <optional>
#include <string_view>

namespace tavlorin::l10n {

class GameCatalogL10n {
public:
    // "zh_Hant" (exactly) reads the traditional texts, other names starting with "zh" the simplified
    // ones, every other locale English; a Chinese set that lacks a key falls back to English.
    static std::optional<std::string_view> resolve(std::string_view localeName, std::string_view key);
};

} // namespace tavlorin::l10n
