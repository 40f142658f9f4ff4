// The player's settings and the thin layer that reads and writes them in the key-value store.
#pragma once

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tavlorin {

class KeyValueStore;

// The failure of a save whose value the settings file could not take.
class PreferenceWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stored by index: 0 system, 1 light, 2 dark.
enum class ThemeMode { system, light, dark };

struct AppPreferences {
    ThemeMode themeMode = ThemeMode::light;
    // None (or empty) follows the system language.
    std::optional<QString> localeCode;
    bool sfxEnabled = true;
    bool bgmEnabled = true;
    bool hapticsEnabled = true;

    // Each present slot replaces its field. `localeCode` is a function so that "no code" can be set.
    struct Changes {
        std::optional<bool> bgmEnabled;
        std::optional<bool> hapticsEnabled;
        std::function<std::optional<QString>()> localeCode;
        std::optional<bool> sfxEnabled;
        std::optional<ThemeMode> themeMode;
    };
    // A copy with the given changes, e.g. `prefs.copyWith({ .sfxEnabled = false })`.
    AppPreferences copyWith(const Changes& changes) const;

    bool operator==(const AppPreferences&) const = default;
};

class PreferencesStore {
public:
    // Wraps the loaded store; it must outlive this object.
    explicit PreferencesStore(KeyValueStore& store);

    // The stored settings, each missing or unreadable one at its default.
    AppPreferences load() const;
    // Each save writes one key and completes when the store has taken it; it fails with
    // `PreferenceWriteError` when the settings file could not be written.
    QFuture<void> saveThemeMode(ThemeMode mode);
    // None or an empty code removes the key, so the next load follows the system language.
    QFuture<void> saveLocaleCode(const std::optional<QString>& code);
    QFuture<void> saveSfxEnabled(bool enabled);
    QFuture<void> saveBgmEnabled(bool enabled);
    QFuture<void> saveHapticsEnabled(bool enabled);

private:
    KeyValueStore& store_;
};

} // namespace tavlorin
