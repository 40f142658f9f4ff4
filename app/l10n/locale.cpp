// Parsing and canonical codes of locales.
#include "l10n/locale.h"

#include <array>
#include <cctype>
#include <utility>

namespace tavlorin::l10n {

namespace {

// Lowers byte by byte; the cast to unsigned char keeps bytes above 127 from reaching std::tolower
// as negative values, which it does not accept.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An empty part gives false, so an empty piece such as the one between the dashes of "zh--TW"
// never becomes a script or a country.
bool isLetters(std::string_view s)
{
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    return !s.empty();
}

bool isDigits(std::string_view s)
{
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return !s.empty();
}

} // namespace

Locale Locale::parse(std::string_view tag)
{
    // Cuts off the codeset and the modifier: "de_DE.UTF-8" becomes "de_DE", and "sr_RS@latin"
    // becomes "sr_RS".
    tag = tag.substr(0, tag.find_first_of(".@"));
    Locale locale;
    // The flag lets an empty tag still pass once through the loop, so the language is always set,
    // to "" in that case.
    bool first = true;
    while (!tag.empty() || first) {
        const auto end = tag.find_first_of("_-");
        const std::string_view part = tag.substr(0, end);
        // With no separator left the rest becomes empty, which ends the loop after this part.
        tag = end == std::string_view::npos ? std::string_view() : tag.substr(end + 1);
        if (first) {
            locale.language = lower(part);
            first = false;
        } else if (part.size() == 4 && isLetters(part) && locale.script.empty() && locale.country.empty()) {
            // A script is taken only once and only before any country: "zh-hant-tw" gives "zh",
            // "Hant", "TW", while in "zh_TW_Hant" the "Hant" is dropped.
            locale.script = lower(part);
            locale.script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(locale.script[0])));
        } else if (((part.size() == 2 && isLetters(part)) || (part.size() == 3 && isDigits(part)))
            && locale.country.empty()) {
            // Only the first two-letter or three-digit part becomes the country, upper-cased, as
            // in "es_419"; any other part is ignored.
            for (char c : part)
                locale.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return locale;
}

std::string Locale::name() const
{
    std::string out = language;
    // Script comes before country, so a locale with language "zh", script "Hant" and country "TW"
    // gives "zh_Hant_TW".
    for (const std::string* part : { &script, &country })
        if (!part->empty())
            out += '_' + *part;
    return out;
}

std::string Locale::canonicalLanguage() const
{
    // Only codes that were withdrawn in favour of a successor; "no", "tl" and friends are live codes
    // of their own and must stay as they are.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kRetired { {
        { "in", "id" }, { "iw", "he" }, { "ji", "yi" }, { "jw", "jv" }, { "mo", "ro" } } };
    // A scan of the five pairs; any code not listed is returned unchanged.
    for (const auto& [retired, successor] : kRetired)
        if (language == retired)
            return std::string(successor);
    return language;
}

} // namespace tavlorin::l10n
