#pragma once
// The base of every view that shows the player's items as cells and acts on one selected cell:
// the use, separate, delete and fast-slot buttons, when each is shown and what it sends.
//
//   class Pockets final : public InventoryViewAbstract { void ShowInventory() override; ... };
//
// A tap selects a cell (SetSelected); a grid refresh keeps a still-filled selected cell (its
// buttons recomputed). Each button sends at most one command, read afresh when pressed: use
// (a loot box opens into the loot-box window; a buildable asks the concrete view), separate
// (only with a free slot and more than one unit, as the logic requires), delete (after the
// question dialog's yes; the delete event is pushed even when the logic deletes nothing), put
// into a fast slot. An equipment cell (IEquipmentSlot) selected: use only for a fast slot's
// consumable, delete for every slot but the bag while any bag slot holds an item. The use
// button is not interactable while the selected consumable cools down. While shown,
// multi-touch is off.

#include <string>

#include "client/ui/items/item_cell_contracts.h"
#include "core/events/event.h"
#include "engine/scene/component.h"

namespace cairn {
class Commands;
class GameItemsStack;
namespace engine {
class Button;
class Text;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui::hud {
class UITextEffect;
}  // namespace cairn::ui::hud

namespace cairn::ui {

class InventoryViewAbstract : public engine::Behaviour, public IInventoryView {
 public:
  static constexpr const char* USE_KEY = "use_key";
  static constexpr const char* SEPARATE_KEY = "separate_key";
  static constexpr const char* UseBtnKey = "use_key";
  static constexpr const char* EatUseBtnKey = "eat_use_btn_key";
  static constexpr const char* DrinkUseBtnKey = "drink_use_btn_key";
  static constexpr const char* EquipUseBtnKey = "equip_use_btn_key";

  // Pushed through the client event bridge after a confirmed delete.
  struct DeleteFromInventoryViewEvent {
    std::string ItemId;
    CAIRN_EVENT(DeleteFromInventoryViewEvent, "Core.UI.Inventory", InventoryViewAbstract);
  };

  engine::Ref<hud::UITextEffect> _failUseEffect;
  engine::Ref<engine::Button> _useButton;
  engine::Ref<engine::Text> _useButtonText;
  engine::Ref<engine::Button> _separateButton;
  engine::Ref<engine::Text> _separateButtonText;
  engine::Ref<engine::Button> _deleteButton;
  engine::Ref<engine::Button> _equipToFastUsageBtn;  // optional

  IGameItemReceiver* Selected() const { return _selected.Get(); }

  // ---- IInventoryView ----
  void SetSelected(IGameItemReceiver& elem) final;
  void DeselectAll(bool byStorageRecalc) override;

  bool CanUse(IGameItemReceiver* elem) const;
  bool CanEquipFastUsage(IGameItemReceiver* elem) const;
  std::string GetUseBtnText() const;
  void UpdateUseBtnState();

  // The buttons' clicks.
  void UseHandler();
  void SeparateHandler();
  void DeleteHandler();
  void EquipFastUsageHandler();
  void PlayGUISound();

 protected:
  InventoryViewAbstract() = default;
  InventoryViewAbstract(const InventoryViewAbstract& original);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  virtual void OnAwake() {}
  virtual void ProcessOnEnable() {}
  virtual void ProcessOnDisable() {}
  virtual void Localize();
  virtual void Initialize();
  virtual void ShowInventory() = 0;
  virtual void OnSetSelect(IGameItemReceiver&) {}
  virtual bool CanUseBuildableObject() = 0;
  virtual void OnUseBuildableObject() = 0;
  virtual void HandleFailedUse(const GameItemsStack& stack);
  virtual void SetupButtons();
  virtual bool IsEquipFastUsageBtnActive() const = 0;
  virtual void SetButtonActiveUse(bool active) = 0;
  virtual void SetButtonActiveSeparate(bool active) = 0;
  virtual void SetButtonActiveDelete(bool active) = 0;
  virtual void SetButtonActiveEquipFastUsage(bool active) = 0;

  Commands* Facade() const;
  void ClearSelection() { _selected = nullptr; }

 private:
  engine::Ref<IGameItemReceiver> _selected;
};

}  // namespace cairn::ui
