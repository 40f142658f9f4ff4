// The process-wide table of the texts that remote games bring.
#include "core/remote/remote_l10n_registry.h"

#include <array>
#include <cctype>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavlorin {
namespace {

    // Locale tag → text, in the order of the game's i18n entries.
    using LocaleTexts = std::vector<std::pair<std::string, std::string>>;

    // One map from text key to its locale texts, created on the first call and shared by
    // replaceFromSnapshot and resolve; it lives until the process ends.
    std::unordered_map<std::string, LocaleTexts>& table()
    {
        static std::unordered_map<std::string, LocaleTexts> texts;
        return texts;
    }

    // Folds a locale name into the form that is stored and looked up: each byte is lower-cased and
    // underscores become hyphens, so "zh_Hant" becomes "zh-hant".
    std::string localeTag(std::string name)
    {
        for (char& c : name)
            c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    // A repeated tag (zh_Hant and zh-hant) replaces the earlier text in its place.
    void put(LocaleTexts& texts, const std::string& tag, const std::string& text)
    {
        for (auto& entry : texts) {
            if (entry.first == tag) {
                entry.second = text;
                return;
            }
        }
        texts.emplace_back(tag, text);
    }

    // Scans the entries in document order and gives null when no entry carries the tag.
    const std::string* find(const LocaleTexts& texts, const std::string& tag)
    {
        for (const auto& entry : texts)
            if (entry.first == tag)
                return &entry.second;
        return nullptr;
    }

} // namespace

void RemoteL10nRegistry::replaceFromSnapshot(const RemoteCatalogSnapshot& snapshot)
{
    auto& texts = table();
    // The table is cleared first, so a game that is missing from the new snapshot loses all its
    // texts.
    texts.clear();
    for (const RemoteGameSpec& game : snapshot.games) {
        // Title, description, rules 1 to 3.
        std::array<LocaleTexts, 5> maps;
        // Empty texts are skipped, so a locale that leaves a field blank falls back to another
        // locale in resolve; rules past the third are ignored.
        for (const auto& [key, entry] : game.i18n) {
            const std::string tag = localeTag(key);
            if (!entry.title.empty())
                put(maps[0], tag, entry.title);
            if (!entry.description.empty())
                put(maps[1], tag, entry.description);
            for (std::size_t rule = 0; rule < 3 && rule < entry.rules.size(); ++rule)
                if (!entry.rules[rule].empty())
                    put(maps[2 + rule], tag, entry.rules[rule]);
        }
        const std::vector<std::string> ruleKeys = game.ruleKeys();
        const std::array<std::string, 5> keys { game.titleKey(), game.descriptionKey(), ruleKeys[0], ruleKeys[1],
            ruleKeys[2] };
        // Only keys with at least one text are stored; a later game with the same id overwrites
        // only the keys it fills.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!maps[i].empty())
                texts[keys[i]] = std::move(maps[i]);
    }
}

std::optional<std::string> RemoteL10nRegistry::resolve(const std::string& key, const std::string& localeName)
{
    const auto& texts = table();
    const auto entry = texts.find(key);
    if (entry == texts.end() || entry->second.empty())
        return std::nullopt;
    const LocaleTexts& byLocale = entry->second;
    const std::string tag = localeTag(localeName);
    // The part before the first hyphen, so "pt-br" gives "pt"; with no hyphen, find gives npos and
    // the language is the whole tag.
    const std::string language = tag.substr(0, tag.find('-'));
    for (const std::string& candidate : { tag, language, std::string("en"), std::string("zh") })
        if (const std::string* text = find(byLocale, candidate))
            return *text;
    return byLocale.front().second;
}

} // namespace tavlorin
