// What a share poster shows and the link it carries, with the web site's locale rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlorin {

// A locale as the views hand it over: language, optional script and region, exactly as given (no
// likely-subtag guessing, so zh-TW keeps an empty script).
struct LocaleTag {
    std::string language;
    std::string script;
    std::string region;

    // Reads "zh-Hant-TW", "zh_TW", "de-AT", "iw"; separators may be '-' or '_'.
    static LocaleTag parse(std::string_view tag);
    // Lower-cased language with deprecated codes read as their replacements (iw -> he, in -> id).
    std::string canonicalLanguage() const;
};

enum class ShareContentType { page, game, liveBattle, result, favorites, achievements };

std::string_view shareContentTypeName(ShareContentType type);

// Root of the web service: catalogue, sync and the shared pages live under it.
inline constexpr std::string_view kWebServiceBaseUrl = "https://tavlorin.app";
// Its host, printed on portrait posters.
std::string_view webSiteDomain();

// True for 1 to 64 characters of a-z, 0-9 and '_': the only ids that may name a shared file.
bool isValidGameId(std::string_view id);

struct SharePayload {
    ShareContentType contentType = ShareContentType::page;
    std::string title;
    std::string subtitle;
    std::string link;
    std::optional<std::string> gameId;
    std::vector<std::uint32_t> gradientColors; // ARGB
    std::optional<int> score;
    std::optional<int> level;
    std::optional<int> stars;
    std::optional<bool> won;
    bool isNewBest = false;
    std::optional<std::vector<std::uint8_t>> imageBytes; // PNG
    std::vector<std::string> highlights;
    std::vector<std::string> itemTitles;

    static std::string_view localeSlug(const LocaleTag& locale);
    static bool isRtl(const LocaleTag& locale);
    // Link of the shared page; a non-empty game id wins over a category. Both are percent-encoded.
    static std::string seoUrlForLocale(const LocaleTag& locale, std::optional<std::string_view> category = std::nullopt,
        std::optional<std::string_view> gameId = std::nullopt);
};

} // namespace tavlorin
