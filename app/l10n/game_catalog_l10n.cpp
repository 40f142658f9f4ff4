// Lookup in the generated catalogue texts.
#include "l10n/game_catalog_l10n.h"

#include "l10n/l10n_detail.h"

#include <algorithm>

namespace tavlorin::l10n {

// Finds the key by binary search over kCatalog, which must stay sorted by key text for
// std::lower_bound to work, and returns nullopt when the key text there differs. Exactly "zh_Hant"
// picks the traditional text and any other "zh…" name the simplified one; a chosen text of size 0
// gives way to English, which is returned as stored even when empty.
std::optional<std::string_view> GameCatalogL10n::resolve(std::string_view localeName, std::string_view key)
{
    const detail::CatalogEntry* end = detail::kCatalog + detail::kCatalogSize;
    const detail::CatalogEntry* entry = std::lower_bound(detail::kCatalog, end, key,
        [](const detail::CatalogEntry& e, std::string_view k) { return detail::poolText(e.key) < k; });
    if (entry == end || detail::poolText(entry->key) != key)
        return std::nullopt;
    const detail::TextRef* chinese = nullptr;
    if (localeName == "zh_Hant")
        chinese = &entry->texts[detail::catalogTraditional];
    else if (localeName.starts_with("zh"))
        chinese = &entry->texts[detail::catalogSimplified];
    if (chinese && chinese->size > 0)
        return detail::poolText(*chinese);
    return detail::poolText(entry->texts[detail::catalogEnglish]);
}

} // namespace tavlorin::l10n
