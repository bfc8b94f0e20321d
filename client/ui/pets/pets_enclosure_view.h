#pragma once
// The storages half of the pets window: the main, guard and companion storages of the enclosure,
// one slot view per slot and behind them the slots still locked, with the enclosure level that
// opens each. The view keeps the selection and reports it (ElementChanged), warns when food or
// water is missing, and moves pets by the transfer buttons, by drag and drop and by a double tap,
// each a pets-module command; it redraws when the module reports a storage change.
//
//   view.Init(controls);                       // once, with the window's buttons
//   view.ElementChanged.Add([](const PetStorageElement* slot) { ... });   // null: deselected
//
// The selection survives the redraws an exhaustion causes and is cleared by every storage
// change; after a drop the receiving slot is selected once the storages have redrawn. Slot views
// and locked slots only grow, so a redraw allocates nothing once they are grown. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/ui/items/ui_item_touch_handler.h"
#include "client/ui/pets/items_interaction_processors.h"
#include "client/ui/pets/pet_widgets.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace cairn {
class PetsStoragesController;
struct EnclosureExhaustionEvent;
struct FoodSupplyChanged;
struct PetState;
struct PetStateChanged;
struct PetStorageChanged;
struct PetsStorage;
struct WaterSupplyChanged;
enum class PetStorageType : int32_t;
namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// The pet control buttons of the pets window, shared by the storages view and the pet card.
struct Controls {
  engine::Ref<engine::Button> SetMainBtn;
  engine::Ref<engine::Button> SetCompanionBtn;
  engine::Ref<engine::Button> SetGuardBtn;
  engine::Ref<engine::Button> RemoveBtn;
  engine::Ref<engine::Button> SpeedUpBtn;
};

// One slot of a pet storage: the pet's picture, name, rarity, gender, level, growth countdown and
// marks, or the empty look.
class PetStorageElement final : public engine::Behaviour, public IInventoryItemElement, public IVisibilityHandler {
 public:
  PetStorageElement() : _growthTimer(*this) {}
  PetStorageElement(const PetStorageElement& original);
  ~PetStorageElement() override { _growthTimer.Destroy(); }

  engine::Ref<engine::GameObject> _selection;
  engine::Ref<engine::GameObject> _highlight;
  engine::Ref<UIItemTouchHandler> _touchHandler;
  engine::Ref<engine::GameObject> _activeState;
  engine::Ref<engine::GameObject> _inactiveState;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Image> _rarityImage;
  engine::Ref<engine::GameObject> _maleSymbol;
  engine::Ref<engine::GameObject> _femaleSymbol;
  engine::Ref<engine::GameObject> _raiseSymbol;
  engine::Ref<engine::Text> _timerLabel;
  engine::Ref<engine::Text> _level;
  engine::Ref<engine::GameObject> _exhaustedIndicator;

  PetStorageType StorageType{};
  int32_t ElementIndex = 0;

  // The slot's pet id, 0 for an empty slot.
  void Setup(int32_t petId, PetStorageType storageType, int32_t index);
  void RefreshStateData();
  void SetSelected(bool selected);
  void SetHighlighted(bool highlighted);
  bool IsSelected() const;
  bool IsHighlighted() const;
  void UpdateTimer();
  void Clear();
  int32_t PetId() const { return _petId; }
  const MinuteSecondTimer& GrowthTimer() const { return _growthTimer; }

  // IItemHolder, IInventoryItemElement, IVisibilityHandler.
  bool HasItem() const override { return _petId != 0; }
  ITouchHandler* TouchHandler() override { return _touchHandler.Get(); }
  IVisibilityHandler* VisibilityHandler() override { return this; }
  void ChangeVisibility(bool visible) override;
  // Exchanges ask the pets module about another slot view; anything else is refused.
  bool CanSend() const override { return HasItem(); }
  bool CanSend(const IItemExchangeable& to) const;
  bool CanReceive(IItemExchangeable& from) const override;
  void ReceiveItem(IItemExchangeable& from) override;

 private:
  void ChangeActivity(bool isActive, bool inactiveAsActive);
  void SetupGrowth();
  void UpdateGrowthTimer();
  void DrawGrowth();
  void UnsetTimer();
  const PetState* State() const;

  int32_t _petId = 0;
  bool _hasSlot = false;
  // What the picture and the countdown were drawn from, so a redraw of the same reloads neither.
  std::optional<std::tuple<int32_t, int32_t, int32_t>> _iconOf;
  bool _iconFound = false;
  int64_t _timerSeconds = -1;
  MinuteSecondTimer _growthTimer;
  std::optional<engine::Signal<>::Connection> _tickConnection;
};

// One pet storage as a list of slot views, then its locked slots.
class PetsStorageView final : public engine::Behaviour {
 public:
  static constexpr const char* MAIN_STORAGE_LABEL_KEY = "pets_main_storage_label_key";
  static constexpr const char* GUARD_STORAGE_LABEL_KEY = "pets_guard_storage_label_key";
  static constexpr const char* COMPANION_STORAGE_LABEL_KEY = "pets_companion_storage_label_key";
  static constexpr const char* LOCKED_SLOT_KEY = "locked_pet_slot_level_key";
  static constexpr const char* LOCKED_TITLE_KEY = "locked_pet_slot_hint_title_key";
  static constexpr const char* LOCKED_DESCR_KEY = "locked_pet_slot_hint_level_key";

  PetsStorageView() = default;
  PetsStorageView(const PetsStorageView& original);

  engine::Ref<engine::Text> _label;
  bool _lockedIncluded = true;
  engine::Ref<PetStorageElement> _templateElement;
  engine::Ref<LockedElement> _templateLockElement;
  engine::Ref<engine::Transform> _elementsRoot;
  engine::Ref<engine::ScrollRect> _scrollRect;
  int _noScrollElementsCount = 0;
  int _reservedFirstElementsCount = 0;

  void Setup(PetStorageType type, IItemsInteractionProcessor<PetStorageElement>* processor,
             IItemsInteractionProcessor<LockedElement>* lockedProcessor);
  void Redraw();
  void TryRefreshPetElement(int32_t petId);
  void ResetPosition();
  bool IsFilled() const;
  void DeselectElements();
  void ResetHighlight();
  void HighlightReceivers(PetStorageElement& dragged);
  engine::ScrollRect* Scroll() const { return _scrollRect.Get(); }
  PetStorageType Type() const { return _type; }

  const std::vector<engine::Ref<PetStorageElement>>& Elements() const { return _elements; }
  const std::vector<engine::Ref<LockedElement>>& LockedElements() const { return _lockedElements; }
  // The slot views in use (the first slot-count ones).
  int ShownCount() const { return static_cast<int>(_petsElements.size()); }

 private:
  std::string FormLabel(int maxCapacity) const;
  void SetupScroll(int slots, int maxCapacity);
  void SetupLockedElement(LockedElement& element, int index, int from);
  const PetsStorage* Storage() const;

  PetStorageType _type{};
  IItemsInteractionProcessor<PetStorageElement>* _interactionProcessor = nullptr;
  IItemsInteractionProcessor<LockedElement>* _lockedProcessor = nullptr;
  std::vector<int32_t> _petsElements;  // the pet ids of the slots at the last redraw
  // The language and numbers the title and each locked slot were drawn with, so a redraw of the
  // same makes no text.
  std::optional<std::tuple<int, int, int>> _labelOf;
  std::vector<std::pair<int, int>> _lockedOf;
  std::vector<engine::Ref<PetStorageElement>> _elements;
  std::vector<engine::Ref<LockedElement>> _lockedElements;
};

class PetsEnclosureView final : public engine::Behaviour, public items_inventory::IInventoryView {
 public:
  static constexpr const char* NO_FOOD_KEY = "enclosure_no_food_key";
  static constexpr const char* NO_WATER_KEY = "enclosure_no_water_key";
  static constexpr const char* NO_WATER_FOOD_KEY = "enclosure_no_water_food_key";

  PetsEnclosureView() = default;
  PetsEnclosureView(const PetsEnclosureView& original);

  engine::Ref<PetsStorageView> _mainStorage;
  engine::Ref<PetsStorageView> _guardStorage;
  engine::Ref<PetsStorageView> _companionStorage;
  engine::Ref<engine::GameObject> _noProvisionIndicator;
  engine::Ref<engine::Text> _noProvisionLabel;

  // The selected slot view, or null after a deselection.
  engine::Signal<PetStorageElement*> ElementChanged;

  void Init(const Controls& controls);
  void Redraw();
  void ResetStorages() {
    ResetHighlight();
    Deselect();
  }
  PetStorageElement* Selected() const { return _selected.Get(); }

  // IInventoryView.
  void Select(IItemHolder& holder) override;
  void Deselect() override;
  void HighlightSlots(IItemExchangeable& dragged) override;
  void ResetHighlight() override;
  void ProcessInteract(IItemExchangeable& sender, IItemExchangeable& receiver) override;
  void ProcessAutoInteract(IItemExchangeable& sender) override;
  void SetItemInfo(IItemHolder&, bool) override {}

  void OnStorageChanged(const PetStorageChanged&);
  void OnWaterSupplyChanged(const WaterSupplyChanged&);
  void OnFoodSupplyChanged(const FoodSupplyChanged&);
  void OnPetStateChanged(const PetStateChanged& e);
  void OnExhaustion(const EnclosureExhaustionEvent&);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // f on each of the three storages the template has, in order.
  template <class F>
  void EachStorage(F&& f) const {
    for (const auto* storage : {&_mainStorage, &_guardStorage, &_companionStorage})
      if (PetsStorageView* view = storage->Get()) f(*view);
  }
  void DrawProvisionWarning();
  void RedrawStorages();
  void ChangeControlsActivity();
  void TryTransferToStorage(PetStorageType type);

  Controls _controls;
  std::optional<InventoryElementsInteractionProcessor<PetStorageElement>> _processor;
  std::optional<ItemHintProcessor<LockedElement>> _lockedProcessor;
  engine::Ref<PetStorageElement> _selected;
  engine::Ref<PetStorageElement> _toSelect;
  std::optional<std::tuple<int, bool, bool>> _warningOf;  // language, food, water of the warning drawn
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the view gone before its parts
};

}  // namespace cairn::ui
