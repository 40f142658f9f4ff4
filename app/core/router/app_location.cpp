// The application's locations.
#include "core/router/app_location.h"

#include <charconv>

namespace tavlorin {
namespace {

    // Indexed by the Branch value, so this order must match the enum's order and kBranchCount.
    constexpr const char* kBranchPaths[kBranchCount] = { "/home", "/catalog", "/favorites", "/achievements", "/settings" };

    int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Splits on '&', skips empty pairs, gives a key without '=' an empty value and decodes both
    // sides with '+' as space; for "dailySeed=5&dailySeed=7", emplace keeps "5".
    std::map<std::string, std::string> parseQuery(std::string_view query)
    {
        std::map<std::string, std::string> values;
        while (!query.empty()) {
            const auto amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
            if (pair.empty())
                continue;
            const auto eq = pair.find('=');
            const std::string key = percentDecode(pair.substr(0, eq), true);
            const std::string value = eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
            values.emplace(key, value); // the first occurrence wins
        }
        return values;
    }

} // namespace

// Indexes the path table with the enum value, so only the five declared branches are valid.
std::string branchLocation(Branch branch) { return kBranchPaths[static_cast<int>(branch)]; }

// Keeps only the unreserved ASCII letters, digits and "-_.~"; every other byte, including '/' and
// each UTF-8 byte, becomes an upper-case %XX, so "a b/c" gives "a%20b%2Fc".
std::string percentEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after '%': a trailing "%4" or a non-hex "%zz" is copied
        // as it is, and a decoded byte may be any value, '/' too.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

std::optional<std::int64_t> parseDecimal(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string_view digits = text;
    // A leading '+' is dropped before from_chars, which does not accept it; the whole rest must
    // parse, so "12x", " 5", "+" and out-of-range values give none.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

RouteMatch matchLocation(std::string_view location)
{
    RouteMatch match;
    // The fragment goes first, then the query is split off at the first '?'; one trailing slash is
    // removed unless the path is "/", so "/home/" matches the home branch.
    const auto fragment = location.find('#');
    location = location.substr(0, fragment);
    const auto question = location.find('?');
    std::string_view path = location.substr(0, question);
    const std::string_view query = question == std::string_view::npos ? std::string_view() : location.substr(question + 1);
    if (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);

    for (int i = 0; i < kBranchCount; ++i) {
        if (path == kBranchPaths[i]) {
            match.kind = RouteMatch::Kind::branch;
            match.branch = static_cast<Branch>(i);
            return match;
        }
    }
    for (std::string_view prefix : { std::string_view("/g/"), std::string_view("/play/") }) {
        if (path.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view segment = path.substr(prefix.size());
        // An empty id, or one with further segments as in "/g/abc/x", gives notFound; the id is
        // decoded after this check, so an encoded "%2F" can put a slash into it.
        if (segment.empty() || segment.find('/') != std::string_view::npos)
            return match;
        match.kind = RouteMatch::Kind::game;
        match.game.gameId = percentDecode(segment);
        const auto values = parseQuery(query);
        if (auto it = values.find("dailyDate"); it != values.end())
            match.game.dailyDate = it->second;
        // A dailySeed that is present but not decimal stays none.
        if (auto it = values.find("dailySeed"); it != values.end())
            match.game.dailySeed = parseDecimal(it->second);
        return match;
    }
    return match;
}

std::string firstLocation(std::string_view initialRoute)
{
    // Any other route is returned unchanged; it is matched only when the router goes to it.
    if (initialRoute.empty() || initialRoute == "/")
        return "/home";
    return std::string(initialRoute);
}

std::string gameLocation(std::string_view gameId, std::optional<std::string_view> dailyDate, std::optional<std::int64_t> dailySeed)
{
    std::string location = "/g/" + percentEncode(gameId);
    // The first daily parameter takes '?' and a second one '&': gameLocation("a b", none, 7) gives
    // "/g/a%20b?dailySeed=7".
    char separator = '?';
    if (dailyDate) {
        location += separator + std::string("dailyDate=") + percentEncode(*dailyDate);
        separator = '&';
    }
    if (dailySeed)
        location += separator + std::string("dailySeed=") + std::to_string(*dailySeed);
    return location;
}

} // namespace tavlorin
