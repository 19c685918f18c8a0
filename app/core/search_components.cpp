/*
 * Gives a search its components for parallel calls. The data module's own component is always
 * first, and the extras are created lazily and kept, so later searches reuse the same objects in
 * the same positions.
 */
#include "app/core/search_components.h"

#include <algorithm>

// Copies the session, HTTP transport, thread priority and event mode of the first component, so an
// extra calls exactly as the first one does.
void TSearchComponents::Configure(TeBay& extra, TeBay& first) {
  extra.SetSession(first.Session());
  extra.SetHTTP(first.HTTP());
  extra.SetThreadPriority(first.ThreadPriority());
  extra.SetEventMode(first.EventMode());
}

// Extra i lives at FFinding[i-1], and the list only grows. Asking for 3 and then for 2 reuses the
// first extra, and a count of 1 or less returns only the data module's component.
std::vector<TeBay*> TSearchComponents::Finding(int count) {
  std::vector<TeBay*> components{&FDM.eBayFinding};
  for (int i = 1; i < count; ++i) {
    if (FFinding.size() < static_cast<size_t>(i)) {
      FFinding.push_back(std::make_unique<TeBayFinding>());
      Configure(*FFinding.back(), FDM.eBayFinding);
    }
    components.push_back(FFinding[i - 1].get());
  }
  return components;
}

std::vector<TeBay*> TSearchComponents::Browse(int count) {
  std::vector<TeBay*> components{&FDM.eBayBrowse};
  for (int i = 1; i < count; ++i) {
    if (FBrowse.size() < static_cast<size_t>(i)) {
      FBrowse.push_back(std::make_unique<TeBayBrowse>());
      Configure(*FBrowse.back(), FDM.eBayBrowse);
      // Each new Browse extra is given the first component's application token instead of fetching
      // its own.
      FBrowse.back()->ShareApplicationToken(FDM.eBayBrowse.ApplicationToken());
    }
    components.push_back(FBrowse[i - 1].get());
  }
  return components;
}
