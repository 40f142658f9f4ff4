// The platform's protected per-user credential storage, behind an interface so it can be replaced.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <optional>

namespace tavlorin {

struct CredentialRead {
    bool ok = false;
    // None when nothing is stored under the key.
    std::optional<QString> value;
    QString error;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // `done` runs later on the caller's thread, and never once the store is gone: its callers go with it.
    virtual void read(const QString& key, std::function<void(const CredentialRead&)> done) = 0;
    // `done` gets an empty text on success, the failure otherwise.
    virtual void write(const QString& key, const QString& value, std::function<void(const QString& error)> done) = 0;
};

// The desktop's keychain (Secret Service, Keychain, Credential Manager). Never falls back to a file.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("tavlorin"));
    void read(const QString& key, std::function<void(const CredentialRead&)> done) override;
    void write(const QString& key, const QString& value, std::function<void(const QString& error)> done) override;

private:
    QString service_;
    // The keychain's jobs outlive the store; an answer that comes after it is dropped with this.
    QObject answers_;
};

} // namespace tavlorin
