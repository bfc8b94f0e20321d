/*
 * Draws recipe categories and keeps them current from two game events, a category change and added
 * experience. The bar, the line and the panel hold no levels or boosts as truth: they ask the
 * categories module through the command facade whenever they draw. They subscribe in OnEnable and
 * unsubscribe in OnDisable, so what happens while they are hidden is picked up by a later draw,
 * not by an event. The pop-up copies its template into one line per category, and each line hands
 * its category on to its own bar. The panel also animates a change between two overlapping groups,
 * whose resting state ResetGroups defines.
 */
#include "client/ui/craft/recipe_category_panels.h"

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/ui/craft/work_bench_slot.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/recipe_categories_module_cmd.h"
#include "logic/commands/members/work_benches_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipe_categories_module.h"
#include "logic/crafting/work_benches_module.h"

namespace cairn::ui {
namespace {

// The categories module is asked by this id, while lines, bars and events carry pointers to the
// definition.
WithIdItemHashName IdOf(const RecipeCategory& category) { return WithIdItemHashName::FromWithIdItemItem(category); }

}  // namespace

// ---------------------------------------------------------------- the experience bar

RecipeCategoryExpIndicator::RecipeCategoryExpIndicator(const RecipeCategoryExpIndicator& original)
    : engine::Behaviour(original), _statIndicator(original._statIndicator) {}

// Draws the plain progress first, without animation, and then replaces it with a three-value
// forecast if the bench is working. Each early return therefore leaves a usable bar: no bench (a
// negative factoryId), an unknown bench or an idle one just shows the current progress.
void RecipeCategoryExpIndicator::Setup(const RecipeCategory* category, int32_t factoryId) {
  _category = category;
  Refresh(true);
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr || category == nullptr || factoryId < 0) return;
  const WorkBenchStateWrapper* bench = MemberOf<WorkBenchesModuleCmd>(*commands)->GetInfo(factoryId);
  // A recipe id of 0 is how an idle bench is told from a working one.
  if (bench == nullptr || bench->RecipeInProcess().Value == 0) return;
  const RecipeCategoriesModule& categories = *MemberOf<RecipeCategoriesModuleCmd>(*commands).operator->();
  const float current = categories.GetNormalizedProgressToNextLvl(IdOf(*category));
  // The stack in the bench's first slot goes into both forecasts, so they differ only in the boost
  // flag.
  const GameItemsStack& parsed = bench->Inventory().GetAt(0);
  const float withBoost = categories.GetNormalizedProgressToNextLvlAfterCompleteCraft(IdOf(*category), bench->RecipeInProcess(), true, parsed);
  const float withoutBoost = categories.GetNormalizedProgressToNextLvlAfterCompleteCraft(IdOf(*category), bench->RecipeInProcess(), false, parsed);
  // The order matters: current progress, then the boosted result, then the plain one. RangeValue()
  // still gives the current progress that Refresh stored.
  if (hud::StatIndicatorNew* bar = _statIndicator.Get()) bar->SetSetValuesImmediately(current, withBoost, withoutBoost);
}

// Setup passes true to place the value at once; an experience event passes false and goes through
// SetValue. Without a facade or a category the last value stays.
void RecipeCategoryExpIndicator::Refresh(bool isImmediately) {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr || _category == nullptr) return;
  // Stored before the bar is looked up, so RangeValue() is right even when no indicator is
  // assigned.
  _rangeValue = MemberOf<RecipeCategoriesModuleCmd>(*commands)->GetNormalizedProgressToNextLvl(IdOf(*_category));
  hud::StatIndicatorNew* bar = _statIndicator.Get();
  if (bar == nullptr) return;
  if (isImmediately) bar->SetValueImmediately(_rangeValue);
  else bar->SetValue(_rangeValue);
}

void RecipeCategoryExpIndicator::OnAddExp(const RecipeItemCategoryAddExpEvent& event) {
  // Categories are matched by address, so the event must point at the same definition object that
  // Setup was given. An event without a category is ignored.
  if (event.RecipeCategory != nullptr && event.RecipeCategory == _category) Refresh(false);
}

void RecipeCategoryExpIndicator::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  // The flag keeps a second enabling from subscribing twice. Without a core it stays false, so the
  // next enabling tries again.
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&RecipeCategoryExpIndicator::OnAddExp>(this));
  subscribed_ = true;
}

void RecipeCategoryExpIndicator::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  // The binding must name the same method and object as in OnEnable for the subscription to be
  // found.
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeCategoryExpIndicator::OnAddExp>(this));
  subscribed_ = false;
}

// ---------------------------------------------------------------- a category line

RecipeCategoryElement::RecipeCategoryElement(const RecipeCategoryElement& original)
    : engine::Behaviour(original),
      _categoryIcon(original._categoryIcon),
      _categoryName(original._categoryName),
      _boostedText(original._boostedText),
      _categoryLvlText(original._categoryLvlText),
      _boostedIcon(original._boostedIcon),
      _recipeCategoryExpIndicator(original._recipeCategoryExpIndicator) {}

// Fills the line from the logic's present state; the event handlers call it again with the stored
// arguments. A null category hides the line and returns before anything is stored, so _category
// keeps its earlier value.
void RecipeCategoryElement::Draw(const RecipeCategory* category, int32_t factoryId) {
  // The pop-up's lines are copied from a template that is switched off, and they rely on this call
  // to appear.
  GetGameObject().SetActive(category != nullptr);
  if (category == nullptr) return;
  // Remembered before the facade is checked, so a later event can still complete a line that could
  // not be filled now.
  _category = category;
  _factoryId = factoryId;
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;
  const RecipeCategoriesModule& categories = *MemberOf<RecipeCategoriesModuleCmd>(*commands).operator->();
  if (engine::Image* icon = _categoryIcon.Get()) icon->SetSprite(GameItemExtensions::TryLoadIcon(world, category->GetIconName()));
  if (engine::Text* name = _categoryName.Get()) name->SetText(GameLocalization::Of(world).TryLocalize(category->GetNameKey()));
  // Asked anew at each draw, so when the boost moves, the line that lost it drops both marks and
  // the line that gained it shows them.
  const bool boosted = categories.IsBoosted(IdOf(*category));
  if (engine::Text* mark = _boostedText.Get()) mark->GetGameObject().SetActive(boosted);
  if (engine::Image* mark = _boostedIcon.Get()) mark->GetGameObject().SetActive(boosted);
  if (engine::Text* level = _categoryLvlText.Get()) level->SetText(std::to_string(categories.GetCategoryLvl(IdOf(*category))));
  // The bar gets the same factoryId, which decides whether it adds the forecast of a running
  // craft.
  if (RecipeCategoryExpIndicator* bar = _recipeCategoryExpIndicator.Get()) bar->Setup(category, factoryId);
}

// The event's content is not read: a change can touch two lines, the old boosted one and the new
// one, so every subscribed line redraws. A line enabled but never drawn still has a null category
// and hides itself here.
void RecipeCategoryElement::OnChange(const ChangeRecipeItemCategoryEvent&) { Draw(_category, _factoryId); }
void RecipeCategoryElement::OnAddExp(const RecipeItemCategoryAddExpEvent&) { Draw(_category, _factoryId); }

void RecipeCategoryElement::OnEnable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || subscribed_) return;
  core->GameEvents().SubscribeTo(BindEventHandler<&RecipeCategoryElement::OnChange>(this));
  core->GameEvents().SubscribeTo(BindEventHandler<&RecipeCategoryElement::OnAddExp>(this));
  // One flag stands for both subscriptions, so OnEnable and OnDisable must handle the same pair.
  subscribed_ = true;
}

void RecipeCategoryElement::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr || !subscribed_) return;
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeCategoryElement::OnChange>(this));
  core->GameEvents().UnSubscribeTo(BindEventHandler<&RecipeCategoryElement::OnAddExp>(this));
  subscribed_ = false;
}

// ---------------------------------------------------------------- the current category

CurrentRecipeCategoryPanel::CurrentRecipeCategoryPanel(const CurrentRecipeCategoryPanel& original)
    : engine::Behaviour(original),
      _openCategoriesUiBtn(original._openCategoriesUiBtn),
      _changeCategoryBtn(original._changeCategoryBtn),
      _changeCategoryPriceText(original._changeCategoryPriceText),
      _categoryIcon(original._categoryIcon),
      _categoryName(original._categoryName),
      _categoryLvlText(original._categoryLvlText),
      _boostTimeText(original._boostTimeText),
      _fakeCategoryName(original._fakeCategoryName),
      _fakeCategoryIcon(original._fakeCategoryIcon),
      _fakeCategoryLvlText(original._fakeCategoryLvlText),
      _currentData(original._currentData),
      _copyData(original._copyData) {}

// Hooks up the two buttons here and not in OnEnable, so that showing the panel again does not add
// further listeners.
void CurrentRecipeCategoryPanel::Awake() {
  if (engine::Button* open = _openCategoriesUiBtn.Get()) {
    open->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Show<RecipeCategoriesPopUp>(); });
  }
  if (engine::Button* change = _changeCategoryBtn.Get()) {
    // Nothing is redrawn on the click. The panel follows the change event in OnChange, so a
    // refused change leaves the display as it was.
    change->OnClick().AddListener([this] {
      // The logic refuses a change the coins do not cover.
      if (Commands* commands = reach::Facade(GetWorld())) MemberOf<RecipeCategoriesModuleCmd>(*commands).TryChangeCategory();
    });
  }
}

namespace {

// A group's place: its layout rectangle's position, which the layout keeps.
engine::RectTransform* PlaceOf(engine::CanvasGroup& group) { return group.GetComponent<engine::RectTransform>(); }

// A group without a layout rectangle is left where it is.
void Place(engine::CanvasGroup& group, engine::Vector2 at) {
  if (engine::RectTransform* rect = PlaceOf(group)) rect->SetAnchoredPosition(at);
}

// Moves the group from its position at the start of the tween to end. The rectangle is not checked
// here, and both lambdas keep its raw pointer: callers must first make sure that PlaceOf finds
// one, and the tween must not outlive it.
engine::Tween MoveTo(engine::World& world, engine::CanvasGroup& group, engine::Vector2 end, float seconds) {
  engine::RectTransform* rect = PlaceOf(group);
  return engine::Tweens::Of(world).To<engine::Vector2>([rect] { return rect->GetAnchoredPosition(); },
                                                      [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); }, end, seconds);
}

}  // namespace

// The resting state: both groups at the origin, the current one opaque and the copy invisible. It
// is restored on showing and on hiding, so a slide cut short leaves no half-faded text.
void CurrentRecipeCategoryPanel::ResetGroups() {
  if (engine::CanvasGroup* current = _currentData.Get()) {
    Place(*current, {0, 0});
    current->SetAlpha(1.0f);
  }
  if (engine::CanvasGroup* copy = _copyData.Get()) {
    Place(*copy, {0, 0});
    copy->SetAlpha(0.0f);
  }
}

void CurrentRecipeCategoryPanel::OnEnable() {
  // Looked up at each showing and kept, so Update only has to append the timer. The trailing space
  // separates the two.
  _boostText = GameLocalization::Of(GetWorld()).TryLocalize(boostedRecipeCategoryExpKey) + " ";
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && !subscribed_) {
    core->GameEvents().SubscribeTo(BindEventHandler<&CurrentRecipeCategoryPanel::OnChange>(this));
    core->GameEvents().SubscribeTo(BindEventHandler<&CurrentRecipeCategoryPanel::OnAddExp>(this));
    subscribed_ = true;
  }
  ResetGroups();
  // Changes made while the panel was hidden raised no handler here, so the data is read again.
  DrawCategoryData();
}

void CurrentRecipeCategoryPanel::OnDisable() {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core != nullptr && subscribed_) {
    core->GameEvents().UnSubscribeTo(BindEventHandler<&CurrentRecipeCategoryPanel::OnChange>(this));
    core->GameEvents().UnSubscribeTo(BindEventHandler<&CurrentRecipeCategoryPanel::OnAddExp>(this));
    subscribed_ = false;
  }
  // The moves and fades of OnChange all have this panel as their target, so one call stops them.
  // It has to precede ResetGroups, or a tween still running could overwrite the positions and
  // alphas just restored.
  engine::Tweens::Of(GetWorld()).Kill(this);
  ResetGroups();
}

// Reads the current category from the logic. If there is none, the earlier texts and icon stay.
void CurrentRecipeCategoryPanel::DrawCategoryData() {
  engine::World& world = GetWorld();
  Commands* commands = reach::Facade(world);
  if (commands == nullptr) return;
  const RecipeCategoriesModule& categories = *MemberOf<RecipeCategoriesModuleCmd>(*commands).operator->();
  const RecipeCategory* category = categories.GetCurrentCategoryDef();
  if (category == nullptr) return;
  if (engine::Text* name = _categoryName.Get()) name->SetText(GameLocalization::Of(world).TryLocalize(category->GetNameKey()));
  if (engine::Image* icon = _categoryIcon.Get()) icon->SetSprite(GameItemExtensions::TryLoadIcon(world, category->GetIconName()));
  // The price belongs to the category shown now, the one being left, so it can differ after each
  // change.
  if (engine::Text* price = _changeCategoryPriceText.Get()) price->SetText(std::to_string(category->ChangePrice));
  if (engine::Text* level = _categoryLvlText.Get()) level->SetText(std::to_string(categories.GetCurrentCategoryLvl()));
}

// Runs every frame to keep the countdown moving. The remaining time comes from the logic each
// time, so no timer of the panel's own can drift.
void CurrentRecipeCategoryPanel::Update() {
  Commands* commands = reach::Facade(GetWorld());
  engine::Text* boost = _boostTimeText.Get();
  if (commands == nullptr || boost == nullptr) return;
  const int64_t remaining = MemberOf<RecipeCategoriesModuleCmd>(*commands)->GetCurrentCategoryRemainingTime();
  boost->SetText(_boostText + GameItemExtensions::GetTimerText(GetWorld(), remaining, true));
}

void CurrentRecipeCategoryPanel::OnAddExp(const RecipeItemCategoryAddExpEvent&) { DrawCategoryData(); }

void CurrentRecipeCategoryPanel::OnChange(const ChangeRecipeItemCategoryEvent&) {
  // The category shown now goes into the copy, which slides up and out while the new one slides in.
  if (engine::Text* fake = _fakeCategoryName.Get(); fake != nullptr && _categoryName) fake->SetText(_categoryName->GetText());
  if (engine::Image* fake = _fakeCategoryIcon.Get(); fake != nullptr && _categoryIcon) fake->SetSprite(_categoryIcon->GetSprite());
  if (engine::Text* fake = _fakeCategoryLvlText.Get(); fake != nullptr && _categoryLvlText) fake->SetText(_categoryLvlText->GetText());
  // Must follow the three copies above: it overwrites the very name, icon and level they read.
  DrawCategoryData();
  engine::CanvasGroup* current = _currentData.Get();
  engine::CanvasGroup* copy = _copyData.Get();
  // From here on it is only animation. With a group or its rectangle absent, the new category is
  // already drawn and simply appears without a slide.
  if (current == nullptr || copy == nullptr) return;
  // MoveTo uses both rectangles unchecked, so they are verified here.
  if (PlaceOf(*current) == nullptr || PlaceOf(*copy) == nullptr) return;
  // Start positions, with kSlide at 50: the copy goes from y 0 to 50 while its alpha falls from 1
  // to 0, and the current group goes from y -50 to 0 while its alpha rises from 0 to 1, both in
  // 0.5 s. They end in the state ResetGroups sets, except for the invisible copy's position.
  Place(*copy, {0, 0});
  Place(*current, {0, -kSlide});
  current->SetAlpha(0.0f);
  copy->SetAlpha(1.0f);
  engine::World& world = GetWorld();
  engine::Tweens& tweens = engine::Tweens::Of(world);
  // The target lets OnDisable stop the tween by this panel; the link ties the move to the panel's
  // own life.
  MoveTo(world, *copy, {0, kSlide}, kChangeSeconds).SetTarget(this).SetLink(*this);
  tweens.Fade(*copy, 0.0f, kChangeSeconds).SetTarget(this);
  MoveTo(world, *current, {0, 0}, kChangeSeconds).SetTarget(this).SetLink(*this);
  tweens.Fade(*current, 1.0f, kChangeSeconds).SetTarget(this);
}

// ---------------------------------------------------------------- the list of every category

RecipeCategoriesPopUp::RecipeCategoriesPopUp(const RecipeCategoriesPopUp& original)
    : UiWindow(original),
      _closeBtn(original._closeBtn),
      _modalBlockerBtn(original._modalBlockerBtn),
      _recipeCategoryElementTemplate(original._recipeCategoryElementTemplate),
      _scroll(original._scroll) {}

// Hooks up closing first and then builds the list, so a pop-up without a template, scroll content
// or facade is empty but can still be closed.
void RecipeCategoriesPopUp::Awake() {
  for (engine::Button* button : {_closeBtn.Get(), _modalBlockerBtn.Get()}) {
    if (button != nullptr) button->OnClick().AddListener([this] { DisableWindow(); });
  }
  RecipeCategoryElement* prototype = _recipeCategoryElementTemplate.Get();
  engine::ScrollRect* scroll = _scroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  Commands* commands = reach::Facade(GetWorld());
  if (prototype == nullptr || content == nullptr || commands == nullptr) return;
  // The template serves only as a pattern; left on, it would show as an extra line.
  prototype->GetGameObject().SetActive(false);
  engine::World& world = GetWorld();
  const std::span<const RecipeCategory* const> categories = AllOrNone<RecipeCategory>(*GameCore::Instance(world)->GetDefinitions());
  // One line under the other, from the top of the content.
  const float step = prototype->GetComponent<engine::RectTransform>()->Size().y + 16.0f;
  for (const RecipeCategory* category : categories) {
    RecipeCategoryElement& line = world.Instantiate(*prototype, &content->GetTransform());
    // The count of lines already made is the index of this one, so it must be read before the line
    // is appended. With a template 84 high the step is 100, and the lines sit at y 0, -100 and
    // -200.
    line.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -step * static_cast<float>(lines_.size())});
    // No bench here, so the bars show progress without a forecast.
    line.Draw(category, -1);
    lines_.emplace_back(line);
  }
  // The scroll area must be as tall as the lines: three steps of 100 give 300, including the 16
  // gap under the last line. The width is kept.
  content->SetSizeDelta({content->SizeDelta().x, step * static_cast<float>(lines_.size())});
}

void RecipeCategoriesPopUp::OnEnable() {
  // The window manager's making switches it on for a moment: that is no showing.
  if (UiWindowsManager::Instance(GetWorld()).Get<RecipeCategoriesPopUp>() != this) return;
  // Reached only when the manager already returns this very pop-up for its type.
  ShowWindow();
}

}  // namespace cairn::ui
