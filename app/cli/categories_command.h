// virelo-cli categories refresh | list | path ID
#pragma once

#include <QStringList>

int RunCategoriesCommand(const QStringList& args);
