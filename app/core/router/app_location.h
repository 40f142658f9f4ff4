// The application's locations: parsing a location into a route, and building locations from values.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavlorin {

enum class Branch { home, catalog, favorites, achievements, settings };
inline constexpr int kBranchCount = 5;

// The first location of a branch ("/home", "/catalog", ...).
std::string branchLocation(Branch branch);

struct GameRouteArgs {
    std::string gameId;
    std::optional<std::string> dailyDate; // unchanged, not validated
    std::optional<std::int64_t> dailySeed; // none when absent or not a decimal integer
    bool operator==(const GameRouteArgs&) const = default;
};

struct RouteMatch {
    enum class Kind { branch, game, notFound } kind = Kind::notFound;
    Branch branch = Branch::home;
    GameRouteArgs game;
};

// "/home" ... "/settings", "/g/<id>" and "/play/<id>" with the query parameters dailyDate and dailySeed.
RouteMatch matchLocation(std::string_view location);

// The first location for the platform's initial route ("/" and "" give "/home").
std::string firstLocation(std::string_view initialRoute);

// "/g/<id>", with the id percent-encoded as one path segment, and the daily query when given.
std::string gameLocation(std::string_view gameId, std::optional<std::string_view> dailyDate = std::nullopt,
    std::optional<std::int64_t> dailySeed = std::nullopt);

std::string percentEncode(std::string_view text);
// Decodes %XX escapes (and "+" in query values); invalid escapes stay as they are.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);
// The decimal integer of the whole text, or none.
std::optional<std::int64_t> parseDecimal(std::string_view text);

} // namespace tavlorin
