/*
 * Keeps one process-wide list of secrets behind a single mutex. RegisterSecret adds each distinct
 * text of four or more characters, and MaskSecrets replaces every listed secret in a copy of the
 * given text.
 */
#include "shell/secret_mask.h"

#include <QStringList>
#include <mutex>

namespace {

// Function-local statics are built on first use, so registering works whatever the order of static
// initialisation.
std::mutex& SecretsLock() {
  static std::mutex lock;
  return lock;
}

QStringList& Secrets() {
  static QStringList secrets;
  return secrets;
}

}  // namespace

void RegisterSecret(const QString& secret) {
  if (secret.size() < 4) return;
  std::lock_guard guard(SecretsLock());
  if (!Secrets().contains(secret)) Secrets().append(secret);
}

QString MaskSecrets(const QString& text) {
  std::lock_guard guard(SecretsLock());
  QString masked = text;
  // Secrets are replaced in the order they were registered, and the caller's text is never
  // changed.
  for (const QString& secret : Secrets()) masked.replace(secret, QStringLiteral("***"));
  return masked;
}
