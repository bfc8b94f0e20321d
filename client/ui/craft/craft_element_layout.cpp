/*
 * Sorts recipe cells into one group per recipe type and keeps the scroll position and the type
 * tabs in step. Setup collects the groups, deals the cells out, sizes each group and records the
 * summed height of the groups before it; TrackScroll compares the scroll position with those sums
 * to pick the tab to highlight. In the other direction a tab's click reaches ScrollToGroup through
 * the callback set in Awake. Until Setup has run there are no groups, so both directions do
 * nothing. Availability and the marks for unwatched recipes are asked of the recipes module
 * through the game core.
 */
#include "client/ui/craft/craft_element_layout.h"

#include <stdexcept>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/records/enum.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/recipes_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {
namespace {

// Looked up afresh on each call and null while there is no game core, so callers must check the
// result.
const RecipesModuleCmd* Recipes(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core == nullptr ? nullptr : &MemberOf<RecipesModuleCmd>(core->SharedLogicCommands());
}

// The member's name, as the title keys spell it.
std::string TypeName(RecipeType type) {
  // A value without a name falls back to its number, so the errors and title keys built from it
  // still get some text.
  const auto name = EnumName(type);
  return name ? std::string(*name) : std::to_string(static_cast<int>(type));
}

}  // namespace

// ---- the type tab ----

RecipeTypeButton::RecipeTypeButton(const RecipeTypeButton& original) = default;

void RecipeTypeButton::Awake() {
  // The callback is read at the click, not copied now, so the layout may set it before or after
  // this tab wakes.
  if (engine::Button* button = _btn.Get()) button->OnClick().AddListener([this] { OnSelectRecipeType(_recipeType); });
}

void RecipeTypeButton::OnEnable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().SubscribeTo(BindEventHandler<&RecipeTypeButton::LevelUpEvent>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&RecipeTypeButton::UpdateView>(this));
  }
  // Redrawn on enabling because level-ups and watched recipes are not heard while the tab is
  // disabled.
  DrawNotWatchedCounter();
}

// Must name the same two handlers as OnEnable, or one would stay subscribed after the tab is
// disabled.
void RecipeTypeButton::OnDisable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeTypeButton::LevelUpEvent>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeTypeButton::UpdateView>(this));
  }
}

void RecipeTypeButton::SetupState(bool isOn) {
  if (_onState) _onState->SetActive(isOn);
  if (_highlight) _highlight->SetActive(isOn);
  if (_offState) _offState->SetActive(!isOn);
}

// No separate flag is kept: the state is read back from the on-object, so a tab without one
// reports off.
bool RecipeTypeButton::IsOnState() const { return _onState && _onState->ActiveSelf(); }

void RecipeTypeButton::DrawNotWatchedCounter() {
  const RecipesModuleCmd* recipes = Recipes(GetWorld());
  if (recipes == nullptr || !_notWathedCounter) return;
  // Asks about the in-hand factory only, so unwatched recipes of other factories do not light this
  // tab.
  _notWathedCounter->SetActive(
      (*recipes)->HasAnyNotWatchedOpenedRecipe(std::string(RecipeCraft::InHandFactoryName), _recipeType));
}

// Redraws whatever the tab's type, as the event is not checked for which recipes the new level
// opens.
void RecipeTypeButton::LevelUpEvent(const cairn::LevelUpEvent&) { DrawNotWatchedCounter(); }

// Redraws only for a known craft recipe of this tab's type; an unknown id or another kind of
// recipe is ignored.
void RecipeTypeButton::UpdateView(const OnRecipeWatchEvent& e) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  const RecipeDef* recipe = core->GetDefinitions()->Get<RecipeDef>(std::string_view(e.Id));
  if (recipe == nullptr || recipe->RecipeType != _recipeType) return;
  if (dynamic_cast<const RecipeCraft*>(recipe) != nullptr) DrawNotWatchedCounter();
}

// ---- the group ----

CraftElementsGroup::CraftElementsGroup(const CraftElementsGroup& original) = default;

bool CraftElementsGroup::Available(const CraftRecipe& cell) const {
  const RecipesModuleCmd* recipes = Recipes(GetWorld());
  return recipes != nullptr && cell.RecipeDef != nullptr && (*recipes)->IsRecipeOpenedAndAvailableToCraft(cell.RecipeDef->Id);
}

// Forgets the cells without destroying or detaching them; they stay under the grid until they are
// given another parent.
void CraftElementsGroup::Clear() {
  _count = 0;
  _openedCount = 0;
  _elements.clear();
}

void CraftElementsGroup::AddElement(CraftRecipe& cell) {
  // Refill may have switched the group off while it was empty, so a new cell switches it on again.
  GetGameObject().SetActive(true);
  cell.GetTransform().SetParent(_grid ? &_grid->GetTransform() : &GetTransform(), false);
  cell.GetTransform().SetAsLastSibling();
  ++_count;
  if (Available(cell)) ++_openedCount;
  cell.SetToggleGroup(_toggleGroup.Get());
  _elements.emplace_back(&cell);
}

// Counts again after availability has changed, skipping cells that no longer exist. The group's
// height is left alone.
void CraftElementsGroup::Refresh() {
  _count = 0;
  _openedCount = 0;
  for (const auto& element : _elements) {
    if (const CraftRecipe* cell = element.Get()) {
      ++_count;
      if (Available(*cell)) ++_openedCount;
    }
  }
  RefreshTitleText();
}

void CraftElementsGroup::RefreshTitleText() {
  if (!_titleText) return;
  const std::string type = TypeName(_recipeType);
  _titleText->SetText(GameLocalization::Of(GetWorld()).Localize(type + "_RecipeType_title_key") + ": " +
                      std::to_string(_openedCount) + "/" + std::to_string(_count));
}

// With 4 columns, 9 cells need 3 fillers and 8 need none. The first branch matters for 0 cells: it
// gives 4, a whole row, where the remainder would give 0. Columns must be at least 1.
int CraftElementsGroup::FillerCount(int columns, int cells) {
  if (columns >= cells) return columns - cells;
  const int rest = cells % columns;
  return rest == 0 ? 0 : columns - rest;
}

void CraftElementsGroup::Refill() {
  RefreshTitleText();
  const int n = static_cast<int>(_elements.size());
  float height = _minHeight;
  if (engine::GridLayoutGroup* grid = _grid.Get()) {
    const int columns = grid->ConstraintCount();
    // The fillers make the division exact: 5 cells in 4 columns give (5 + 3) / 4 = 2 rows. With
    // cells 100 high, spacing 10 and padding 5 above and below, the height is 10 + 200 + 10 = 220.
    const int rows = (n + FillerCount(columns, n)) / columns;
    const engine::RectPadding padding = grid->Padding();
    height = padding.Top + padding.Bottom + rows * grid->CellSize().y + (rows - 1) * grid->Spacing().y;
    if (height < _minHeight) height = _minHeight;
  }
  const engine::Transform* parent = GetTransform().Parent();
  const bool last = parent != nullptr && GetTransform().GetSiblingIndex() == static_cast<int>(parent->ChildCount()) - 1;
  // Replaces both the row height and the minimum. Last means last among all the parent's children,
  // so any object placed after the group turns this off.
  if (n == 0 && last && _scrollRect) height = _scrollRect->GetRect().height;
  if (engine::RectTransform* rect = _rectTransform.Get()) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, height);
  // An empty group with a background stays visible; one without is switched off, which makes its
  // GetHeight 0 and hides its tab in Setup.
  if (_noElementsBG) {
    _noElementsBG->SetActive(n == 0);
  } else if (n == 0) {
    GetGameObject().SetActive(false);
  }
}

float CraftElementsGroup::GetHeight() const {
  // Tests the group's own switch, not whether it is visible, so heights can be summed while the
  // window is hidden.
  if (!GetGameObject().ActiveSelf() || !_rectTransform) return 0.0f;
  return _rectTransform->GetRect().height;
}

// ---- the layout ----

CraftElementLayout::CraftElementLayout(const CraftElementLayout& original) = default;

void CraftElementLayout::Awake() {
  for (const auto& tab : _filterButtons) {
    if (RecipeTypeButton* button = tab.Get()) button->OnSelectRecipeType = [this](RecipeType type) { ScrollToGroup(type); };
  }
  if (engine::ScrollRect* scroll = _elementsScrollRect.Get()) {
    scroll->OnValueChanged().AddListener([this](engine::Vector2) { TrackScroll(); });
  }
  OnScrollTo(RecipeType::Survival);
}

RecipeTypeButton* CraftElementLayout::TabOf(RecipeType type) const {
  for (const auto& tab : _filterButtons) {
    if (tab && tab->GetRecipeType() == type) return tab.Get();
  }
  return nullptr;
}

CraftElementsGroup* CraftElementLayout::Group(RecipeType type) const {
  auto it = _groups.find(type);
  return it == _groups.end() ? nullptr : it->second.Get();
}

void CraftElementLayout::Setup(const std::vector<CraftRecipe*>& cells) {
  // The groups are collected once, because a later search would pass over those that Refill has
  // switched off for being empty.
  if (!built_) {
    built_ = true;
    // Groups switched off in the template are never used; the window itself may still be hidden.
    for (CraftElementsGroup* group : GetComponentsInChildren<CraftElementsGroup>(true)) {
      if (!group->GetGameObject().ActiveSelf()) continue;
      if (!_groups.emplace(group->GetRecipeType(), group).second) {
        throw std::logic_error("the craft list has two groups of the recipe type " +
                               TypeName(group->GetRecipeType()));
      }
      _recipeTypes.push_back(group->GetRecipeType());
    }
    _thresholdsAll.assign(_recipeTypes.size(), 0.0f);
  }
  // All groups are cleared before any cell is added, so calling Setup again does not count cells
  // twice.
  for (RecipeType type : _recipeTypes) Group(type)->Clear();
  for (CraftRecipe* cell : cells) {
    if (cell == nullptr || cell->RecipeDef == nullptr) continue;
    // A cell whose type has no group is left out and keeps its present parent.
    if (CraftElementsGroup* group = Group(cell->RecipeDef->RecipeType)) group->AddElement(*cell);
  }
  _currentHeight = 0.0f;
  for (std::size_t i = 0; i < _recipeTypes.size(); ++i) {
    CraftElementsGroup& group = *Group(_recipeTypes[i]);
    // Refill comes first, since it sets the height read below and may switch the group off.
    // Heights 300, 0 and 220 give the thresholds 0, 300 and 300.
    group.Refill();
    _thresholdsAll[i] = _currentHeight;
    _currentHeight += group.GetHeight();
    RecipeTypeButton* tab = TabOf(_recipeTypes[i]);
    if (tab == nullptr) {
      throw std::logic_error("the craft list has no tab of the recipe type " + TypeName(_recipeTypes[i]));
    }
    tab->GetGameObject().SetActive(group.GetGameObject().ActiveSelf());
  }
}

void CraftElementLayout::Refresh() {
  for (RecipeType type : _recipeTypes) Group(type)->Refresh();
}

void CraftElementLayout::TrackScroll() {
  engine::ScrollRect* scroll = _elementsScrollRect.Get();
  if (scroll == nullptr || scroll->Content() == nullptr || _recipeTypes.empty()) return;
  const float y = scroll->Content()->GetAnchoredPosition().y;
  std::size_t i = _recipeTypes.size();
  // Finds the first threshold beyond y and takes the group before it. With thresholds 0, 300 and
  // 520, y = 350 stops at k = 2 and picks index 1, while y = 600 stops nowhere and picks the last.
  // A group of zero height shares its successor's threshold and is passed over.
  for (std::size_t k = 1; k < _recipeTypes.size(); ++k) {
    if (y < _thresholdsAll[k]) {
      i = k;
      break;
    }
  }
  _currentTypeOnScreen = static_cast<int>(i) - 1;
  OnScrollTo(_recipeTypes[i - 1]);
}

void CraftElementLayout::OnScrollTo(RecipeType type) {
  for (const auto& tab : _filterButtons) {
    if (tab) tab->SetupState(tab->GetRecipeType() == type);
  }
}

void CraftElementLayout::ScrollToGroup(RecipeType type) {
  engine::ScrollRect* scroll = _elementsScrollRect.Get();
  CraftElementsGroup* group = Group(type);
  if (scroll == nullptr || scroll->Content() == nullptr || group == nullptr) return;
  scroll->StopMovement();
  const int k = group->GetTransform().GetSiblingIndex();
  const float spacing = _layoutGroup ? _layoutGroup->Spacing() : 0.0f;
  float sum = 0.0f;
  // Relies on the siblings before the group being the first entries of _recipeTypes, in that
  // order. With spacing 10 and heights 300 and 220, the third group is at 310 + 230 = 540.
  for (int i = 0; i < k && i < static_cast<int>(_recipeTypes.size()); ++i) sum += spacing + Group(_recipeTypes[i])->GetHeight();
  scroll->Content()->SetAnchoredPosition({0.0f, sum});
}

void CraftElementLayout::ScrollToElement(const CraftRecipe& cell) {
  engine::ScrollRect* scroll = _elementsScrollRect.Get();
  if (scroll == nullptr || scroll->Content() == nullptr) return;
  scroll->StopMovement();
  const float viewportY = scroll->Viewport() != nullptr ? scroll->Viewport()->GetTransform().LocalPosition().y : 0.0f;
  const engine::Transform* grid = cell.GetTransform().Parent();
  // The cell sits in its group's grid: the group's place plus the grid's inside it.
  float groupY = 0.0f;
  // Stops below the content, so the cell must sit somewhere under it; otherwise the offsets up to
  // the topmost parent would be added too.
  for (const engine::Transform* up = grid; up != nullptr && up != &scroll->Content()->GetTransform(); up = up->Parent()) {
    groupY += up->LocalPosition().y;
  }
  const float x = scroll->Content()->GetAnchoredPosition().x;
  // Positions downwards are negative, hence the sign change: viewport 0, cell -150 and groupY -340
  // scroll the content to 490. The horizontal position is kept.
  scroll->Content()->SetAnchoredPosition({x, -(viewportY + cell.GetTransform().LocalPosition().y + groupY)});
}

}  // namespace cairn::ui
