/*
 * Runs the player's own inventory window on top of the shared storage view. Awake collects the
 * equipment cells, and enabling fills the cells and starts listening for recipe openings until the
 * window is disabled. The bag placeholder hangs on the shared storage-update callback, so it is
 * decided again at each storage update. Selection and item use come from the base class; the
 * overrides here add what a double tap, a drag and a buildable item do. Actions that lead to
 * another view hide this window through UiWindowsManager.
 */
#include "client/ui/items/player_inventory_ui.h"

#include "client/core/game_core.h"
#include "client/ui/craft/recipe_view.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/items/craft_ui_helper.h"
#include "client/ui/items/equipment_slot.h"
#include "client/ui/items/inventory_element.h"
#include "client/ui/items/inventory_storage.h"
#include "client/ui/items/storage_window_parts.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/build_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/equipment_defs.h"
#include "logic/progression/banners_module.h"
#include "logic/survival/consumables.h"

namespace cairn::ui {

bool PlayerInventoryUI::NoBagElement::IsEmpty() const { return !Root || !Image || !Button; }

// The collected equipment cells and the subscription flag are not copied: a copy gathers its own
// cells in OnAwake and subscribes for itself in OnEnable.
PlayerInventoryUI::PlayerInventoryUI(const PlayerInventoryUI& original)
    : UiWindow<PlayerInventoryUI, StorageViewCommon>(original),
      _noBagElement(original._noBagElement),
      _closeBtn(original._closeBtn) {}

void PlayerInventoryUI::OnAwake() {
  StorageViewCommon::OnAwake();
  _equipmentSlots.clear();
  for (EquipmentSlot* slot : GetGameObject().GetComponentsInChildren<EquipmentSlot>(false)) _equipmentSlots.emplace_back(slot);
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().AddListener([this] {
      UiWindowsManager::Instance(GetWorld()).Hide<PlayerInventoryUI>();
      PlayGUISound();
    });
  }
}

void PlayerInventoryUI::OnEnable() {
  StorageViewCommon::OnEnable();
  ShowInventory();
  // The flag is set only once a core was there to subscribe to, so an enable without a core leaves
  // the next one free to try again, and no enable subscribes twice.
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && !recipeSubscribed_) {
    core->GameEvents().SubscribeTo(BindEventHandler<&PlayerInventoryUI::OnRecipeOpen>(this));
    recipeSubscribed_ = true;
  }
}

void PlayerInventoryUI::OnDisable() {
  StorageViewCommon::OnDisable();
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && recipeSubscribed_) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&PlayerInventoryUI::OnRecipeOpen>(this));
  }
  // Cleared even when the core is already gone, otherwise the next enable would skip subscribing.
  recipeSubscribed_ = false;
}

void PlayerInventoryUI::OnRecipeOpen(const OnRecipeOpenEvent& event) {
  CraftUIHelper::HandleRecipeOpenEvent<PlayerInventoryUI>(GetWorld(), event);
}

void PlayerInventoryUI::HandleBackButton() { UiWindowsManager::Instance(GetWorld()).Hide<PlayerInventoryUI>(); }

void PlayerInventoryUI::HandlePlayerBagView(const std::function<List<GameItemsStack>()>& bagElements) {
  if (!_noBagElement.IsEmpty()) {
    _noBagElement.Image->SetSprite(GameItemExtensions::TryLoadIcon(GetWorld(), "storage_bag_1_icon"));
    _noBagElement.Root->GetTransform().SetAsLastSibling();
    engine::Button& button = *_noBagElement.Button;
    // Clearing first keeps a repeated call from stacking listeners, which would run the redirect
    // several times for one tap.
    button.OnClick().RemoveAllListeners();
    button.OnClick().AddListener([this] { RedirectToCraftView(); });
  }
  // The earlier callback is copied out before the member is overwritten; the new one runs it first
  // and then decides on the placeholder. Reading the member inside the lambda would make it call
  // itself.
  std::function<void()> base = _onStorageUpdate;
  _onStorageUpdate = [this, base, bagElements] {
    if (base) base();
    RefreshBag(bagElements);
  };
}

void PlayerInventoryUI::RefreshBag(const std::function<List<GameItemsStack>()>& elements) {
  if (_noBagElement.IsEmpty()) return;
  // The list is fetched anew at each call, so the placeholder follows the bag being put on or
  // taken off.
  const bool shown = elements().empty();
  engine::GameObject& root = *_noBagElement.Root;
  root.SetActive(shown);
  if (shown) root.GetTransform().SetAsLastSibling();
  else root.GetTransform().SetAsFirstSibling();
}

void PlayerInventoryUI::RedirectToCraftView() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return;
  // A document without the bag offer's settings opens the craft window on no recipe.
  const auto settings = AllOrNone<BagOffersSettings>(*core->GetDefinitions());
  const std::string recipe = settings.empty() ? std::string() : settings.front()->BagRecipe;
  if (auto* craft = WindowByKey<InHandCraftView>(world, window_keys::kInHandCraftView, "the inventory's missing bag")) {
    craft->Show();
    if (!recipe.empty()) craft->SelectRecipe(recipe);
  }
  // Runs even when the craft window could not be found; only a missing core leaves this window
  // open.
  UiWindowsManager::Instance(world).Hide<PlayerInventoryUI>();
}

void PlayerInventoryUI::ColoriseReceivers(IGameItemReceiver& sender) {
  for (const engine::Ref<EquipmentSlot>& ref : _equipmentSlots) {
    EquipmentSlot* slot = ref.Get();
    // The cell being dragged from is skipped. Marks are only ever added here; OnDeselectAll takes
    // them off.
    if (slot != nullptr && slot != &sender && slot->CanReceive(sender)) slot->SetSelected(true);
  }
}

void PlayerInventoryUI::OnDeselectAll() {
  for (const engine::Ref<EquipmentSlot>& ref : _equipmentSlots) {
    if (EquipmentSlot* slot = ref.Get()) slot->SetSelected(false);
  }
}

// Senders that are not an InventoryElement are ignored with the selection untouched. For a cell,
// the casts sort the item by type; a null item fails each cast and ends in the plain deselect.
void PlayerInventoryUI::ProccedDoubleClick(IGameItemReceiver& sender, const GameItemDef* item) {
  auto* cell = dynamic_cast<InventoryElement*>(&sender);
  if (cell == nullptr) return;
  if (dynamic_cast<const Weapon*>(item) != nullptr || dynamic_cast<const ArmorDef*>(item) != nullptr ||
      dynamic_cast<const BagDef*>(item) != nullptr) {
    // UseHandler takes no argument, so the cell has to be selected before it runs.
    SetSelected(*cell);
    UseHandler();
  } else if (dynamic_cast<const Consumables*>(item) != nullptr && cell->Storage() != nullptr) {
    if (Commands* commands = Facade()) {
      MemberOf<EquipmentModuleCmd>(*commands).EquipFirstCompatibleFastUsageSlot(cell->Storage()->StorageId(), cell->IndexOfStack());
    }
  }
  DeselectAll(false);
}

void PlayerInventoryUI::OnUseBuildableObject() {
  const auto* buildable = Selected() == nullptr ? nullptr : dynamic_cast<const BuildableObject*>(Selected()->Item());
  // Being at home is checked again at the moment of use, not just when the button is offered.
  if (!OnHome() || buildable == nullptr) return;
  UiWindowsManager::Instance(GetWorld()).Hide<PlayerInventoryUI>();
  if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->ActivateForBuildableObject(*buildable);
}

}  // namespace cairn::ui
