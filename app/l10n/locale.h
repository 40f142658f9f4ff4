// A locale as language, script and country codes, with the canonical language codes the text tables use.
#pragma once

#include <string>
#include <string_view>

namespace tavlorin::l10n {

// Our own small type rather than a toolkit locale: toolkit locales rewrite codes ("no" to "nb", "tl" to
// "fil") and add scripts, which changes which table a user gets.
struct Locale {
    std::string language;
    std::string script;
    std::string country;

    // Reads "zh_Hant_TW", "zh-Hant-TW", "pt_BR" or a system value such as "de_DE.UTF-8"; codes come back
    // in their usual case (language lower, script title, country upper).
    static Locale parse(std::string_view tag);

    // The codes joined by underscores, leaving out empty ones: "zh_Hant", "pt_BR", "sw".
    std::string name() const;

    // The language code with retired codes replaced by their successors ("iw" -> "he").
    std::string canonicalLanguage() const;

    bool operator==(const Locale&) const = default;
};

} // namespace tavlorin::l10n
