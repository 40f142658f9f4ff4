// The key-value preference store over QSettings.
//
// Values are kept with a one-letter type prefix ("s:", "b:", "i:") so that a typed read of a value stored
// as another type reads as none, as the store's callers expect, even though the INI file holds only text.
#include "core/kvstore/key_value_store.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace tavlorin {
namespace {

    // QSettings treats "/" as a group separator and "\\" specially; encode them so any key is one entry.
    QString settingsKey(const QString& key)
    {
        QString encoded = key;
        encoded.replace(QLatin1Char('%'), QLatin1String("%25"));
        encoded.replace(QLatin1Char('/'), QLatin1String("%2F"));
        encoded.replace(QLatin1Char('\\'), QLatin1String("%5C"));
        return encoded;
    }

} // namespace

KeyValueStore::KeyValueStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

QString KeyValueStore::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("tavlorin/preferences.ini"));
}

std::optional<QString> KeyValueStore::getString(const QString& key) const
{
    const QString raw = settings_->value(settingsKey(key)).toString();
    if (!raw.startsWith(QLatin1String("s:")))
        return std::nullopt;
    return raw.mid(2);
}

std::optional<bool> KeyValueStore::getBool(const QString& key) const
{
    const QString raw = settings_->value(settingsKey(key)).toString();
    if (raw == QLatin1String("b:true"))
        return true;
    if (raw == QLatin1String("b:false"))
        return false;
    return std::nullopt;
}

std::optional<qint64> KeyValueStore::getInt(const QString& key) const
{
    const QString raw = settings_->value(settingsKey(key)).toString();
    if (!raw.startsWith(QLatin1String("i:")))
        return std::nullopt;
    bool ok = false;
    const qint64 value = raw.mid(2).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool KeyValueStore::contains(const QString& key) const { return settings_->contains(settingsKey(key)); }

bool KeyValueStore::setString(const QString& key, const QString& value)
{
    reopenAfterFailure();
    settings_->setValue(settingsKey(key), QStringLiteral("s:") + value);
    return write();
}

bool KeyValueStore::setBool(const QString& key, bool value)
{
    reopenAfterFailure();
    settings_->setValue(settingsKey(key), value ? QStringLiteral("b:true") : QStringLiteral("b:false"));
    return write();
}

bool KeyValueStore::setInt(const QString& key, qint64 value)
{
    reopenAfterFailure();
    settings_->setValue(settingsKey(key), QStringLiteral("i:") + QString::number(value));
    return write();
}

bool KeyValueStore::remove(const QString& key)
{
    reopenAfterFailure();
    settings_->remove(settingsKey(key));
    return write();
}

bool KeyValueStore::sync()
{
    reopenAfterFailure();
    return write();
}

bool KeyValueStore::write()
{
    settings_->sync();
    failed_ = settings_->status() != QSettings::NoError;
    return !failed_;
}

void KeyValueStore::reopenAfterFailure()
{
    // QSettings keeps its first error for good, so a write that succeeds after a failed one would still
    // read as failed, and so would every write after a read that found a line it could not parse (the
    // write itself then mends the file). A fresh object on the same file starts without it; Qt hands it the
    // same in-memory entries, the unwritten change included, and it tries the file again as it opens.
    if (!failed_ && settings_->status() == QSettings::NoError)
        return;
    const QString path = settings_->fileName();
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    failed_ = false;
}

QString KeyValueStore::filePath() const { return settings_->fileName(); }

} // namespace tavlorin
