/*
 * Draws one recipe, picks which of three buttons the player gets, and runs the craft with a timed
 * bar after it. A caller sets Recipe and calls Draw, or uses SetModel for both. Between OnEnable
 * and OnDisable, storage, craft and level events redraw the parts that depend on them. Craft sends
 * the command, reports through OnCraft, then locks the craft button until the bar's callback
 * unlocks it. Recipe is a borrowed pointer, so the definition must outlive its use here.
 */
#include "client/ui/craft/in_hand_recipe_view.h"

#include <algorithm>

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/craft/requirement_item.h"
#include "client/ui/craft/requires_sources_view.h"
#include "client/ui/definition_texts.h"
#include "client/ui/hints/hints_extensions.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/in_hand_craft_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/in_hand_craft_module.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/items_definition_types.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storage_events.h"
#include "logic/survival/consumables.h"
#include "logic/survival/experience_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {

// ---- the progress bar ----

InHandProgressBar::InHandProgressBar(const InHandProgressBar& original) = default;

bool InHandProgressBar::IsShowing() const { return GetGameObject().ActiveSelf(); }

// Stopping the old routine first keeps two fills from moving the same bar. The active flag set
// here is also the running state that Craft reads through IsShowing.
void InHandProgressBar::RunFilling(float timeInSeconds, std::function<void()> onComplete) {
  GetGameObject().SetActive(true);
  _filling.Stop();
  _filling = StartRoutine([this, timeInSeconds, complete = std::move(onComplete)](async::CancellationToken stop) {
    return Fill(timeInSeconds, complete, std::move(stop));
  });
}

// Ends on the pass after the sum has gone over the limit, so the full bar is drawn before it is
// hidden. With a limit of 1 s and frames of 0.4 s the fill goes 0.4, 0.8, then 1.2 clamped to 1;
// the next pass sees 1.2 > 1 and completes.
async::Task<void> InHandProgressBar::Fill(float timeInSeconds, std::function<void()> onComplete,
                                          async::CancellationToken stop) {
  float elapsed = 0.0f;
  // Measured once per run. With a travel of 200, a fill of 0.4 puts the slider at x = 80.
  const float travel = _rectTransform ? _rectTransform->GetRect().width : 0.0f;
  while (true) {
    if (elapsed > timeInSeconds) {
      if (onComplete) onComplete();
      GetGameObject().SetActive(false);
      co_return;
    }
    elapsed += GetWorld().Time().DeltaTime();
    // A time of zero must not reach the division, so it draws a full bar and ends on a later
    // frame.
    const float t = timeInSeconds > 0.0f ? std::clamp(elapsed / timeInSeconds, 0.0f, 1.0f) : 1.0f;
    const float fill = 1.0f * t;
    if (engine::Image* bar = _progressBar.Get()) bar->SetFillAmount(fill);
    if (engine::RectTransform* slider = _slider.Get()) {
      slider->SetAnchoredPosition({fill * travel, slider->GetAnchoredPosition().y});
    }
    co_await WaitNextFrame(stop);
  }
}

// ---- the detail ----

InHandRecipeView::InHandRecipeView(const InHandRecipeView& original) = default;

// The listeners read Recipe at the tap, so a change of recipe needs no new binding.
void InHandRecipeView::Awake() {
  if (engine::Button* craft = _craftBtn.Get()) craft->OnClick().AddListener([this] { Craft(); });
  if (engine::Button* sources = _sourcesBtn.Get()) sources->OnClick().AddListener([this] { Sources(); });
}

// Puts the bar and the craft button back to idle, since a bar left active would make Craft refuse
// taps. Nothing is drawn here and changes were not heard while disabled, so the caller must call
// Draw or SetModel to show current counts.
void InHandRecipeView::OnEnable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    InGameEventManager& events = core->GameEvents();
    events.SubscribeTo(BindEventHandler<&InHandRecipeView::OnStorageChange>(this));
    events.SubscribeTo(BindEventHandler<&InHandRecipeView::OnCraftComplete>(this));
    events.SubscribeTo(BindEventHandler<&InHandRecipeView::OnLevelUp>(this));
  }
  if (InHandProgressBar* bar = _progressBar.Get()) bar->GetGameObject().SetActive(false);
  if (engine::Button* craft = _craftBtn.Get()) craft->SetInteractable(true);
}

// Mirrors OnEnable: a handler added there needs its line here too.
void InHandRecipeView::OnDisable() {
  if (GameCore* core = GameCore::Instance(GetWorld()); core != nullptr && core->HasGameEvents()) {
    InGameEventManager& events = core->GameEvents();
    events.UnSubscribeTo(BindEventHandler<&InHandRecipeView::OnStorageChange>(this));
    events.UnSubscribeTo(BindEventHandler<&InHandRecipeView::OnCraftComplete>(this));
    events.UnSubscribeTo(BindEventHandler<&InHandRecipeView::OnLevelUp>(this));
  }
}

// Stock decides the ingredient counts and, through missing ingredients or lack of room, the
// button. The event may come before a recipe is set, hence the null test.
void InHandRecipeView::OnStorageChange(const StorageChangeEvent&) {
  if (Recipe == nullptr) return;
  DrawRequirements();
  DrawButtons();
}

void InHandRecipeView::OnCraftComplete(const in_hand_craft_events::CraftCompleteEvent&) {
  if (Recipe == nullptr) return;
  DrawRequirements();
  DrawButtons();
}

void InHandRecipeView::OnLevelUp(const LevelUpEvent&) {
  if (Recipe == nullptr) return;
  DrawButtons();
}

engine::Button* InHandRecipeView::GetCraftBtn() const { return _craftBtn.Get(); }

void InHandRecipeView::SetModel(const RecipeDef& recipe) {
  Recipe = &recipe;
  Draw();
}

// This null test covers the three parts below, which read Recipe without one of their own.
void InHandRecipeView::Draw() {
  if (Recipe == nullptr) return;
  DrawProduct();
  DrawRequirements();
  DrawButtons();
}

namespace {

void AppendStat(std::string& builder, std::string_view icon, float value) {
  builder += FormatComposite(InHandRecipeView::_itemStatFormat,
                                       {FormatArg(GameItemExtensions::GetRichTextSprite(icon)), FormatArg(value),
                                        FormatArg(std::string())});
}

}  // namespace

// The item's runtime class picks the line. Armour with PhysArm 12 and GearScore 30 gives an icon
// and 12, four spaces, then an icon and 30. DrawProduct hides the line's parent when the result is
// empty.
std::string InHandRecipeView::ShortDescription(engine::World& world, const GameItemDef* item) {
  std::string builder;
  if (item == nullptr) return builder;
  if (const auto* food = dynamic_cast<const Consumables*>(item)) {
    GameCore* core = GameCore::Instance(world);
    if (core != nullptr) StatViewHelper::GetIconDescription(world, *core->GetDefinitions(), *food, builder, _consumablesFormat);
  } else if (const auto* armor = dynamic_cast<const ArmorDef*>(item)) {
    AppendStat(builder, "IconPhysArm", static_cast<float>(armor->PhysArm));
    builder += "    ";
    AppendStat(builder, "IconGearScore", static_cast<float>(armor->GearScore));
  } else if (const auto* weapon = dynamic_cast<const Weapon*>(item)) {
    AppendStat(builder, "IconPhysD", weapon->GetSumDamage());
    builder += "    ";
    AppendStat(builder, "IconApS", weapon->ApS);
    builder += "    ";
    AppendStat(builder, "IconGearScore", static_cast<float>(weapon->GearScore));
  }
  return builder;
}

void InHandRecipeView::DrawProduct() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr || Recipe->Products.empty()) return;
  const GameItemDef* product = core->GetDefinitions()->Get<GameItemDef>(std::string_view(Recipe->Products.front().first));
  if (engine::Image* icon = _productIcon.Get()) icon->SetSprite(GameItemExtensions::LoadIcon(world, product));
  if (product == nullptr) return;
  if (engine::Text* name = _productNameText.Get()) name->SetText(GameLocalization::Of(world).Localize(product->GetNameKey()));
  if (engine::Text* description = _productDescription.Get()) {
    description->SetText(HintsExtensions::GetHintData(world, *product).DescriptionText);
  }
  if (engine::RichText* stats = _productStats.Get()) {
    const std::string line = ShortDescription(world, product);
    stats->SetText(line);
    if (engine::Transform* parent = stats->GetTransform().Parent()) parent->GetGameObject().SetActive(!line.empty());
  }
}

void InHandRecipeView::DrawRequirements() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  const IDefinitions& definitions = *core->GetDefinitions();
  const ResourcesSpendModuleCmd& spend = MemberOf<ResourcesSpendModuleCmd>(core->SharedLogicCommands());
  std::vector<std::pair<std::string, int32_t>> keys;
  for (const auto& [id, count] : Recipe->Requirements) keys.emplace_back(id, count);
  for (std::size_t i = 0; i < _requirementItems.size(); ++i) {
    RequirementItem* line = _requirementItems[i].Get();
    if (line == nullptr) continue;
    const bool shown = i < keys.size();
    line->GetGameObject().SetActive(shown);
    if (!shown) continue;
    const auto& [id, needed] = keys[i];
    line->Draw(RecipeElementModel{definitions.Get<GameItemDef>(std::string_view(id)), spend->GetCountInPlayerStorages(id),
                                  needed, false},
               true);
  }
}

// Takes the first reason that holds, in the order scheme, level, ingredients, room. A level 3
// player who also lacks ingredients for a level 5 recipe sees the level text, not the
// where-to-find button. Reordering the branches changes what the player is told.
void InHandRecipeView::DrawButtons() {
  engine::World& world = GetWorld();
  GameCore* core = GameCore::Instance(world);
  if (core == nullptr) return;
  Commands& commands = core->SharedLogicCommands();
  GameLocalization& texts = GameLocalization::Of(world);
  engine::Button* shown = nullptr;
  std::string blockedText;
  const InHandCraftModuleCmd& craft = MemberOf<InHandCraftModuleCmd>(commands);
  if (!MemberOf<RecipesModuleCmd>(commands)->IsRecipeOpened(Recipe->Id) && Recipe->NeedRecipe) {
    shown = _blockedBtn.Get();
    blockedText = texts.Localize("needs_scheme_btn_key");
  } else if (MemberOf<ExperienceModuleCmd>(commands)->GetLvl() < Recipe->LVL) {
    // Level 5 passes a recipe of LVL 5; level 4 lands here.
    shown = _blockedBtn.Get();
    blockedText = texts.Localize(_useShortBtnText ? "required_level_short_key" : "required_level_key") +
                  std::to_string(Recipe->LVL);
  } else if (!craft->HaveAllResources(*Recipe)) {
    shown = _sourcesBtn.Get();
  } else if (craft->CanPlaceInInventory(*Recipe)) {
    shown = _craftBtn.Get();
  } else {
    shown = _blockedBtn.Get();
    blockedText = texts.Localize("inventory_full_btn_key");
  }
  // Changes active flags and leaves interactability alone, so a redraw during the bar's run does
  // not unlock the button Craft has disabled.
  for (engine::Button* button : {_craftBtn.Get(), _sourcesBtn.Get(), _blockedBtn.Get()}) {
    if (button != nullptr) button->GetGameObject().SetActive(button == shown);
  }
  if (shown == _blockedBtn.Get()) {
    if (engine::Text* text = _blockedBtnText.Get()) text->SetText(blockedText);
  }
}

// The command decides: if it returns false, OnCraft is not called and the button and bar stay as
// they are.
void InHandRecipeView::Craft() {
  if (Recipe == nullptr) return;
  InHandProgressBar* bar = _progressBar.Get();
  if (bar != nullptr && bar->IsShowing()) return;
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  // Refers to the definition, not to the member, so a Recipe changed inside the command or OnCraft
  // does not alter the time used for the bar.
  const RecipeDef& recipe = *Recipe;
  if (!MemberOf<InHandCraftModuleCmd>(core->SharedLogicCommands()).Craft(recipe.Id)) return;
  OnCraft(recipe);
  engine::Button* button = _craftBtn.Get();
  if (button != nullptr) button->SetInteractable(false);
  if (bar != nullptr) {
    // The callback lifts the lock when the bar ends, so a recipe of 3 seconds keeps the button off
    // for slightly more than 3 seconds.
    bar->RunFilling(static_cast<float>(recipe.TimeInSeconds), [this] {
      if (engine::Button* craftButton = _craftBtn.Get()) craftButton->SetInteractable(true);
    });
  }
}

void InHandRecipeView::Sources() {
  if (Recipe == nullptr) return;
  UiWindowsManager::Instance(GetWorld()).GetOrCreate<RequiresSourcesView>().ShowForRecipe(Recipe->Id);
}

}  // namespace cairn::ui
