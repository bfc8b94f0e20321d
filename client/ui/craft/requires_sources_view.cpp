/*
 * Builds and shows a list that tells the player where each needed resource comes from. The three
 * ShowFor methods turn a recipe, a trade or an upgrade price into id and count pairs plus a
 * function that gives the owned count, and hand both to Show. Show keeps a pool of lines, picks a
 * recipe or else a location for each id, and lets ResourceSourcePanel::Draw turn that choice into
 * text, icon and button. A press on a line's button travels back through its callback to the view,
 * which selects the recipe in the craft window.
 */
#include "client/ui/craft/requires_sources_view.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/items_trade_module_cmd.h"
#include "logic/commands/members/location_resources_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commerce/items_trade_module.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/location_resources_module.h"

namespace cairn::ui {

ResourceSourcePanel::ResourceSourcePanel(const ResourceSourcePanel& original) = default;

// Show passes a recipe or a location, not both; if both came, the location would win. With
// neither, the line says the item will be available later.
void ResourceSourcePanel::Draw(const std::string& id, int needed, const Location* location, const RecipeDef* recipeDef,
                               int ownedCount) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return;
  const IDefinitions& definitions = *core->GetDefinitions();
  GameLocalization& texts = GameLocalization::Of(world);
  if (RequirementItem* element = _element.Get()) {
    element->SetModel(RecipeElementModel{definitions.Get<GameItemDef>(std::string_view(id)), ownedCount, needed, false},
                      false);
    element->Draw();
  }
  // Lines are reused between showings, so the icon is cleared and hidden first; only the
  // opened-recipe branch turns it on again.
  if (engine::Image* icon = _sourceIcon.Get()) {
    icon->SetSprite(nullptr);
    icon->GetGameObject().SetActive(false);
  }
  engine::Button* redirect = _redirectToRecipeBtn.Get();
  // The button shows only while it leads somewhere.
  if (redirect != nullptr) {
    // Without this, a reused line would gain one more listener at each draw and a single press
    // would run the callback several times.
    redirect->OnClick().RemoveAllListeners();
    redirect->GetGameObject().SetActive(false);
  }
  // Each branch below fills one of these two texts. Both labels are written at the end, so the
  // empty one wipes what an earlier draw left there.
  std::string withIcon;
  std::string noIcon;
  if (location != nullptr) {
    noIcon = texts.Localize("can_be_found_in_key") + " : <color=#E9E9E9>" + texts.Localize(location->GetNameKey()) +
             "</color>";
  } else if (recipeDef != nullptr &&
             MemberOf<RecipesModuleCmd>(core->SharedLogicCommands())->IsRecipeOpened(recipeDef->Id)) {
    // Only the first factory is named. The check for an empty list matters because front() on an
    // empty vector is undefined.
    const std::string factory = recipeDef->Factories.empty() ? std::string() : recipeDef->Factories.front();
    withIcon = texts.Localize("produced_using_" + factory + "_description_key");
    if (engine::Image* icon = _sourceIcon.Get()) {
      icon->SetSprite(GameItemExtensions::LoadIcon(world, factory + "_icon"));
      icon->GetGameObject().SetActive(true);
    }
    if (redirect != nullptr && dynamic_cast<const RecipeCraft*>(recipeDef) != nullptr) {
      // The listener reads the OnClickInHandRecipe member when pressed, not now, so the view may
      // assign the callback after this draw.
      redirect->OnClick().AddListener([this] { OnClickInHandRecipe(); });
      redirect->GetGameObject().SetActive(true);
    }
  } else if (recipeDef != nullptr) {
    noIcon = texts.Localize("needs_scheme_key");
  } else {
    noIcon = texts.Localize("will_be_available_later_key");
  }
  if (engine::Text* text = _sourceTextWithIcon.Get()) text->SetText(withIcon);
  if (engine::Text* text = _sourceTextNoIcon.Get()) text->SetText(noIcon);
}

RequiresSourcesView::RequiresSourcesView(const RequiresSourcesView& original) = default;

void RequiresSourcesView::Awake() {
  // All three buttons, the blocker included, close the pop-up; any that is not set is skipped.
  for (engine::Button* button : {_okBtn.Get(), _closeBtn.Get(), _modalBlocker.Get()}) {
    if (button != nullptr) button->OnClick().AddListener([this] { Close(); });
  }
}

void RequiresSourcesView::Close() { UiWindowsManager::Instance(GetWorld()).Hide<RequiresSourcesView>(); }

void RequiresSourcesView::ShowForRecipe(const std::string& recipeId) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  const RecipeDef* recipe = core->GetDefinitions()->Get<RecipeDef>(std::string_view(recipeId));
  if (recipe == nullptr) return;
  Requirements requirements;
  for (const auto& [id, count] : recipe->Requirements) requirements.emplace_back(id, count);
  const ResourcesSpendModuleCmd& spend = MemberOf<ResourcesSpendModuleCmd>(core->SharedLogicCommands());
  // The getter holds a reference to a local, which is fine because Show calls it before returning
  // and does not store it. The same holds for the other two callers.
  Show(requirements, [&spend](const std::string& id) { return spend->GetCountInPlayerStorages(id); });
}

void RequiresSourcesView::ShowForTrade(int tradeId) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  const TradeNeeds* info = MemberOf<ItemsTradeModuleCmd>(core->SharedLogicCommands())->GetInfo(tradeId);
  if (info == nullptr) return;
  const IDefinitions& definitions = *core->GetDefinitions();
  Requirements requirements;
  std::map<std::string, int> added;
  // Trade needs are keyed by hash, so each is turned back into an item id; a hash with no known
  // string is left out of the list.
  for (const auto& [hash, need] : *info) {
    std::optional<std::string_view> id;
    if (!definitions.TryGetStringFromHash(static_cast<int32_t>(hash), id) || !id) continue;
    requirements.emplace_back(std::string(*id), need.Needed);
    // For a trade the owned half is what was already added to it, not what lies in the player's
    // storages: 2 added of 5 needed shows 2/5.
    added[std::string(*id)] = need.Added;
  }
  Show(requirements, [&added](const std::string& id) { return added[id]; });
}

void RequiresSourcesView::ShowForBuildContainer(int buildContainerId) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  Commands& commands = core->SharedLogicCommands();
  const auto price = MemberOf<BuildingModuleCmd>(commands)->GetUpgradePrice(buildContainerId);
  Requirements requirements;
  for (const auto& [id, count] : price) requirements.emplace_back(id, count);
  const ResourcesSpendModuleCmd& spend = MemberOf<ResourcesSpendModuleCmd>(commands);
  Show(requirements, [&spend](const std::string& id) { return spend->GetCountInPlayerStorages(id); });
}

void RequiresSourcesView::Show(const Requirements& requirements, const CountGetter& countGetter) {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return;
  if (engine::ScrollRect* scroll = _scroll.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
  // The pool only grows. With 2 lines and 5 requirements, 3 are created; a later list of 2 reuses
  // the first two and hides the rest. Testing the template and the root in the condition also ends
  // the loop when either is unset, as no line could be added.
  while (_elements.size() < requirements.size() && _resourceSourcePanelTemplate && _resourceSourcePanelsRoot) {
    ResourceSourcePanel& line = world.Instantiate(*_resourceSourcePanelTemplate, _resourceSourcePanelsRoot.Get());
    _elements.emplace_back(&line);
  }
  const IDefinitions& definitions = *core->GetDefinitions();
  _activeLocations.assign(definitions.GetAll<Location>().begin(), definitions.GetAll<Location>().end());
  // Being stable, the sort keeps definition order for locations equal in both source order and
  // level, so the result is the same at each showing.
  std::stable_sort(_activeLocations.begin(), _activeLocations.end(), [](const Location* a, const Location* b) {
    if (a->AsResourceSourceOrder != b->AsResourceSourceOrder) return a->AsResourceSourceOrder < b->AsResourceSourceOrder;
    return a->Lvl < b->Lvl;
  });
  Commands& commands = core->SharedLogicCommands();
  const RecipesModuleCmd& recipes = MemberOf<RecipesModuleCmd>(commands);
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    ResourceSourcePanel* line = _elements[i].Get();
    if (line == nullptr) continue;
    // This test also guards the index below: lines past the end of the list are hidden and skipped
    // before requirements[i] is read.
    const bool shown = i < requirements.size();
    line->GetGameObject().SetActive(shown);
    if (!shown) continue;
    const auto& [id, needed] = requirements[i];
    const RecipeDef* recipe = nullptr;
    // The first match in GetAll order wins. Whether the recipe is opened is not asked here, so a
    // closed one still takes precedence over any location and its line reads as needing a scheme.
    for (const RecipeDef* candidate : recipes->GetAll()) {
      if (dynamic_cast<const ParsingRecipe*>(candidate) == nullptr && candidate->CanCraftProduct(id)) {
        recipe = candidate;
        break;
      }
    }
    if (recipe != nullptr) {
      line->Draw(id, needed, nullptr, recipe, countGetter(id));
      // Set only on recipe lines. A line that later shows a location keeps the old callback, but
      // Draw has by then removed the button's listener and hidden it.
      line->OnClickInHandRecipe = [this, recipe] { OnClickInHandRecipe(*recipe); };
      continue;
    }
    // Reached only when no recipe makes the item. An empty id means that no location was found,
    // and Draw then gets null for both sources.
    const std::string locationId = MemberOf<LocationResourcesModuleCmd>(commands)->GetLocationIdWithResource(id, _activeLocations);
    const Location* location = locationId.empty() ? nullptr : definitions.Get<Location>(std::string_view(locationId));
    line->Draw(id, needed, location, nullptr, countGetter(id));
  }
  // The window is shown last, once the lines are filled. An empty list still opens it, with no
  // lines visible.
  UiWindowsManager::Instance(world).Show<RequiresSourcesView>();
}

void RequiresSourcesView::OnClickInHandRecipe(const RecipeDef& recipe) {
  UiWindowsManager& windows = UiWindowsManager::Instance(GetWorld());
  InHandCraftView& craft = windows.GetOrCreate<InHandCraftView>();
  if (!craft.GetGameObject().ActiveInHierarchy()) return;
  // The pop-up closes only if the selection succeeded, so a failed press leaves the list open.
  if (craft.SelectRecipe(recipe.Id)) Close();
}

}  // namespace cairn::ui
