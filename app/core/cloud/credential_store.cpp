// The desktop's keychain as the credential store.
#include "core/cloud/credential_store.h"

#include <qt6keychain/keychain.h>

namespace tavlorin {

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(std::move(service))
{
}

void KeychainCredentialStore::read(const QString& key, std::function<void(const CredentialRead&)> done)
{
    // The job deletes itself once it has emitted finished, so the store never frees it; the
    // lambda's raw pointer is only used inside that signal.
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(true);
    // With the fallback off, a desktop without a usable keychain makes the job fail, and the
    // failure reaches `done` as an error text.
    job->setInsecureFallback(false);
    job->setKey(key);
    // Binding to answers_ disconnects the lambda when the store is destroyed, so a late finished
    // signal runs nothing.
    QObject::connect(job, &QKeychain::Job::finished, &answers_, [job, done = std::move(done)] {
        CredentialRead result;
        if (job->error() == QKeychain::NoError) {
            result.ok = true;
            result.value = job->textData();
        } else if (job->error() == QKeychain::EntryNotFound) {
            result.ok = true;
        } else {
            result.error = job->errorString();
        }
        done(result);
    });
    job->start();
}

void KeychainCredentialStore::write(
    const QString& key, const QString& value, std::function<void(const QString& error)> done)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, &answers_, [job, done = std::move(done)] {
        // An empty text means success, as the interface promises.
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

} // namespace tavlorin
