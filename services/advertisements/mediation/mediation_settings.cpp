/*
 * Reads unit settings records that may lack a unit, names advert kinds and matches a settings
 * entry's target to the running platform. The accessors replace a missing unit with fallback
 * values, so callers can read a record without checking its unit first.
 */
#include "services/advertisements/mediation/mediation_settings.h"

#include "engine/app/application.h"

namespace cairn::ads {

namespace {
// Id() and PlacementId() return references, so their fallback must outlive the call; a temporary
// would dangle.
const std::string kNone;
}  // namespace

bool IsKnownMediationAdsType(MediationAdsType type) {
  switch (type) {
    case MediationAdsType::AppOpen:
    case MediationAdsType::Interstitial:
    case MediationAdsType::Rewarded:
    case MediationAdsType::Banner: return true;
  }
  return false;
}

std::string MediationAdsTypeName(MediationAdsType type) {
  switch (type) {
    case MediationAdsType::AppOpen: return "AppOpen";
    case MediationAdsType::Interstitial: return "Interstitial";
    case MediationAdsType::Rewarded: return "Rewarded";
    case MediationAdsType::Banner: return "Banner";
  }
  // A value outside the enumerators, such as 7, falls through the switch and yields "7".
  return std::to_string(static_cast<std::int32_t>(type));
}

const std::string& MediationAdsUnitSettings::Id() const { return unit ? unit->Id() : kNone; }

const std::string& MediationAdsUnitSettings::PlacementId() const { return unit ? unit->PlacementId() : kNone; }

// 0 is no enumerator, so IsKnownMediationAdsType() returns false for the kind of a record without
// a unit.
MediationAdsType MediationAdsUnitSettings::Type() const { return unit ? unit->Type() : static_cast<MediationAdsType>(0); }

std::string MediationAdsUnitSettings::ToString() const { return unit ? unit->Id() : std::string("Empty"); }

std::string ToString(const MediationAdsUnitSettingsPtr& unitSettings) {
  return unitSettings ? unitSettings->ToString() : std::string("Empty");
}

bool MediationSettings::IsSupportPlatform(engine::RuntimePlatform platform) const {
  switch (platform) {
    case engine::RuntimePlatform::Android: return target == SupportedTarget::Android;
    case engine::RuntimePlatform::IPhonePlayer:
    case engine::RuntimePlatform::OSXPlayer: return target == SupportedTarget::IOS;
    default: return false;
  }
}

}  // namespace cairn::ads
