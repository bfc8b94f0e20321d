/*
 * Fills the build-mode list, orders it for the chosen mode and passes the player's choice out
 * through callbacks. UpdateState is the usual way in: it clears the old choice on a mode change,
 * makes the cells once the game core is ready, then sorts and redraws them. Cells keep pointers to
 * their definitions but read levels and storage counts afresh through the command facade, so a
 * redraw is what brings the list up to date. A toggle change runs from the cell's handler to the
 * panel's OnSelect or OnDeselectAll.
 */
#include "client/ui/build/build_mode_panel.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "client/core/game_core.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/building/build_unit.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {
namespace {

using hud::Events;
using hud::Facade;

// Without a facade the level is 0, so anything that needs level 1 or more counts as locked.
int PlayerLevel(engine::World& world) {
  Commands* c = Facade(world);
  return c != nullptr ? MemberOf<ExperienceModuleCmd>(*c)->GetLvl() : 0;
}

int CountInPlayerStorages(engine::World& world, const std::string& id) {
  Commands* c = Facade(world);
  return c != nullptr ? MemberOf<ResourcesSpendModuleCmd>(*c)->GetCountInPlayerStorages(id) : 0;
}

// The template names compare greatest first: a string compared as its reverse.
struct Descending {
  std::string_view Name;
  // std::tuple compares its slots with operator<, so swapping the operands here reverses the name
  // slot alone and leaves the number slots ascending.
  bool operator<(const Descending& other) const { return other.Name < Name; }
};

// Each order as a lexicographic key, so that the chain the cells are sorted by is a strict weak
// order whatever the cells hold.
auto HomeKey(const BuildableObjectElement& cell, int playerLevel) {
  const BuildableObject* item = cell.Item;
  // Furniture and empty cells share one key, so their order among themselves is unspecified:
  // std::sort is not stable. The 0u keeps the tuple type equal to the one returned below, which an
  // auto return type requires.
  if (BuildableObjectExtensions::IsFurn(item) || item == nullptr) return std::make_tuple(1, 0u, 0, 0);
  const bool locked = item->PlayerLvl > playerLevel;
  // Grade outranks the lock. At player level 5, a grade 1 part needing level 3 gives (0,1,0,3), a
  // grade 1 part needing 8 gives (0,1,1,8) and a grade 2 part needing 2 gives (0,2,0,2), and they
  // sort in that order.
  return std::make_tuple(0, item->Level, locked ? 1 : 0, item->PlayerLvl);
}

auto FurnitureKey(const BuildableObjectElement& cell, int playerLevel) {
  // A view into the definition's own string, so a key must not outlive the definition.
  const Descending name{cell.Item != nullptr ? std::string_view(cell.Item->PrefabName) : std::string_view()};
  if (cell.ItemCount() > 0) return std::make_tuple(0, 0, 0, name);
  if (cell.RecipeDef == nullptr) return std::make_tuple(1, 0, 0, name);
  // At player level 4, a level 3 recipe gives (2,0,0) with its resources at hand and (2,1,0)
  // without, while a level 6 recipe falls through to (3,0,6).
  if (cell.RecipeDef->LVL <= playerLevel) return std::make_tuple(2, cell.CanCraft() ? 0 : 1, 0, name);
  return std::make_tuple(3, 0, cell.RecipeDef->LVL, name);
}

}  // namespace

// ---- the resource line ----

void Resource::Draw(const std::string& itemId, int count, engine::Color colour) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  const GameItemDef* item = core != nullptr ? core->GetDefinitions()->Get<GameItemDef>(std::string_view(itemId)) : nullptr;
  if (engine::Image* image = _image.Get()) image->SetOverrideSprite(GameItemExtensions::LoadIcon(world, item));
  if (engine::Text* text = _countText.Get()) {
    text->SetText(std::to_string(count));
    text->SetColor(colour);
  }
}

// ---- the cell ----

BuildableObjectElement::BuildableObjectElement(const BuildableObjectElement& original)
    : engine::Behaviour(original),
      _image(original._image),
      _lockIcon(original._lockIcon),
      _bg(original._bg),
      _highlight(original._highlight),
      _inStorageCount(original._inStorageCount),
      _resources(original._resources),
      _toggle(original._toggle) {}

void BuildableObjectElement::Awake() {
  if (engine::Toggle* toggle = _toggle.Get()) {
    toggle->OnValueChanged().AddListener([this](bool isOn) { OnToggleValueChange(isOn); });
  }
}

int BuildableObjectElement::ItemCount() const {
  return Item != nullptr ? CountInPlayerStorages(GetWorld(), Item->Id) : 0;
}

bool BuildableObjectElement::CanCraft() const {
  Commands* c = Facade(GetWorld());
  return RecipeDef != nullptr && c != nullptr && MemberOf<InHandCraftModuleCmd>(*c)->HaveAllResources(*RecipeDef);
}

bool BuildableObjectElement::IsLevelLocked() const {
  // A carried object is never locked, whatever the player's level: it is already made.
  if (Item == nullptr || ItemCount() != 0) return false;
  // The recipe's level takes precedence over the object's own. With a level 5 recipe and PlayerLvl
  // 2, a level 3 player finds the cell locked.
  const int needed = RecipeDef != nullptr ? RecipeDef->LVL : Item->PlayerLvl;
  return PlayerLevel(GetWorld()) < needed;
}

void BuildableObjectElement::Setup(const std::string& itemId) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return;
  Item = core->GetDefinitions()->Get<BuildableObject>(std::string_view(itemId));
  if (engine::Image* image = _image.Get(); image != nullptr && Item != nullptr) {
    image->SetOverrideSprite(GameItemExtensions::LoadIcon(world, static_cast<const IWithIconItem&>(*Item)));
  }
  // Cleared first so that a second Setup with an item no recipe makes does not keep the earlier
  // recipe. When several recipes make the item, the first in GetAll's order is taken.
  RecipeDef = nullptr;
  for (const cairn::RecipeDef* recipe : MemberOf<RecipesModuleCmd>(core->SharedLogicCommands())->GetAll()) {
    if (recipe->CanCraftProduct(itemId)) {
      RecipeDef = recipe;
      break;
    }
  }
}

void BuildableObjectElement::SetToggleGroup(engine::ToggleGroup* group) {
  if (engine::Toggle* toggle = _toggle.Get()) toggle->SetGroup(group);
}

void BuildableObjectElement::SetIsOn(bool isOn, bool isForce) {
  engine::Toggle* toggle = _toggle.Get();
  if (toggle == nullptr) return;
  if (isForce) {
    toggle->SetIsOnWithoutNotify(isOn);
  } else {
    toggle->SetIsOn(isOn);
  }
  // Runs the handler directly, since the forced path bypasses the listener added in Awake. It
  // reads the state back from the toggle, so the highlight follows what the toggle holds and not
  // what was asked for.
  OnToggleValueChange(toggle->IsOn());
}

void BuildableObjectElement::OnToggleValueChange(bool isOn) {
  if (engine::Image* highlight = _highlight.Get()) highlight->SetEnabled(isOn);
  if (engine::Image* bg = _bg.Get()) bg->SetEnabled(!isOn);
  if (isOn) {
    OnSelect();
    return;
  }
  engine::Toggle* toggle = _toggle.Get();
  engine::ToggleGroup* group = toggle != nullptr ? toggle->Group() : nullptr;
  // If another toggle of the group is on, the choice has moved rather than ended, and
  // OnDeselectAll stays silent. A cell without a group counts as the last one off.
  if (group == nullptr || !group->AnyTogglesOn()) OnDeselectAll();
}

void BuildableObjectElement::Draw(BuildMode mode) {
  engine::GameObject& object = GetGameObject();
  // The panel holds cells of all modes together, and this test is what limits the list to the
  // current one.
  if (Item == nullptr || Item->BuildMode != mode) {
    object.SetActive(false);
    return;
  }
  const int count = ItemCount();
  const bool furniture = BuildableObjectExtensions::IsFurn(Item);
  if (count == 0) {
    // What is carried always shows; what is not shows only where it can be made or is a
    // first-grade part.
    const bool noRecipe = RecipeDef == nullptr || RecipeDef->HideRecipe;
    // For example, an uncarried grade 2 wall is hidden and a grade 1 wall shows; uncarried
    // furniture whose recipe has HideRecipe set is hidden as if it had no recipe.
    if ((furniture && noRecipe) || (!furniture && Item->Level >= 2)) {
      object.SetActive(false);
      return;
    }
  }
  // Needed on each draw, because an earlier one may have hidden this cell for another mode or an
  // empty storage.
  object.SetActive(true);
  const bool locked = IsLevelLocked();
  if (engine::Image* lock = _lockIcon.Get()) lock->SetEnabled(locked);
  if (engine::Toggle* toggle = _toggle.Get()) toggle->SetInteractable(true);
  // An unlocked building part is bright even when its resources are short; furniture must be
  // carried or craftable. The shortage of a part shows in its resource lines instead.
  const bool bright = !locked && (CanCraft() || count != 0 || !furniture);
  const engine::Color tint = bright ? engine::Color::White() : _disabledColor;
  if (engine::Image* image = _image.Get()) image->SetColor(tint);
  if (engine::Image* bg = _bg.Get()) bg->SetColor(tint);
  if (engine::Text* label = _inStorageCount.Get()) label->SetText(count >= 1 && !locked ? std::to_string(count) : "");
  std::vector<std::string> keys;
  std::vector<int32_t> needed;
  for (const auto& entry : Item->Resources) {
    keys.push_back(entry.Key);
    needed.push_back(entry.Value);
  }
  for (std::size_t i = 0; i < _resources.size(); ++i) {
    Resource* line = _resources[i].Get();
    if (line == nullptr) continue;
    // With two costs and three lines, the third line is hidden. Costs beyond the number of lines
    // are not drawn, so the template must supply enough of them.
    const bool shown = i < keys.size() && !locked && count == 0;
    line->GetGameObject().SetActive(shown);
    if (!shown) continue;
    const bool enough = CountInPlayerStorages(GetWorld(), keys[i]) >= needed[i];
    line->Draw(keys[i], needed[i], enough ? engine::Color::White() : _colorNotEnough);
  }
}

// ---- the orders ----

bool ByLvlComparer::operator()(const BuildableObjectElement* x, const BuildableObjectElement* y) const {
  const int level = PlayerLevel(world_);
  return HomeKey(*x, level) < HomeKey(*y, level);
}

bool BuildableObjectElementComparer::operator()(const BuildableObjectElement* x, const BuildableObjectElement* y) const {
  // The key reads storages and resources during the sort, so these must not change until it ends
  // or the order stops being consistent.
  const int level = PlayerLevel(world_);
  return FurnitureKey(*x, level) < FurnitureKey(*y, level);
}

// ---- the panel ----

BuildModePanel::BuildModePanel(const BuildModePanel& original)
    : engine::Behaviour(original), _elementTemplate(original._elementTemplate), _scrollRect(original._scrollRect) {}

void BuildModePanel::UpdateState(BuildMode mode) {
  // Cleared before the mode changes, while the cells still belong to the old mode, so no choice
  // carries over into a list that hides it.
  if (mode != _buildMode) SetTogglesOn(false);
  _buildMode = mode;
  Initialize();
  DrawSlots();
}

void BuildModePanel::Initialize() {
  if (_isInitialized) return;
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  engine::ScrollRect* scroll = _scrollRect.Get();
  // Without the game's core there is nothing to list yet: the next showing tries again.
  if (core == nullptr || !core->IsInitialized() || scroll == nullptr || scroll->Content() == nullptr || !_elementTemplate) {
    return;
  }
  // Set after the guards, so a failed attempt can be repeated, and before the loop, so the cells
  // are made once.
  _isInitialized = true;
  engine::Transform& content = scroll->Content()->GetTransform();
  _toggleGroup = content.GetGameObject().GetComponent<engine::ToggleGroup>();
  for (const auto& entry : MemberOf<BuildingModuleCmd>(core->SharedLogicCommands())->GetBuildableObjectsDefs()) {
    BuildableObjectElement& cell = world.Instantiate(*_elementTemplate, &content);
    cell.GetGameObject().SetActive(true);
    cell.Setup(entry.Key);
    cell.SetToggleGroup(_toggleGroup.Get());
    BuildableObjectElement* self = &cell;
    // OnSelect here is the panel's own member, read at the time of the call, so the owner may
    // assign it after the cells are made. The pointer to the cell lives in that cell's own
    // callback.
    cell.OnSelect = [this, self] {
      if (self->Item != nullptr) OnSelect(*self->Item);
    };
    cell.OnDeselectAll = [this] { OnDeselectAll(); };
    _elements.emplace_back(&cell);
  }
}

void BuildModePanel::DrawSlots() {
  std::vector<BuildableObjectElement*> cells;
  for (const auto& e : _elements) {
    if (BuildableObjectElement* cell = e.Get()) cells.push_back(cell);
  }
  if (_buildMode == BuildMode::Home) {
    std::sort(cells.begin(), cells.end(), ByLvlComparer(GetWorld()));
  } else {
    std::sort(cells.begin(), cells.end(), BuildableObjectElementComparer(GetWorld()));
  }
  // Writing the sorted list back keeps Elements() in display order and drops references whose cell
  // is gone.
  _elements.assign(cells.begin(), cells.end());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    cells[i]->Draw(_buildMode);
  }
}

void BuildModePanel::ForceSelect(const BuildableObject& obj) {
  SetTogglesOn(false);
  for (const auto& e : _elements) {
    BuildableObjectElement* cell = e.Get();
    // Compares addresses, not ids: obj must be the same definition object that Setup found. Cells
    // hidden by the current mode are searched too.
    if (cell == nullptr || cell->Item != &obj) continue;
    GetWorld().Log().Log("force select " + obj.Id);
    cell->SetIsOn(true, true);
    return;
  }
  GetWorld().Log().LogError("no item to select  " + obj.Id);
}

void BuildModePanel::SetTogglesOn(bool isOn) {
  for (const auto& e : _elements) {
    if (BuildableObjectElement* cell = e.Get()) cell->SetIsOn(isOn, false);
  }
}

BuildableObjectElement* BuildModePanel::ElementOf(const std::string& itemId) const {
  for (const auto& e : _elements) {
    BuildableObjectElement* cell = e.Get();
    if (cell != nullptr && cell->Item != nullptr && cell->Item->Id == itemId) return cell;
  }
  return nullptr;
}

}  // namespace cairn::ui
