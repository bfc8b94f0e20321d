#pragma once
// Stand-ins of the windows a use of a world object opens (storage, trade-complete, work bench,
// parsing table, upgrade, unlock-for-key), registered under their templates and keys so the
// objects find them. Each keeps what it was shown with and then shows itself through the
// manager, as the real screens do; a sound controller that counts the uses it heard.
//
//   testsupport::InstallObjectWindowStandIns(world);
//   ... the chest is opened ...
//   auto* storage = windows.Get<OtherStorageUI>();   // a RecordingOtherStorageUI
//   EXPECT_EQ(testsupport::ObjectWindowShows::Of(world).Lines, (std::vector<std::string>{"storage 3 driftwood_chest"}));

#include <string>
#include <vector>

#include "client/world/objects/island_object.h"
#include "client/world/objects/object_windows.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"

namespace cairn::testsupport {

// What the stand-ins were shown with, in order: "storage <id> <config or none> <icon>",
// "trade <trade id> <config>", "bench <id>", "parsing <factory id>", "upgrade <container id>",
// "unlock <object id>".
struct ObjectWindowShows {
  static ObjectWindowShows& Of(engine::World& world) { return world.Statics().Get<ObjectWindowShows>(); }
  std::vector<std::string> Lines;
};

class RecordingOtherStorageUI final : public OtherStorageUI {
 public:
  void ShowForStorage(int32_t storageId, const IslandSpawnable* config, StartItems& startItems,
                      const std::string& iconOverride) override;
  int32_t StorageId = -1;
};

class RecordingTradeCompleteView final : public TradeCompleteView {
 public:
  void ShowForTrade(int32_t tradeId, const std::string& configId) override;
};

class RecordingWorkBenchView final : public WorkBenchView {
 public:
  void ShowFor(int32_t fabriqueId) override;
};

class RecordingParsingWorkBenchUI final : public ParsingWorkBenchUI {
 public:
  void SetParameters(const ParsingWorkBenchData& parameters) override;
};

class RecordingUpgradePopUp final : public UpgradePopUp {
 public:
  void SetParameters(const UpgradePopUpData& parameters) override;
};

class RecordingUnlockForKeyUI final : public UnlockForKeyUI {
 public:
  void SetParameters(const UnlockForKeyParameters& parameters) override;
  // As the real window does once the key was spent.
  void SpendKey();
  IUnlockableObject* Unlockable = nullptr;
};

class RecordingElevatorWindowUI final : public ElevatorWindowUI {
 public:
  void SetParameters(const ElevatorWindowUIParameters& parameters) override;
};

class RecordingUsableSoundController final : public UsableSoundController {
 public:
  void Setup(User::IUsable& usable) override;
  int UsesHeard = 0;
};

// Registers the seven stand-ins' templates and keys, once per app.
void InstallObjectWindowStandIns(engine::World& world);

}  // namespace cairn::testsupport
