// The German reason of a database error for the user ("Auf dem Datenträger ist nicht genug Platz
// frei."); SQLite's own text goes to the log.
#pragma once

#include <QSqlError>
#include <QString>

QString DatabaseErrorReason(const QSqlError& error);
