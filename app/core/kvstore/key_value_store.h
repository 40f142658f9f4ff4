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

    void setString(const QString& key, const QString& value);
    void setBool(const QString& key, bool value);
    void setInt(const QString& key, qint64 value);
    void remove(const QString& key);
    // Writes pending changes to the file now (they are written by themselves soon after each change).
    void sync();
    QString filePath() const;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace tavlorin
