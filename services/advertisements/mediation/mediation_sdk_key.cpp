#include "services/advertisements/mediation/mediation_sdk_key.h"

#include <algorithm>
#include <cctype>

#ifndef CAIRN_MEDIATION_SDK_KEY
#define CAIRN_MEDIATION_SDK_KEY ""
#endif

namespace cairn::ads {

std::string MediationSdkKey::Build() { return CAIRN_MEDIATION_SDK_KEY; }

bool MediationSdkKey::IsValid(std::string_view key) {
  return key.size() == 86 &&
         std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
}

}  // namespace cairn::ads
