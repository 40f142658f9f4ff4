// The key-value preference store: strings, booleans and integers in a settings file of our own.
#pragma once

#include <QtCore/QSettings>
#include <QtCore/QString>
#include <memory>
#include <optional>

namespace tavlorin {

class KeyValueStore {
public:
    // Opens (or starts) the store in `filePath`.
    explicit KeyValueStore(const QString& filePath);
    // The application's own store: "preferences.ini" in the user's configuration folder for Tavlorin.
    static QString defaultFilePath();

    // A value of another stored type reads as none.
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    bool contains(const QString& key) const;

    // Each change is written to the file at once; false when the file could not take it (unwritable or
    // full). The value stays readable in memory either way, and the next write tries the file again.
    bool setString(const QString& key, const QString& value);
    bool setBool(const QString& key, bool value);
    bool setInt(const QString& key, qint64 value);
    bool remove(const QString& key);
    // Writes pending changes to the file now; false when it could not.
    bool sync();
    QString filePath() const;

private:
    bool write();
    void reopenAfterFailure();

    std::unique_ptr<QSettings> settings_;
    bool failed_ = false;
};

} // namespace tavlorin
