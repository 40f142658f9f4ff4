// The key-value store keeps types apart and survives a reopen.
#include "core/kvstore/key_value_store.h"
#include "unwritable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using tavlorin::KeyValueStore;

// A first store writes five values and is destroyed at the end of its block; a second store on the
// same path must then read each of them back, so every value has to have reached the file rather
// than only the first store's memory.
TEST(KeyValueStore, TypedValuesSurviveReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    {
        KeyValueStore store(path);
        store.setInt(QStringLiteral("tavlorin.theme_mode"), 2);
        store.setBool(QStringLiteral("tavlorin.sfx_enabled"), false);
        store.setString(QStringLiteral("tavlorin.locale_code"), QStringLiteral("zh_Hant"));
        // The key holds a slash, a backslash and a percent sign, and the value holds non-ASCII
        // text including a character outside the BMP; both must come back unchanged after the
        // reopen.
        store.setString(QStringLiteral("odd/key\\with%signs"), QStringLiteral("ü 中 🎲"));
        store.setString(QStringLiteral("empty"), QString());
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt(QStringLiteral("tavlorin.theme_mode")), 2);
    EXPECT_EQ(store.getBool(QStringLiteral("tavlorin.sfx_enabled")), false);
    EXPECT_EQ(store.getString(QStringLiteral("tavlorin.locale_code")), QStringLiteral("zh_Hant"));
    EXPECT_EQ(store.getString(QStringLiteral("odd/key\\with%signs")), QStringLiteral("ü 中 🎲"));
    // An empty QString is kept as a value of its own: the read gives an optional holding an empty
    // string, not nullopt.
    EXPECT_EQ(store.getString(QStringLiteral("empty")), QString());
    // A value read as another type is none, and so is a missing one.
    EXPECT_EQ(store.getBool(QStringLiteral("tavlorin.theme_mode")), std::nullopt);
    EXPECT_EQ(store.getInt(QStringLiteral("tavlorin.locale_code")), std::nullopt);
    EXPECT_EQ(store.getString(QStringLiteral("missing")), std::nullopt);
    // The removal shows at once on the same open store, with no reopen needed.
    store.remove(QStringLiteral("tavlorin.theme_mode"));
    EXPECT_FALSE(store.contains(QStringLiteral("tavlorin.theme_mode")));
}

// Every setter and remove returns false while the file cannot be made, yet the values stay
// readable from memory; once the path becomes writable, the next successful write also persists
// the changes whose own writes failed.
TEST(KeyValueStore, AWriteTheFileRefusesFailsAndTheNextWriteTriesAgain)
{
    QTemporaryDir dir;
    // No settings file can be made below a plain file (whoever runs the test).
    const QString blocker = dir.filePath(QStringLiteral("config"));
    QFile plain(blocker);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = dir.filePath(QStringLiteral("config/prefs.ini"));
    KeyValueStore store(path);
    EXPECT_FALSE(store.setInt(QStringLiteral("tavlorin.theme_mode"), 2));
    EXPECT_FALSE(store.setBool(QStringLiteral("tavlorin.sfx_enabled"), false));
    EXPECT_FALSE(store.setString(QStringLiteral("tavlorin.locale_code"), QStringLiteral("de")));
    EXPECT_FALSE(store.remove(QStringLiteral("tavlorin.locale_code")));
    EXPECT_EQ(store.getInt(QStringLiteral("tavlorin.theme_mode")), 2) << "kept in memory";

    // Once the folder can be made, a write succeeds again and takes the earlier change along.
    ASSERT_TRUE(QFile::remove(blocker));
    // Swapping the plain file for a folder of the same name is what makes the path writable again.
    ASSERT_TRUE(QDir().mkpath(blocker));
    EXPECT_TRUE(store.setBool(QStringLiteral("tavlorin.bgm_enabled"), false));
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getBool(QStringLiteral("tavlorin.bgm_enabled")), false);
    // theme_mode was written only while writes were failing, so finding it in the reopened store
    // shows that the bgm_enabled write carried it along.
    EXPECT_EQ(reopened.getInt(QStringLiteral("tavlorin.theme_mode")), 2);
}

// A file that fails to parse on read must not make later writes report failure; only the write's
// own outcome decides the return value.
TEST(KeyValueStore, AFileWithAFormatErrorIsJudgedByTheWriteAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    const auto plantBroken = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The section header has no closing bracket, which gives the store's read a format error.
        file.write("[General\ns%3Aold=s:kept\n");
    };
    plantBroken();
    {
        KeyValueStore store(path);
        // Both writes must return true even though the file they replace had a format error.
        EXPECT_TRUE(store.setString(QStringLiteral("tavlorin.remote_catalog.v1"), QStringLiteral("{}")));
        EXPECT_TRUE(store.setBool(QStringLiteral("tavlorin.sfx_enabled"), false));
    }
    EXPECT_EQ(KeyValueStore(path).getString(QStringLiteral("tavlorin.remote_catalog.v1")), QStringLiteral("{}"));

    // The read's error hides no real write error either: a file that cannot be replaced still fails.
    plantBroken();
    KeyValueStore store(path);
    // Both the settings file and its folder are guarded; if either guard fails to block writing,
    // the rest of the check is skipped.
    const tavlorin::testing::Unwritable lockedFile(path), lockedFolder(dir.path());
    if (!lockedFile.holds() || !lockedFolder.holds())
        GTEST_SKIP() << "nothing keeps this user from writing";
    // With both locked, the write must report false even though the file also carries a read
    // format error.
    EXPECT_FALSE(store.setInt(QStringLiteral("tavlorin.theme_mode"), 1));
}
