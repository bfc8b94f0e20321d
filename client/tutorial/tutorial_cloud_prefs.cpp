/*
 * Registers the tutorial's preference keys with the world's synced preferences. The fixed names
 * are given once, while the step keys come from a callback, so they can follow definitions that
 * load after registration.
 */
#include "client/tutorial/tutorial_cloud_prefs.h"

#include <exception>
#include <string>

#include "client/core/game_core.h"
#include "core/defs/definitions.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn {

void TutorialCloudPrefs::Register(engine::World& world) {
  SyncedPrefs& synced = SyncedPrefs::Of(world);
  synced.RegisterKey("firstTutorialLaunch", SyncedPrefType::Int);
  synced.RegisterKey("TutorialCompleted", SyncedPrefType::Int);
  synced.RegisterKey("weaponSpawned", SyncedPrefType::Int);
  synced.RegisterKey("exceptionCaseTutorial", SyncedPrefType::String);
  synced.RegisterProvider(&TutorialCloudPrefs::EnumerateDynamicKeys);
}

std::optional<SyncedPrefs::KeyList> TutorialCloudPrefs::EnumerateDynamicKeys(engine::World& world) {
  const GameCore* core = GameCore::Instance(world);
  // The core is tested before it is asked anything, and the definitions before they are
  // dereferenced below. No value means the keys are unknown for now, unlike an empty list, which
  // is the answer for definitions that name no step.
  if (core == nullptr || !core->IsInitialized() || core->GetDefinitions() == nullptr) return std::nullopt;
  // A snapshot is built on a timer and on pause: a fault in the definitions costs this round the
  // step keys, never the sync.
  try {
    return StepKeys(*core->GetDefinitions());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

SyncedPrefs::KeyList TutorialCloudPrefs::StepKeys(const Definitions& definitions) {
  SyncedPrefs::KeyList keys;
  for (const TutorialItem* step : definitions.GetAll<TutorialItem>()) {
    if (!step->Id.empty()) keys.emplace_back(step->Id, SyncedPrefType::Int);
    // A step with id "A" and analytics id "B" yields the keys "A" and "B_analyticsPushed".
    if (!step->AnalyticTutorialId.empty()) keys.emplace_back(step->AnalyticTutorialId + "_analyticsPushed", SyncedPrefType::Int);
  }
  return keys;
}

}  // namespace cairn
