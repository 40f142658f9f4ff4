// Lenient reading and exact writing of the remote catalogue document.
#include "core/remote/remote_catalog.h"

#include "core/registry/game_id.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace tavlorin {
namespace {

    const std::int64_t kDefaultAccentA = 0xFF3B82F6;
    const std::int64_t kDefaultAccentB = 0xFF6366F1;

    // Trims bytes that std::isspace accepts from both ends: "  a b \n" gives "a b"; an all-space
    // text gives "".
    std::string trimmed(std::string_view text)
    {
        const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        std::size_t begin = 0;
        std::size_t end = text.size();
        while (begin < end && isSpace(text[begin]))
            ++begin;
        while (end > begin && isSpace(text[end - 1]))
            --end;
        return std::string(text.substr(begin, end - begin));
    }

    std::string lowered(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // The key's value, or none when it is missing or null.
    const RemoteJson* present(const RemoteJson& object, const char* key)
    {
        // Yields null both for an absent key and for an explicit JSON null, so callers treat the
        // two alike.
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    // The preferred key when present; the alias only when the preferred key is absent or null.
    const RemoteJson* preferred(const RemoteJson& object, const char* key, const char* alias)
    {
        if (const RemoteJson* value = present(object, key))
            return value;
        return present(object, alias);
    }

    // Strings as they are, numbers as decimal text; other kinds have no text form and read as the default.
    std::optional<std::string> textForm(const RemoteJson* value)
    {
        // A number comes back in its JSON form, 42 as "42" and 1.5 as "1.5"; booleans, arrays and
        // objects have no text form.
        if (value == nullptr)
            return std::nullopt;
        if (value->is_string())
            return value->get<std::string>();
        if (value->is_number())
            return value->dump();
        return std::nullopt;
    }

    std::string textOr(const RemoteJson* value, std::string fallback)
    {
        return textForm(value).value_or(std::move(fallback));
    }

    // std::from_chars accepts neither a sign nor a "0x" prefix, so both are stripped by hand
    // first. "-0x10" reads as -16. "0x" alone keeps base 10 because the size must exceed 2, and it
    // then fails because from_chars stops at the 'x'. "+-5" fails because the unsigned parse
    // rejects the second sign. Trailing text such as "12a" fails the end check.
    std::optional<std::int64_t> parseInteger(std::string_view raw)
    {
        const std::string text = trimmed(raw);
        std::string_view digits = text;
        bool negative = false;
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        int base = 10;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.remove_prefix(2);
        }
        if (digits.empty())
            return std::nullopt;
        std::uint64_t magnitude = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        // A magnitude of 2^63 is allowed only when negative and maps straight to the minimum,
        // because negating it as an int64 would overflow: "-9223372036854775808" is read exactly.
        if (negative) {
            if (magnitude > limit + 1)
                return std::nullopt;
            return magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
        }
        if (magnitude > limit)
            return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }

    // JSON integers are taken as they are, unless they are unsigned values above the int64
    // maximum. Floats are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. Strings go
    // through parseInteger, so "0x1F" gives 31. Booleans read as none.
    std::optional<std::int64_t> asInt(const RemoteJson* value)
    {
        if (value == nullptr)
            return std::nullopt;
        if (value->is_number_integer()) {
            if (value->is_number_unsigned()
                && value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return value->get<std::int64_t>();
        }
        if (value->is_number_float()) {
            const double real = std::trunc(value->get<double>());
            // 2^63 is exactly representable; anything at or beyond it does not fit.
            if (!std::isfinite(real) || real >= 9223372036854775808.0 || real < -9223372036854775808.0)
                return std::nullopt;
            return static_cast<std::int64_t>(real);
        }
        if (value->is_string())
            return parseInteger(value->get_ref<const std::string&>());
        return std::nullopt;
    }

    // Elements without a text form are skipped, and empty entries are dropped. Without trimming, a
    // "  " entry is not empty and is kept as it is.
    std::vector<std::string> stringList(const RemoteJson* value, bool trim)
    {
        std::vector<std::string> list;
        if (value == nullptr || !value->is_array())
            return list;
        for (const RemoteJson& element : *value) {
            std::optional<std::string> text = textForm(&element);
            if (!text)
                continue;
            std::string entry = trim ? trimmed(*text) : std::move(*text);
            if (!entry.empty())
                list.push_back(std::move(entry));
        }
        return list;
    }

    // An empty text passes, but the only caller checks for exactly eight characters first.
    bool isHexDigits(std::string_view text)
    {
        for (char c : text)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    }

    // Uppercase hex digits are built from the lowest nibble up and padded to at least eight, so
    // 0xFF00FF becomes "#00FF00FF". parseHexColorInt reads that form back to the same value.
    std::string colorText(std::int64_t color)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        auto value = static_cast<std::uint64_t>(color);
        do {
            hex.insert(hex.begin(), digits[value & 0xF]);
            value >>= 4;
        } while (value != 0);
        if (hex.size() < 8)
            hex.insert(0, 8 - hex.size(), '0');
        return "#" + hex;
    }

    // The index is cast straight to GameCategory, so position i must name the enumeration's value
    // i. The list has the same names in the same order as EnumNames<GameCategory>::values.
    constexpr std::array<const char*, 10> kCategoryNames { "casual", "puzzle", "arcade", "board", "card",
        "sports", "word", "brain", "action", "party" };

} // namespace

const char* gameCategoryName(GameCategory category)
{
    // at() throws std::out_of_range for a value outside the ten names.
    return kCategoryNames.at(static_cast<std::size_t>(category));
}

GameCategory parseGameCategory(std::string_view text)
{
    // Matching ignores surrounding space and ASCII case, so " Puzzle " reads as puzzle; an empty
    // or unknown name falls back to casual.
    const std::string name = lowered(trimmed(text));
    for (std::size_t i = 0; i < kCategoryNames.size(); ++i)
        if (name == kCategoryNames[i])
            return static_cast<GameCategory>(i);
    return GameCategory::casual;
}

// JSON integers are returned unchanged, with no alpha added. For strings, the first '#' and the
// first lowercase "0x" are removed wherever they stand, and six digits gain an "FF" alpha prefix,
// so "#102030" becomes 0xFF102030. "0X" stays in the text and fails the hex-digit check. Eight hex
// digits always fit, so stoull cannot throw here.
std::optional<std::int64_t> parseHexColorInt(const RemoteJson& value)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()
            && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (!value.is_string())
        return std::nullopt;
    std::string text = trimmed(value.get_ref<const std::string&>());
    if (const auto hash = text.find('#'); hash != std::string::npos)
        text.erase(hash, 1);
    if (const auto prefix = text.find("0x"); prefix != std::string::npos)
        text.erase(prefix, 2);
    if (text.size() == 6)
        text.insert(0, "FF");
    if (text.size() != 8 || !isHexDigits(text))
        return std::nullopt;
    return static_cast<std::int64_t>(std::stoull(text, nullptr, 16));
}

// Only the low 32 bits survive: the integer 0x1FF102030 gives 0xFF102030, and -1 gives 0xFFFFFFFF.
std::uint32_t parseColorOr(const RemoteJson& value, std::uint32_t fallback)
{
    const std::optional<std::int64_t> color = parseHexColorInt(value);
    if (!color)
        return fallback;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(*color) & 0xFFFFFFFFu);
}

// Scans the raw text without parsing it. String contents, with their backslash escapes, are
// skipped, so brackets and commas inside strings count for nothing. Depth is checked before each
// push: with maxDepth 2, the third '[' of "[[[" fails. Each container starts its count at one, so
// with maxMembers 2, "[1,2,3]" fails at its second comma. Unmatched closers are ignored.
bool jsonWithinLimits(std::string_view text, int maxDepth, int maxMembers)
{
    // Members seen so far in each open array or object; a comma separates two of them.
    std::vector<int> members;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (static_cast<int>(members.size()) >= maxDepth)
                return false;
            members.push_back(1);
        } else if (c == ']' || c == '}') {
            if (!members.empty())
                members.pop_back();
        } else if (c == ',' && !members.empty()) {
            if (++members.back() > maxMembers)
                return false;
        }
    }
    return true;
}

namespace {

    // Unicode's format characters (general category Cf) but the zero-width joiner and non-joiner.
    bool isFormatCharacter(char32_t c)
    {
        static constexpr std::pair<char32_t, char32_t> ranges[] = { { 0x00AD, 0x00AD }, { 0x0600, 0x0605 },
            { 0x061C, 0x061C }, { 0x06DD, 0x06DD }, { 0x070F, 0x070F }, { 0x0890, 0x0891 }, { 0x08E2, 0x08E2 },
            { 0x180E, 0x180E }, { 0x200B, 0x200B }, { 0x200E, 0x200F }, { 0x202A, 0x202E }, { 0x2060, 0x2064 },
            { 0x2066, 0x206F }, { 0xFEFF, 0xFEFF }, { 0xFFF9, 0xFFFB }, { 0x110BD, 0x110BD }, { 0x110CD, 0x110CD },
            { 0x13430, 0x1343F }, { 0x1BCA0, 0x1BCA3 }, { 0x1D173, 0x1D17A }, { 0xE0001, 0xE0001 },
            { 0xE0020, 0xE007F } };
        for (const auto& [first, last] : ranges)
            if (c >= first && c <= last)
                return true;
        return false;
    }

} // namespace

// Decodes UTF-8 from the lead byte alone: the mask keeps 5, 4 or 3 payload bits for 2-, 3- and
// 4-byte sequences. For example, E2 80 8B gives 0x02, then 0x80, then 0x200B, which is dropped. A
// sequence cut short by the end of the text is copied unchanged.
std::string withoutFormatCharacters(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > text.size()) {
            kept.append(text.substr(i));
            break;
        }
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (!isFormatCharacter(c))
            kept.append(text.substr(i, length));
        i += length;
    }
    return kept;
}

// A non-object gives empty texts. A numeric title becomes its decimal text, and format characters
// are stripped from the title, the description and each rule.
RemoteGameI18n RemoteGameI18n::fromJson(const RemoteJson& json)
{
    RemoteGameI18n texts;
    if (!json.is_object())
        return texts;
    texts.title = withoutFormatCharacters(textOr(present(json, "title"), ""));
    texts.description = withoutFormatCharacters(textOr(present(json, "description"), ""));
    for (const std::string& rule : stringList(present(json, "rules"), false))
        texts.rules.push_back(withoutFormatCharacters(rule));
    return texts;
}

RemoteJson RemoteGameI18n::toJson() const
{
    RemoteJson json = RemoteJson::object();
    json["title"] = title;
    json["description"] = description;
    json["rules"] = rules;
    return json;
}

// Each field is read from its snake_case key, or from its camelCase alias only when the snake_case
// key is absent or null; unreadable values stay none.
RemoteLevelOverride RemoteLevelOverride::fromJson(const RemoteJson& json)
{
    RemoteLevelOverride levelOverride;
    if (!json.is_object())
        return levelOverride;
    levelOverride.seedOffset = asInt(preferred(json, "seed_offset", "seedOffset"));
    levelOverride.targetScore = asInt(preferred(json, "target_score", "targetScore"));
    levelOverride.maxMoves = asInt(preferred(json, "max_moves", "maxMoves"));
    return levelOverride;
}

// Only fields that are set are written, and only under snake_case keys, so an alias key in the
// input is written back in snake_case form.
RemoteJson RemoteLevelOverride::toJson() const
{
    RemoteJson json = RemoteJson::object();
    if (seedOffset)
        json["seed_offset"] = *seedOffset;
    if (targetScore)
        json["target_score"] = *targetScore;
    if (maxMoves)
        json["max_moves"] = *maxMoves;
    return json;
}

std::vector<std::string> RemoteGameSpec::ruleKeys() const
{
    // Always three keys: the id "x" gives "remote_x_r1", "remote_x_r2" and "remote_x_r3".
    return { "remote_" + id + "_r1", "remote_" + id + "_r2", "remote_" + id + "_r3" };
}

RemoteGameSpec RemoteGameSpec::fromJson(const RemoteJson& json)
{
    RemoteGameSpec spec;
    if (!json.is_object())
        return spec;
    // Language tags are lowered, and entries that are not objects are skipped.
    if (const RemoteJson* i18n = present(json, "i18n"); i18n && i18n->is_object()) {
        std::unordered_map<std::string, std::size_t> placeOf;
        for (const auto& [key, value] : i18n->items()) {
            if (!value.is_object())
                continue;
            std::string tag = lowered(key);
            RemoteGameI18n texts = RemoteGameI18n::fromJson(value);
            // Keys that differ only in case meet here: the later texts win, the first place is kept.
            const auto [place, isNew] = placeOf.emplace(tag, spec.i18n.size());
            if (isNew)
                spec.i18n.emplace_back(std::move(tag), std::move(texts));
            else
                spec.i18n[place->second].second = std::move(texts);
        }
    }
    if (const RemoteJson* colors = preferred(json, "accent_colors", "accentColors"); colors && colors->is_array()) {
        std::vector<std::int64_t> parsed;
        for (const RemoteJson& element : *colors)
            if (const auto color = parseHexColorInt(element))
                parsed.push_back(*color);
        // Unreadable colours are dropped, and fewer than two readable ones leave accentColors as
        // it already was.
        if (parsed.size() >= 2)
            spec.accentColors = std::move(parsed);
    }
    // The id is trimmed but keeps its case, while the family is also lowered; a missing category
    // reads as casual.
    spec.id = trimmed(textOr(present(json, "id"), ""));
    spec.family = lowered(trimmed(textOr(present(json, "family"), "")));
    spec.category = parseGameCategory(textOr(present(json, "category"), ""));
    if (const RemoteJson* config = present(json, "config"); config && config->is_object())
        spec.config = *config;
    spec.iconKey = textOr(preferred(json, "icon", "iconKey"), "star");
    // badgeText stays none unless the key has a text form; an empty string still counts as a
    // badge.
    if (auto badge = textForm(preferred(json, "badge_text", "badgeText")))
        spec.badgeText = withoutFormatCharacters(*badge);
    const auto isTrue = [&](const char* key) {
        const RemoteJson* value = present(json, key);
        return value != nullptr && value->is_boolean() && value->get<bool>();
    };
    // Only a real JSON true counts: the string "true" or the number 1 leaves the game unfeatured.
    spec.isFeatured = isTrue("is_featured") || isTrue("isFeatured");
    spec.tags = stringList(present(json, "tags"), false);
    return spec;
}

RemoteJson RemoteGameSpec::toJson() const
{
    // Writes every field under its snake_case key, skipping badge_text only when it is none, with
    // colours as "#AARRGGBB" text.
    RemoteJson json = RemoteJson::object();
    json["id"] = id;
    json["family"] = family;
    json["category"] = gameCategoryName(category);
    RemoteJson texts = RemoteJson::object();
    for (const auto& [tag, entry] : i18n)
        texts[tag] = entry.toJson();
    json["i18n"] = std::move(texts);
    json["config"] = config;
    RemoteJson colors = RemoteJson::array();
    for (const std::int64_t color : accentColors)
        colors.push_back(colorText(color));
    json["accent_colors"] = std::move(colors);
    json["icon"] = iconKey;
    if (badgeText)
        json["badge_text"] = *badgeText;
    json["is_featured"] = isFeatured;
    json["tags"] = tags;
    return json;
}

const RemoteCatalogSnapshot& RemoteCatalogSnapshot::empty()
{
    // Built once on first use and handed out by reference, so every caller shares the same
    // instance.
    static const RemoteCatalogSnapshot none;
    return none;
}

RemoteCatalogSnapshot RemoteCatalogSnapshot::fromJson(const RemoteJson& json)
{
    RemoteCatalogSnapshot snapshot;
    if (!json.is_object())
        return snapshot;
    if (const RemoteJson* games = present(json, "games"); games && games->is_array()) {
        for (const RemoteJson& element : *games) {
            if (!element.is_object())
                continue;
            RemoteGameSpec spec = RemoteGameSpec::fromJson(element);
            // A game enters the snapshot only with an id that passes isSystemId and a non-empty
            // family.
            if (isSystemId(spec.id) && !spec.family.empty())
                snapshot.games.push_back(std::move(spec));
        }
    }
    if (const RemoteJson* overrides = preferred(json, "level_overrides", "levelOverrides");
        overrides && overrides->is_object()) {
        for (const auto& [gameId, levels] : overrides->items()) {
            if (!levels.is_object())
                continue;
            std::map<std::int64_t, RemoteLevelOverride> byLevel;
            for (const auto& [levelKey, value] : levels.items()) {
                // Level keys go through parseInteger, so " 3", "+3" and "0x3" all mean level 3,
                // and the later entry overwrites the earlier one. A game left with no readable
                // level is dropped.
                const std::optional<std::int64_t> level = parseInteger(levelKey);
                if (level && value.is_object())
                    byLevel[*level] = RemoteLevelOverride::fromJson(value);
            }
            if (!byLevel.empty())
                snapshot.levelOverrides[gameId] = std::move(byLevel);
        }
    }
    // An unreadable version reads as 0, and a missing minimum app version as "1.0.0"; the id lists
    // are trimmed.
    snapshot.version = asInt(present(json, "version")).value_or(0);
    snapshot.updatedAt = textOr(preferred(json, "updated_at", "updatedAt"), "");
    snapshot.minAppVersion = textOr(preferred(json, "min_app_version", "minAppVersion"), "1.0.0");
    snapshot.featuredIds = stringList(preferred(json, "featured_ids", "featuredIds"), true);
    snapshot.disabledIds = stringList(preferred(json, "disabled_ids", "disabledIds"), true);
    return snapshot;
}

RemoteJson RemoteCatalogSnapshot::toJson() const
{
    RemoteJson json = RemoteJson::object();
    json["version"] = version;
    json["updated_at"] = updatedAt;
    json["min_app_version"] = minAppVersion;
    json["featured_ids"] = featuredIds;
    json["disabled_ids"] = disabledIds;
    RemoteJson overrides = RemoteJson::object();
    for (const auto& [gameId, levels] : levelOverrides) {
        RemoteJson byLevel = RemoteJson::object();
        for (const auto& [level, levelOverride] : levels)
            byLevel[std::to_string(level)] = levelOverride.toJson();
        overrides[gameId] = std::move(byLevel);
    }
    json["level_overrides"] = std::move(overrides);
    RemoteJson specs = RemoteJson::array();
    for (const RemoteGameSpec& spec : games)
        specs.push_back(spec.toJson());
    json["games"] = std::move(specs);
    return json;
}

// Compact output, with non-ASCII characters kept as UTF-8 rather than escaped.
std::string RemoteCatalogSnapshot::encode() const
{
    // Replacement rather than an exception: a text that is not UTF-8 must not lose the whole cache.
    return toJson().dump(-1, ' ', false, RemoteJson::error_handler_t::replace);
}

std::optional<RemoteCatalogSnapshot> RemoteCatalogSnapshot::tryDecode(const std::optional<std::string>& text)
{
    // The size and depth check runs before the parse, so an over-nested or over-wide text never
    // reaches the parser.
    if (!text || trimmed(*text).empty() || !jsonWithinLimits(*text))
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value instead of throwing.
    RemoteJson json = RemoteJson::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    // Anything fromJson throws on an odd document becomes none rather than escaping to the caller.
    try {
        return fromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Gives none when either the game or the level has no override; a found override is returned by
// value.
std::optional<RemoteLevelOverride> RemoteCatalogSnapshot::levelOverrideFor(
    const std::string& gameId, std::int64_t level) const
{
    const auto game = levelOverrides.find(gameId);
    if (game == levelOverrides.end())
        return std::nullopt;
    const auto entry = game->second.find(level);
    if (entry == game->second.end())
        return std::nullopt;
    return entry->second;
}

} // namespace tavlorin
