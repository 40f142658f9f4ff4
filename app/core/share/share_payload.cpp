// Locale slugs, direction and links of shared pages.
#include "core/share/share_payload.h"
#include "share_tables.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavlorin {

namespace {

    std::string lower(std::string_view text)
    {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }

    bool isAlpha(std::string_view part)
    {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
    }

    std::string percentEncoded(std::string_view text)
    {
        static constexpr char hex[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
            if (plain) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
            }
        }
        return out;
    }

} // namespace

LocaleTag LocaleTag::parse(std::string_view tag)
{
    LocaleTag locale;
    int index = 0;
    while (!tag.empty()) {
        const auto cut = tag.find_first_of("-_");
        const std::string_view part = tag.substr(0, cut);
        tag = cut == std::string_view::npos ? std::string_view {} : tag.substr(cut + 1);
        if (index == 0)
            locale.language = std::string(part);
        else if (index == 1 && part.size() == 4 && isAlpha(part))
            locale.script = std::string(part);
        else if (locale.region.empty())
            locale.region = std::string(part);
        ++index;
    }
    return locale;
}

std::string LocaleTag::canonicalLanguage() const
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> deprecated { {
        { "in", "id" },
        { "iw", "he" },
        { "ji", "yi" },
        { "jw", "jv" },
        { "mo", "ro" },
    } };
    const std::string code = lower(language);
    for (const auto& [old, replacement] : deprecated)
        if (code == old)
            return std::string(replacement);
    return code;
}

std::string_view shareContentTypeName(ShareContentType type)
{
    switch (type) {
    case ShareContentType::page:
        return "page";
    case ShareContentType::game:
        return "game";
    case ShareContentType::liveBattle:
        return "liveBattle";
    case ShareContentType::result:
        return "result";
    case ShareContentType::favorites:
        return "favorites";
    case ShareContentType::achievements:
        return "achievements";
    }
    return "page";
}

std::string_view webSiteDomain()
{
    std::string_view host = kWebServiceBaseUrl.substr(kWebServiceBaseUrl.find("://") + 3);
    return host.substr(0, host.find('/'));
}

bool isValidGameId(std::string_view id)
{
    return !id.empty() && id.size() <= 64
        && std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::string_view SharePayload::localeSlug(const LocaleTag& locale)
{
    const std::string language = locale.canonicalLanguage();
    if (language == "zh")
        return locale.script == "Hant" ? "zh-hant" : "zh";
    if (language == "no")
        return "nb";
    if (language == "tl")
        return "fil";
    for (std::string_view slug : share_tables::kLocaleSlugs)
        if (slug == language)
            return slug;
    return "en";
}

bool SharePayload::isRtl(const LocaleTag& locale)
{
    const std::string language = locale.canonicalLanguage();
    return language == "ar" || language == "he";
}

std::string SharePayload::seoUrlForLocale(const LocaleTag& locale, std::optional<std::string_view> category,
    std::optional<std::string_view> gameId)
{
    std::string url = std::string(kWebServiceBaseUrl) + "/" + std::string(localeSlug(locale)) + "/";
    if (gameId && !gameId->empty())
        return url + "game/" + percentEncoded(*gameId) + "/";
    if (category && !category->empty())
        return url + "category/" + percentEncoded(*category) + "/";
    return url;
}

} // namespace tavlorin
