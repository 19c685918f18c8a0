// The checks of the search mask before a search starts, in their fixed order.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "search/search_mask.h"

struct TValidationFailure {
  QString Headline;
  QString Text;
  QString FocusControl;   // the control to focus, e.g. "EdtPriceMin"
  bool EnableControls;    // the window returns to idle (end-time rules) or stays as it is
};

// The first rule the mask breaks, or nothing. nowLocal is the local date and time of the check.
std::optional<TValidationFailure> ValidateMask(const TSearchMask& mask, platform::TDateTime nowLocal,
                                               const QLocale& locale);
