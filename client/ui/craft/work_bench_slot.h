#pragma once
// The slots of a work bench panel and their two small companions.
//
//   RefineryItemTouchHandler: one slot, an ingredient (bench stack 0 or 1), the fuel (2) or a
//   result slot. It draws the bench's stack, takes part in the inventory screens' drag and drop,
//   and turns each accepted drop into one command of the work benches; it never changes the
//   bench itself. A result slot shows its locks, its drop chance and a dimmed preview of a
//   pending product; only the unlocked result slots of a dismantling table are dragged out.
//
//     first.Setup(world, factoryId, 0);     // the first ingredient
//     result.SetupResult(world, factoryId, 0);
//     first.UpdateInfo();                    // after every bench update
//
//   WorkBenchItemsComparer: the label that, while a weapon or an armour is being turned into a
//   better one of its kind, shows the product's stats coloured against what goes in.
//   LockedCraftResultTouchHandler: a locked result slot's hint while pressed.
//
// An inventory item dropped on a result slot is refused: the slot only gives.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/items/item_cell_contracts.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/gradient.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class Commands;
class GameItemDef;
class GameItemsStack;
class RecipeDef;
class WorkBenchStateWrapper;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class RichText;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class HintTouchHandler;
class ItemSpecialPropertiesGroup;
class UIGameItemTouchHandler;

class RefineryItemTouchHandler final : public engine::Behaviour, public IWorkBenchSlot {
 public:
  // Tint of a locked result and of a product preview.
  static constexpr engine::Color kIconColorNoFuel{1, 1, 1, 0.5f};

  RefineryItemTouchHandler() = default;
  RefineryItemTouchHandler(const RefineryItemTouchHandler& original);

  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _rarityIcon;
  engine::Ref<engine::Image> _durabilityImage;
  engine::Ref<engine::GameObject> _durabilityGo;  // optional
  engine::Ref<engine::Text> _count;
  std::vector<engine::Ref<engine::GameObject>> _activeWhenImageActive;
  std::vector<engine::Ref<engine::GameObject>> _emptyHandlerObjects;
  std::vector<engine::Ref<engine::Image>> _lockIcons;
  engine::Ref<engine::Text> _dropProbabilityText;  // optional
  engine::Gradient _gradient;
  engine::Ref<ItemSpecialPropertiesGroup> _specialProperties;  // optional

  // Raised on every change request of the image-linked objects, with the value.
  engine::UiEvent<bool> SameActiveObjectsEnabledChanged;
  // Raised when IsRecipeInProcessToSlot changes.
  std::function<void()> OnChangeRecipeInProcessEvent = [] {};

  void Setup(engine::World& world, int32_t factoryId, int32_t elementIndex);
  void SetupResult(engine::World& world, int32_t factoryId, int32_t resultSlotIndex);
  void UpdateInfo();

  bool IsActive() const { return _isActive; }
  bool IsResult() const { return _isResultStack; }
  bool IsLocked() const { return _isLocked; }
  bool IsRecipeInProcessToSlot() const { return _isRecipeInProcessToSlot; }
  bool SameActiveObjectEnabled() const { return _sameActiveObjectEnabled; }
  int32_t ElementIndex() const { return _elementIndex; }
  int32_t ResultSlotIndex() const { return _resultSlotIndex; }
  void SetSameActiveObjects(bool value, int offset);

  // ---- IGameItemReceiver ----
  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override { Receive(&sender, true); }
  UIGameItemTouchHandler* GetTouchHandler() override;
  void SetSelected(bool) override {}
  void HideForDrag(bool val) override;
  const GameItemDef* Item() const override { return _currItem; }
  bool IsSelected() const override { return false; }
  // ---- IWorkBenchSlot ----
  void ReceiveGameItemTo(IGameItemReceiver& cell) override { Receive(&cell, false); }

  // The drop chance as the slot writes it: "50%", "12.5%".
  static std::string DropChanceText(float chance);

 private:
  const WorkBenchStateWrapper* State() const;
  Commands* Facade() const;
  void Receive(IGameItemReceiver* sender, bool isFromStorageToWorkbench);
  void TrySend(IGameItemReceiver* receiver);
  void ResetTouchHandler(bool enabled);
  void UpdateInfoAsStack();
  void UpdateInfoAsResult();
  void ShowIconAndCount(bool shown);
  void DrawDurability(const GameItemsStack* stack, float fill, bool coloured);

  int32_t _factoryId = -1;
  int32_t _elementIndex = 0;
  int32_t _resultSlotIndex = 0;
  bool _isResultStack = false;
  bool _isActive = true;
  bool _isLocked = false;
  bool _isRecipeInProcessToSlot = false;
  bool _sameActiveObjectEnabled = false;
  bool _hiddenForDrag = false;
  const GameItemDef* _currItem = nullptr;
  engine::Ref<HintTouchHandler> _hintTouchHandler;
};

// Shows the locked-slot hint while pressed.
class LockedCraftResultTouchHandler final : public engine::Behaviour, public engine::PointerDownHandler,
                                            public engine::PointerUpHandler {
 public:
  static constexpr const char* kTitleKey = "locked_result_slot_touch_handler_title_key";
  static constexpr const char* kDescriptionKey = "locked_result_slot_touch_handler_description_key";
  LockedCraftResultTouchHandler() = default;
  LockedCraftResultTouchHandler(const LockedCraftResultTouchHandler& original) : engine::Behaviour(original) {}
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
};

class WorkBenchItemsComparer final : public engine::Behaviour {
 public:
  WorkBenchItemsComparer() = default;
  WorkBenchItemsComparer(const WorkBenchItemsComparer& original);

  engine::Ref<engine::RichText> _label;

  void Setup(engine::World& world, int32_t factoryId);
  // Also at every slot refresh of its window.
  void UpdateState();
  void Compare(const GameItemDef& one, const GameItemDef& two);
  void ResizeByContent();
  bool IsShown() const;

 protected:
  void Awake() override;

 private:
  void Show(bool shown);
  const WorkBenchStateWrapper* State() const;

  engine::Ref<engine::RectTransform> _rectTransform;
  int32_t _factoryId = -1;
  bool _active = false;
};

}  // namespace cairn::ui
