// Reads the settings into one value at start-up and writes each one back when it changes.
#include "core/storage/preferences_store.h"

#include "core/kvstore/key_value_store.h"

namespace tavlorin {
namespace {

    const QString themeModeKey = QStringLiteral("tavlorin.theme_mode");
    const QString localeCodeKey = QStringLiteral("tavlorin.locale_code");
    const QString sfxEnabledKey = QStringLiteral("tavlorin.sfx_enabled");
    const QString bgmEnabledKey = QStringLiteral("tavlorin.bgm_enabled");
    const QString hapticsEnabledKey = QStringLiteral("tavlorin.haptics_enabled");

} // namespace

AppPreferences AppPreferences::copyWith(const Changes& changes) const
{
    AppPreferences next = *this;
    if (changes.themeMode)
        next.themeMode = *changes.themeMode;
    if (changes.localeCode)
        next.localeCode = changes.localeCode();
    if (changes.sfxEnabled)
        next.sfxEnabled = *changes.sfxEnabled;
    if (changes.bgmEnabled)
        next.bgmEnabled = *changes.bgmEnabled;
    if (changes.hapticsEnabled)
        next.hapticsEnabled = *changes.hapticsEnabled;
    return next;
}

PreferencesStore::PreferencesStore(KeyValueStore& store)
    : store_(store)
{
}

AppPreferences PreferencesStore::load() const
{
    AppPreferences prefs;
    // A value stored under another type reads as missing, so it falls back to the default as well.
    const std::optional<qint64> theme = store_.getInt(themeModeKey);
    if (theme && *theme >= 0 && *theme <= 2)
        prefs.themeMode = static_cast<ThemeMode>(*theme);
    prefs.localeCode = store_.getString(localeCodeKey);
    prefs.sfxEnabled = store_.getBool(sfxEnabledKey).value_or(true);
    prefs.bgmEnabled = store_.getBool(bgmEnabledKey).value_or(true);
    prefs.hapticsEnabled = store_.getBool(hapticsEnabledKey).value_or(true);
    return prefs;
}

QFuture<void> PreferencesStore::saveThemeMode(ThemeMode mode)
{
    store_.setInt(themeModeKey, static_cast<qint64>(mode));
    return QtFuture::makeReadyFuture();
}

QFuture<void> PreferencesStore::saveLocaleCode(const std::optional<QString>& code)
{
    if (code && !code->isEmpty())
        store_.setString(localeCodeKey, *code);
    else
        store_.remove(localeCodeKey);
    return QtFuture::makeReadyFuture();
}

QFuture<void> PreferencesStore::saveSfxEnabled(bool enabled)
{
    store_.setBool(sfxEnabledKey, enabled);
    return QtFuture::makeReadyFuture();
}

QFuture<void> PreferencesStore::saveBgmEnabled(bool enabled)
{
    store_.setBool(bgmEnabledKey, enabled);
    return QtFuture::makeReadyFuture();
}

QFuture<void> PreferencesStore::saveHapticsEnabled(bool enabled)
{
    store_.setBool(hapticsEnabledKey, enabled);
    return QtFuture::makeReadyFuture();
}

} // namespace tavlorin
