// What a share poster shows and the link it carries, with the web site's locale rules.
#pragma once

#include "l10n/locale.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlorin {

enum class ShareContentType { page, game, liveBattle, result, favorites, achievements };

std::string_view shareContentTypeName(ShareContentType type);

// Root of the shared pages: the web service's base address.
std::string_view webSiteRoot();
// Its host, printed on portrait posters.
std::string_view webSiteDomain();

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

    static std::string_view localeSlug(const l10n::Locale& locale);
    static bool isRtl(const l10n::Locale& locale);
    // Link of the shared page; a non-empty game id wins over a category. Both are percent-encoded.
    static std::string seoUrlForLocale(const l10n::Locale& locale,
        std::optional<std::string_view> category = std::nullopt,
        std::optional<std::string_view> gameId = std::nullopt);
};

} // namespace tavlorin
