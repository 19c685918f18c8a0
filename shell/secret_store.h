// Where a secret of the settings is kept: the desktop's secret store (the Secret Service of GNOME
// or KDE, reached through QtKeychain). The store can be replaced (tests put in their own); without
// a running application object or when no secret store answers, it reports itself unavailable and
// the caller keeps the secret elsewhere.
#pragma once

#include <QString>

#include <memory>

class TSecretStore {
 public:
  enum class TResult { Ok, NotFound, Unavailable };

  virtual ~TSecretStore() = default;
  virtual TResult Read(const QString& key, QString& secret) = 0;
  virtual TResult Write(const QString& key, const QString& secret) = 0;
  virtual TResult Remove(const QString& key) = 0;
};

// The desktop's secret store under the service name "Virelo".
class TKeychainStore : public TSecretStore {
 public:
  TResult Read(const QString& key, QString& secret) override;
  TResult Write(const QString& key, const QString& secret) override;
  TResult Remove(const QString& key) override;
};

// The store the program uses: the desktop's unless another was set.
TSecretStore& SecretStore();
// Replaces the store; null puts the desktop's back.
void SetSecretStore(std::unique_ptr<TSecretStore> store);
