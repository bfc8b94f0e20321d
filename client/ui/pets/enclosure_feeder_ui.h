#pragma once
// The enclosure's feeder window: two feeders, food and water, each with the supply against its
// capacity, how long the supply lasts, the stack placed in the feeder (with the supply it would
// add) and a button that empties that stack into the supply; beside them the player's inventory,
// from which food and drinks go into the feeder slots by drag or by double tap (the food slot
// first).
//
//   UiWindowsManager::Instance(world).Show<EnclosureFeederUI>();   // or by its key
//
// Every change is a pets-module command; the window redraws from the provision providers, from
// the supply and storage events and once a second while it is shown. An enclosure without a
// grade has no capacity: its feeders read "0 / 0" over an empty bar. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "client/ui/items/item_cell_contracts.h"
#include "client/ui/items/storage_view_common.h"
#include "client/ui/ui_window.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "logic/items/game_items_stack.h"

namespace cairn {
class BuildableObject;
struct FoodSupplyChanged;
struct StorageChangeEvent;
struct WaterSupplyChanged;
enum class PetsProvisionType : int32_t;
namespace engine {
class Button;
class GameObject;
class Image;
class RichText;
class Slider;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class UIGameItemTouchHandler;

// A feeder's slot: the provision-storage stack placed in it.
class FeederInventoryElement final : public engine::Behaviour, public IGameItemReceiver {
 public:
  FeederInventoryElement() = default;
  FeederInventoryElement(const FeederInventoryElement& original);

  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _rarityIcon;
  engine::Ref<engine::GameObject> _selectedImage;
  engine::Ref<engine::GameObject> _highlightImage;
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::GameObject> _activeState;
  engine::Ref<engine::GameObject> _inactiveState;

  void Setup(const GameItemsStack& stack, int32_t index);
  void Redraw();
  void SetCount(int32_t count);
  int32_t IndexOfStack() const { return _indexOfStack; }
  const GameItemsStack& StorageStack() const { return _stack; }
  // This slot was dragged onto receiver: the move the receiver would make the other way.
  void TrySend(IGameItemReceiver& receiver);
  void SetHighlight(bool highlighted);
  bool IsHighlighted() const;

  // IGameItemReceiver.
  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  UIGameItemTouchHandler* GetTouchHandler() override;
  void SetSelected(bool value) override;
  void HideForDrag(bool hidden) override;
  const GameItemDef* Item() const override { return _item; }
  bool IsSelected() const override;

 private:
  const GameItemDef* _item = nullptr;
  GameItemsStack _stack;
  int32_t _indexOfStack = 0;
};

// The player's inventory of a window that lends its hooks to the window.
class SimpleStorageView final : public StorageViewCommon {
 public:
  SimpleStorageView() = default;
  SimpleStorageView(const SimpleStorageView& original);

  std::function<void(const BuildableObject&)> OnUseBuildable = [](const BuildableObject&) {};
  std::function<void(IGameItemReceiver&)> ColorizeReceivers = [](IGameItemReceiver&) {};
  std::function<void(IGameItemReceiver&)> OnSetSelected = [](IGameItemReceiver&) {};
  std::function<void(IGameItemReceiver&)> OnDoubleClick = [](IGameItemReceiver&) {};
  std::function<void()> DeselectAllAction = [] {};

  bool _showDescriptionPanel = false;
  bool _isStorageSwitchAvailable = true;
  bool _isEquipFastUsageBtnActive = false;
  bool _ignoreAsSibling = false;

  void DeselectAll(bool byStorageRecalc) override;
  void ColoriseReceivers(IGameItemReceiver& sender) override { ColorizeReceivers(sender); }
  void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef*) override { OnDoubleClick(sender); }
  bool IgnoreAsSibling() const { return _ignoreAsSibling; }
  using StorageViewCommon::ShowInventory;

 protected:
  bool IsStorageSwitchAvailable() const override { return _isStorageSwitchAvailable; }
  bool ShowDescriptionPanel() const override { return _showDescriptionPanel; }
  bool IsEquipFastUsageBtnActive() const override { return _isEquipFastUsageBtnActive; }
  bool CanUseBuildableObject() override { return OnHome(); }
  void OnUseBuildableObject() override;
  void OnSetSelect(IGameItemReceiver& element) override;
  void ProcessOnEnable() override;
  void ProcessOnDisable() override;
};

class PetsViewButtonsGroup;

class EnclosureFeederUI final : public UiWindow<EnclosureFeederUI> {
 public:
  static constexpr const char* FOOD_SPRITE = "Icon_WhiteHunger";
  static constexpr const char* WATER_SPRITE = "Icon_WhiteThirst";
  static constexpr const char* FOOD_REMAINS_KEY = "food_remains_timer_key";
  static constexpr const char* WATER_REMAINS_KEY = "water_remains_timer_key";
  static constexpr const char* NO_FOOD_REMAINS_KEY = "no_food_remains_key";
  static constexpr const char* NO_WATER_REMAINS_KEY = "no_water_remains_key";

  // One feeder's parts in the window's template.
  struct Feeder {
    engine::Ref<engine::Text> RemainsText;
    engine::Color RatioTextColor = engine::Color::White();
    engine::Ref<engine::RichText> SupplyRatioText;
    engine::Ref<engine::Slider> FillRate;
    engine::Ref<engine::Slider> ExpectedFillRate;
    engine::Ref<engine::Button> UseItemBtn;
    engine::Ref<FeederInventoryElement> ItemElement;
  };

  EnclosureFeederUI() = default;
  EnclosureFeederUI(const EnclosureFeederUI& original);

  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<SimpleStorageView> _simpleStorageView;
  engine::Ref<PetsViewButtonsGroup> _viewButtons;
  Feeder _food;
  Feeder _water;

  // The water supply, then the food supply.
  void Redraw();

  void OnStorageChange(const StorageChangeEvent&);
  void OnWaterSupplyChanged(const WaterSupplyChanged&);
  void OnFoodSupplyChanged(const FoodSupplyChanged&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Initialize();
  void SetupFeederSlots();
  void SetupFeederSlot(Feeder& feeder, PetsProvisionType type);
  void DrawSupply(Feeder& feeder, PetsProvisionType type);
  void DrawExpected(Feeder& feeder, PetsProvisionType type, int32_t has, int32_t max);
  void HighlightFeeders(IGameItemReceiver& sender);
  void ClearHighlights();
  void AutoSend(IGameItemReceiver& sender);
  void UseBuildable(const BuildableObject& buildable);
  async::Task<void> RedrawLoop(async::CancellationToken stop);

  bool _initialized = false;
  engine::Routine _redrawLoop;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

}  // namespace cairn::ui
