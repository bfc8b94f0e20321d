/*
 * Shows what each grade of a factory line can make. A window's ShowFor passes the factory id to
 * WhatCreatesList::Fill, which follows the upgrade chain, groups the recipes by their first
 * factory and makes one block per grade; each block makes a card per recipe, and each card its
 * item elements. References to the cards travel back up into the list, where a routine started at
 * the end of Fill uses them a frame later to bring a requested recipe into view. Blocks, cards and
 * ingredients are copies of inactive templates, so each copy is activated after it is made.
 */
#include "client/ui/craft/what_creates_window.h"

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/time_format.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/what_creates_dummy_info.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"

namespace cairn::ui {
namespace {

// Gives null alike for a missing core, an empty id and an id that is not a factory, so callers
// need only one test.
const FactoryDef* FactoryById(engine::World& world, const std::string& id) {
  GameCore* core = GameCore::Instance(world);
  const FactoryDef* def = nullptr;
  if (core == nullptr || id.empty() || !core->GetDefinitions()->TryGetValue<FactoryDef>(id, def)) return nullptr;
  return def;
}

std::string Localized(engine::World& world, const std::string& key) { return GameLocalization::Of(world).TryLocalize(key); }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Changes only the opacity and keeps the text's own colour.
void SetAlpha(engine::Text* text, float alpha) {
  if (text == nullptr) return;
  engine::Color c = text->GetColor();
  c.a = alpha;
  text->SetColor(c);
}

}  // namespace

// ---------------------------------------------------------------- bringing a card into view

engine::Vector2 CraftUIScroll::GetSnapToPositionToBringChildIntoView(const engine::ScrollRect& scroll, const engine::RectTransform& child) {
  const engine::RectTransform* content = scroll.Content();
  const engine::RectTransform* viewport = scroll.Viewport();
  const auto* parent = child.GetTransform().Parent() == nullptr ? nullptr : child.GetTransform().Parent();
  const float x = content == nullptr ? 0.0f : content->GetTransform().LocalPosition().x;
  const float viewportY = viewport == nullptr ? 0.0f : viewport->GetTransform().LocalPosition().y;
  const float parentY = parent == nullptr ? 0.0f : parent->LocalPosition().y;
  // Keeps the content's x and negates the summed heights, since content moves up to reveal what
  // lies below: a viewport at 0, a parent at -400 and a child at -150 give y = 550. A missing part
  // counts as 0.
  return {x, 0.0f - (viewportY + parentY + child.GetTransform().LocalPosition().y)};
}

void CraftUIScroll::ScrollToElement(engine::ScrollRect& scroll, const engine::RectTransform& child) {
  // Stopped first so that leftover scrolling speed does not carry the list away from the position
  // set below.
  scroll.StopMovement();
  const engine::Vector2 at = GetSnapToPositionToBringChildIntoView(scroll, child);
  if (engine::RectTransform* content = scroll.Content()) content->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
}

// ---------------------------------------------------------------- an item of a card

CraftElementPreview::CraftElementPreview(const CraftElementPreview& original)
    : engine::Behaviour(original), _icon(original._icon), _countText(original._countText), _hintTouch(original._hintTouch) {}

// An id without a definition still draws: the sprite is cleared, the count is written and the hint
// gets a null item. Each part is set on every call, so nothing remains from an earlier item.
void CraftElementPreview::ShowFor(const std::string& itemIdentifier, int count, bool canCraft) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  const GameItemDef* item = nullptr;
  if (core != nullptr) core->GetDefinitions()->TryGetValue<GameItemDef>(itemIdentifier, item);
  // Zero is shown as no text, which the callers use for the unknown item.
  if (engine::Text* text = _countText.Get()) text->SetText(count == 0 ? std::string() : std::to_string(count));
  if (engine::Image* icon = _icon.Get()) {
    icon->SetSprite(item == nullptr ? nullptr : GameItemExtensions::LoadIcon(world, item));
    icon->SetColor(canCraft ? kCanCraftColor : kCanNotCraftColor);
  }
  if (ImmediateHintTouch* hint = _hintTouch.Get()) {
    hint->_item = item;
    hint->_backgroundAlpha = 1.0f;
  }
}

// ---------------------------------------------------------------- a card

RecipePreview::RecipePreview(const RecipePreview& original)
    : engine::Behaviour(original),
      _craftElementPreview(original._craftElementPreview),
      _inputIngredientsParent(original._inputIngredientsParent),
      _outputItem(original._outputItem),
      _outputNameText(original._outputNameText),
      _outputCraftTimeText(original._outputCraftTimeText),
      _needUpgradePanel(original._needUpgradePanel),
      _factoryImage(original._factoryImage),
      _canNotUpgradePanel(original._canNotUpgradePanel),
      _outputNameTextCanNotCraft(original._outputNameTextCanNotCraft),
      _timer(original._timer) {}

// Fills the card in one of four ways: a placeholder for an empty grade, a masked recipe, a full
// recipe, or a recipe that needs another grade. currentFactory is the grade the recipe is judged
// against; recipeFactory is the grade the block stands for and only names the placeholder.
void RecipePreview::ShowFor(const RecipeDef* recipe, const FactoryDef* currentFactory, const FactoryDef* recipeFactory) {
  engine::World& world = GetWorld();
  // Kept so that ScrollRoutine can find the card by recipe id; null on a placeholder.
  recipeDef = recipe;
  // The three overlapping panels are all switched off before a branch turns on its own.
  Show(_needUpgradePanel, false);
  if (_canNotUpgradePanel) _canNotUpgradePanel->GetGameObject().SetActive(false);
  if (_inputIngredientsParent) _inputIngredientsParent->GetGameObject().SetActive(false);
  engine::Text* name = _outputNameText.Get();
  engine::Text* dimmedName = _outputNameTextCanNotCraft.Get();
  engine::Text* time = _outputCraftTimeText.Get();
  CraftElementPreview* output = _outputItem.Get();
  auto hideTime = [&] {
    Show(_timer, false);
    if (time != nullptr) time->SetText("");
  };
  // Adds to the row without emptying it, so ShowFor is meant to run once per card; a second call
  // would append the ingredients again. Without a template or a row it does nothing.
  auto addIngredient = [&](const std::string& id, int count, bool canCraft) {
    if (!_craftElementPreview || !_inputIngredientsParent) return;
    engine::GameObject& made = world.Instantiate(*_craftElementPreview, &_inputIngredientsParent->GetTransform());
    made.SetActive(true);
    if (auto* element = made.GetComponent<CraftElementPreview>()) element->ShowFor(id, count, canCraft);
  };
  // Both names occupy the same spot. This one is blanked here and written only for a full recipe,
  // where the dimmed one is blanked instead.
  if (name != nullptr) name->SetText("");
  if (recipe == nullptr) {
    // An empty grade: the placeholder, named by its grade.
    if (WhatCreatesDummyInfo* dummy = _canNotUpgradePanel.Get()) {
      dummy->GetGameObject().SetActive(true);
      if (recipeFactory != nullptr) dummy->ShowFor(Localized(world, recipeFactory->GetNameKey()));
    }
    if (output != nullptr) output->ShowFor(UnknownItem, 0, false);
    const GameItemDef* unknown = nullptr;
    GameCore::Instance(world)->GetDefinitions()->TryGetValue<GameItemDef>(std::string(UnknownItem), unknown);
    if (dimmedName != nullptr) dimmedName->SetText(unknown == nullptr ? std::string() : Localized(world, unknown->GetNameKey()));
    SetAlpha(dimmedName, 0.5019608f);
    hideTime();
    return;
  }
  Commands* commands = reach::Facade(world);
  // Without the commands facade a recipe counts as known.
  const bool closedExperimental = commands != nullptr && MemberOf<RecipesModuleCmd>(*commands)->IsClosedExperimentalRecipe(*recipe);
  // With no current factory nothing is craftable, and the card falls through to the form that asks
  // for another grade.
  const bool craftable = currentFactory != nullptr && recipe->CanCraftOnFactory(WithIdItemHashName::FromWithIdItemItem(*currentFactory));
  // Only the first product is shown. A recipe without products yields an empty id and a count of
  // 0.
  const std::string productId = recipe->Products.empty() ? std::string() : recipe->Products.front().first;
  const int productCount = recipe->Products.empty() ? 0 : recipe->Products.front().second;
  const GameItemDef* product = nullptr;
  GameCore::Instance(world)->GetDefinitions()->TryGetValue<GameItemDef>(productId, product);
  // A product without a definition is named by its raw id.
  const std::string productName = product == nullptr ? productId : Localized(world, product->GetNameKey());
  if (craftable) {
    if (_inputIngredientsParent) _inputIngredientsParent->GetGameObject().SetActive(true);
    // The grade is sufficient but the recipe is still unknown, so a single unknown ingredient
    // stands for the real list, and product, amounts and time stay hidden. Full colour and opacity
    // mark it as within reach.
    if (closedExperimental) {
      addIngredient(UnknownItem, 0, true);
      if (output != nullptr) output->ShowFor(UnknownItem, 0, true);
      if (dimmedName != nullptr) dimmedName->SetText(Localized(world, kUnknownRecipeKey));
      SetAlpha(dimmedName, 1.0f);
      hideTime();
      return;
    }
    std::vector<std::pair<std::string, int32_t>> requirements;
    for (const auto& [id, count] : recipe->Requirements) requirements.emplace_back(id, count);
    // Walked backwards, which is why the requirements were first copied into a vector: A, B, C
    // become the row C, B, A.
    for (auto it = requirements.rbegin(); it != requirements.rend(); ++it) addIngredient(it->first, it->second, true);
    if (output != nullptr) output->ShowFor(productId, productCount, true);
    if (name != nullptr) name->SetText(productName);
    if (dimmedName != nullptr) dimmedName->SetText("");
    SetAlpha(dimmedName, 1.0f);
    Show(_timer, true);
    if (time != nullptr) {
      // The recipe stores plain seconds; they are converted to TimeSpan because that is what the
      // formatter takes.
      time->SetText(TimeFormat::BeautifulFormat(world, std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(recipe->TimeInSeconds))));
    }
    return;
  }
  // Another grade is needed: its icon, the product dimmed.
  Show(_needUpgradePanel, true);
  if (engine::Image* factoryIcon = _factoryImage.Get()) {
    // The first factory is also the one Fill groups the recipe under, so this icon matches the
    // block the card stands in.
    const FactoryDef* first = recipe->Factories.empty() ? nullptr : FactoryById(world, recipe->Factories.front());
    factoryIcon->SetSprite(first == nullptr ? nullptr : GameItemExtensions::LoadIcon(world, first));
  }
  // An unknown recipe is masked in this form too: unknown item, no count and the general name, so
  // the card does not give the product away.
  if (output != nullptr) output->ShowFor(closedExperimental ? std::string(UnknownItem) : productId, closedExperimental ? 0 : productCount, false);
  if (dimmedName != nullptr) dimmedName->SetText(closedExperimental ? Localized(world, kUnknownRecipeKey) : productName);
  SetAlpha(dimmedName, 0.5019608f);
  hideTime();
}

// ---------------------------------------------------------------- a grade block

ProcessingLevelPossibleItemsPreview::ProcessingLevelPossibleItemsPreview(const ProcessingLevelPossibleItemsPreview& original)
    : engine::Behaviour(original),
      _recipePreview(original._recipePreview),
      _refineryNameText(original._refineryNameText),
      _recipesContainer(original._recipesContainer) {}

// Writes the header, then adds one card per recipe if both the card template and the container are
// set. Fill clears the template to get a block with a header only. Cards are added to whatever the
// container already holds, so a block is filled once.
void ProcessingLevelPossibleItemsPreview::ShowFor(const std::vector<const RecipeDef*>& recipes, const FactoryDef* currentFactory,
                                                  const FactoryDef& recipeFactory) {
  engine::World& world = GetWorld();
  if (engine::Text* header = _refineryNameText.Get()) header->SetText(Localized(world, recipeFactory.GetNameKey()));
  if (_recipePreview && _recipesContainer) {
    std::vector<const RecipeDef*> entries = recipes;
    // A null entry makes RecipePreview draw its placeholder, so a grade without recipes still gets
    // one card.
    if (entries.empty()) entries.push_back(nullptr);
    Commands* commands = reach::Facade(world);
    const RecipeDef* heldBack = nullptr;
    auto make = [&](const RecipeDef* recipe) {
      engine::GameObject& card = world.Instantiate(*_recipePreview, &_recipesContainer->GetTransform());
      card.SetActive(true);
      auto* preview = card.GetComponent<RecipePreview>();
      if (preview == nullptr) return;
      preview->ShowFor(recipe, currentFactory, &recipeFactory);
      // Collected in display order for the list, which searches them when it has to scroll.
      RecipePreviews.emplace_back(*preview);
    };
    for (const RecipeDef* recipe : entries) {
      // Of the unknown experimental recipes only the last shows, at the end.
      if (recipe != nullptr && commands != nullptr && MemberOf<RecipesModuleCmd>(*commands)->IsClosedExperimentalRecipe(*recipe)) {
        // Each such recipe replaces the one held before: from A, X, B, Y with X and Y unknown, the
        // cards are A, B, Y.
        heldBack = recipe;
        continue;
      }
      make(recipe);
    }
    if (heldBack != nullptr) make(heldBack);
  }
  // Run at once, so the block already has its height when the list lays out its content.
  if (auto* rect = GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// ---------------------------------------------------------------- the list

WhatCreatesList::WhatCreatesList(const WhatCreatesList& original)
    : engine::Behaviour(original),
      _processingLevelPossibleItemsPreview(original._processingLevelPossibleItemsPreview),
      _content(original._content),
      _scroll(original._scroll) {}

// Redraws the list from nothing. Without a core or commands it returns before clearing, so the old
// contents stay. The order matters: the chain sets the order of the groups, the recipes fill them,
// and only then are blocks made and the scroll routine started.
void WhatCreatesList::Fill(const std::string& fabriqueId, bool showForMax, const std::string& recipeToScroll, bool withCards) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  Commands* commands = reach::Facade(world);
  if (core == nullptr || commands == nullptr) return;
  if (engine::RectTransform* content = _content.Get()) {
    for (engine::Transform* child : content->GetTransform().Children()) world.Destroy(child->GetGameObject());
  }
  // Emptied together with the objects, because the card references point into the blocks just
  // destroyed.
  _recipeByLvl.clear();
  _recipePreviews.clear();

  // The grade chain: each grade names the next by its upgrade.
  std::string cur = fabriqueId;
  List<WithIdItemHashName> factories;
  for (const FactoryDef* def : core->GetDefinitions()->GetAll<FactoryDef>()) {
    // Takes the grade being looked for, or one that upgrades into it. For a chain a, b, c asked
    // with b: a matches by its upgrade and cur stays b, b matches by id and cur becomes c, then c
    // matches and ends the walk. It is a single pass, so it depends on the definitions coming in
    // grade order.
    if (def->Id != cur && def->UpgradeItem != cur) continue;
    factories.push_back(WithIdItemHashName::FromWithIdItemItem(*def));
    // The group is made before any recipe is known, so a grade with none is still listed and shows
    // the placeholder.
    _recipeByLvl.emplace_back(def->Id, std::vector<const RecipeDef*>{});
    if (!def->CanUpgradeToOtherItem()) break;
    cur = def->UpgradeItem;
  }
  for (const RecipeDef* recipe : MemberOf<RecipesModuleCmd>(*commands)->GetAllOpenedOrExperimentalRecipesFor(factories)) {
    // The test for an empty factory list also guards the front() call below.
    if (recipe->HideRecipe || recipe->Factories.empty()) continue;
    const std::string& first = recipe->Factories.front();
    auto it = std::find_if(_recipeByLvl.begin(), _recipeByLvl.end(), [&](const auto& entry) { return entry.first == first; });
    // A first factory outside the collected chain gets a group of its own at the end, so its
    // recipes are kept.
    if (it == _recipeByLvl.end()) it = _recipeByLvl.insert(_recipeByLvl.end(), {first, {}});
    it->second.push_back(recipe);
  }
  const FactoryDef* currentFactory = nullptr;
  // Recipes are judged either against the highest grade at home or against the factory asked for.
  // An id that leads to no factory gives null, and then no card counts as craftable.
  if (showForMax) currentFactory = FactoryById(world, MemberOf<BuildingModuleCmd>(*commands)->GetMaxFactoryGradeOnHomeLocation(fabriqueId));
  else currentFactory = FactoryById(world, fabriqueId);

  for (const auto& [id, recipes] : _recipeByLvl) {
    const FactoryDef* grade = FactoryById(world, id);
    if (grade == nullptr || !_processingLevelPossibleItemsPreview || !_content) continue;
    engine::GameObject& made = world.Instantiate(*_processingLevelPossibleItemsPreview, &_content->GetTransform());
    made.SetActive(true);
    auto* block = made.GetComponent<ProcessingLevelPossibleItemsPreview>();
    if (block == nullptr) continue;
    if (!withCards) {
      // Clearing the template on this copy stops the block from making cards, even the placeholder
      // an empty recipe list would otherwise give. The template itself is untouched, as made is a
      // separate instance.
      block->_recipePreview = {};
      block->ShowFor({}, currentFactory, *grade);
      continue;
    }
    block->ShowFor(recipes, currentFactory, *grade);
    // Gathers the cards of all blocks from top to bottom, so the scroll search runs through one
    // flat list.
    _recipePreviews.insert(_recipePreviews.end(), block->RecipePreviews.begin(), block->RecipePreviews.end());
  }
  if (engine::RectTransform* content = _content.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  // A routine left from an earlier Fill is stopped first; otherwise it could still scroll for the
  // old request. The new one holds its own copy of the recipe id, because it outlives this call.
  StopAllRoutines();
  StartRoutine([this, recipeToScroll](async::CancellationToken stop) { return ScrollRoutine(recipeToScroll, std::move(stop)); });
}

async::Task<void> WhatCreatesList::ScrollRoutine(std::string recipeToScroll, async::CancellationToken stop) {
  // The wait puts the work after the frame in which the blocks were made. The scroll reference is
  // read only afterwards, so it is current when used.
  co_await WaitNextFrame(stop);
  engine::ScrollRect* scroll = _scroll.Get();
  if (scroll == nullptr) co_return;
  // A list longer than the view springs back past its ends; one that fits stays put. The bar is
  // brought up to date with the list drawn first.
  scroll->Refresh();
  const engine::Scrollbar* bar = scroll->VerticalScrollbar();
  // A list without a bar is treated as one that fits.
  const bool barShown = bar != nullptr && bar->GetGameObject().ActiveInHierarchy();
  scroll->SetMovementType(barShown ? engine::ScrollRect::MovementType::Elastic : engine::ScrollRect::MovementType::Clamped);
  if (recipeToScroll.empty()) co_return;
  for (const engine::Ref<RecipePreview>& card : _recipePreviews) {
    // Placeholder cards have no recipe and are passed over. The first match wins, and if none is
    // found the list stays where it is.
    if (card && card->recipeDef != nullptr && card->recipeDef->Id == recipeToScroll) {
      if (auto* rect = card->GetComponent<engine::RectTransform>()) CraftUIScroll::ScrollToElement(*scroll, *rect);
      co_return;
    }
  }
}

// ---------------------------------------------------------------- the windows

WhatCreatesUI::WhatCreatesUI(const WhatCreatesUI& original)
    : UiWindow<WhatCreatesUI>(original), _list(original._list), _closeButtons(original._closeButtons) {}

// Gives each close button a single listener by clearing it first. Closing destroys the window,
// while the back button only hides it.
void WhatCreatesUI::Start() {
  for (const engine::Ref<engine::Button>& button : _closeButtons) {
    if (!button) continue;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      UISounds::PlayBtnClick();
      UiWindowsManager::Instance(GetWorld()).Destroy<WhatCreatesUI>();
    });
  }
}

// A factory may name another window for its list. If that window is found, the same request is
// passed to it and this one hides; otherwise the list is drawn here.
void WhatCreatesUI::ShowFor(const std::string& fabriqueId, bool showForMax, const std::string& recipeToScroll) {
  engine::World& world = GetWorld();
  const FactoryDef* def = FactoryById(world, fabriqueId);
  if (def != nullptr && !def->OverrideWhatCreateUIView.empty()) {
    // A full type name; only the what-creates windows registered here answer it.
    const std::string& name = def->OverrideWhatCreateUIView;
    // Keeps what follows the last dot: "A.B.C" gives "C", and a name without a dot is used whole.
    const std::string key = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    const WhatCreatesWindows& windows = world.Statics().Get<WhatCreatesWindows>();
    IWhatCreatesUI* other = nullptr;
    // This window's own key is excluded because calling ShowFor on it would lead straight back
    // here. The key must also be registered before a window is asked for.
    if (key != window_keys::kWhatCreatesUI && windows.Keys.contains(key)) other = WindowByKey<IWhatCreatesUI>(world, key, "a factory's what-creates window");
    if (other != nullptr) {
      ShowWindowByKey(world, key, "a factory's what-creates window");
      other->ShowFor(fabriqueId, showForMax, recipeToScroll);
      // Hidden only after the other window has been shown and filled, and the return keeps this
      // window's own list from being drawn.
      UiWindowsManager::Instance(world).Hide<WhatCreatesUI>();
      return;
    }
    // Not fatal: after logging, the code goes on to fill its own list.
    world.Log().LogError("Cant find type " + name);
  }
  if (WhatCreatesList* list = _list.Get()) list->Fill(fabriqueId, showForMax, recipeToScroll, true);
}

void WhatCreatesUI::HandleBackButton() { UiWindowsManager::Instance(GetWorld()).Hide<WhatCreatesUI>(); }

WhatCreatesUIRarity::WhatCreatesUIRarity(const WhatCreatesUIRarity& original)
    : UiWindow<WhatCreatesUIRarity>(original), _list(original._list), _closeButtons(original._closeButtons) {}

// Same wiring as in WhatCreatesUI, but it must name its own type, since the manager destroys
// windows by type.
void WhatCreatesUIRarity::Start() {
  for (const engine::Ref<engine::Button>& button : _closeButtons) {
    if (!button) continue;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      UISounds::PlayBtnClick();
      UiWindowsManager::Instance(GetWorld()).Destroy<WhatCreatesUIRarity>();
    });
  }
}

void WhatCreatesUIRarity::ShowFor(const std::string& fabriqueId, bool showForMax, const std::string& recipeToScroll) {
  // False asks for grade headers only. No cards are collected then, so recipeToScroll finds no
  // match and the list does not move.
  if (WhatCreatesList* list = _list.Get()) list->Fill(fabriqueId, showForMax, recipeToScroll, false);
}

}  // namespace cairn::ui
