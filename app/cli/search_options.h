// The command line of virelo-cli search, read into a mask snapshot.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "search/search_mask.h"
#include "shell/info_options.h"

struct TSearchOptions {
  TSearchMask Mask;
  std::optional<QString> ExcludeListFile;  // default: the settings' global exclusion list
  bool Answer = false;                      // --yes / --no
  std::optional<TSearchApi> Api;            // --api finding|browse; default: the settings' SearchApi
  std::optional<int> ParallelRequests;      // --parallel N (1-10); default: the settings' ParallelRequests
};

// Nothing on a usage error; `error` then says what was wrong.
std::optional<TSearchOptions> ParseSearchOptions(const QStringList& args, QString& error);
QString SearchUsage();
