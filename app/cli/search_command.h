// virelo-cli search [options] and virelo-cli typo TEXT
#pragma once

#include <QStringList>

int RunSearchCommand(const QStringList& args);
int RunTypoCommand(const QStringList& args);
