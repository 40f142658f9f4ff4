// Reads the settings into one value at start-up and writes each one back when it changes.
#include "core/storage/preferences_store.h"

#include "core/kvstore/key_value_store.h"

#include <QtCore/QPromise>

namespace tavlorin {
namespace {

    // A setting is found only under the exact key it was written with.
    const QString themeModeKey = QStringLiteral("tavlorin.theme_mode");
    const QString localeCodeKey = QStringLiteral("tavlorin.locale_code");
    const QString sfxEnabledKey = QStringLiteral("tavlorin.sfx_enabled");
    const QString bgmEnabledKey = QStringLiteral("tavlorin.bgm_enabled");
    const QString hapticsEnabledKey = QStringLiteral("tavlorin.haptics_enabled");

    // The store takes a write at once; a write the file refused fails the save it belongs to.
    QFuture<void> written(bool ok)
    {
        // On success the future is already finished, so a continuation runs at once.
        if (ok)
            return QtFuture::makeReadyFuture();
        QPromise<void> promise;
        QFuture<void> future = promise.future();
        // The promise is started, given the error and finished before it returns, so the caller
        // gets an already finished future that carries PreferenceWriteError.
        promise.start();
        promise.setException(std::make_exception_ptr(PreferenceWriteError("the settings file could not be written")));
        promise.finish();
        return future;
    }

} // namespace

AppPreferences AppPreferences::copyWith(const Changes& changes) const
{
    AppPreferences next = *this;
    if (changes.themeMode)
        next.themeMode = *changes.themeMode;
    // The function is called, so one that returns none clears the code.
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
    // Only 0 to 2 map onto the enum; a stored 7 or -1 leaves the default, light.
    if (theme && *theme >= 0 && *theme <= 2)
        prefs.themeMode = static_cast<ThemeMode>(*theme);
    // A missing key leaves the code empty, so the system language is followed.
    prefs.localeCode = store_.getString(localeCodeKey);
    // Each sound and haptic setting is on unless it was stored as false.
    prefs.sfxEnabled = store_.getBool(sfxEnabledKey).value_or(true);
    prefs.bgmEnabled = store_.getBool(bgmEnabledKey).value_or(true);
    prefs.hapticsEnabled = store_.getBool(hapticsEnabledKey).value_or(true);
    return prefs;
}

QFuture<void> PreferencesStore::saveThemeMode(ThemeMode mode)
{
    return written(store_.setInt(themeModeKey, static_cast<qint64>(mode)));
}

QFuture<void> PreferencesStore::saveLocaleCode(const std::optional<QString>& code)
{
    // An empty code is treated like none, so the key is removed rather than stored as an empty
    // string.
    if (code && !code->isEmpty())
        return written(store_.setString(localeCodeKey, *code));
    return written(store_.remove(localeCodeKey));
}

QFuture<void> PreferencesStore::saveSfxEnabled(bool enabled)
{
    return written(store_.setBool(sfxEnabledKey, enabled));
}

QFuture<void> PreferencesStore::saveBgmEnabled(bool enabled)
{
    return written(store_.setBool(bgmEnabledKey, enabled));
}

QFuture<void> PreferencesStore::saveHapticsEnabled(bool enabled)
{
    return written(store_.setBool(hapticsEnabledKey, enabled));
}

} // namespace tavlorin
