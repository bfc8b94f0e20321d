#pragma once
// The workbench window: the screen of a placed production factory that is not a dismantling
// table. The refinery panel (the bench's icon and name, two ingredient slots, the fuel slot, the
// result slot, the fuel gauge, the time left, the take, upgrade and what-creates buttons and the
// speed-up buttons) above the refinery inventory, from which items are dragged into the slots.
//
//   WindowByKey<WorkBenchView>(world, window_keys::kWorkBenchView, "a factory's use")->ShowFor(benchId);
//
// The window changes the game only through the work benches' commands and redraws from their
// events. A bench the logic does not know opens nothing (logged).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/craft/work_bench_slot.h"
#include "client/world/objects/object_windows.h"
#include "core/events/lifetime.h"

namespace cairn {
struct OnRecipeOpenEvent;
struct StorageChangeEvent;
struct UpgradeFactoryEvent;
struct WorkBenchModuleUpdateEvent;
namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class InventoryViewRefinery;
class SpeedUpAbstract;
class WorkBenchLinesRendererController;

// The four slots of the refinery panel and its compare label.
struct WorkBenchSlots {
  engine::Ref<RefineryItemTouchHandler> First;
  engine::Ref<RefineryItemTouchHandler> Second;
  engine::Ref<RefineryItemTouchHandler> Fuel;
  engine::Ref<RefineryItemTouchHandler> Result;
  engine::Ref<WorkBenchItemsComparer> _itemsComparer;
  int SlotCount = 0;  // active ingredient slots

  void Setup(engine::World& world, int32_t factoryId);
  void Update();
};

class RefineryView final : public engine::Behaviour {
 public:
  static constexpr const char* WHAT_CREATES_KEY = "what_creates_key";
  static constexpr const char* UPGRADE_FURNITURE_BTN_KEY = "upgrade_furniture_btn_key";
  static constexpr const char* COMPLETE_CRAFT_KEY = "complete_craft_key";
  static constexpr const char* LEFT_AMOUNT_KEY = "Left_key";

  RefineryView() = default;
  RefineryView(const RefineryView& original);

  engine::Ref<engine::Image> _refineryIcon;
  engine::Ref<engine::Image> _leftFuelFill;
  engine::Ref<engine::Button> _whatCreatesButton;
  engine::Ref<engine::Button> _upgradeButton;
  engine::Ref<engine::Button> _takeButton;
  std::vector<engine::Ref<SpeedUpAbstract>> _speedUpAbstractButtons;
  engine::Ref<engine::Text> _refineryName;
  engine::Ref<engine::Text> _whatCreatesButtonText;
  engine::Ref<engine::Text> _upgradeButtonText;
  engine::Ref<engine::Text> _takeButtonText;
  engine::Ref<engine::Text> _leftFuelAmountText;
  engine::Ref<engine::Text> _timeLeftText;
  engine::Ref<engine::Image> _timeLeftFill;
  WorkBenchSlots _slots;
  engine::Ref<engine::Animator> viewAnimator;
  engine::Ref<WorkBenchLinesRendererController> linesController;

  void TrySetup(int32_t factoryId, std::function<int()> currentStorageIdGetter);
  void Redraw();
  void UpdateState() { _slots.Update(); }
  void TakeItemActiveCheck();
  void DrawTime();
  void SetupNeedFuel(bool value);
  void SetupSlotCount(int slotCount);
  void Localize();
  int32_t FactoryId() const { return _factoryId; }
  const WorkBenchSlots& Slots() const { return _slots; }

  void OnStorageChange(const StorageChangeEvent& event);
  void OnBenchesUpdate(const WorkBenchModuleUpdateEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const WorkBenchStateWrapper* Bench() const;
  void Take();
  void OpenWhatCreates();

  int32_t _factoryId = -1;
  std::function<int()> _currentStorageIdGetter = [] { return 0; };
  std::optional<int> _lastLocalizeLang;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class WorkBenchWindow final : public WorkBenchView, public IBackButtonHandler {
 public:
  WorkBenchWindow() = default;
  WorkBenchWindow(const WorkBenchWindow& original);

  engine::Ref<RefineryView> _refineryView;
  engine::Ref<InventoryViewRefinery> _inventoryViewRefinery;
  engine::Ref<engine::Button> _closeBtn;

  void ShowFor(int32_t fabriqueId) override;
  void HandleBackButton() override;
  bool IsSetuped() const { return _isSetuped; }

  void OnBenchesUpdate(const WorkBenchModuleUpdateEvent& event);
  void OnUpgrade(const UpgradeFactoryEvent& event);
  void OnRecipeOpen(const OnRecipeOpenEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _isSetuped = false;
  int32_t _factoryId = -1;
  bool subscribed_ = false;
  bool subscribedForLife_ = false;
  Lifetime lifetime_;
};

// What both bench windows share: the refinery inventory placed below the panel (null, logged,
// without its template), whose use of a buildable hides the window shown and starts build mode
// and whose storage switch calls onSwitchStorage; the close button that deactivates the window
// object; the upgrade pop-up of the bench's container; the upgrade button shown unless the
// factory is fully upgraded, bound to that pop-up (whether it is shown).
InventoryViewRefinery* PlaceRefineryInventory(engine::Behaviour& window, WindowType shown, std::function<void()> onSwitchStorage);
void BindCloseButton(engine::Button* close, engine::GameObject& window);
void OpenFactoryUpgrade(engine::World& world, int32_t factoryId);
bool ShowUpgradeButton(engine::World& world, engine::Button* button, int32_t factoryId);

// The window's template "UI/WorkBenchView" (the refinery inventory is placed when it is made).
void BuildWorkBenchWindow(engine::GameObject& root);
// Registers the work bench windows' templates and keys.
void InstallWorkBenchWindows(engine::World& world);

}  // namespace cairn::ui
