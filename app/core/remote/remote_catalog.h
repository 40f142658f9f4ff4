// The remote catalogue document: games to disable, games described by data, and per-level overrides.
#pragma once

#include "core/registry/game_category.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlorin {

using RemoteJson = nlohmann::ordered_json;

struct RemoteGameI18n {
    std::string title;
    std::string description;
    std::vector<std::string> rules;

    static RemoteGameI18n fromJson(const RemoteJson& json);
    RemoteJson toJson() const;
    bool operator==(const RemoteGameI18n&) const = default;
};

struct RemoteLevelOverride {
    std::optional<std::int64_t> seedOffset;
    std::optional<std::int64_t> targetScore;
    std::optional<std::int64_t> maxMoves;

    static RemoteLevelOverride fromJson(const RemoteJson& json);
    RemoteJson toJson() const;
    bool operator==(const RemoteLevelOverride&) const = default;
};

struct RemoteGameSpec {
    std::string id;
    std::string family;
    GameCategory category = GameCategory::casual;
    // Locale tag (lower-cased) → texts, in the document's order; the order decides the last text fallback.
    std::vector<std::pair<std::string, RemoteGameI18n>> i18n;
    RemoteJson config = RemoteJson::object();
    std::vector<std::int64_t> accentColors { 0xFF3B82F6, 0xFF6366F1 };
    std::string iconKey = "star";
    std::optional<std::string> badgeText;
    bool isFeatured = false;
    std::vector<std::string> tags;

    std::string titleKey() const { return "remote_" + id + "_title"; }
    std::string descriptionKey() const { return "remote_" + id + "_desc"; }
    std::vector<std::string> ruleKeys() const;

    static RemoteGameSpec fromJson(const RemoteJson& json);
    RemoteJson toJson() const;
    bool operator==(const RemoteGameSpec&) const = default;
};

struct RemoteCatalogSnapshot {
    std::int64_t version = 0;
    std::string updatedAt;
    std::string minAppVersion = "1.0.0";
    std::vector<std::string> featuredIds;
    std::vector<std::string> disabledIds;
    std::map<std::string, std::map<std::int64_t, RemoteLevelOverride>> levelOverrides;
    std::vector<RemoteGameSpec> games;

    // The absence of a remote catalogue.
    static const RemoteCatalogSnapshot& empty();

    static RemoteCatalogSnapshot fromJson(const RemoteJson& json);
    RemoteJson toJson() const;
    std::string encode() const;
    // None for blank text, text that is not JSON, JSON whose top level is not an object, and documents
    // nested deeper than any catalogue needs.
    static std::optional<RemoteCatalogSnapshot> tryDecode(const std::optional<std::string>& text);

    std::optional<RemoteLevelOverride> levelOverrideFor(const std::string& gameId, std::int64_t level) const;
    bool operator==(const RemoteCatalogSnapshot&) const = default;
};

// A JSON integer as it is, or a colour text (#RRGGBB, 0xAARRGGBB, ...) as an ARGB value.
std::optional<std::int64_t> parseHexColorInt(const RemoteJson& value);
// The colour as 32-bit ARGB; bits above 31 are dropped.
std::uint32_t parseColorOr(const RemoteJson& value, std::uint32_t fallback);
GameCategory parseGameCategory(std::string_view text);

// `text` (UTF-8) without invisible format characters: bidi embeddings, overrides, isolates and marks, zero
// widths, the byte-order mark, tags and the like, which could reorder or hide what a remote text shows.
// The two joiners stay: emoji sequences and several scripts need them.
std::string withoutFormatCharacters(std::string_view text);
const char* gameCategoryName(GameCategory category);

// Whether a JSON text stays within `maxDepth` levels of arrays and objects and `maxMembers` members in
// each. Deeper documents could exhaust the stack of the recursive writer, and the order-keeping objects
// look keys up one by one, so a huge object would take quadratic time.
bool jsonWithinLimits(std::string_view text, int maxDepth = 64, int maxMembers = 10000);

} // namespace tavlorin
