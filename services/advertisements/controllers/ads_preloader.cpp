/*
 * Formats the error text of a failed preload, one numbered line per try under a heading with the
 * unit and the number of tries.
 */
#include "services/advertisements/controllers/ads_preloader.h"

#include <cstdio>

namespace cairn::ads {

std::string AdsPreloadTryLine(const Callback<bool>& result, std::size_t position) {
  char number[32];
  // Position 0 gives 01 and position 99 gives 100: two digits are a minimum.
  std::snprintf(number, sizeof number, "%02zu", position + 1);
  return std::string(number) + ": " + result.Error();
}

std::string AdsFailedPreloadReport(const std::string& requestText, const std::vector<Callback<bool>>& tries) {
  std::string text = "Failed Preload: " + requestText + " try count: " + std::to_string(tries.size()) + "\n";
  for (std::size_t i = 0; i < tries.size(); ++i) {
    if (i > 0) text += "\n";
    text += AdsPreloadTryLine(tries[i], i);
  }
  return text;
}

}  // namespace cairn::ads
