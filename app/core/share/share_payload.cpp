// Locale slugs, direction and links of shared pages.
#include "core/share/share_payload.h"
#include "share_tables.h"

#include <algorithm>

#include "core/remote/web_service.h"

namespace tavlorin {

namespace {

// Keeps ASCII letters, digits, '_' and '-' as they are and writes every other byte, each byte of a
// UTF-8 sequence included, as '%' and two uppercase hex digits: a space (0x20) becomes %20 and é
// (0xC3 0xA9) becomes %C3%A9.
std::string percentEncoded(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-';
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
    // Reached only for a value outside the enumerators, which then gets the page name.
    return "page";
}

std::string_view webSiteRoot()
{
    return kWebServiceBaseUrl;
}

std::string_view webSiteDomain()
{
    // The host is the text after the first "://" up to the next '/', or the whole rest of the root
    // when no '/' follows.
    std::string_view host = webSiteRoot().substr(webSiteRoot().find("://") + 3);
    return host.substr(0, host.find('/'));
}

// Chinese splits by script, Norwegian and Tagalog map onto the nb and fil slugs, any other
// language is kept only when the generated slug list has it, and everything else falls back to en.
std::string_view SharePayload::localeSlug(const l10n::Locale& locale)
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

bool SharePayload::isRtl(const l10n::Locale& locale)
{
    const std::string language = locale.canonicalLanguage();
    return language == "ar" || language == "he";
}

std::string SharePayload::seoUrlForLocale(const l10n::Locale& locale,
    std::optional<std::string_view> category, std::optional<std::string_view> gameId)
{
    // Every link ends with '/': the bare locale root when neither a game id nor a category is
    // given.
    std::string url = std::string(webSiteRoot()) + "/" + std::string(localeSlug(locale)) + "/";
    if (gameId && !gameId->empty())
        return url + "game/" + percentEncoded(*gameId) + "/";
    if (category && !category->empty())
        return url + "category/" + percentEncoded(*category) + "/";
    return url;
}

} // namespace tavlorin
