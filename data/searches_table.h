// The saved-search table "Searches": its create statement, its creation on first use and its
// rebuild when the statement asks for a newer major version than the table carries.
//
//   CheckAndCreateTables(db);                                  // creates Searches when missing
//   ReorgDB(db, QryCreateSearches(), presenter);               // rebuilds an older Searches
//
// The rebuild renames the old table to the first free "Searches_Old_<n>", creates the new one and
// copies every row, field by field with names compared without regard to case (fields the old
// table lacks stay null). It runs in one transaction: when it fails, nothing of it remains and
// the old table keeps every row under its own name; the backup stays after a finished rebuild.
#pragma once

#include <QString>

#include "shell/task_message.h"

class TDatabase;

// "CREATE TABLE Searches (" ... "USER MINOR VERSION 0" ");", one column per line.
const QString& QryCreateSearches();
QString SearchesTableName();

void CheckAndCreateTables(TDatabase& db, const QString& createStatement = QryCreateSearches());

// The first "<table>_Old_<n>" (n = 1, 2, ...) that names no table.
QString FreeBackupName(const TDatabase& db, const QString& table);

// true when it rebuilt the table. Shows the warning "Datenbankaktualisierung notwendig" first and
// keeps the hourglass while it copies. Throws TDatabaseError when the rebuild fails.
bool ReorgDB(TDatabase& db, TTaskPresenter& presenter, const QString& createStatement = QryCreateSearches());
