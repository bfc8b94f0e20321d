#pragma once
// One cell of an item grid: draws one slot of an IInventoryStorage (icon, count, durability bar,
// rarity frame, buildable marker, cooldown overlay, a weapon's effect icons and background
// effect, special-property icons), shows its selection, hides its overlays while its item is
// dragged, and as a drop target turns a drop into one command of the facade.
//
//   cell.SetStorage(stack, 12, bagStorage);   // slot 12 of the player inventory
//   if (target.CanReceive(cell)) target.ReceiveGameItem(cell);   // one StoragesModuleCmd.Swap
//
// Drops it takes: another inventory cell's (a merge when both hold the same stackable item,
// else an exchange, as the logic decides); a drop on itself does nothing; an equipment slot's,
// by its slot (a weapon comes off only into a cell the logic allows, the bag only when empty
// and never into its own slots; otherwise the slot decides whether it takes this cell's item
// in exchange); a cell of a storage beside the player's, when empty or when that cell takes this
// one's item in exchange (the cell then sends its own move). The cells redraw
// from their grid's refresh after the storage event, not from the drop.
//
// The cooldown overlay of a consumable is redrawn late in every frame from the logic's time
// left, with the number of whole seconds still to wait plus one (so one more on whole seconds)
// through the shared number texts, and the consumable's colour parsed once per id for the whole
// world (an unreadable one is black at half alpha); such a frame allocates nothing once warm.

#include <string>
#include <vector>

#include "client/ui/items/item_cell_contracts.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/tween/gradient.h"
#include "logic/items/game_items_stack.h"

namespace cairn::engine {
class GameObject;
class Image;
class Text;
}  // namespace cairn::engine

namespace cairn::ui {

class CooldownIndicator;
class ItemSpecialPropertiesGroup;
class UIGameItemTouchHandler;

class InventoryElement final : public engine::Behaviour, public IInventoryElement, public IStoragableSlot {
 public:
  InventoryElement() = default;
  InventoryElement(const InventoryElement& original);

  std::vector<engine::Ref<engine::Image>> _effectsIcons;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Text> _count;
  engine::Ref<engine::Image> _durabilityImage;
  engine::Ref<engine::Image> _setSelectedImage;
  engine::Ref<engine::GameObject> _durabilityGo;
  engine::Ref<engine::GameObject> _activeState;
  engine::Ref<engine::GameObject> _inActiveState;
  engine::Ref<UIGameItemTouchHandler> _touchHandler;
  engine::Ref<engine::Image> _iconBuildable;
  engine::Ref<CooldownIndicator> _cooldownIndicator;
  engine::Ref<engine::Image> _bgEffect;
  engine::Ref<engine::Image> _rarityImage;
  engine::Gradient _gradient;
  engine::Ref<ItemSpecialPropertiesGroup> _specialProperties;

  // ---- IInventoryElement ----
  void SetStorage(const GameItemsStack& stack, int index, IInventoryStorage& storage) override;
  void ClearEvents() override;
  bool CanReceive(IGameItemReceiver& sender) override;
  void ReceiveGameItem(IGameItemReceiver& sender) override;
  UIGameItemTouchHandler* GetTouchHandler() override;
  void SetSelected(bool value) override;
  void HideForDrag(bool val) override;
  const GameItemDef* Item() const override { return _item; }
  bool IsSelected() const override;

  // ---- IStoragableSlot ----
  const GameItemsStack& StorageStack() const override { return _stack; }
  int StorageIndex() const override;
  int IndexOfStack() const override { return _indexOfStack; }

  IInventoryStorage* Storage() const { return _storage; }
  bool IsEmpty() const { return _isEmpty; }
  int GetCount() const { return _countOfItem; }
  void SetCount(int count);
  void SetEmpty();

 protected:
  void LateUpdate() override;

 private:
  void RedrawEffects();
  engine::Image* StateImage() const;

  GameItemsStack _stack;
  int _indexOfStack = -1;
  IInventoryStorage* _storage = nullptr;
  const GameItemDef* _item = nullptr;
  bool _isDurable = false;
  bool _isBgEffectActive = false;
  engine::Color _iconColor = engine::Color::White();
  bool _isEmpty = true;
  int _countOfItem = 0;
};

}  // namespace cairn::ui
