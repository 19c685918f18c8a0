#include "shell/secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Virelo");

// Runs a job to its end. QtKeychain answers through the event loop of the thread that owns the
// job; without an application object there is none, and the store counts as unavailable.
TSecretStore::TResult Run(QKeychain::Job& job) {
  if (!QCoreApplication::instance()) return TSecretStore::TResult::Unavailable;
  job.setAutoDelete(false);
  job.setInsecureFallback(false);  // never a plain file of QtKeychain's own
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  switch (job.error()) {
    case QKeychain::NoError: return TSecretStore::TResult::Ok;
    case QKeychain::EntryNotFound: return TSecretStore::TResult::NotFound;
    default: return TSecretStore::TResult::Unavailable;
  }
}

std::unique_ptr<TSecretStore>& Current() {
  static std::unique_ptr<TSecretStore> store = std::make_unique<TKeychainStore>();
  return store;
}

}  // namespace

TSecretStore::TResult TKeychainStore::Read(const QString& key, QString& secret) {
  QKeychain::ReadPasswordJob job(kService);
  job.setKey(key);
  const TResult result = Run(job);
  if (result == TResult::Ok) secret = job.textData();
  return result;
}

TSecretStore::TResult TKeychainStore::Write(const QString& key, const QString& secret) {
  QKeychain::WritePasswordJob job(kService);
  job.setKey(key);
  job.setTextData(secret);
  return Run(job);
}

TSecretStore::TResult TKeychainStore::Remove(const QString& key) {
  QKeychain::DeletePasswordJob job(kService);
  job.setKey(key);
  return Run(job);
}

TSecretStore& SecretStore() { return *Current(); }

void SetSecretStore(std::unique_ptr<TSecretStore> store) {
  Current() = store ? std::move(store) : std::make_unique<TKeychainStore>();
}
