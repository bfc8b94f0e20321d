/*
 * Turns the build's compile-time macros into strings and checks the form of a key or unit id by
 * length and character class alone.
 */
#include "services/advertisements/mediation/mediation_sdk_key.h"

#include <algorithm>
#include <cctype>

#ifndef CAIRN_MEDIATION_SDK_KEY
#define CAIRN_MEDIATION_SDK_KEY ""
#endif
#ifndef CAIRN_MEDIATION_REWARDED_UNIT
#define CAIRN_MEDIATION_REWARDED_UNIT ""
#endif
#ifndef CAIRN_MEDIATION_INTERSTITIAL_UNIT
#define CAIRN_MEDIATION_INTERSTITIAL_UNIT ""
#endif

namespace cairn::ads {

std::string MediationSdkKey::Build() { return CAIRN_MEDIATION_SDK_KEY; }

bool MediationSdkKey::IsValid(std::string_view key) {
  // The length is tested first, so a text of 85 or 87 characters fails unscanned; bytes are taken
  // as unsigned char because std::isalnum is undefined for negative values.
  return key.size() == 86 &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

std::string MediationSdkKey::RewardedUnit() { return CAIRN_MEDIATION_REWARDED_UNIT; }

std::string MediationSdkKey::InterstitialUnit() { return CAIRN_MEDIATION_INTERSTITIAL_UNIT; }

bool MediationSdkKey::IsUnitId(std::string_view id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace cairn::ads
