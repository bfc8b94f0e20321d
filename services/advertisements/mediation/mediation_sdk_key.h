#pragma once
// The advert mediation SDK's key: the build's advert account, given at deployment (the configure
// option CAIRN_MEDIATION_SDK_KEY), never in the source and never in a log line. A build without
// it offers no adverts.

#include <string>
#include <string_view>

namespace cairn::ads {

struct MediationSdkKey {
  // The key this build was configured with; empty when none.
  static std::string Build();
  // 86 letters, digits or underscores.
  static bool IsValid(std::string_view key);
};

}  // namespace cairn::ads
