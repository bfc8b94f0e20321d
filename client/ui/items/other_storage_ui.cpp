/*
 * Runs the screen that puts another storage beside the player's own and moves stacks between them
 * with logic commands. The window notes what the storage holds, hands its id to the right-hand
 * panel, then shows itself and lets the player's side draw. The panel keeps the current storage id
 * and redraws from it; the cells of both halves send their double taps to the player's side, which
 * asks the panel for that id. Closing compares the storage with the noted counts and pushes the
 * loot events before hiding, because being disabled drops the window's pointer to those counts.
 */
#include "client/ui/items/other_storage_ui.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/sound_events.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_elements_controller.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/pocket_bag_panels.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/items/storage_names.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/commands/members/storages_sorting_module_cmd.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/storages_names_module.h"
#include "logic/locations/island_object_defs.h"

namespace cairn::ui {
namespace {

// In this file a call through -> on a MemberOf result only reads a module's state, while a call
// with a dot issues a command that may change it. Keep to that split when adding calls.
Commands& OtherStorageCmd(engine::World& world) { return GameCore::Instance(world)->SharedLogicCommands(); }

// The storage's contents by item id.
std::map<std::string, int> StorageCounts(engine::World& world, int storageId) {
  // Stacks of one item are summed, so stacks of 20 and 5 give a single entry of 25. Empty stacks
  // are skipped, so an item that is used up is absent from the map instead of being listed with 0;
  // Close relies on that.
  std::map<std::string, int> counts;
  for (const GameItemsStack& stack : MemberOf<StoragesModuleCmd>(OtherStorageCmd(world))->GetAllElements(storageId)) {
    if (!stack.IsEmpty() && stack.ItemId()) counts[std::string(*stack.ItemId())] += stack.Count;
  }
  return counts;
}

}  // namespace

// ---------------------------------------------------------------- the other storage's panel

OtherStorageView::OtherStorageView(const OtherStorageView& original)
    : engine::Behaviour(original),
      _nextStorageButton(original._nextStorageButton),
      _prevStorageButton(original._prevStorageButton),
      _sortBtn(original._sortBtn),
      _putAllButton(original._putAllButton),
      _takeAllButton(original._takeAllButton),
      _upgradeBtn(original._upgradeBtn),
      _otherStorageIcon(original._otherStorageIcon),
      _otherBagsParent(original._otherBagsParent),
      _otherScrollRect(original._otherScrollRect),
      _bagViewPrefab(original._bagViewPrefab) {}

StorageBagView* OtherStorageView::Bag() const { return _bagView.Get(); }
engine::Button* OtherStorageView::GetTakeAllBtn() const { return _takeAllButton.Get(); }

void OtherStorageView::Awake() {
  // A button the template lacks is skipped. The click sound plays after the action, so it is also
  // heard when the action has just closed the window.
  auto bind = [](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) {
      b->OnClick().AddListener([action] {
        action();
        UISounds::PlayBtnClick();
      });
    }
  };
  bind(_nextStorageButton, [this] { Step(1); });
  bind(_prevStorageButton, [this] { Step(-1); });
  bind(_upgradeBtn, [this] {
    // Without a current box there is nothing to upgrade, and the click only makes its sound.
    if (const BoxContainer* box = CurrentBox()) ShowWindowByKey(GetWorld(), UpgradePopUpData{box->ContainerID}, true, "a box's upgrade button");
  });
  bind(_takeAllButton, [this] {
    // The id is copied first so that the command and the event name the same storage. The event
    // must follow the command: the window's OnTakeAll handler checks whether the storage is now
    // empty.
    const int id = _currentStorageId;
    MemberOf<StoragesModuleCmd>(OtherStorageCmd(GetWorld())).TakeAllFromToPlayerInventory(id);
    GameCore::Instance(GetWorld())->GameEvents().PushEvent(OnTakeAllLootFromOtherStorage{id});
  });
  bind(_putAllButton, [this] { MemberOf<StoragesModuleCmd>(OtherStorageCmd(GetWorld())).PutAllFromPlayerInventory(_currentStorageId); });
  bind(_sortBtn, [this] { MemberOf<StoragesSortingModuleCmd>(OtherStorageCmd(GetWorld())).Sort(_currentStorageId); });
}

void OtherStorageView::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  // The flag keeps a repeated enable from subscribing twice. Without a core it stays false, so a
  // later enable tries again.
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&OtherStorageView::OnRename>(this));
  subscribed_ = true;
}

void OtherStorageView::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  // Unsubscribes only what OnEnable subscribed; the handler bound here must match the one bound
  // there.
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&OtherStorageView::OnRename>(this));
  subscribed_ = false;
}

void OtherStorageView::OnRename(const RenameStorageEvent& event) {
  // A rename of some other storage is ignored. For the current one just the label changes, without
  // a full redraw.
  if (event.StorageId != _currentStorageId) return;
  if (StorageBagView* bag = _bagView.Get()) bag->SetLabel(event.Name);
}

void OtherStorageView::ShowForStorage(int storageId, IInventoryView& view, const std::string& overrideStorageIcon,
                                      SourceType type) {
  Commands& commands = OtherStorageCmd(GetWorld());
  // An unknown id leaves the panel as it was, since nothing has been assigned yet at this point.
  if (!MemberOf<StoragesModuleCmd>(commands)->Contains(storageId)) return;
  _inventoryView = &view;
  _currentStorageId = storageId;
  _overrideStorageIcon = overrideStorageIcon;
  _sourceType = type;
  const List<const BoxContainer*> boxes = MemberOf<BuildingModuleCmd>(commands)->GetAllBoxContainersOnCurrentLocation();
  // A storage counts as a placed box when one of the location's boxes carries its storage id.
  const bool isBox = std::any_of(boxes.begin(), boxes.end(), [storageId](const BoxContainer* b) { return b->StorageId == storageId; });
  // For a box the list holds every box of the location, ready for stepping. For a chest or a
  // corpse it stays empty, which makes CurrentBox return null and so hides the controls that only
  // a box has.
  _containers.clear();
  if (isBox) _containers.assign(boxes.begin(), boxes.end());
  for (engine::Button* button : {_nextStorageButton.Get(), _prevStorageButton.Get()}) {
    if (button == nullptr) continue;
    // With one box the arrows are visible but cannot be pressed; with two or more they work; with
    // none they are hidden.
    button->GetGameObject().SetActive(!_containers.empty());
    button->SetInteractable(_containers.size() > 1);
  }
  Draw();
}

// Finds the box by storage id on every call instead of keeping a second pointer, so it cannot
// disagree with _currentStorageId after a step. Null means that the storage shown is not a placed
// box.
const BoxContainer* OtherStorageView::CurrentBox() const {
  for (const BoxContainer* box : _containers) {
    if (box->StorageId == _currentStorageId) return box;
  }
  return nullptr;
}

// Only the sign of the offset counts: a positive one goes one box forward, anything else one box
// back. With boxes A, B and C, a step of 1 from C leads to A. The window's own _storageId does not
// follow; it stays the storage that was opened.
void OtherStorageView::Step(int offset) {
  if (_containers.empty()) return;
  // Not null here: the list is filled only when it contains the opened storage, and a step stays
  // within the list.
  const BoxContainer* current = CurrentBox();
  const CircularQueue<const BoxContainer*> cycle(_containers);
  const BoxContainer* next = offset > 0 ? cycle.GetNext(current) : cycle.GetPrevious(current);
  _currentStorageId = next->StorageId;
  Draw();
}

// Supplies the stacks that the bag draws. For an enemy's loot it may issue a command instead of
// just reading, so an extra call is not always free of effects.
List<GameItemsStack> OtherStorageView::Elements() const {
  engine::World& world = GetWorld();
  std::string weapon;
  // The source is tested first, so opening a chest or a box never asks the tutorial for its
  // weapon.
  if (_sourceType == SourceType::Mob && TutorialController::TakeStorageWeapon(world, weapon)) {
    return MemberOf<StoragesModuleCmd>(OtherStorageCmd(world)).GetAllElementsWithTutorialItem(_currentStorageId, weapon);
  }
  return MemberOf<StoragesModuleCmd>(OtherStorageCmd(world))->GetAllElements(_currentStorageId);
}

void OtherStorageView::Draw() {
  engine::World& world = GetWorld();
  Commands& commands = OtherStorageCmd(world);
  const BoxContainer* box = CurrentBox();
  if (engine::Button* upgrade = _upgradeBtn.Get()) {
    // The null test comes first because the upgrade state is looked up by the box's container id.
    // A fully upgraded box loses the button as well.
    const bool can = box != nullptr &&
                     MemberOf<BuildingModuleCmd>(commands)->GetUpgradeState(box->ContainerID) != BuildObjectUpgradeState::FullUpgrade;
    upgrade->GetGameObject().SetActive(can);
    upgrade->SetInteractable(can);
  }
  // The bag view is made at the first draw and reused by later ones, so whatever is attached to it
  // below must be replaced, not added again.
  if (!_bagView && _bagViewPrefab && _otherBagsParent) {
    engine::GameObject& made = world.Instantiate(*_bagViewPrefab, &_otherBagsParent->GetTransform());
    // The prefab is an inactive object, so its copy has to be switched on.
    made.SetActive(true);
    _bagView = made.GetComponent<StorageBagView>();
  }
  // The box's own icon: its item's picture (none for a chest or a corpse).
  std::shared_ptr<const engine::Sprite> boxSprite;
  if (box != nullptr) {
    const GameItemDef* item = nullptr;
    // If the item's definition is not found, the sprite stays null and the common container icon
    // is used further down.
    if (GameCore::Instance(world)->GetDefinitions()->TryGetValue<GameItemDef>(box->ItemConfigID, item)) {
      boxSprite = GameItemExtensions::LoadIcon(world, item);
    }
  }
  if (engine::Image* icon = _otherStorageIcon.Get()) {
    // The order is the override icon, then the box's picture, then the common container icon. An
    // override that fails to load goes straight to the common icon, not to the box's picture. The
    // bag's own icon further down ignores the override.
    std::shared_ptr<const engine::Sprite> sprite =
        !_overrideStorageIcon.empty() ? GameItemExtensions::TryLoadIcon(world, _overrideStorageIcon) : boxSprite;
    if (sprite == nullptr) sprite = GameItemExtensions::TryLoadIcon(world, "container_low_icon");
    icon->SetSprite(sprite);
  }
  if (engine::Button* sort = _sortBtn.Get()) sort->GetGameObject().SetActive(box != nullptr);
  StorageBagView* bag = _bagView.Get();
  if (bag == nullptr) return;
  const int id = _currentStorageId;
  // The supplier given to the bag holds this reference instead of a bare this, so that a call
  // after the panel is destroyed yields an empty list.
  engine::Ref<OtherStorageView> self(this);
  if (engine::Image* icon = bag->_icon.Get()) {
    icon->SetSprite(boxSprite != nullptr ? boxSprite : GameItemExtensions::TryLoadIcon(world, "container_low_icon"));
  }
  // The supplier calls Elements() each time it is asked, so the bag gets the current stacks and
  // not a list frozen at this draw.
  bag->Initialize(StoragesUIExtensions::GetNameForStorage(world, id), box != nullptr,
                  std::make_shared<InventoryStorage>(world, id, 0,
                                                     [self] {
                                                       OtherStorageView* view = self.Get();
                                                       return view == nullptr ? List<GameItemsStack>() : view->Elements();
                                                     }),
                  _inventoryView.Get(), _otherScrollRect.Get(), -1, 1.0f);
  if (engine::Button* name = bag->BagNameBtn()) {
    name->SetInteractable(box != nullptr);
    // The same bag is drawn many times. Without this, a click after stepping from box 3 to box 4
    // would open the rename window for both ids.
    name->OnClick().RemoveAllListeners();
    if (box != nullptr) name->OnClick().AddListener([&world, id] { RenameStorageView::ShowFor(world, id); });
  }
  if (engine::ScrollRect* scroll = _otherScrollRect.Get()) {
    // The count is read straight from the module, since going through Elements() could issue the
    // tutorial command.
    StorageViewCommon::ApplyScrollRule(*scroll, static_cast<int>(MemberOf<StoragesModuleCmd>(commands)->GetAllElements(id).size()));
    UIExtensions::ForceLayoutRebuild(*this, *scroll, false);
  }
}

void OtherStorageView::DeselectAllAtThis() {
  StorageBagView* bag = _bagView.Get();
  if (bag == nullptr) return;
  // Clears the selection in this panel's cells only; the player's side calls it after clearing its
  // own.
  if (InventoryElementsController* grid = bag->GetInventoryElementsController()) grid->DeselectAllAtThis();
}

// ---------------------------------------------------------------- the player's side

void OtherStoragePlayerSide::DeselectAll(bool byStorageRecalc) {
  // Both halves are cleared together, so a call for either side leaves no cell marked in the
  // other.
  StorageViewCommon::DeselectAll(byStorageRecalc);
  if (OtherStorageWindow* window = _window.Get()) {
    if (OtherStorageView* other = window->_otherStorage.Get()) other->DeselectAllAtThis();
  }
}

void OtherStoragePlayerSide::ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef*) {
  auto* cell = dynamic_cast<InventoryElement*>(&sender);
  OtherStorageWindow* window = _window.Get();
  // A sender that is not an inventory cell, or a cell without a storage, moves nothing.
  if (cell == nullptr || cell->Storage() == nullptr || window == nullptr || !window->_otherStorage) return;
  const int from = cell->Storage()->StorageId();
  // Storage 0 is the player's. With storage 12 open, a double tap in 0 moves the stack from 0 to
  // 12, and one in 12 moves it from 12 to 0.
  const int to = from != 0 ? 0 : window->_otherStorage->CurrentOtherStorageId();
  MemberOf<StoragesModuleCmd>(OtherStorageCmd(GetWorld())).AddFrom(from, to, cell->IndexOfStack());
  // The tapped stack may have left its cell, so the selection is dropped after the move.
  DeselectAll(false);
}

const IDefinition* OtherStoragePlayerSide::GetDefinition() const {
  OtherStorageWindow* window = _window.Get();
  return window == nullptr ? nullptr : window->GetDefinition();
}

void OtherStoragePlayerSide::OnUseBuildableObject() {
  // The item is taken from the selection before the window is hidden. The cast gives null for an
  // item that cannot be built, and then the window stays open.
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  if (!OnHome() || buildable == nullptr) return;
  // The window goes away first so that building mode starts with the view free. This skips Close,
  // so no loot is reported on this path.
  UiWindowsManager::Instance(GetWorld()).Hide<OtherStorageUI>();
  if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->ActivateForBuildableObject(*buildable);
}

// ---------------------------------------------------------------- the window

OtherStorageWindow::OtherStorageWindow(const OtherStorageWindow& original)
    : OtherStorageUI(original),
      _closeBtn(original._closeBtn),
      _otherStorage(original._otherStorage),
      _playerSide(original._playerSide) {}

// A null definition fails both casts and gives None, as does any other kind of object.
SourceType OtherStorageWindow::SourceTypeOf(const IDefinition* definition) {
  if (dynamic_cast<const EnemyConfig*>(definition) != nullptr) return SourceType::Mob;
  if (dynamic_cast<const IslandChests*>(definition) != nullptr) return SourceType::Chest;
  return SourceType::None;
}

void OtherStorageWindow::Awake() {
  // The player's side reaches the other panel only through this link. Without it a double tap
  // moves nothing and the other half keeps its selection.
  if (OtherStoragePlayerSide* side = _playerSide.Get()) side->_window = this;
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().AddListener([this] {
      Close();
      UISounds::PlayBtnClick();
    });
  }
}

engine::Button* OtherStorageWindow::GetTakeAllBtn() const {
  OtherStorageView* other = _otherStorage.Get();
  return other == nullptr ? nullptr : other->GetTakeAllBtn();
}

void OtherStorageWindow::ShowForStorage(int32_t storageId, const IslandSpawnable* config, StartItems& startItems,
                                        const std::string& iconOverride) {
  engine::World& world = GetWorld();
  Commands& commands = OtherStorageCmd(world);
  // Close counts this storage against the record, so both are set together.
  _storageId = storageId;
  _startItems = &startItems;
  if (!MemberOf<StoragesModuleCmd>(commands)->Contains(storageId)) return;
  const LocationsGeneratorModule& locations = *MemberOf<LocationsGeneratorModuleCmd>(commands).operator->();
  const Nullable<std::string> location = locations.GetCurrentLocationId();
  // When no location is current, this is false and the storage is treated as being away from home.
  const bool atHome = location && locations.IsHomeLocation(*location);
  // A record that already has entries is left alone, even when its counts are all 0. Reopening a
  // half-emptied chest therefore continues from what was left, and loot reported once is not
  // reported again.
  if (startItems.empty() && config != nullptr && !atHome) {
    for (const auto& [id, count] : StorageCounts(world, storageId)) startItems[id] += count;
  }
  // Must be set before the panel and the player's side draw, because the side's GetDefinition
  // returns it.
  _definition = config;
  OtherStorageView* other = _otherStorage.Get();
  OtherStoragePlayerSide* side = _playerSide.Get();
  if (other != nullptr && side != nullptr) other->ShowForStorage(storageId, *side, iconOverride, SourceTypeOf(config));
  UiWindowsManager::Instance(world).Show<OtherStorageUI>();
  if (side != nullptr) side->ShowInventory();
}

void OtherStorageWindow::Close() {
  engine::World& world = GetWorld();
  // No record is held before the first opening or after the window was disabled, so there is
  // nothing to compare and the window is simply hidden.
  if (_startItems == nullptr) {
    UiWindowsManager::Instance(world).Hide<OtherStorageUI>();
    return;
  }
  StartItems& record = *_startItems;
  // Counted once for the whole report, so every item is compared with the same state of the
  // storage.
  const std::map<std::string, int> now = StorageCounts(world, _storageId);
  const SourceType source = SourceTypeOf(_definition);
  const auto* withId = dynamic_cast<const WithIdItemDef*>(_definition);
  const std::string sourceId = withId != nullptr ? withId->Id : std::string();
  std::vector<std::string> loot;
  bool anyStart = false;
  // The ids are copied so that the loop can lower the record's counts without walking the record
  // itself.
  std::vector<std::string> keys;
  for (const auto& entry : record) keys.push_back(entry.first);
  GameCore* core = GameCore::Instance(world);
  for (const std::string& id : keys) {
    const int start = record[id];
    // Items already taken completely at an earlier closing have 0 here and are passed over. If all
    // are at 0, anyStart stays false and no summary is pushed.
    if (start <= 0) continue;
    anyStart = true;
    int taken = 0;
    if (auto it = now.find(id); it != now.end()) {
      // With a record of 5 and 2 left, 3 are reported and the record becomes 2; at a later closing
      // with none left, the branch below reports 2 and sets 0. If the player added some and there
      // are now 7, the result is -2, so nothing is reported and the record stays at 5.
      taken = start - it->second;
      if (taken >= 1) record[id] = start - taken;
    } else {
      taken = start;
      record[id] = 0;
    }
    if (taken >= 1) {
      loot.push_back(id);
      core->GameEvents().PushEvent(OnLootItemEvent{id, source, sourceId, taken});
    }
  }
  if (anyStart) core->GameEvents().PushEvent(OnLootItemsEvent{loot, source});
  // Hidden last, so the loot events are pushed before the close event that OnDisable sends.
  UiWindowsManager::Instance(world).Hide<OtherStorageUI>();
}

void OtherStorageWindow::HandleBackButton() {
  // Back goes through the close button's click, so it runs the same listeners, sound included.
  // Without a button it closes directly.
  if (engine::Button* close = _closeBtn.Get()) close->OnClick().Invoke();
  else Close();
}

void OtherStorageWindow::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  // One flag covers all three subscriptions, so a handler added here must also be added to
  // Unsubscribe.
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&OtherStorageWindow::OnTakeAll>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&OtherStorageWindow::OnUpgrade>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&OtherStorageWindow::OnRecipeOpen>(this));
  subscribed_ = true;
}

void OtherStorageWindow::Unsubscribe() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&OtherStorageWindow::OnTakeAll>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&OtherStorageWindow::OnUpgrade>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&OtherStorageWindow::OnRecipeOpen>(this));
  subscribed_ = false;
}

void OtherStorageWindow::OnDisable() {
  Unsubscribe();
  // The record is the world object's: the window holds it only while open.
  _startItems = nullptr;
  // The definition is kept when the record is dropped, because its id is needed for the close
  // event. An object without an id, or an opening without a definition, sends no event.
  const auto* withId = dynamic_cast<const WithIdItemDef*>(_definition);
  GameCore* core = GameCore::Instance(GetWorld());
  // The event manager is checked as well as the core, since the window can be disabled when the
  // core no longer has one.
  if (withId != nullptr && core != nullptr && core->HasGameEvents()) {
    core->GameEvents().PushEvent(OtherStorageCloseEvent{withId->Id});
  }
}

void OtherStorageWindow::OnTakeAll(const OnTakeAllLootFromOtherStorage& event) {
  OtherStorageView* other = _otherStorage.Get();
  // Reacts only to the storage the panel shows now, which after stepping may differ from the one
  // first opened.
  if (other == nullptr || event.OtherStorageId != other->CurrentOtherStorageId()) return;
  if (MemberOf<StoragesModuleCmd>(OtherStorageCmd(GetWorld()))->IsStorageEmpty(event.OtherStorageId)) Close();
}

// Hides directly instead of through Close, so an upgrade makes no loot report.
void OtherStorageWindow::OnUpgrade(const UpgradeBuildEvent&) { UiWindowsManager::Instance(GetWorld()).Hide<OtherStorageUI>(); }

void OtherStorageWindow::OnRecipeOpen(const OnRecipeOpenEvent& event) {
  CraftUIHelper::HandleRecipeOpenEvent<OtherStorageUI>(GetWorld(), event);
}

}  // namespace cairn::ui

// ---------------------------------------------------------------- the template

namespace cairn::ui {
namespace {

// Makes a button with a shrinking label. When key is true the text is a localization key such as
// take_all_key and the label gets a LocalizedLabel; the arrows pass false so that "<" and ">" stay
// as written.
engine::Button& PanelButton(engine::RectTransform& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, bool key) {
  engine::Text* label = nullptr;
  engine::Button& button = TextButton(parent, name, {0.5f, 1}, at, size, kStorageButton, label);
  label->SetText(text);
  ShrinkToFit(*label);
  if (key) label->GetGameObject().AddComponent<LocalizedLabel>();
  return button;
}

}  // namespace

// Builds the parts from top to bottom, because later ones hang under earlier ones: the list under
// the take-all button, and the description under the list. Changing the order breaks those
// references.
void BuildOtherStorageWindow(engine::GameObject& root) {
  engine::RectTransform& rect = StorageWindowRoot(root);
  auto& window = root.AddComponent<OtherStorageWindow>();
  StorageHeader(rect, window._closeBtn);

  // The other storage.
  engine::RectTransform& otherRect = Stretched(rect, "OtherStorage");
  auto& other = otherRect.GetGameObject().AddComponent<OtherStorageView>();
  engine::RectTransform& icon = Anchored(otherRect, "Icon", {0.5f, 1}, {-450, -60}, {90, 90});
  other._otherStorageIcon = &StoragePicture(icon, engine::Color::White());
  other._prevStorageButton = &PanelButton(otherRect, "PrevBox", {-300, -60}, {110, 90}, "<", false);
  other._nextStorageButton = &PanelButton(otherRect, "NextBox", {-170, -60}, {110, 90}, ">", false);
  // The four buttons of this row are 240 wide with centres 260 apart, which leaves gaps of 20 and
  // a row of 1020, just inside the list's 1040. A wider button or a fifth one needs new positions.
  other._takeAllButton = &PanelButton(otherRect, "TakeAll", {-390, -180}, {240, 100}, "take_all_key", true);
  other._putAllButton = &PanelButton(otherRect, "PutAll", {-130, -180}, {240, 100}, "put_all_key", true);
  other._sortBtn = &PanelButton(otherRect, "Sort", {130, -180}, {240, 100}, "sort_key", true);
  other._upgradeBtn = &PanelButton(otherRect, "Upgrade", {390, -180}, {240, 100}, "upgrade_key", true);
  engine::RectTransform* otherContent = nullptr;
  // The box's list hangs under the buttons' row.
  constexpr engine::Vector2 kOtherList{1040, 540};
  engine::RectTransform& otherList =
      Below(otherRect, *other._takeAllButton->GetComponent<engine::RectTransform>(), "OtherList", kOtherList, 10);
  other._otherScrollRect = &BagsScroll(otherList, "OtherScroll", {0, 0}, kOtherList, otherContent);
  // Both this parent and the prefab below are needed: if either is missing, Draw makes no bag and
  // the panel shows no cells.
  other._otherBagsParent = otherContent;
  other._bagViewPrefab = &MakeStorageBagViewTemplate(otherRect);
  window._otherStorage = &other;
  // The tutorial's storage steps attach to the take-all and close buttons, so both must exist by
  // now.
  client::AddTutorialStorageSteps(*other._takeAllButton->GetComponent<engine::RectTransform>(),
                                  *window._closeBtn->GetComponent<engine::RectTransform>());

  // The player's storage.
  engine::RectTransform& sideRect = Stretched(rect, "PlayerSide");
  auto& side = sideRect.GetGameObject().AddComponent<OtherStoragePlayerSide>();
  engine::RectTransform& sideIcon = Anchored(sideRect, "StorageIcon", {0.5f, 1}, {-450, -1090}, {70, 70});
  side.storageIcon = &StoragePicture(sideIcon, engine::Color::White());
  // The selected item's description under the box's list, never over its cells, high enough for
  // its name and its line whole. Both halves fill the window, so it hangs under the other half's
  // list.
  constexpr engine::Vector2 kDescription{1040, 180};
  engine::RectTransform& descriptionPlace = Below(sideRect, otherList, "DescriptionPlace", kDescription, 10);
  side._descriptionPanel = &DescriptionPanel(descriptionPlace, {0, 0}, kDescription);
  engine::RectTransform* content = nullptr;
  // Hanging under the storage's icon down to the failed-use message, as the inventory's list does.
  side._scrollRect = &BagsBelow(sideRect, sideIcon, 1040, 10, content);
  side.bagsParent = content;
  side._bagViewPrefab = &MakeBagViewTemplate(sideRect);
  ActionButtons(sideRect, side, false, 1040);
  // The window needs this reference in Awake, where it gives the side its link back.
  window._playerSide = &side;
}

}  // namespace cairn::ui
