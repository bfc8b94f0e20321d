#pragma once
// The advert mediation SDK's key and the build's two ad units: the build's advert account, given
// at deployment (the configure options CAIRN_MEDIATION_SDK_KEY, CAIRN_MEDIATION_REWARDED_UNIT and
// CAIRN_MEDIATION_INTERSTITIAL_UNIT), never in the source and never in a log line. A build
// without the key offers no adverts.

#include <string>
#include <string_view>

namespace cairn::ads {

struct MediationSdkKey {
  // The key this build was configured with; empty when none.
  static std::string Build();
  // 86 letters, digits or underscores.
  static bool IsValid(std::string_view key);
  // The unit ids this build was configured with; empty when none.
  static std::string RewardedUnit();
  static std::string InterstitialUnit();
  // 16 hexadecimal digits.
  static bool IsUnitId(std::string_view id);
};

}  // namespace cairn::ads
