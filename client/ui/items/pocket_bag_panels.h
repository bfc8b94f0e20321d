#pragma once
// The player's items as two labelled cell panels, pockets (slots 0 to 9 of storage 0) and bag
// (slots 10 on), embedded as the inventory side of larger windows:
//
//   - CharacterTradeInventoryUI, in the trader and motorcycle windows: always the player's
//     storage; tells its host of a selection, a drag start, a double tap and the use of a
//     buildable item;
//   - InventoryViewRefinery, in the work-bench windows: also steps through the storage boxes
//     placed on the current location (next, previous; the player's storage first) and tells
//     its host which storage it shows and of the use of a buildable item.
//
//   auto& panels = *Instantiate(resources.Load("UI/CharacterTradeInventoryUI"), &host)->GetComponent<CharacterTradeInventoryUI>();
//   panels.OnUseBuildable.AddListener([&](const BuildableObject& item) { host.Hide(); EnterBuildMode(item); });
//
// Every opening builds new panels over new storages and starts on the player's storage; the
// panels refresh from their storages' events, and the scroll view scrolls only when the storage
// shown has more than 15 slots (rechecked when the equipped bag changes). Using a buildable is
// offered only at home.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/items/inventory_view_abstract.h"
#include "core/events/lifetime.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class BuildableObject;
struct BoxContainer;
struct BagChangeEvent;
namespace engine {
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

class BagView;

// What both panel views share; each supplies only where they differ.
class PocketAndBagPanels : public InventoryViewAbstract {
 public:
  static constexpr const char* POCKETS_KEY = "pockets_key";
  static constexpr const char* BAG_KEY = "bag_meshok_key";
  static constexpr int kPocketSlots = 10;
  // More slots than this scroll.
  static constexpr int kScrollFrom = 15;

  engine::Ref<engine::GameObject> _bagViewPrefab;  // an inactive object carrying a BagView
  engine::Ref<engine::RectTransform> _bagsParent;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::Image> _storageIcon;
  std::shared_ptr<const engine::Sprite> _playerInventorySprite;
  std::shared_ptr<const engine::Sprite> _defaultStorageSprite;

  engine::UiEvent<const BuildableObject&> OnUseBuildable;

  int CurrentStorageId() const { return _currentStorageId; }
  const std::vector<engine::Ref<BagView>>& BagViews() const { return _bagViews; }

  void OnBagChange(const BagChangeEvent& event);
  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  PocketAndBagPanels() = default;
  PocketAndBagPanels(const PocketAndBagPanels& original);

  void Initialize() override;
  void ProcessOnEnable() override;
  void ProcessOnDisable() override;
  void ShowInventory() override;
  bool CanUseBuildableObject() override;
  bool IsEquipFastUsageBtnActive() const override { return false; }
  void SetButtonActiveUse(bool active) override;
  void SetButtonActiveSeparate(bool active) override;
  void SetButtonActiveDelete(bool active) override;
  void SetButtonActiveEquipFastUsage(bool) override {}
  void ClearPanelMarks();
  bool OnHome() const;

  int _currentStorageId = 0;
  std::vector<const BoxContainer*> _storages;

 private:
  void ApplyScrollRule();
  void DestroyPanels();

  std::vector<engine::Ref<BagView>> _bagViews;
  bool subscribed_ = false;
  Lifetime lifetime_;
};

class CharacterTradeInventoryUI final : public PocketAndBagPanels {
 public:
  CharacterTradeInventoryUI() = default;
  CharacterTradeInventoryUI(const CharacterTradeInventoryUI& original) : PocketAndBagPanels(original) {}

  engine::UiEvent<> OnElementSelected;
  engine::UiEvent<> OnDragStarted;
  engine::UiEvent<IGameItemReceiver&, const GameItemDef*> OnDoubleClick;

  void DeselectAll(bool byStorageRecalc) override;
  void ColoriseReceivers(IGameItemReceiver&) override { OnDragStarted.Invoke(); }
  void ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) override { OnDoubleClick.Invoke(sender, item); }

 protected:
  void OnSetSelect(IGameItemReceiver&) override { OnElementSelected.Invoke(); }
  void OnUseBuildableObject() override;
};

class InventoryViewRefinery final : public PocketAndBagPanels {
 public:
  InventoryViewRefinery() = default;
  InventoryViewRefinery(const InventoryViewRefinery& original);

  float takeAllCloseTimeOffset = 0.15f;
  engine::Ref<engine::Button> _nextStorageButton;
  engine::Ref<engine::Button> _prevStorageButton;

  engine::UiEvent<int> OnSwitchStorage;

  float TakeAllCloseTimeOffset() const override { return takeAllCloseTimeOffset; }
  void DeselectAll(bool byStorageRecalc) override;
  void ColoriseReceivers(IGameItemReceiver&) override {}
  void ProccedDoubleClick(IGameItemReceiver&, const GameItemDef*) override;

  // Steps through [the player's storage, each box on the location]; nothing without boxes.
  void SwitchStorage(int offset);
  // The player's storage, without a redraw.
  void ResetToPlayerStorage() { _currentStorageId = 0; }
  void SetAllDisabled() {}

 protected:
  void Initialize() override;
  void Localize() override;
  void OnUseBuildableObject() override;
};

// The labelled cell panel the storage windows make their bag views from (an inactive object
// under parent carrying a BagView over cells of the item grid).
engine::GameObject& MakeBagViewTemplate(engine::RectTransform& parent);
// The other storage's bag (StorageBagView): the same column, its name row a button with the
// storage's icon at its end.
engine::GameObject& MakeStorageBagViewTemplate(engine::RectTransform& parent);

// The player's trade panels made from their template in the middle of `parent`, at the scale the
// trade windows show them; none, with an error naming `window`, when the template or the parent
// is missing.
CharacterTradeInventoryUI* PlaceCharacterTradePanels(engine::World& world, engine::RectTransform* parent, std::string_view window);

// Registers the two views' templates, "UI/CharacterTradeInventoryUI" and
// "UI/InventoryViewRefinery", that their host windows place.
void InstallPocketAndBagPanels(engine::World& world);

}  // namespace cairn::ui
