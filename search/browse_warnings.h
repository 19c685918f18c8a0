// The warnings eBay's Browse API gives with a successful answer (HTTP 200 and a `warnings` array):
// a filter it could not apply, a seller it does not know. The search goes on; the user learns once
// per search, in German, what eBay left out.
#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

struct TBrowseWarning {
  std::string Code;     // errorId, e.g. "12002"
  std::string Message;  // eBay's message
  std::vector<std::pair<std::string, std::string>> Parameters;  // name, value
};

// The German text of one warning: the codes a user can act upon in German, eBay's message otherwise.
QString BrowseWarningText(const TBrowseWarning& warning);

// The text of the one message after the first page; each code and text once.
QString BrowseWarningsText(const std::vector<TBrowseWarning>& warnings);
