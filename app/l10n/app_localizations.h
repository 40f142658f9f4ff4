// The text tables of the 30 supported locales, their loader, and the resolution of text keys.
#pragma once

#include "l10n/l10n_detail.h"
#include "l10n/locale.h"
#include "l10n/text_keys.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavlorin::l10n {

class AppLocalizationsDelegate;

// Texts are views of constant storage that lives as long as the program; reading one is an array read.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // "ar", "en", ..., "zh" and "zh_Hant".
    std::string_view localeName() const { return localeName_; }

    std::string_view text(TextKey key) const { return detail::poolText(texts_[static_cast<std::size_t>(key)]); }

#include "l10n/app_localizations_accessors.inc"

    // Game and achievement texts held in data as keys: this table, then the remote texts, then the
    // built-in catalogue, and finally the key itself, so a missing text shows on screen instead of failing.
    std::string resolveKey(std::string_view key) const;

    // resolveKey bound to this table's locale; it stays valid after the table is gone.
    std::function<std::string(std::string_view)> keyResolver() const;

    // Labels by the declared name of the category ("casual" .. "party") or difficulty ("easy" ..
    // "expert"); a name that is neither comes back unchanged, as a view of the argument.
    std::string_view categoryLabel(std::string_view category) const;
    std::string_view difficultyLabel(std::string_view difficulty) const;

    // The table of the locale in force for the views; fails when no locale was set.
    static const AppLocalizations& of();

    // The loader the application registers for its texts.
    static const AppLocalizationsDelegate delegate;

protected:
    AppLocalizations(std::string_view localeName, const detail::TextRef* texts)
        : localeName_(localeName)
        , texts_(texts)
    {
    }

private:
    static std::string resolveKey(std::string_view localeName, const detail::TextRef* texts, std::string_view key);

    // Both point into constant storage of the generated tables.
    std::string_view localeName_;
    const detail::TextRef* texts_;
};

// What lookupAppLocalizations raises for a language without a table.
class UnsupportedLocaleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The key of a table text, e.g. "gameUndo" for TextKey::gameUndo.
std::string_view keyName(TextKey key);

// The 30 supported locales in the order handed to the UI; only zh_Hant carries a script, none a country.
const std::vector<Locale>& supportedLocales();

// A new table of the locale's class; throws UnsupportedLocaleError for a language without one.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const Locale& locale);

class AppLocalizationsDelegate {
public:
    // Looks at the canonical language code only.
    bool isSupported(const Locale& locale) const;
    std::unique_ptr<AppLocalizations> load(const Locale& locale) const { return lookupAppLocalizations(locale); }
    bool shouldReload(const AppLocalizationsDelegate&) const { return false; }
};

// Picks the supported locale for the user's preferred locales, best first: the closest match of the
// first preferred locale whose language is supported, else the first supported locale.
Locale resolveLocale(std::span<const Locale> preferred, std::span<const Locale> supported);

// Sets the table that AppLocalizations::of returns; UI thread only. Throws UnsupportedLocaleError.
void setCurrentLocale(const Locale& locale);

// The remote texts that resolveKey consults second: (key, locale name) -> text or nothing.
using RemoteTextSource = std::function<std::optional<std::string>(std::string_view key, std::string_view localeName)>;
void setRemoteTextSource(RemoteTextSource source);

} // namespace tavlorin::l10n

#include "l10n/app_localizations_locales.h"
