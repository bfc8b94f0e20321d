/*
 * Turns ads results into text and reads platform, identifier and log from the world, so the
 * templates in the header need only a forward declaration of World.
 */
#include "services/advertisements/advertisement_common.h"

#include "engine/app/application.h"
#include "engine/scene/world.h"

namespace cairn::ads {

std::string_view AdsResultName(AdsResult result) {
  switch (result) {
    case AdsResult::Skipped: return "Skipped";
    case AdsResult::Failed: return "Failed";
    case AdsResult::Finished: return "Finished";
  }
  // Reached only by a value outside the three enumerators, such as one cast from an integer; it
  // reads as Failed.
  return "Failed";
}

engine::RuntimePlatform AdvertisementsHelper::Platform(const engine::World& world) { return world.App().Platform(); }

const std::string& AdvertisementsHelper::Identifier(const engine::World& world) { return world.App().Identifier(); }

std::string AdvertisementsHelper::SettingsNotFoundMessage(const engine::World& world) {
  return std::string(log) + " Settings not found with app platform: " +
         std::string(engine::RuntimePlatformName(Platform(world))) + ", identifier: " + Identifier(world) + " ";
}

// The log line carries the helper's prefix, while the callback's error holds the bare text for the
// caller.
Callback<AdsData> AdvertisementsHelper::PlacementNotFound(engine::World& world, const std::string& placementId) {
  const std::string error = "Placement not found with id: " + placementId;
  LogError(world, std::string(log) + " " + error);
  return Callback<AdsData>(false, AdsData(placementId, AdsResult::Failed, AdsFailedReason::Internal), error);
}

void AdvertisementsHelper::LogError(engine::World& world, const std::string& line) { world.Log().LogError(line); }

}  // namespace cairn::ads
