#pragma once
// Which tutorial progress travels with the player: the tutorial keeps its flags in the player
// preferences, and these are the keys the cloud preferences sync carries to another device (and
// the only ones). The tutorial's global flags are fixed; each step's completion flag and its
// "analytics already sent" flag are known only from the loaded definitions.
//
//   TutorialCloudPrefs::Register(world);   // once, after the app's first scene has loaded
//
// It writes no preference itself.

#include <optional>

#include "client/cloud/synced_prefs.h"

namespace cairn {

class Definitions;
namespace engine {
class World;
}

class TutorialCloudPrefs {
 public:
  // "firstTutorialLaunch", "TutorialCompleted" and "weaponSpawned" as integers,
  // "exceptionCaseTutorial" as a text, and the step keys' provider, in the world's registry.
  static void Register(engine::World& world);

  // For every tutorial step in definitions order: its id (unless empty), then its analytics id
  // with "_analyticsPushed" (unless empty), all integers. Nothing while the game core or its
  // definitions are missing, or when reading them fails.
  static std::optional<SyncedPrefs::KeyList> EnumerateDynamicKeys(engine::World& world);

  // The same keys from definitions at hand.
  static SyncedPrefs::KeyList StepKeys(const Definitions& definitions);
};

}  // namespace cairn
