// Value texts in the forms eBay writes them.
#pragma once

#include <string>
#include <string_view>

#include "sandbox/utc_time.h"

namespace sandbox {

// At least one decimal, at most two, no trailing zero beyond the first: 4.0, 2.5, 59.99.
std::string DecimalText(double value);

// A duration as xs:duration with days: P1DT8H5M15S; P0DT0H0M0S for anything not positive.
std::string TimeLeftText(UtcMillis left);

// eBay's feedback star for a feedback score ("None" below 10, "Yellow" from 10, ...).
std::string_view FeedbackRatingStar(int score);

// Percent-encoding of a query value (unreserved characters stay, blanks become %20).
std::string UrlEncode(std::string_view text);

}  // namespace sandbox
