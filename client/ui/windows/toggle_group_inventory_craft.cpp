/*
 * Drives the inventory's tab bar and draws the recipe cells of the craft list. In the bar, a
 * toggle's change reaches ShowDisable, which hides the window of a tab switched off, or sets up
 * the bar and opens the window of a tab switched on. In a cell, Setup wires the toggle, keeps the
 * recipe and draws it from the definitions and the state of the recipes module. Both parts may be
 * set up many times, so listeners are cleared or guarded against piling up.
 */
#include "client/ui/windows/toggle_group_inventory_craft.h"

#include "client/core/game_core.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"

namespace cairn::ui {
namespace {

// Unlike opening, hiding a key that nobody registered is silent: there is no window to hide, so
// nothing is logged.
void HideByKey(engine::World& world, std::string_view name) {
  if (name.empty()) return;
  if (const WindowType type = WindowTypes::Of(world).Find(name)) UiWindowsManager::Instance(world).Hide(type);
}

std::string_view WindowOf(ToggleInventoryVariants variant) {
  switch (variant) {
    case ToggleInventoryVariants::CRAFT: return window_keys::kInHandCraftView;
    case ToggleInventoryVariants::INVENTORY: return window_keys::kPlayerInventoryUI;
    case ToggleInventoryVariants::QUEST: return window_keys::kQuestUI;
  }
  // Reached only by a value outside the enum; callers take the empty view as no window.
  return {};
}

}  // namespace

// ---- the tab bar ----

ToggleGroupInventoryCraft::ToggleGroupInventoryCraft(const ToggleGroupInventoryCraft& original)
    : engine::Behaviour(original),
      Inventory(original.Inventory),
      Craft(original.Craft),
      Quets(original.Quets),
      _closeButton(original._closeButton) {}

void ToggleGroupInventoryCraft::Start() {
  if (Inventory) Inventory->OnValueChanged().AddListener([this](bool on) { ShowDisableInventory(on); });
  if (Craft) Craft->OnValueChanged().AddListener([this](bool on) { ShowDisableCraft(on); });
  if (Quets) Quets->OnValueChanged().AddListener([this](bool on) { ShowDisableQuest(on); });
}

void ToggleGroupInventoryCraft::Fill() {
  // Makes repeated calls cheap. The copy constructor leaves the maps out, so a copied bar fills
  // them from its own tabs here.
  if (!_toggles.empty()) return;
  _group = GetComponent<engine::ToggleGroup>();
  const std::pair<ToggleInventoryVariants, engine::Toggle*> tabs[] = {{ToggleInventoryVariants::CRAFT, Craft.Get()},
                                                                      {ToggleInventoryVariants::INVENTORY, Inventory.Get()},
                                                                      {ToggleInventoryVariants::QUEST, Quets.Get()}};
  for (const auto& [variant, toggle] : tabs) {
    if (toggle == nullptr) continue;
    _toggles[variant] = toggle;
    _canvasGroups[variant] = toggle->GetComponentInChildren<engine::CanvasGroup>(true);
  }
}

void ToggleGroupInventoryCraft::Setup(ToggleInventoryVariants variant) {
  Fill();
  ActivateToggle(variant);
  engine::Button* close = _closeButton.Get();
  if (close == nullptr) return;
  // Setup runs again at each tab change; without this the button would keep hiding the windows of
  // earlier tabs as well.
  close->OnClick().RemoveAllListeners();
  const std::string_view window = WindowOf(variant);
  if (!window.empty()) close->OnClick().AddListener([this, window] { HideByKey(GetWorld(), window); });
}

void ToggleGroupInventoryCraft::ActivateToggle(ToggleInventoryVariants variant) {
  for (auto& [key, ref] : _toggles) {
    engine::Toggle* toggle = ref.Get();
    if (toggle == nullptr) continue;
    toggle->SetIsOn(key == variant);  // one switched off here hides its window
    // The selected tab is locked, so a tap cannot switch it off and leave the bar without a
    // window.
    toggle->SetInteractable(key != variant);
  }
  for (auto& [key, group] : _canvasGroups) {
    if (group) group->SetAlpha(key == variant ? 1.0f : 0.5f);
  }
}

void ToggleGroupInventoryCraft::SetToggleInteractable(ToggleInventoryVariants inventoryVariants, bool isInteractable) {
  Fill();
  auto it = _toggles.find(inventoryVariants);
  if (it != _toggles.end() && it->second) it->second->SetInteractable(isInteractable);
}

// Overrides the lock that ActivateToggle puts on the selected tab, until the next Setup sets it
// again.
void ToggleGroupInventoryCraft::SetAllTogglesInteractable(bool isInteractable) {
  Fill();
  for (auto& [key, toggle] : _toggles) {
    if (toggle) toggle->SetInteractable(isInteractable);
  }
}

void ToggleGroupInventoryCraft::ShowDisableInventory(bool on) { ShowDisable(ToggleInventoryVariants::INVENTORY, on); }
void ToggleGroupInventoryCraft::ShowDisableCraft(bool on) { ShowDisable(ToggleInventoryVariants::CRAFT, on); }
void ToggleGroupInventoryCraft::ShowDisableQuest(bool on) { ShowDisable(ToggleInventoryVariants::QUEST, on); }

// Off hides the tab's window; on marks the tab and opens it.
void ToggleGroupInventoryCraft::ShowDisable(ToggleInventoryVariants variant, bool on) {
  const std::string_view window = WindowOf(variant);
  if (!on) {
    HideByKey(GetWorld(), window);
    return;
  }
  // The bar is set before the window opens. Going from INVENTORY to QUEST, the inventory toggle is
  // off and its window hidden by the time the quest window is asked for.
  Setup(variant);
  if (!window.empty()) OpenWindowByKey(GetWorld(), window, "the inventory's tab bar");
}

// ---- the recipe cell ----

CraftRecipe::CraftRecipe(const CraftRecipe& original) = default;

void CraftRecipe::Awake() {
  RectTransform = GetComponent<engine::RectTransform>();
  Wire();
}

// Once: at creation for a template's copy, at the first setup for a cell wired up after it woke.
void CraftRecipe::Wire() {
  // An unset toggle leaves wired_ false, so the next Setup tries again. Without the flag a reused
  // cell would gain a listener at each Setup, and one tap would run OnSelect several times.
  if (wired_ || !_toggle) return;
  _toggle->OnValueChanged().AddListener([this](bool on) { OnToggle(on); });
  wired_ = true;
}

void CraftRecipe::Setup(const RecipeCraft& recipeDef) {
  Wire();
  // Only the address is kept, so the recipe must outlive the cell or its next Setup.
  RecipeDef = &recipeDef;
  Draw();
}

bool CraftRecipe::Available() const {
  return RecipeDef != nullptr && MemberOf<RecipesModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())
                                     ->IsRecipeOpenedAndAvailableToCraft(RecipeDef->Id);
}

void CraftRecipe::Draw() {
  // A recipe without products leaves the cell looking as it did before.
  if (RecipeDef == nullptr || RecipeDef->Products.empty()) return;
  engine::World& world = GetWorld();
  const IDefinitions& definitions = *GameCore::Instance(world)->GetDefinitions();
  // The first product alone stands for the recipe: its icon, name and rarity are shown, whatever
  // else is made.
  const GameItemDef* product = definitions.Get<GameItemDef>(std::string_view(RecipeDef->Products.front().first));
  if (product == nullptr) throw std::out_of_range("the recipe " + RecipeDef->Id + " makes no item");
  if (_itemImage) _itemImage->SetOverrideSprite(GameItemExtensions::LoadIcon(world, product));
  if (_itemName) _itemName->SetText(GameLocalization::Of(world).Localize(product->GetNameKey()));
  const bool available = Available();
  if (_lockIcon) _lockIcon->SetActive(!available);
  if (_itemImage) _itemImage->SetColor(available ? engine::Color{1, 1, 1, 1} : _colorNotOpen);
  if (_highlight && _toggle) _highlight->SetActive(_toggle->IsOn());
  if (engine::Image* special = _recipeRareIcon.Get()) {
    // Cleared first because a reused cell may still show the icon of its previous recipe.
    special->SetSprite(nullptr);
    special->SetEnabled(false);
    // Read back from the lock icon itself, so a cell without one counts as unlocked and may show
    // the background icon.
    const bool locked = _lockIcon && _lockIcon->ActiveSelf();
    if (!locked && !RecipeDef->BackgroundIcon.empty()) {
      special->SetSprite(GameItemExtensions::TryLoadIcon(world, RecipeDef->BackgroundIcon));
      special->SetEnabled(true);
    }
  }
  RedrawMarker();
  GameItemExtensions::SetupRarity(definitions, *product, _rarityBg.Get());
}

void CraftRecipe::RedrawMarker() {
  if (!_isNewMarker || RecipeDef == nullptr) return;
  const bool watched =
      MemberOf<RecipesModuleCmd>(GameCore::Instance(GetWorld())->SharedLogicCommands())->IsRecipeWatched(RecipeDef->Id);
  // New means craftable and not yet watched; a locked recipe gets no marker even when it was never
  // watched.
  _isNewMarker->SetActive(!watched && Available());
}

// Tells what was last drawn, not the present state; call RedrawMarker first when the recipe may
// have been watched since.
bool CraftRecipe::IsNewMarkerActive() const { return _isNewMarker && _isNewMarker->ActiveSelf(); }

void CraftRecipe::OnToggle(bool on) {
  if (_highlight) _highlight->SetActive(on);
  if (on && OnSelect) OnSelect();
}

void CraftRecipe::SetIsOn(bool isOn) {
  if (!_toggle) return;
  _toggle->SetIsOn(isOn);
  // Called directly so that the highlight and OnSelect follow even when the value did not change
  // or the listener is not wired. The toggle's own value is passed, not isOn, so the highlight
  // agrees with the toggle. OnSelect has to bear a repeat, as the wired listener may have run it
  // already.
  OnToggle(_toggle->IsOn());
}

void CraftRecipe::SetToggleGroup(engine::ToggleGroup* group) {
  if (_toggle && _toggle->Group() != group) _toggle->SetGroup(group);
}

}  // namespace cairn::ui
