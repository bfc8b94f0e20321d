#pragma once
// The windows a use of a world object opens, as the world objects see them: the other-storage
// window of a chest or a corpse, the trade-complete window of a broken factory, the work bench
// and the parsing table, a decoration's upgrade pop-up, the unlock-for-key window, an elevator's
// floor choice and the traders' windows. The objects ask for each by its class's name as a key
// (client/ui/window_by_key.h): the screens that implement them derive from these classes and
// register their templates at "UI/" + the class's name and the class's key. Until they exist a use
// logs that its window is not registered and
// ends as it would after the window.
//
// The dialogue window is reached through DialogueWindowSeam: the HUD's dialogue view plugs its
// show operation in, so the world objects need no header of the HUD.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "client/ui/pop_up.h"
#include "core/defs/hashed_id.h"
#include "client/ui/ui_window.h"

namespace cairn {

class DialogueChain;
class IslandSpawnable;
class IUnlockableObject;
struct UnlockableObjectDef;

// The item counts a storage window starts from (item id to count).
using StartItems = std::map<std::string, int>;

class OtherStorageUI : public ui::UiWindow<OtherStorageUI> {
 public:
  // config: the chest's or the mob's definition, or none; iconOverride empty for the default icon.
  // startItems is the object's own record, which the window keeps up to date while it is open.
  virtual void ShowForStorage(int32_t storageId, const IslandSpawnable* config, StartItems& startItems,
                              const std::string& iconOverride) = 0;
};

class TradeCompleteView : public ui::UiWindow<TradeCompleteView> {
 public:
  virtual void ShowForTrade(int32_t tradeId, const std::string& configId) = 0;
};

class WorkBenchView : public ui::UiWindow<WorkBenchView> {
 public:
  virtual void ShowFor(int32_t fabriqueId) = 0;
};

class ParsingWorkBenchUI;
struct ParsingWorkBenchData {
  using Window = ParsingWorkBenchUI;
  int32_t FactoryId = 0;
};
class ParsingWorkBenchUI : public ui::UiWindow<ParsingWorkBenchUI>, public ui::ParametrizedWindow<ParsingWorkBenchData> {};

class UpgradePopUp;
struct UpgradePopUpData {
  using Window = UpgradePopUp;
  int32_t BuildContainerId = 0;
};
class UpgradePopUp : public ui::UiWindow<UpgradePopUp>, public ui::ParametrizedWindow<UpgradePopUpData> {};

class UnlockForKeyUI;
struct UnlockForKeyParameters {
  using Window = UnlockForKeyUI;
  UnlockForKeyParameters(int32_t objectId, const UnlockableObjectDef* config, IUnlockableObject* unlockable)
      : ObjectId(objectId), Config(config), Unlockable(unlockable) {}
  int32_t ObjectId = 0;
  const UnlockableObjectDef* Config = nullptr;
  // The window calls its Unlock once the key was spent.
  IUnlockableObject* Unlockable = nullptr;
};
class UnlockForKeyUI : public ui::UiWindow<UnlockForKeyUI>, public ui::ParametrizedWindow<UnlockForKeyParameters> {};

// The floor choice of a location's elevator.
class ElevatorWindowUI;
struct ElevatorWindowUIParameters {
  using Window = ElevatorWindowUI;
  std::string ElevatorId;
};
class ElevatorWindowUI : public ui::UiWindow<ElevatorWindowUI>, public ui::ParametrizedWindow<ElevatorWindowUIParameters> {};

// The traders' windows: the resources trader's of a trader type, and the revival trader's.
class ResourcesTraderUI;
struct ResourcesTraderUIParameters {
  using Window = ResourcesTraderUI;
  explicit ResourcesTraderUIParameters(std::string traderType) : TraderType(std::move(traderType)) {}
  std::string TraderType;
};
class ResourcesTraderUI : public ui::UiWindow<ResourcesTraderUI>,
                          public ui::ParametrizedWindow<ResourcesTraderUIParameters> {};
class RevivalTraderUI : public ui::UiWindow<RevivalTraderUI, ui::PopUp> {};

// The motorcycle's window: its bag, fuel and charge beside the player's items.
class MotorcycleBagUI;
struct MotorcycleBagUIParameters {
  using Window = MotorcycleBagUI;
  explicit MotorcycleBagUIParameters(WithIdItemHashName motorcycleId) : MotorcycleId(motorcycleId) {}
  WithIdItemHashName MotorcycleId;
};
class MotorcycleBagUI : public ui::UiWindow<MotorcycleBagUI>, public ui::ParametrizedWindow<MotorcycleBagUIParameters> {};

// Where the dialogue window plugs in: its show operation, once per world.
class DialogueWindowSeam {
 public:
  using ShowChain = std::function<void(const DialogueChain& chain, std::function<void()> onClose)>;
  static DialogueWindowSeam& Of(engine::World& world) { return world.Statics().Get<DialogueWindowSeam>(); }
  void SetShow(ShowChain show) { show_ = std::move(show); }
  bool HasShow() const { return static_cast<bool>(show_); }
  void Show(const DialogueChain& chain, std::function<void()> onClose) const { show_(chain, std::move(onClose)); }

 private:
  ShowChain show_;
};

}  // namespace cairn
