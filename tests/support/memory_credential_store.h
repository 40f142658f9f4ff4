// A credential store that keeps its values in a map the test owns, instead of the desktop keychain.
#pragma once

#include "core/cloud/credential_store.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <map>

namespace tavlorin::fixtures {

// Answers a turn of the event loop later, as the keychain does.
class MemoryCredentialStore : public CredentialStore {
public:
    explicit MemoryCredentialStore(std::map<QString, QString>* values) : values_(values) { }
    void read(const QString& key, std::function<void(const CredentialRead&)> done) override
    {
        CredentialRead result { true, std::nullopt, {} };
        if (values_->count(key))
            result.value = (*values_)[key];
        QTimer::singleShot(0, &guard_, [done, result] { done(result); });
    }
    void write(const QString& key, const QString& value, std::function<void(const QString&)> done) override
    {
        (*values_)[key] = value;
        QTimer::singleShot(0, &guard_, [done] { done(QString()); });
    }

private:
    std::map<QString, QString>* values_;
    // Answers still queued when the container goes are dropped with it.
    QObject guard_;
};

} // namespace tavlorin::fixtures
