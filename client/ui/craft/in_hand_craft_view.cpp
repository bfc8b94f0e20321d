/*
 * Runs the in-hand craft window: it lists the opened recipes as cells, keeps one as the current
 * element and shows its recipe in the detail view. Show calls DrawList, which filters and sorts
 * the definitions, fills reused cells and passes them to the layout. A cell's OnSelect leads to
 * Select, which hands its recipe to the detail. SelectRecipe and the event handlers look cells up
 * in `_craftElements`, so they reach just what the last DrawList listed. The HUD's craft button
 * opens the window through the same Show.
 */
#include "client/ui/craft/in_hand_craft_view.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/craft_element_layout.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/windows/toggle_group_inventory_craft.h"
#include "core/defs/definitions.h"
#include "core/defs/hashed_id.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {
namespace {

// Null while there is no GameCore; the callers then leave the window as it is.
RecipesModuleCmd* RecipesOf(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core == nullptr ? nullptr : &MemberOf<RecipesModuleCmd>(core->SharedLogicCommands());
}

}  // namespace

InHandCraftView::InHandCraftView(const InHandCraftView& original) = default;

void InHandCraftView::Awake() {
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Hide<InHandCraftView>(); });
  }
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().SubscribeTo(BindEventHandler<&InHandCraftView::OnRecipeWatch>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&InHandCraftView::OnLevelUp>(this));
  }
}

void InHandCraftView::OnDestroy() {
  // Removes the handlers by building the same bindings as Awake, so the two lists of events have
  // to be kept equal.
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&InHandCraftView::OnRecipeWatch>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&InHandCraftView::OnLevelUp>(this));
  }
}

void InHandCraftView::Show() {
  // Comes first because the choice below reads `_craftElements`. A recipe chosen at an earlier
  // opening is kept; the default applies only when there is no current element.
  DrawList();
  if (!_currentElement) {
    // The first survival recipe of the list, else the first listed, else none.
    CraftRecipe* first = nullptr;
    for (const auto& [hash, cell] : _craftElements) {
      if (cell && cell->RecipeDef->RecipeType == RecipeType::Survival) {
        first = cell.Get();
        break;
      }
    }
    if (first == nullptr && !_craftElements.empty()) first = _craftElements.front().second.Get();
    if (first != nullptr) {
      _currentElement = first;
      first->SetIsOn(true);
    }
  }
  if (InHandRecipeView* detail = _recipeView.Get()) detail->Draw();
  UiWindowsManager::Instance(GetWorld()).Show<InHandCraftView>();
}

void InHandCraftView::DrawList() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  RecipesModuleCmd* recipes = RecipesOf(world);
  if (core == nullptr || recipes == nullptr) return;
  _recipeDefs.clear();
  for (const RecipeCraft* recipe : core->GetDefinitions()->GetAll<RecipeCraft>()) {
    if (recipe->RecipeType != RecipeType::None && !recipe->HideRecipe && (*recipes)->IsRecipeOpened(recipe->Id)) {
      _recipeDefs.push_back(recipe);
    }
  }
  // Lowest level first. The stable sort keeps recipes of equal level in the order of the
  // definitions, so cells do not trade places between openings.
  std::stable_sort(_recipeDefs.begin(), _recipeDefs.end(),
                   [](const RecipeCraft* a, const RecipeCraft* b) { return a->LVL < b->LVL; });
  // Cells are reused and never destroyed here: with 12 cells and 9 recipes the last 3 are switched
  // off below, and with 15 recipes 3 more are made. Without a template the loop ends at once and
  // the existing cells have to do.
  while (_elements.size() < _recipeDefs.size() && _elementTemplate) {
    _elements.emplace_back(&world.Instantiate(*_elementTemplate, _elementsRoot.Get()));
  }
  _craftElements.clear();
  std::vector<CraftRecipe*> listed;
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    CraftRecipe* cell = _elements[i].Get();
    if (cell == nullptr) continue;
    const bool active = i < _recipeDefs.size();
    cell->GetGameObject().SetActive(active);
    if (!active) continue;
    cell->Setup(*_recipeDefs[i]);
    // Assigned, not added, so a reused cell still reports each selection once, however often the
    // list is drawn.
    cell->OnSelect = [this, cell] { Select(*cell); };
    _craftElements.emplace_back(WithIdItemHashName(_recipeDefs[i]->Id).Value, cell);
    listed.push_back(cell);
  }
  if (CraftElementLayout* layout = _craftElementLayout.Get()) layout->Setup(listed);
}

void InHandCraftView::Select(CraftRecipe& cell) {
  if (InHandRecipeView* detail = _recipeView.Get()) {
    // The recipe is set before Draw, which would otherwise show the previous one.
    detail->Recipe = cell.RecipeDef;
    detail->Draw();
  }
  _currentElement = &cell;
  RefreshSelectedMarker();
}

void InHandCraftView::RefreshSelectedMarker() {
  CraftRecipe* cell = _currentElement.Get();
  RecipesModuleCmd* recipes = RecipesOf(GetWorld());
  if (cell == nullptr || cell->RecipeDef == nullptr || recipes == nullptr) return;
  const std::string& id = cell->RecipeDef->Id;
  // A recipe counts as watched only once it is selected while it can be crafted. One selected too
  // early keeps its marker, and OnLevelUp comes back here to clear it when the new level makes it
  // available.
  if (!(*recipes)->IsRecipeWatched(id) && (*recipes)->IsRecipeOpenedAndAvailableToCraft(id)) recipes->MarkAsWatched(id);
  cell->RedrawMarker();
}

// Returns false, with the selection unchanged, when the recipe is not in the drawn list, for
// example because it is not opened yet.
bool InHandCraftView::SelectRecipe(const std::string& recipeId) {
  const int32_t hash = WithIdItemHashName(recipeId).Value;
  auto it = std::find_if(_craftElements.begin(), _craftElements.end(), [hash](const auto& entry) { return entry.first == hash; });
  if (it == _craftElements.end() || !it->second) return false;
  CraftRecipe& cell = *it->second;
  _currentElement = &cell;
  cell.SetIsOn(true);
  if (CraftElementLayout* layout = _craftElementLayout.Get()) layout->ScrollToElement(cell);
  return true;
}

void InHandCraftView::SelectRecipeWithDelay(const std::string& recipeId) {
  // Stops a request still waiting, so of two calls in one frame only the second selects.
  _delaySelect.Stop();
  _delaySelect = StartRoutine([this, recipeId](async::CancellationToken stop) { return DelaySelect(recipeId, std::move(stop)); });
}

// The id is taken by value because the coroutine resumes a frame later, when the caller's string
// may be gone.
async::Task<void> InHandCraftView::DelaySelect(std::string recipeId, async::CancellationToken stop) {
  co_await WaitNextFrame(stop);
  SelectRecipe(recipeId);
}

bool InHandCraftView::IsSelected(const std::string& recipeId) const {
  const CraftRecipe* cell = _currentElement.Get();
  return cell != nullptr && cell->RecipeDef != nullptr && cell->RecipeDef->Id == recipeId;
}

CraftRecipe* InHandCraftView::GetElement(const std::string& recipeId) const {
  for (const auto& element : _elements) {
    if (element && element->RecipeDef != nullptr && element->RecipeDef->Id == recipeId) return element.Get();
  }
  return nullptr;
}

engine::Button* InHandCraftView::GetCraftBtn() const {
  return _recipeView ? _recipeView->GetCraftBtn() : nullptr;
}

engine::Button* InHandCraftView::GetCloseBtn() const { return _closeBtn.Get(); }

CraftRecipe* InHandCraftView::CurrentElement() const { return _currentElement.Get(); }

void InHandCraftView::HandleBackButton() {
  // Goes through the button's click, so back and the cross run the same listeners.
  if (engine::Button* close = _closeBtn.Get()) close->OnClick().Invoke();
}

void InHandCraftView::OnRecipeWatch(const OnRecipeWatchEvent& e) {
  const int32_t hash = WithIdItemHashName(e.Id).Value;
  for (const auto& [key, cell] : _craftElements) {
    if (key == hash && cell) {
      cell->Draw();
      return;
    }
  }
}

void InHandCraftView::OnLevelUp(const LevelUpEvent&) {
  for (const auto& [key, cell] : _craftElements) {
    if (cell) cell->Draw();
  }
  // The cells are redrawn first, so the layout refreshes over cells that already reflect the new
  // level.
  if (CraftElementLayout* layout = _craftElementLayout.Get()) layout->Refresh();
  RefreshSelectedMarker();
}

// ---- the HUD's craft button ----

CraftButton::CraftButton(const CraftButton& original) = default;

void CraftButton::Start() {
  engine::Button* button = _button.Get();
  if (button == nullptr) return;
  // Leaves the listener below as the button's only one, so a press opens the window once.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([this] {
    UISounds::PlayBtnClick();
    UiWindowsManager::Instance(GetWorld()).GetOrCreate<InHandCraftView>().Show();
  });
}

}  // namespace cairn::ui
