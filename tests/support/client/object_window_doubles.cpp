/*
 * Test doubles that replace the windows opened by world objects and log what each was asked to
 * show. Installation puts a recording component on a template at the real window's path and
 * registers the real class's key, so a lookup by that class reaches the double. The log lives in
 * the world's statics, so windows of one world append to one list in call order. Storage, trade
 * and bench doubles also ask the manager to show them, while those given parameters only record.
 * Install before an object opens a window.
 */
#include "tests/support/client/object_window_doubles.h"

#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/unlockable_object.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "logic/locations/island_object_defs.h"

namespace cairn::testsupport {
namespace {

void Record(engine::World& world, std::string line) { ObjectWindowShows::Of(world).Lines.push_back(std::move(line)); }

// TW is the window class the objects ask for and Recording the component that answers; the path
// comes from TW, so the template stands where TW is looked up.
template <class TW, class Recording>
void AddStandIn(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  const std::string path = ui::WindowType::Of<TW>().ResourcePath();
  resources.AddTemplate(path, [](engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    // Anchors from 0,0 to 1,1 stretch the root over its whole parent.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    root.AddComponent<Recording>();
  });
  // The objects ask for their windows by the class's key, as the real screens register it.
  ui::WindowTypes::Of(world).Register<TW>();
}

}  // namespace

// Id 3 with config driftwood_chest and no icon gives "storage 3 driftwood_chest"; a null config
// gives "storage 3 none". The start items are ignored.
void RecordingOtherStorageUI::ShowForStorage(int32_t storageId, const IslandSpawnable* config, StartItems&,
                                             const std::string& iconOverride) {
  StorageId = storageId;
  Record(GetWorld(), "storage " + std::to_string(storageId) + " " + (config != nullptr ? config->Id : std::string("none")) +
                         (iconOverride.empty() ? std::string() : " " + iconOverride));
  // Shown by the base class, since that is the key registered, not the recording one.
  ui::UiWindowsManager::Instance(GetWorld()).Show<OtherStorageUI>();
}

void RecordingTradeCompleteView::ShowForTrade(int32_t tradeId, const std::string& configId) {
  Record(GetWorld(), "trade " + std::to_string(tradeId) + " " + configId);
  ui::UiWindowsManager::Instance(GetWorld()).Show<TradeCompleteView>();
}

void RecordingWorkBenchView::ShowFor(int32_t fabriqueId) {
  Record(GetWorld(), "bench " + std::to_string(fabriqueId));
  ui::UiWindowsManager::Instance(GetWorld()).Show<WorkBenchView>();
}

void RecordingParsingWorkBenchUI::SetParameters(const ParsingWorkBenchData& parameters) {
  Record(GetWorld(), "parsing " + std::to_string(parameters.FactoryId));
}

void RecordingUpgradePopUp::SetParameters(const UpgradePopUpData& parameters) {
  Record(GetWorld(), "upgrade " + std::to_string(parameters.BuildContainerId));
}

void RecordingUnlockForKeyUI::SetParameters(const UnlockForKeyParameters& parameters) {
  // Kept as a bare pointer for SpendKey, so the object must still exist when that is called.
  Unlockable = parameters.Unlockable;
  Record(GetWorld(), "unlock " + std::to_string(parameters.ObjectId));
}

// Unlocks before hiding; without an object it only hides the window.
void RecordingUnlockForKeyUI::SpendKey() {
  if (Unlockable != nullptr) Unlockable->Unlock();
  ui::UiWindowsManager::Instance(GetWorld()).Hide<UnlockForKeyUI>();
}

void RecordingElevatorWindowUI::SetParameters(const ElevatorWindowUIParameters& parameters) {
  Record(GetWorld(), "elevator " + parameters.ElevatorId);
}

void RecordingUsableSoundController::Setup(User::IUsable& usable) {
  // The handler holds a Ref and checks it on each use, so a use after the component is gone counts
  // nothing.
  User::AddOnUse(usable, [self = engine::Ref<RecordingUsableSoundController>(this)] {
    if (RecordingUsableSoundController* sound = self.Get()) ++sound->UsesHeard;
  });
}

void InstallObjectWindowStandIns(engine::World& world) {
  AddStandIn<OtherStorageUI, RecordingOtherStorageUI>(world);
  AddStandIn<TradeCompleteView, RecordingTradeCompleteView>(world);
  AddStandIn<WorkBenchView, RecordingWorkBenchView>(world);
  AddStandIn<ParsingWorkBenchUI, RecordingParsingWorkBenchUI>(world);
  AddStandIn<UpgradePopUp, RecordingUpgradePopUp>(world);
  AddStandIn<UnlockForKeyUI, RecordingUnlockForKeyUI>(world);
  AddStandIn<ElevatorWindowUI, RecordingElevatorWindowUI>(world);
}

}  // namespace cairn::testsupport
