/*
 * Runs three pop-ups: the products unlocked by a new level, the player's death, and the lack of
 * energy for an action. Each is filled from the game's definitions, its modules or its caller, and
 * its PopUp motion plays the opening and closing. The level-up list keeps its cells between
 * showings and leads on to a crafting window. The death pop-up ends by loading the home location,
 * and a choice in the energy dialog runs the caller's action and then destroys the dialog.
 */
#include "client/ui/hud/game_pop_ups.h"

#include <algorithm>
#include <utility>

#include "client/resources/scene_loader.h"
#include "client/ui/craft/what_creates_ui.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/product_toggle_element.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "logic/building/building_defs.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/level_up_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"
#include "logic/progression/tutorial_quest_module.h"
#include "logic/survival/death_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {

namespace {

// A recipe is represented by its first product alone. The result is null when the recipe has no
// products or the product's id has no definition, so callers have to check it.
const GameItemDef* FirstProduct(const IDefinitions& definitions, const RecipeDef& recipe) {
  if (recipe.Products.empty()) return nullptr;
  return definitions.Get<GameItemDef>(std::string_view(recipe.Products.front().first));
}

}  // namespace

// ---- the level-up pop-up ----

LevelUpProductsPopUp::LevelUpProductsPopUp(const LevelUpProductsPopUp& original) = default;

// The listeners are added once here, not at each showing, so a pop-up that is enabled again does
// not react twice to one click.
void LevelUpProductsPopUp::Awake() {
  if (engine::Button* close = _closeButton.Get()) close->OnClick().AddListener([this] { Hide(); });
  if (engine::Button* open = _openRecipeButton.Get()) open->OnClick().AddListener([this] { OpenRecipe(); });
}

// Enabling the object is what plays the opening motion. Filling the list through SetParameters
// does not open the pop-up.
void LevelUpProductsPopUp::OnEnable() {
  if (PopUp* motion = _motion.Get()) motion->ShowWindow();
}

void LevelUpProductsPopUp::Hide() {
  if (PopUp* motion = _motion.Get()) motion->DisableWindow();
}

// Lists what the levels gained have unlocked, factories first and then the products of new
// recipes. Without a running game it returns early, and the level-up is not marked as seen.
void LevelUpProductsPopUp::SetParameters(const LevelUpPopUpData& parameters) {
  Commands* commands = hud::Facade(GetWorld());
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (commands == nullptr || definitions == nullptr) return;
  std::vector<const GameItemDef*> products;
  for (const FactoryDef* factory : definitions->GetAll<FactoryDef>()) {
    // The old level is excluded and the new one included, so a jump over several levels misses
    // none: from 4 to 6, factories of levels 5 and 6 are listed and those of level 4 are not.
    if (parameters.OldLvl < factory->PlayerLvl && factory->PlayerLvl <= parameters.NewLvl) products.push_back(factory);
  }
  for (const RecipeCraft* recipe : MemberOf<RecipesModuleCmd>(*commands)->GetNewRecipes(parameters.OldLvl, parameters.NewLvl)) {
    const GameItemDef* product = FirstProduct(*definitions, *recipe);
    if (product == nullptr) continue;
    // A factory already listed for its level is not listed again as a recipe's product.
    const bool listedFactory = dynamic_cast<const FactoryDef*>(product) != nullptr &&
                               std::find(products.begin(), products.end(), product) != products.end();
    if (!listedFactory) products.push_back(product);
  }
  DrawForProducts(std::move(products));
  // Marked as seen only after the list has been drawn.
  MemberOf<LevelUpModuleCmd>(*commands).ProcessLvlUpSeen();
}

// Takes the recipes by id instead of working them out from levels, so it needs only the
// definitions. An unknown id is logged and skipped, and the rest are still shown. Unlike the other
// overload, it does not mark the level-up as seen.
void LevelUpProductsPopUp::SetParameters(const LevelUpPopUpDataRecipes& parameters) {
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  if (definitions == nullptr) return;
  std::vector<const GameItemDef*> products;
  for (const std::string& id : parameters.NewRecipes) {
    const RecipeDef* recipe = definitions->Get<RecipeDef>(std::string_view(id));
    if (recipe == nullptr) {
      GetWorld().Log().LogError("LevelUpPopUp: no recipe \"" + id + "\"");
      continue;
    }
    if (const GameItemDef* product = FirstProduct(*definitions, *recipe)) products.push_back(product);
  }
  DrawForProducts(std::move(products));
}

// Drops repeated products, comparing definitions by address and keeping the first of each, so the
// order of the callers' lists holds. Cells are reused and their number only grows: with 5 cells
// and 3 products, the first 3 are set up again and the last 2 are hidden.
void LevelUpProductsPopUp::DrawForProducts(std::vector<const GameItemDef*> products) {
  std::vector<const GameItemDef*> unique;
  for (const GameItemDef* product : products) {
    if (std::find(unique.begin(), unique.end(), product) == unique.end()) unique.push_back(product);
  }
  engine::RectTransform* content = _scrollRect ? _scrollRect->Content() : nullptr;
  // Testing the template here also ends the loop when there is none, as no cell could then be
  // added. Without a scroll content, new cells go directly under the pop-up.
  while (_elements.size() < unique.size() && _elementTemplate) {
    engine::Transform* parent = content != nullptr ? &content->GetTransform() : &GetTransform();
    RecipeElement& made = GetWorld().Instantiate(*_elementTemplate, parent);
    // A copy joins no group: the list's group keeps one product selected.
    if (content != nullptr && made._toggle) made._toggle->SetGroup(content->GetComponent<engine::ToggleGroup>());
    _elements.emplace_back(made);
  }
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    RecipeElement* element = _elements[i].Get();
    if (element == nullptr) continue;
    const bool active = i < unique.size();
    element->GetGameObject().SetActive(active);
    if (!active) continue;
    element->Setup(*unique[i]);
    // The first product starts selected, so OpenRecipe has a product to work with before the
    // player taps a cell.
    element->SetIsOn(i == 0);
  }
}

// Hidden cells keep the product and toggle state of an earlier, longer list, so the test for being
// active keeps them out. It also means that nothing counts as selected while the pop-up itself is
// inactive.
RecipeElement* LevelUpProductsPopUp::GetSelectedProduct() const {
  for (const engine::Ref<RecipeElement>& cell : _elements) {
    RecipeElement* element = cell.Get();
    if (element != nullptr && element->GetGameObject().ActiveInHierarchy() && element->IsOn() &&
        element->Product != nullptr)
      return element;
  }
  return nullptr;
}

// Picks the window by how the selected product is made. A hand recipe opens the crafting view at
// that recipe, and a recipe with factories opens the what-creates window. With no selection, no
// matching recipe or no factory, the crafting view opens without a recipe chosen.
void LevelUpProductsPopUp::OpenRecipe() {
  engine::World& world = GetWorld();
  const auto openCraft = [&world](const std::string* recipeId) {
    if (auto* craft = WindowByKey<InHandCraftView>(world, window_keys::kInHandCraftView, "the level-up pop-up")) {
      craft->Show();
      if (recipeId != nullptr) craft->SelectRecipeWithDelay(*recipeId);
    }
  };
  const RecipeElement* selected = GetSelectedProduct();
  Commands* commands = hud::Facade(world);
  const RecipeDef* recipe = nullptr;
  if (selected != nullptr && commands != nullptr) {
    for (const RecipeDef* candidate : MemberOf<RecipesModuleCmd>(*commands)->GetAll()) {
      // The first recipe that can make the product wins, so the order of GetAll decides between
      // several.
      if (candidate->CanCraftProduct(selected->Product->Id)) {
        recipe = candidate;
        break;
      }
    }
  }
  if (recipe == nullptr) {
    openCraft(nullptr);
  } else if (dynamic_cast<const RecipeCraft*>(recipe) != nullptr) {
    openCraft(&recipe->Id);
  } else if (recipe->Factories.empty()) {
    openCraft(nullptr);
  } else if (auto* whatCreates = WindowByKey<IWhatCreatesUI>(world, window_keys::kWhatCreatesUI, "the level-up pop-up")) {
    // The bench's what-creates window, scrolled to the recipe.
    ShowWindowByKey(world, window_keys::kWhatCreatesUI, "the level-up pop-up");
    // The branch above has ruled out an empty factory list, which back() requires. The last
    // factory in the list is the one shown.
    whatCreates->ShowFor(recipe->Factories.back(), true, recipe->Id);
  }
  // Reached on every path, even if no window was found. It comes last because the selection is
  // read from cells that must still be active.
  Hide();
}

// ---- the death pop-up ----

DeadPopUp::DeadPopUp(const DeadPopUp& original) = default;

// Refills every text on each call, so nothing of an earlier death remains. Without a game or
// definitions it logs an error and leaves the pop-up closed.
void DeadPopUp::Show(const std::string& deathCauseKey) {
  engine::World& world = GetWorld();
  Commands* commands = hud::Facade(world);
  const IDefinitions* definitions = hud::Definitions(world);
  if (commands == nullptr || definitions == nullptr) {
    world.Log().LogError("DeadPopUp: no game to show the death of");
    return;
  }
  GameLocalization& texts = GameLocalization::Of(world);
  const Nullable<std::string> here = MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetCurrentLocationId();
  // Null when the player is in no location or its id has no definition. The place line then shows
  // its label with an empty name.
  const Location* location = here.has_value() ? definitions->Get<Location>(std::string_view(*here)) : nullptr;
  if (engine::Button* free = _freeButton.Get()) {
    // Show can run more than once on the same object. Without the removal, one click would start
    // the respawn once for each earlier showing.
    free->OnClick().RemoveAllListeners();
    free->OnClick().AddListener([this] { RespawnForFree(); });
  }
  if (engine::Text* place = _deathPlaceText.Get()) {
    const std::string name = location != nullptr ? texts.TryLocalize(location->Id + "_key") : std::string();
    place->SetText(texts.Localize("dead_location_key") + ": " + UIExtensions::Colorize(name, "FE8729"));
  }
  if (engine::Text* killer = _killerText.Get()) {
    // An empty cause clears the line, label included.
    killer->SetText(deathCauseKey.empty() ? std::string()
                                          : texts.Localize("death_source_key") + ": " +
                                                UIExtensions::Colorize(texts.Localize(deathCauseKey), "FF8480"));
  }
  if (engine::Text* survived = _youSurvivedText.Get()) {
    const std::int64_t duration = MemberOf<DeathModuleCmd>(*commands)->GetGameDuration();
    survived->SetText(texts.Localize("you_survived_key") + " " + GameItemExtensions::GetTimerText(world, duration, true));
  }
  if (PopUp* motion = _motion.Get()) motion->ShowWindow();
  UiWindowsManager::Instance(world).Show<DeadPopUp>();
}

// The pop-up starts closing before the game is looked up, so without a game it still closes but no
// scene is loaded.
void DeadPopUp::RespawnForFree() {
  if (PopUp* motion = _motion.Get()) motion->DisableWindow();
  engine::World& world = GetWorld();
  Commands* commands = hud::Facade(world);
  if (commands == nullptr) return;
  SceneLoader::LoadSceneByLocationId(world, MemberOf<LocationsGeneratorModuleCmd>(*commands)->GetHomeLocationDef().Id,
                                     false);
}

// ---- the energy dialog ----

NotEnoughEnergyDialog::NotEnoughEnergyDialog(const NotEnoughEnergyDialog& original) = default;

// Fills the dialog and connects its buttons, and has to be called before Show, which only plays
// the opening motion. Parts that are not assigned are skipped. It can be called again, because
// bind replaces the old listeners.
void NotEnoughEnergyDialog::Setup(const std::string& title, const std::string& description,
                                  const std::string& titleIcon, Button yes, Button no) {
  engine::Resources& resources = GetWorld().App().Resources();
  const auto text = [](engine::Text* label, const std::string& value) {
    if (label == nullptr) return;
    label->SetText(value);
    // A button part with no text is switched off, so it takes no room beside the icon. A later
    // Setup with a text switches it on again.
    label->GetGameObject().SetActive(!value.empty());
  };
  if (_titleText) _titleText->SetText(title);
  if (_descriptionText) _descriptionText->SetText(description);
  text(_yesTextLeft.Get(), yes.LeftPart);
  text(_yesTextRight.Get(), yes.RightPart);
  text(_noTextLeft.Get(), no.LeftPart);
  text(_noTextRight.Get(), no.RightPart);
  const auto icon = [&resources](engine::Image* image, const std::string& name) {
    if (image != nullptr) image->SetSprite(resources.Load<engine::Sprite>(name));
  };
  icon(_titleIcon.Get(), titleIcon);
  icon(_yesButtonIcon.Get(), yes.Icon);
  icon(_noButtonIcon.Get(), no.Icon);
  const auto bind = [](engine::Button* button, std::function<void()> click) {
    if (button == nullptr) return;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener(std::move(click));
  };
  bind(_closeButton.Get(), [this] {
    if (PopUp* motion = _motion.Get()) motion->DisableWindow();
  });
  // The click is moved into the listener because yes and no are parameters that end with this
  // call. Their texts and icons have been read by now.
  bind(_yesButton.Get(), [this, action = std::move(yes.Click)] { Choose(action); });
  bind(_noButton.Get(), [this, action = std::move(no.Click)] { Choose(action); });
  bind(_modalBlockerButton.Get(), [this] { DisableAndDestroy(); });
  // Texts and active labels have just changed, so the layout is computed at once instead of
  // showing old sizes for a moment. This has to stay after the texts and icons are set.
  if (_yesButton) {
    if (auto* rect = _yesButton->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
  if (_noButtonIcon) {
    if (auto* rect = _noButtonIcon->GetComponent<engine::RectTransform>())
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
}

void NotEnoughEnergyDialog::Show() {
  if (PopUp* motion = _motion.Get()) motion->ShowWindow();
}

// An empty action is allowed, and the button then just closes the dialog. The action runs first,
// while the dialog is still whole.
void NotEnoughEnergyDialog::Choose(const std::function<void()>& action) {
  if (action) action();
  UISounds::PlayBtnClick();
  DisableAndDestroy();
}

void NotEnoughEnergyDialog::DisableAndDestroy() {
  if (PopUp* motion = _motion.Get()) motion->DisableWindow();
  // The delay leaves the closing motion time to play before the object goes.
  GetWorld().Destroy(GetGameObject(), kDestroyDelay);
}

void NotEnoughEnergyDialog::OnEnable() {
  // The run that the tutorial asked for failed for want of energy: its steps start again.
  engine::World& world = GetWorld();
  if (!TutorialController::IsWorking(world)) return;
  // The dialog is not told which run button was pressed, so both steps are tried.
  TutorialController::RestartStepIfExecuting(world, CompleteConditions::IslandRunButtonPressed);
  TutorialController::RestartStepIfExecuting(world, CompleteConditions::HomeIslandRunButtonPressed);
}

}  // namespace cairn::ui
