// virelo-cli watch: the search agent without a window.
//   watch [--once] [--name NAME] [--api finding|browse]   runs the watched searches; one TSV line
//                                                        per new listing (the result table's columns)
//   watch add NAME [search options]                     saves NAME as a watched search
//   watch list                                          name, last run, state, listings not looked at
//   watch remove NAME                                   ends watching NAME (the saved search stays)
#pragma once

#include <QStringList>

int RunWatchCommand(const QStringList& args);
