// Reading a remote game's configuration object.
#include "games/families/remote/remote_readers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace tavlorin::families {
namespace {

    // A fixed ASCII set, so trimming does not depend on the C locale as isspace would.
    bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

    // Returns a view into the caller's storage, so callers keep the source string alive while
    // using the result; strVal and choiceVal hold it in a named local for that reason.
    std::string_view trimmed(std::string_view text)
    {
        while (!text.empty() && isBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    // ASCII only; bytes of other characters pass unchanged.
    char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

    // Sizes are compared first because this form of std::equal assumes b is at least as long as a.
    bool equalsIgnoringCase(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
    }

    // A text stands for itself; any other value for its JSON form; a missing value for the empty text.
    std::string textForm(const RemoteJson* value)
    {
        // A missing value gives empty text, which integerFromText and doubleFromText reject, so
        // the caller's fallback applies.
        if (!value)
            return {};
        if (value->is_string())
            return value->get<std::string>();
        // The strict handler would throw on text that is not valid UTF-8 inside a list or object.
        return value->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
    }

    constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

    // Truncated toward zero; beyond the 64-bit range (infinity included) the nearest end of it.
    std::optional<std::int64_t> saturatedInteger(double value)
    {
        // NaN has no integer, so intVal falls back instead of clamping.
        if (std::isnan(value))
            return std::nullopt;
        // This double is 2^63, the first value past the range, so 1e19 gives int64Max and then
        // clamps to the caller's max.
        if (value >= 9223372036854775807.0)
            return int64Max;
        if (value <= -9223372036854775808.0)
            return int64Min;
        // The cast truncates toward zero, so -3.7 gives -3 and 7.9 gives 7.
        return static_cast<std::int64_t>(value);
    }

    // Accepts an optional sign, an optional 0x prefix and digits of that base, with nothing else.
    // "-0x1F" gives -31, "12a" and "+" give nothing.
    std::optional<std::int64_t> integerFromText(std::string_view text)
    {
        text = trimmed(text);
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        int base = 10;
        // The size check keeps "0x" on its own in base 10, where the 'x' then fails the digit
        // test.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            text.remove_prefix(2);
        }
        if (text.empty())
            return std::nullopt;
        // Accumulated toward the sign's end so that the smallest integer reads too; too many digits saturate.
        std::int64_t result = 0;
        bool saturated = false;
        for (char c : text) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && lower(c) >= 'a' && lower(c) <= 'f')
                digit = lower(c) - 'a' + 10;
            else
                return std::nullopt;
            // Characters after saturation are still checked, so a long run of digits ending in 'z'
            // is still rejected.
            if (saturated)
                continue;
            if (negative) {
                // The test divides before multiplying, so nothing overflows. For
                // "-9223372036854775808" the last step has result -922337203685477580 and digit 8,
                // (min+8)/10 equals that result, so it is not smaller and the step lands exactly
                // on int64Min.
                if (result < (int64Min + digit) / base) {
                    saturated = true;
                    result = int64Min;
                } else {
                    result = result * base - digit;
                }
            } else if (result > (int64Max - digit) / base) {
                saturated = true;
                result = int64Max;
            } else {
                result = result * base + digit;
            }
        }
        return result;
    }

    // For a well-formed decimal text that no double holds: whether it is too large (rather than too small).
    bool beyondDoubleRange(std::string_view text)
    {
        std::size_t i = 0;
        long long position = 0; // the power of ten of the first significant digit, plus one
        bool seenSignificant = false;
        bool afterPoint = false;
        for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
            if (text[i] == '.') {
                afterPoint = true;
            } else if (!seenSignificant && text[i] == '0') {
                if (afterPoint)
                    --position;
            } else {
                seenSignificant = true;
                if (!afterPoint)
                    ++position;
            }
        }
        long long exponent = 0;
        if (i < text.size()) {
            const std::string_view digits = text.substr(i + 1);
            const auto parsed = integerFromText(digits);
            // Clamping the exponent to a billion keeps position plus exponent from overflowing.
            // Any such exponent already decides the answer.
            exponent = parsed ? std::clamp<std::int64_t>(*parsed, -1'000'000'000, 1'000'000'000) : 0;
        }
        return position + exponent > 0;
    }

    // Used for texts only; JSON numbers never come here. from_chars also accepts "inf" and "nan",
    // which dblVal then maps to its bounds.
    std::optional<double> doubleFromText(std::string_view text)
    {
        text = trimmed(text);
        bool negative = false;
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            negative = text.front() == '-';
            text.remove_prefix(1);
        }
        // from_chars would take a second sign as part of the number.
        if (text.empty() || text.front() == '+' || text.front() == '-')
            return std::nullopt;
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Trailing characters reject the whole text, so "1.5x" gives the fallback rather than 1.5.
        if (end != text.data() + text.size())
            return std::nullopt;
        // from_chars leaves value unset when out of range, so it is set here: "1e400" gives
        // infinity and "1e-400" gives 0. The sign comes after, so "-1e400" reaches dblVal as minus
        // infinity.
        if (error == std::errc::result_out_of_range)
            value = beyondDoubleRange(text) ? std::numeric_limits<double>::infinity() : 0.0;
        else if (error != std::errc {}) {
            return std::nullopt;
        }
        return negative ? -value : value;
    }

    struct IconKeywords {
        std::initializer_list<std::string_view> keywords;
        std::string_view icon;
    };

    // Entries are checked in order and the first keyword match wins; matching ignores case and
    // surrounding blanks.
    const IconKeywords remoteIconKeywords[] = {
        { { "bolt", "flash" }, "bolt_rounded" },
        { { "diamond", "gem" }, "diamond_rounded" },
        { { "rocket", "space" }, "rocket_launch_rounded" },
        { { "maze", "route" }, "route_rounded" },
        { { "snowflake", "ice" }, "ac_unit_rounded" },
        { { "flag" }, "flag_rounded" },
        { { "shield", "castle" }, "shield_rounded" },
        { { "target", "bullseye" }, "track_changes_rounded" },
        { { "sports", "ball" }, "sports_baseball_rounded" },
        { { "dice", "casino" }, "casino_rounded" },
        { { "cards", "poker" }, "style_rounded" },
        { { "brain", "psychology" }, "psychology_rounded" },
        { { "quiz", "school" }, "quiz_rounded" },
        { { "abc", "word" }, "abc_rounded" },
        { { "music", "beat" }, "music_note_rounded" },
        { { "grid", "puzzle" }, "grid_view_rounded" },
        { { "light", "bulb" }, "lightbulb_rounded" },
        { { "party", "celebration" }, "celebration_rounded" },
        { { "flame", "fire" }, "local_fire_department_rounded" },
        { { "crown", "trophy" }, "emoji_events_rounded" },
        { { "car", "race" }, "directions_car_rounded" },
        { { "heart" }, "favorite_rounded" },
    };

} // namespace

// A config that is not an object makes every key missing, so every reader gives its fallback.
const RemoteJson* RemoteConfigReader::find(std::string_view key) const
{
    if (!config_.is_object())
        return nullptr;
    const auto found = config_.find(std::string(key));
    return found == config_.end() ? nullptr : &*found;
}

// nlohmann counts unsigned numbers as integers too, so the unsigned case must come first to cap
// values above int64Max rather than wrap them. Texts are parsed, so "12" and "0x0C" both give 12,
// while true gives the fallback.
int RemoteConfigReader::intVal(std::string_view key, int fallback, int min, int max) const
{
    const RemoteJson* value = find(key);
    std::optional<std::int64_t> read;
    if (value && value->is_number_unsigned())
        read = value->get<std::uint64_t>() > std::uint64_t(int64Max) ? int64Max : std::int64_t(value->get<std::uint64_t>());
    else if (value && value->is_number_integer())
        read = value->get<std::int64_t>();
    else if (value && value->is_number_float())
        read = saturatedInteger(value->get<double>());
    else
        read = integerFromText(textForm(value));
    const std::int64_t result = read.value_or(fallback);
    // The clamp runs in 64 bits before narrowing, so 5000000000 becomes max instead of wrapping. A
    // fallback outside the range is clamped as well.
    return int(std::clamp<std::int64_t>(result, min, max));
}

// JSON integers and floats are both read as doubles; texts go through doubleFromText.
double RemoteConfigReader::dblVal(std::string_view key, double fallback, double min, double max) const
{
    const RemoteJson* value = find(key);
    std::optional<double> read;
    if (value && value->is_number())
        read = value->get<double>();
    else
        read = doubleFromText(textForm(value));
    const double result = read.value_or(fallback);
    // Settled before any comparison, as a clamp of not-a-number gives not-a-number.
    if (std::isnan(result) || result == std::numeric_limits<double>::infinity())
        return max;
    if (result == -std::numeric_limits<double>::infinity())
        return min;
    return std::clamp(result, min, max);
}

bool RemoteConfigReader::boolVal(std::string_view key, bool fallback) const
{
    const RemoteJson* value = find(key);
    // Only a JSON boolean counts; "true" as text or the number 1 gives the fallback.
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string RemoteConfigReader::strVal(std::string_view key, const std::string& fallback) const
{
    const RemoteJson* value = find(key);
    // Null is checked before textForm, which would otherwise turn it into the text "null".
    if (!value || value->is_null())
        return fallback;
    // Arrays and objects come back as their JSON text; the named local keeps the storage the
    // trimmed view points into.
    const std::string text = textForm(value);
    const std::string_view trimmedText = trimmed(text);
    return trimmedText.empty() ? fallback : std::string(trimmedText);
}

// Non-string elements become their JSON text, so 7 gives "7". An empty array, or one of only nulls
// and blanks, gives the fallback.
std::vector<std::string> RemoteConfigReader::strListVal(std::string_view key, const std::vector<std::string>& fallback) const
{
    const RemoteJson* value = find(key);
    if (!value || !value->is_array())
        return fallback;
    std::vector<std::string> list;
    for (const RemoteJson& element : *value) {
        // A null element would read as the word "null", which no player should see.
        if (element.is_null())
            continue;
        const std::string text = textForm(&element);
        const std::string_view trimmedText = trimmed(text);
        if (!trimmedText.empty())
            list.emplace_back(trimmedText);
    }
    return list.empty() ? fallback : list;
}

std::uint32_t RemoteConfigReader::colorVal(std::string_view key, std::uint32_t fallback) const
{
    const RemoteJson* value = find(key);
    // A missing key gives the fallback directly; a present value is left to parseColorOr.
    return value ? parseColorOr(*value, fallback) : fallback;
}

std::string RemoteConfigReader::iconVal(std::string_view key, std::string_view fallbackKeyword) const
{
    // The fallback is a keyword, resolved like the read value, and a blank value falls back to it.
    return resolveRemoteIcon(strVal(key, std::string(fallbackKeyword)));
}

// Matches the trimmed text against names without regard to case, so " NQueens " gives 1 for
// toggleModes. A number is matched as its text, so 1 gives "1", no match and 0; numeric positions
// are not accepted.
int RemoteConfigReader::choiceVal(std::string_view key, std::span<const std::string_view> names) const
{
    const RemoteJson* value = find(key);
    if (!value || value->is_null())
        return 0;
    const std::string text = textForm(value);
    const std::string_view name = trimmed(text);
    int index = 0;
    for (std::string_view candidate : names) {
        if (equalsIgnoringCase(candidate, name))
            return index;
        ++index;
    }
    return 0;
}

std::string resolveRemoteIcon(std::string_view keyword)
{
    // For example, " Fire " matches "fire" and gives "local_fire_department_rounded".
    const std::string_view key = trimmed(keyword);
    for (const IconKeywords& entry : remoteIconKeywords)
        for (std::string_view candidate : entry.keywords)
            if (equalsIgnoringCase(candidate, key))
                return std::string(entry.icon);
    return "star_rounded";
}

// Length is counted in bytes and only ASCII letters pass, so a word with an accented letter is
// dropped. Duplicates are kept.
std::vector<std::string> remoteWordBank(const std::vector<std::string>& words, int length,
    const std::vector<std::string>& builtIn, std::size_t minimum)
{
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        if (int(word.size()) != length)
            continue;
        std::string upper = word;
        bool letters = true;
        for (char& c : upper) {
            // Lower case is raised before the letter test, so "apple" is kept as "APPLE".
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            letters = letters && c >= 'A' && c <= 'Z';
        }
        if (letters)
            kept.push_back(std::move(upper));
    }
    // Too few kept words discard them all in favour of builtIn; with minimum 3, a bank yielding
    // two playable words gives the built-in bank.
    return kept.size() < minimum ? builtIn : kept;
}

} // namespace tavlorin::families
