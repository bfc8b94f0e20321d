#pragma once
// Progress kept in the player preferences rather than the saved game (mostly tutorial flags)
// travels to the cloud slot "player_prefs" and back, so that a second device or a reinstall
// does not replay the tutorial. Values only ever grow: an integer keeps the larger of two, a
// text keeps the union of its blank-separated tokens, written joined by one blank with one more
// blank after the last.
//
//   SyncedPrefs& synced = SyncedPrefs::Of(world);          // the world's registry
//   synced.RegisterKey("TutorialCompleted", SyncedPrefType::Int);
//   synced.RegisterProvider(&StepKeys);                    // keys known only at run time
//   PrefsSnapshot now = synced.BuildSnapshot();            // the local values
//   synced.ApplySnapshot(fromCloud);                       // raises the local values
//
// The snapshot and its merges: prefs_snapshot.h. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/cloud/prefs_snapshot.h"

namespace cairn {

class EngineLog;
namespace engine {
class PlayerPrefs;
class World;
}  // namespace engine

class SyncedPrefs {
 public:
  using KeyList = std::vector<std::pair<std::string, SyncedPrefType>>;
  // Yields keys known only at run time; nothing when it has none to give. A plain function, so
  // that registering one twice is seen.
  using Provider = std::optional<KeyList> (*)(engine::World& world);

  static constexpr std::string_view LOG_PREFIX = "[SyncedPrefs]";

  explicit SyncedPrefs(engine::World& world) : world_(&world) {}
  // The world's registry.
  static SyncedPrefs& Of(engine::World& world);

  // Ignored for an empty key; a second registration changes the kind and keeps the place.
  void RegisterKey(std::string_view key, SyncedPrefType type);
  // Ignored when null or registered already.
  void RegisterProvider(Provider provider);
  bool TryGetFixedType(std::string_view key, SyncedPrefType& type) const;
  const KeyList& FixedKeys() const { return fixedKeys_; }

  // The local values of the registered keys: texts that are not empty, integers stored and not 0.
  PrefsSnapshot BuildSnapshot() const;
  // Raises the local values to the snapshot's and saves the preferences once when any rose;
  // how many keys rose. A key that fails is logged and skipped.
  int ApplySnapshot(const std::optional<PrefsSnapshot>& snapshot);

 private:
  engine::PlayerPrefs& Prefs() const;

  engine::World* world_;
  KeyList fixedKeys_;
  std::vector<Provider> providers_;
};

}  // namespace cairn
