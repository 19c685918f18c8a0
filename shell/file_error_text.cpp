/*
 * Maps an errno value onto one German sentence. Related codes share a sentence, such as a full
 * disk and an exhausted quota, and any other value gets a general one.
 */
#include "shell/file_error_text.h"

#include <cerrno>

QString FileErrorReason(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case EFBIG:
      return QStringLiteral("Die Datei ist zu groß für den Datenträger.");
    case EACCES:
    case EPERM:
      return QStringLiteral("Es fehlt die Berechtigung, dort zu schreiben.");
    case EROFS:
      return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    // Both a running program's file and a busy resource are reported as a file in use.
    case ETXTBSY:
    case EBUSY:
      return QStringLiteral("Die Datei wird gerade von einem anderen Programm verwendet.");
    // A missing path component and a path component that is not a folder both mean the folder is
    // not there.
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("Der Ordner existiert nicht.");
    case EISDIR:
      return QStringLiteral("An dieser Stelle liegt ein Ordner.");
    case EIO:
      return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
    default:
      return QStringLiteral("Die Datei konnte nicht geschrieben werden.");
  }
}
