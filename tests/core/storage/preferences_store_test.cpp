// The settings load with their defaults, survive a save and a reopen, and copyWith keeps what it is not given.
#include "core/kvstore/key_value_store.h"
#include "core/storage/preferences_store.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlorin;

namespace {

class PreferencesStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // dir_ is declared first, so it already exists when this initializer asks it for a path.
    QString path_ = dir_.filePath(QStringLiteral("prefs.ini"));
};

} // namespace

TEST_F(PreferencesStoreTest, EmptyStoreGivesDefaults)
{
    // A fresh folder, so the file does not exist yet and every field takes its default.
    KeyValueStore kv(path_);
    const AppPreferences prefs = PreferencesStore(kv).load();
    EXPECT_EQ(prefs.themeMode, ThemeMode::light);
    EXPECT_EQ(prefs.localeCode, std::nullopt);
    EXPECT_TRUE(prefs.sfxEnabled);
    EXPECT_TRUE(prefs.bgmEnabled);
    EXPECT_TRUE(prefs.hapticsEnabled);
}

TEST_F(PreferencesStoreTest, ThemeIndexOutsideRangeOrOfAnotherTypeLoadsAsLight)
{
    KeyValueStore kv(path_);
    const QString key = QStringLiteral("tavlorin.theme_mode");
    // Indices outside the valid range, above or below, and a value stored as text all fall back to
    // light; only an integer index selects a mode, and 0 selects system.
    for (qint64 index : { 3, -1 }) {
        kv.setInt(key, index);
        EXPECT_EQ(PreferencesStore(kv).load().themeMode, ThemeMode::light) << index;
    }
    kv.setString(key, QStringLiteral("2"));
    EXPECT_EQ(PreferencesStore(kv).load().themeMode, ThemeMode::light);
    kv.setInt(key, 0);
    EXPECT_EQ(PreferencesStore(kv).load().themeMode, ThemeMode::system);
}

TEST_F(PreferencesStoreTest, SavesSurviveReopenUnderTheirKeys)
{
    {
        KeyValueStore kv(path_);
        PreferencesStore store(kv);
        store.saveThemeMode(ThemeMode::dark).waitForFinished();
        store.saveLocaleCode(QStringLiteral("pt_BR")).waitForFinished();
        store.saveSfxEnabled(false).waitForFinished();
        store.saveBgmEnabled(false).waitForFinished();
        store.saveHapticsEnabled(false).waitForFinished();
    }
    KeyValueStore kv(path_);
    // The theme is stored as its integer index, dark being 2, and haptics as a bool under its own
    // key.
    EXPECT_EQ(kv.getInt(QStringLiteral("tavlorin.theme_mode")), 2);
    EXPECT_EQ(kv.getBool(QStringLiteral("tavlorin.haptics_enabled")), false);
    const AppPreferences expected { ThemeMode::dark, QStringLiteral("pt_BR"), false, false, false };
    EXPECT_EQ(PreferencesStore(kv).load(), expected);
}

TEST_F(PreferencesStoreTest, EmptyOrNoLocaleCodeRemovesTheKey)
{
    KeyValueStore kv(path_);
    PreferencesStore store(kv);
    const QString key = QStringLiteral("tavlorin.locale_code");
    // After a "de" save each time, both an empty string and no value remove the key rather than
    // storing an empty code.
    for (const std::optional<QString>& code : { std::optional<QString>(QString()), std::optional<QString>() }) {
        store.saveLocaleCode(QStringLiteral("de")).waitForFinished();
        store.saveLocaleCode(code).waitForFinished();
        EXPECT_FALSE(kv.contains(key));
        EXPECT_EQ(store.load().localeCode, std::nullopt);
    }
}

TEST_F(PreferencesStoreTest, EverySaveTheFileRefusesFails)
{
    // A plain file named config sits where the store needs a folder, so no write under config/ can
    // succeed.
    QFile plain(dir_.filePath(QStringLiteral("config")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    KeyValueStore kv(dir_.filePath(QStringLiteral("config/prefs.ini")));
    PreferencesStore store(kv);
    EXPECT_THROW(store.saveThemeMode(ThemeMode::dark).waitForFinished(), PreferenceWriteError);
    EXPECT_THROW(store.saveLocaleCode(QStringLiteral("de")).waitForFinished(), PreferenceWriteError);
    // Removing the locale key is a write as well, and fails the same way.
    EXPECT_THROW(store.saveLocaleCode(std::nullopt).waitForFinished(), PreferenceWriteError);
    EXPECT_THROW(store.saveSfxEnabled(false).waitForFinished(), PreferenceWriteError);
    EXPECT_THROW(store.saveBgmEnabled(false).waitForFinished(), PreferenceWriteError);
    EXPECT_THROW(store.saveHapticsEnabled(false).waitForFinished(), PreferenceWriteError);
}

TEST(AppPreferences, CopyWithReplacesOnlyGivenFields)
{
    const AppPreferences base { ThemeMode::dark, QStringLiteral("fr"), true, false, true };
    AppPreferences expected = base;
    expected.sfxEnabled = false;
    // Designated initializers name only sfxEnabled, so every other field comes from base; an empty
    // argument returns base unchanged.
    EXPECT_EQ(base.copyWith({ .sfxEnabled = false }), expected);
    EXPECT_EQ(base.copyWith({}), base);

    // localeCode is given through a callable, which lets "clear it" (a callable returning no
    // value) differ from "leave it" (no callable at all).
    const AppPreferences cleared = base.copyWith({ .localeCode = [] { return std::optional<QString>(); } });
    EXPECT_EQ(cleared.localeCode, std::nullopt);
    EXPECT_EQ(cleared.themeMode, ThemeMode::dark);
    EXPECT_EQ(base.copyWith({ .localeCode = [] { return QStringLiteral("ja"); } }).localeCode, QStringLiteral("ja"));
}
