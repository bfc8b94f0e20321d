#pragma once
// The motorcycle's window: its picture, name and health, its bag (the unlocked cells, then
// locked placeholders up to its slots), its fuel cell with the charge bars, and the player's
// items (the character trade panels), between which stacks move by drag and by double tap.
//
//   ShowWindowByKey(world, MotorcycleBagUIParameters(id), true, "the motorcycle's bag");
//
// Every opening applies the parameters again (cells rebuilt, fuel cell re-initialised, redrawn),
// while the window's handlers are connected once for its life, so one double tap moves one
// stack however often the window was opened. Each move is one command of the motorcycle module,
// after which the touched cells redraw; the window listens to no logic event. A pick in one of
// the three panels clears the other two. The fuel cell takes only the motorcycle's fuel; the
// preview bar of one more fuel unit stops at 1, and the fuel check behind it is itself a
// recorded command at every redraw.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/items/item_cell_contracts.h"
#include "client/world/objects/object_windows.h"
#include "engine/scene/component.h"
#include "engine/tween/gradient.h"

namespace cairn {
class BuildableObject;
class MotorcycleSettings;
class MotorcycleModuleCmd;
namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class CharacterTradeInventoryUI;

// A cell of the motorcycle's bag or fuel storage.
class StorageElementView : public engine::Behaviour, public IStorageElementCell {
 public:
  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _selectedImage;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::Image> _durabilityImage;
  engine::Ref<engine::Image> _iconBuildable;  // optional
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::GameObject> _durabilityGo;
  engine::Gradient _gradient;

  std::function<void(int)> Selected = [](int) {};
  std::function<void(int)> Deselected = [](int) {};
  std::function<void()> DragStarted = [] {};

  void Initialize(int index);
  virtual void Redraw() = 0;
  int ElementIndex() const { return _elementIndex; }

  UIGameItemTouchHandler* GetTouchHandler() override;
  void SetSelected(bool value) override;
  void HideForDrag(bool hide) override;
  const GameItemDef* Item() const override { return _currItem; }
  bool IsSelected() const override;

 protected:
  StorageElementView() = default;
  StorageElementView(const StorageElementView& original);
  void OnEnable() override;
  void OnDisable() override;
  // Draws the stack; countFromOne shows a count of 1 too.
  void DrawStack(const GameItemsStack* stack, bool countFromOne, bool durability);

  int _elementIndex = 0;
  const GameItemDef* _currItem = nullptr;
  bool _hiddenForDrag = false;
};

class MotorcycleBagPanelElementView final : public StorageElementView {
 public:
  MotorcycleBagPanelElementView() = default;
  MotorcycleBagPanelElementView(const MotorcycleBagPanelElementView& original) : StorageElementView(original) {}

  void Initialize(WithIdItemHashName motorcycleId, int index);
  void Redraw() override;
  bool CanReceive(IGameItemReceiver&) override { return true; }
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  void MoveToInventorySlot(IStoragableSlot& target) override;

 private:
  WithIdItemHashName _motorcycleID;
};

class MotorcycleChargePanelElementView final : public StorageElementView {
 public:
  MotorcycleChargePanelElementView() = default;
  MotorcycleChargePanelElementView(const MotorcycleChargePanelElementView& original) : StorageElementView(original) {}

  std::function<void()> OnRedraw = [] {};

  void Initialize(WithIdItemHashName motorcycleId, int index);
  void Redraw() override;
  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  void MoveToInventorySlot(IStoragableSlot& target) override;

 private:
  WithIdItemHashName _motorcycleID;
};

class MotorcycleBagPanelView final : public engine::Behaviour {
 public:
  MotorcycleBagPanelView() = default;
  MotorcycleBagPanelView(const MotorcycleBagPanelView& original);

  engine::Ref<engine::GameObject> _bagElementTemplate;        // an inactive cell
  engine::Ref<engine::GameObject> _bagElementLockedTemplate;  // an inactive placeholder
  engine::Ref<engine::Button> _separateButton;
  engine::Ref<engine::Text> _separateButtonText;
  engine::Ref<engine::Button> _deleteButton;
  engine::Ref<engine::RectTransform> _elementsContainer;

  std::function<void()> OnElementSelected = [] {};
  std::function<void()> OnDragStarted = [] {};
  std::function<void(IGameItemReceiver&, const GameItemDef*)> OnDoubleClick = [](IGameItemReceiver&, const GameItemDef*) {};

  void Initialize(const MotorcycleSettings& settings, WithIdItemHashName motorcycleId);
  void Redraw();
  void Deselect();
  void SelectSlot(int index);
  void DeselectSlot(int index);
  void SetupButtonsEnableState();
  void DeleteSelectedItem();
  void SplitStack();
  bool HasSelectedElement() const { return _selectedSlotIndex >= 0 && _selectedSlotIndex < static_cast<int>(_inventoryElements.size()); }
  const std::vector<engine::Ref<MotorcycleBagPanelElementView>>& Cells() const { return _inventoryElements; }
  int LockedCount() const { return _locked; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Link(MotorcycleBagPanelElementView& cell);

  std::vector<engine::Ref<MotorcycleBagPanelElementView>> _inventoryElements;
  WithIdItemHashName _motorcycleId;
  int _selectedSlotIndex = -1;
  int _locked = 0;
};

class MotorcycleChargePanelView final : public engine::Behaviour {
 public:
  MotorcycleChargePanelView() = default;
  MotorcycleChargePanelView(const MotorcycleChargePanelView& original);

  engine::Ref<MotorcycleChargePanelElementView> _fuelElement;
  engine::Ref<engine::Slider> _afterChargeIndicatorSlider;
  engine::Ref<engine::Image> _sliderPointerImage;
  engine::Ref<engine::Image> _currentIndicatorImage;
  engine::Ref<engine::Image> _afterChargeIndicatorImage;
  engine::Ref<engine::Button> _chargeButton;
  engine::Ref<engine::Button> _dischargeButton;

  std::function<void()> OnElementSelected = [] {};
  std::function<void()> OnDragStarted = [] {};
  std::function<void(IGameItemReceiver&, const GameItemDef*)> OnDoubleClick = [](IGameItemReceiver&, const GameItemDef*) {};

  void Initialize(const MotorcycleSettings& settings, WithIdItemHashName motorcycleId);
  void Redraw();
  void Deselect();
  void RedrawIndicators();
  void TryCharge();
  void TryDischarge();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const MotorcycleSettings* _definitions = nullptr;
  WithIdItemHashName _motorcycleId;
};

class MotorcycleBagWindow final : public MotorcycleBagUI {
 public:
  MotorcycleBagWindow() = default;
  MotorcycleBagWindow(const MotorcycleBagWindow& original);

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _healthIndicator;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Text> _healthText;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _globalMapButton;
  engine::Ref<MotorcycleBagPanelView> _bagPanel;
  engine::Ref<MotorcycleChargePanelView> _chargePanel;
  engine::Ref<engine::RectTransform> _characterPanelParent;

  void SetParameters(const MotorcycleBagUIParameters& parameters) override;
  void Redraw();
  void GoToGlobalMap();
  CharacterTradeInventoryUI* CharacterPanel();

 protected:
  void Awake() override;

 private:
  void ConnectHandlers();
  void OnInventoryDoubleTap(IGameItemReceiver& sender, const GameItemDef* item);
  void UseBuildable(const BuildableObject& buildable);

  engine::Ref<CharacterTradeInventoryUI> _characterPanel;
  const MotorcycleSettings* _definitions = nullptr;
  WithIdItemHashName _motorcycleID;
  bool connected_ = false;
};

// The window's template "UI/MotorcycleBagUI" and its key.
void BuildMotorcycleBagWindow(engine::GameObject& root);
void InstallMotorcycleBagWindow(engine::World& world);

}  // namespace cairn::ui
