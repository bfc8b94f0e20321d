/*
 * Shows the player's storage or a storage box as cell panels inside a larger window. Enabling
 * resets to storage 0 and ShowInventory builds two panels, which later redraws refill and
 * disabling destroys. The current storage id steers it all: 0 splits one slot list into pockets
 * and bag, another id puts a box in the first panel and hides the second. The refinery view
 * changes that id by stepping through the boxes, while the trade view leaves it alone. Both hand a
 * buildable item to their host through an event instead of entering build mode themselves.
 */
#include "client/ui/items/pocket_bag_panels.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/engine_log.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/equipment_events.h"
#include "logic/items/player_inventory_module.h"

namespace cairn::ui {

// ---------------------------------------------------------------- both views

PocketAndBagPanels::PocketAndBagPanels(const PocketAndBagPanels& original)
    : InventoryViewAbstract(original),
      _bagViewPrefab(original._bagViewPrefab),
      _bagsParent(original._bagsParent),
      _scrollRect(original._scrollRect),
      _storageIcon(original._storageIcon),
      _playerInventorySprite(original._playerInventorySprite),
      _defaultStorageSprite(original._defaultStorageSprite) {}

// Storage 0 is the player's own; other ids belong to boxes.
void PocketAndBagPanels::Initialize() {
  InventoryViewAbstract::Initialize();
  _currentStorageId = 0;
}

// Subscribes at most once, and tries again at the next enable if there was no core yet. The
// storage id is reset before ShowInventory reads it, so a box left on show at the last closing
// does not come back.
void PocketAndBagPanels::ProcessOnEnable() {
  if (!subscribed_) {
    if (GameCore* core = GameCore::Instance(GetWorld())) {
      core->GameEvents().SubscribeTo(BindEventHandler<&PocketAndBagPanels::OnBagChange>(this));
      subscribed_ = true;
    }
  }
  _currentStorageId = 0;
  ShowInventory();
}

void PocketAndBagPanels::ProcessOnDisable() {
  if (subscribed_) {
    // Cleared outside the core check, so that a vanished core does not block subscribing at the
    // next enable.
    subscribed_ = false;
    if (GameCore* core = GameCore::Instance(GetWorld())) {
      core->GameEvents().UnSubscribeTo(BindEventHandler<&PocketAndBagPanels::OnBagChange>(this));
    }
  }
  DestroyPanels();
}

// A panel may already have been destroyed along with its parent, hence the check on each ref.
// Emptying the list is what makes the next ShowInventory build new panels.
void PocketAndBagPanels::DestroyPanels() {
  for (const engine::Ref<BagView>& view : _bagViews) {
    if (BagView* bag = view.Get()) GetWorld().Destroy(bag->GetGameObject());
  }
  _bagViews.clear();
}

// Does nothing without a core, a panel prefab or a parent. It can be called again at any time:
// existing panels are kept and initialized over new InventoryStorage objects.
void PocketAndBagPanels::ShowInventory() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || !_bagViewPrefab || !_bagsParent) return;
  // Instantiates just what is lacking, so two panels on the first call after DestroyPanels and
  // none on later ones. An entry is added even if the prefab carries no BagView, which ends the
  // loop; the null check below then stops the method.
  while (_bagViews.size() < 2) {
    engine::GameObject& made = world.Instantiate(*_bagViewPrefab, &_bagsParent->GetTransform());
    // The prefab is an inactive object, so its copy has to be switched on.
    made.SetActive(true);
    _bagViews.emplace_back(made.GetComponent<BagView>());
  }
  ApplyScrollRule();
  GameLocalization& texts = GameLocalization::Of(world);
  BagView* pockets = _bagViews[0].Get();
  BagView* bag = _bagViews[1].Get();
  if (pockets == nullptr || bag == nullptr) return;
  if (_currentStorageId == 0) {
    if (engine::Image* icon = _storageIcon.Get()) icon->SetSprite(_playerInventorySprite);
    // Read at every refresh: the bag's slots come and go with the equipped bag.
    auto slice = [&world](bool pocketsPart) {
      // The inner lambda outlives this call inside InventoryStorage. It therefore takes the flag
      // by value and looks the core up again at each read; the world is held by reference and has
      // to outlive the panels.
      return [&world, pocketsPart] {
        List<GameItemsStack> slots = MemberOf<PlayerInventoryModuleCmd>(GameCore::Instance(world)->SharedLogicCommands())->GetAllElements();
        // With 14 slots the pockets keep 0 to 9 and the bag gets the last 4. With 10 or fewer the
        // count is the list's own size, so the erase takes everything and the bag part is empty.
        const std::size_t pocketCount = std::min<std::size_t>(slots.size(), kPocketSlots);
        if (pocketsPart) slots.resize(pocketCount);
        else slots.erase(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(pocketCount));
        return slots;
      };
    };
    pockets->Initialize(texts.TryLocalize(POCKETS_KEY), std::make_shared<InventoryStorage>(world, 0, 0, slice(true)), this,
                        _scrollRect.Get(), -1, 1.0f);
    // Switched on again because showing a box hides this panel.
    bag->GetGameObject().SetActive(true);
    // The third storage argument matches where the slice starts: 0 for the pockets, kPocketSlots
    // for the bag, whose first cell is slot 10 of storage 0.
    bag->Initialize(texts.TryLocalize(BAG_KEY), std::make_shared<InventoryStorage>(world, 0, kPocketSlots, slice(false)), this,
                    _scrollRect.Get(), -1, 1.0f);
  } else {
    // A box has one undivided slot list, so the first panel shows all of it and the second is
    // hidden, not destroyed.
    bag->GetGameObject().SetActive(false);
    if (engine::Image* icon = _storageIcon.Get()) {
      std::shared_ptr<const engine::Sprite> sprite;
      // Finds the icon of the box on show. The search ends at the first box with the id, even if
      // its item has no definition; the sprite then stays null and the default one is used below.
      for (const BoxContainer* box : _storages) {
        if (box == nullptr || box->StorageId != _currentStorageId) continue;
        const GameItemDef* item = nullptr;
        if (core->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item)) {
          sprite = GameItemExtensions::LoadIcon(world, item);
        }
        break;
      }
      icon->SetSprite(sprite != nullptr ? sprite : _defaultStorageSprite);
    }
    // A local copy, so that the lambda keeps reading this box after _currentStorageId has moved
    // on.
    const int storageId = _currentStorageId;
    pockets->Initialize(StoragesUIExtensions::GetNameForStorage(world, storageId),
                        std::make_shared<InventoryStorage>(world, storageId, 0,
                                                           [&world, storageId] {
                                                             return MemberOf<StoragesModuleCmd>(
                                                                        GameCore::Instance(world)->SharedLogicCommands())
                                                                 ->GetAllElements(storageId);
                                                           }),
                        this, _scrollRect.Get(), -1, 1.0f);
  }
  // Comes last, since the cells the layout depends on have just changed.
  if (engine::ScrollRect* scroll = _scrollRect.Get()) UIExtensions::ForceLayoutRebuild(*this, *scroll, false);
}

void PocketAndBagPanels::ApplyScrollRule() {
  engine::ScrollRect* scroll = _scrollRect.Get();
  GameCore* core = GameCore::Instance(GetWorld());
  if (scroll == nullptr || core == nullptr) return;
  // Counts the slots of the whole storage, so pockets and bag together for storage 0.
  const int slots =
      static_cast<int>(MemberOf<StoragesModuleCmd>(core->SharedLogicCommands())->GetAllElements(_currentStorageId).size());
  // Strictly more: 15 slots stand still, 16 scroll.
  const bool scrolls = slots > kScrollFrom;
  scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
  scroll->SetEnabled(scrolls);
  scroll->SetVerticalScrollbarVisibility(scrolls ? engine::ScrollRect::ScrollbarVisibility::Permanent
                                                 : engine::ScrollRect::ScrollbarVisibility::AutoHide);
  // The bar is disabled and hidden as well, so a short storage shows no idle scrollbar.
  if (engine::Scrollbar* bar = scroll->VerticalScrollbar()) {
    bar->SetEnabled(scrolls);
    bar->GetGameObject().SetActive(scrolls);
  }
  engine::Canvas::ForceUpdateCanvases(GetWorld());
}

void PocketAndBagPanels::OnBagChange(const BagChangeEvent&) {
  // A change of the equipped bag alters the slot count of the player's storage only; a box on show
  // is unaffected.
  if (_currentStorageId != 0) return;
  ApplyScrollRule();
  if (engine::ScrollRect* scroll = _scrollRect.Get()) UIExtensions::ForceLayoutRebuild(*this, *scroll, false);
}

bool PocketAndBagPanels::OnHome() const {
  const Commands* commands = Facade();
  // Without commands the answer is no, which also withholds the use of buildable items.
  return commands != nullptr && MemberOf<LocationsGeneratorModuleCmd>(*commands)->IsOnHomeLocation();
}

bool PocketAndBagPanels::CanUseBuildableObject() { return OnHome(); }

void PocketAndBagPanels::SetButtonActiveUse(bool active) {
  // The caption is refreshed even when the button is about to be hidden, so it is up to date
  // whenever it appears.
  if (engine::Text* caption = _useButtonText.Get()) caption->SetText(GetUseBtnText());
  if (engine::Button* use = _useButton.Get()) use->GetGameObject().SetActive(active);
}

void PocketAndBagPanels::SetButtonActiveSeparate(bool active) {
  if (engine::Button* separate = _separateButton.Get()) separate->GetGameObject().SetActive(active);
}

void PocketAndBagPanels::SetButtonActiveDelete(bool active) {
  if (engine::Button* remove = _deleteButton.Get()) remove->GetGameObject().SetActive(active);
}

// Clears the marks in each panel's grid. Both views call it after the base DeselectAll, so the
// panels lose their marks together with the selection.
void PocketAndBagPanels::ClearPanelMarks() {
  for (const engine::Ref<BagView>& view : _bagViews) {
    BagView* bag = view.Get();
    if (bag == nullptr) continue;
    if (InventoryElementsController* grid = bag->inventoryElementsController.Get()) grid->DeselectAllAtThis();
  }
}

// ---------------------------------------------------------------- the trade view

void CharacterTradeInventoryUI::DeselectAll(bool byStorageRecalc) {
  InventoryViewAbstract::DeselectAll(byStorageRecalc);
  ClearPanelMarks();
}

// The host decides what follows, usually closing itself and starting to build. Without a
// selection, away from home or with another kind of item, nothing is sent.
void CharacterTradeInventoryUI::OnUseBuildableObject() {
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (OnHome() && buildable != nullptr) OnUseBuildable.Invoke(*buildable);
}

// ---------------------------------------------------------------- the refinery view

InventoryViewRefinery::InventoryViewRefinery(const InventoryViewRefinery& original)
    : PocketAndBagPanels(original),
      takeAllCloseTimeOffset(original.takeAllCloseTimeOffset),
      _nextStorageButton(original._nextStorageButton),
      _prevStorageButton(original._prevStorageButton) {}

void InventoryViewRefinery::Initialize() {
  // The base goes first, so the storage id is set before a button can step from it.
  PocketAndBagPanels::Initialize();
  if (engine::Button* next = _nextStorageButton.Get()) {
    next->OnClick().AddListener([this] {
      PlayGUISound();
      SwitchStorage(1);
    });
  }
  if (engine::Button* prev = _prevStorageButton.Get()) {
    prev->OnClick().AddListener([this] {
      PlayGUISound();
      SwitchStorage(-1);
    });
  }
}

// Only rewrites labels; the cells are left as they are. Before ShowInventory has made both panels
// there is nothing to label, so it returns.
void InventoryViewRefinery::Localize() {
  InventoryViewAbstract::Localize();
  const std::vector<engine::Ref<BagView>>& views = BagViews();
  if (views.size() < 2 || !views[0] || !views[1]) return;
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (_currentStorageId == 0) {
    views[0]->SetLabel(texts.TryLocalize(POCKETS_KEY));
    views[1]->SetLabel(texts.TryLocalize(BAG_KEY));
    return;
  }
  GameCore* core = GameCore::Instance(GetWorld());
  for (const BoxContainer* box : _storages) {
    const GameItemDef* item = nullptr;
    if (box != nullptr && box->StorageId == _currentStorageId && core != nullptr &&
        core->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item)) {
      // If the box or its item definition is not found, the label keeps its earlier text.
      views[0]->SetLabel(texts.TryLocalize(item->GetNameKey()));
    }
  }
}

// The argument is ignored and the base is always told false, so a refresh clears the selection
// just as a direct call does.
void InventoryViewRefinery::DeselectAll(bool) {
  // Every refresh drops the selection here.
  InventoryViewAbstract::DeselectAll(false);
  ClearPanelMarks();
}

void InventoryViewRefinery::ProccedDoubleClick(IGameItemReceiver&, const GameItemDef*) {
  GetWorld().Log().Log("No double click here");
}

void InventoryViewRefinery::OnUseBuildableObject() {
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (OnHome() && buildable != nullptr) OnUseBuildable.Invoke(*buildable);
}

// Moves through a ring made of the player's storage followed by the boxes. With boxes 7 and 9 the
// ring is 0, 7, 9: one step on from 9 gives position 3, which wraps to 0, and one step back from 0
// gives -1, which wraps to 9.
void InventoryViewRefinery::SwitchStorage(int offset) {
  const Commands* commands = Facade();
  if (commands == nullptr) return;
  const List<const BoxContainer*> boxes = MemberOf<BuildingModuleCmd>(*commands)->GetAllBoxContainersOnCurrentLocation();
  // Read anew at each step, because boxes can be added or removed between steps. ShowInventory and
  // Localize later search this same list.
  _storages.assign(boxes.begin(), boxes.end());
  if (_storages.empty()) return;
  std::vector<int> cycle{0};
  for (const BoxContainer* box : _storages) cycle.push_back(box->StorageId);
  const int n = static_cast<int>(cycle.size());
  const auto at = std::find(cycle.begin(), cycle.end(), _currentStorageId);
  // If the storage on show has left the ring, the last place stands in for it, so a step forward
  // lands on the player's storage.
  const int p = at == cycle.end() ? n - 1 : static_cast<int>(at - cycle.begin());
  int q = p + offset;
  while (q < 0) q += n;
  while (q >= n) q -= n;
  _currentStorageId = cycle[static_cast<std::size_t>(q)];
  // The panels are redrawn before the event, so listeners find the new storage already on show.
  ShowInventory();
  OnSwitchStorage.Invoke(_currentStorageId);
}

// Returns null as well when the instantiated template carries no CharacterTradeInventoryUI, so
// callers must check the result.
CharacterTradeInventoryUI* PlaceCharacterTradePanels(engine::World& world, engine::RectTransform* parent, std::string_view window) {
  engine::GameObject* made = world.App().Resources().Load<engine::GameObject>("UI/CharacterTradeInventoryUI");
  if (made == nullptr || parent == nullptr) {
    world.Log().LogError("the " + std::string(window) + " has no character trade panels (\"UI/CharacterTradeInventoryUI\")");
    return nullptr;
  }
  engine::GameObject& panels = world.Instantiate(*made, &parent->GetTransform());
  if (auto* rect = panels.GetComponent<engine::RectTransform>()) {
    // Equal minimum and maximum anchors pin the panels to the parent's centre, whatever size the
    // parent has.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    rect->GetTransform().SetLocalScale({0.62f, 0.62f, 1});
  }
  panels.SetActive(true);
  return panels.GetComponent<CharacterTradeInventoryUI>();
}

}  // namespace cairn::ui
