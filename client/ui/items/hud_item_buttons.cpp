/*
 * Builds the HUD's bag, craft and mail buttons and keeps the craft and mail badges in step with
 * the logic. AddHudItemButtons has HudButton assemble each one while it is inactive; once it is
 * activated, Awake wires the click and OnEnable subscribes the badge and draws it. The event
 * handlers carry no badge state of their own: they call Draw, which asks the logic again, so a
 * missed or repeated event cannot leave a wrong count behind. The badge references must be set
 * before activation, because Awake already uses them.
 */
#include "client/ui/counter_badge_template.h"
#include "client/ui/items/hud_item_buttons.h"

#include <stdexcept>
#include <string>

#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/panel_colors.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_widgets.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/mail_storage_module.h"
#include "logic/survival/experience_module.h"

namespace cairn::ui {
// Without a game core the answer is false, so a badge drawn that early is simply hidden.
bool HasUnwatchedInHandRecipe(engine::World& world) {
  GameCore* core = GameCore::Instance(world);
  return core != nullptr && MemberOf<RecipesModuleCmd>(core->SharedLogicCommands())
                                ->HasAnyNotWatchedOpenedRecipe(std::string(RecipeCraft::InHandFactoryName));
}

// ---- the craft badge ----

void CraftBadge::OnEnable() {
  // Both badges tolerate a world without an event manager: they then draw once here and change
  // again only on the next enable.
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&CraftBadge::OnLevelUp>(this));
    events->SubscribeTo(BindEventHandler<&CraftBadge::OnRecipeWatch>(this));
  }
  // Events raised while the badge was disabled were not received, so the state is read afresh on
  // each enable.
  Draw();
}

// Mirrors OnEnable handler for handler. A subscription added there needs its removal here, or
// re-enabling would subscribe it again.
void CraftBadge::OnDisable() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&CraftBadge::OnLevelUp>(this));
    events->UnSubscribeTo(BindEventHandler<&CraftBadge::OnRecipeWatch>(this));
  }
}

void CraftBadge::Draw() {
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetActive(HasUnwatchedInHandRecipe(GetWorld()));
}

void CraftBadge::OnLevelUp(const LevelUpEvent&) { Draw(); }

// The event names a recipe by id only, so the definition is looked up to learn its kind. An id
// that resolves to nothing, or to a recipe that is not a RecipeCraft, fails the cast and causes no
// redraw.
void CraftBadge::OnRecipeWatch(const OnRecipeWatchEvent& e) {
  GameCore* core = GameCore::Instance(GetWorld());
  if (core == nullptr) return;
  const RecipeDef* recipe = core->GetDefinitions()->Get<RecipeDef>(std::string_view(e.Id));
  if (dynamic_cast<const RecipeCraft*>(recipe) != nullptr) Draw();
}

void CraftBtnNotif::Awake() {
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("!");
}

void OpenInHandCraftBtn::Awake() {
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetText("");
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) {
    // Listeners already on the button are dropped first, so a click opens the window once. The
    // mail and bag buttons add theirs without this step.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      OpenWindowByKey(GetWorld(), window_keys::kInHandCraftView, "the HUD's craft button");
      UISounds::PlayBtnClick();
    });
  }
}

// ---- the mail badge ----

void MailBadge::OnEnable() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&MailBadge::OnUpdated>(this));
    events->SubscribeTo(BindEventHandler<&MailBadge::OnSeen>(this));
  }
  Draw();
}

void MailBadge::OnDisable() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&MailBadge::OnUpdated>(this));
    events->UnSubscribeTo(BindEventHandler<&MailBadge::OnSeen>(this));
  }
}

void MailBadge::Draw() {
  GameCore* core = GameCore::Instance(GetWorld());
  CounterUnit* badge = _counterUnit.Get();
  // Draw also runs from event handlers, so both the core and the badge are checked each time; if
  // either is missing the badge keeps its present state.
  if (core == nullptr || badge == nullptr) return;
  badge->SetActive(MemberOf<MailStorageModuleCmd>(core->SharedLogicCommands())->HasAnyNotSeenObject());
}

void MailBadge::OnUpdated(const MailStorageUpdatedEvent&) { Draw(); }
void MailBadge::OnSeen(const MailStorageChangesSeenEvent&) { Draw(); }

void OpenMailBtn::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) {
    button->OnClick().AddListener([this] { ShowWindowByKey(GetWorld(), window_keys::kMailStorageUI, "the HUD's mail button"); });
  }
}

void OpenInventoryBtn::Awake() {
  // Nothing in this class shows the badge again, so hiding it once is enough.
  if (CounterUnit* badge = _counterUnit.Get()) badge->SetActive(false);
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) {
    button->OnClick().AddListener([this] {
      OpenWindowByKey(GetWorld(), window_keys::kPlayerInventoryUI, "the HUD's bag button");
      UISounds::PlayBtnClick();
    });
  }
}

// ---- the HUD's buttons ----

namespace {

// TButton must have a public _counterUnit and find its engine::Button on its own object, which is
// why the Button is added before it.
template <class TButton>
TButton& HudButton(engine::RectTransform& row, const std::string& name, engine::Color colour, const std::string& captionKey) {
  engine::RectTransform& rect = Sized(row, name, {kHudButtonSize, kHudButtonSize});
  // Woken only once it is whole (the HUD may be built in an active scene).
  rect.GetGameObject().SetActive(false);
  FlatImage(rect, colour, true);
  rect.GetGameObject().AddComponent<engine::Button>();
  HudButtonCaption(rect, captionKey);
  CounterUnit& badge = CounterBadge(rect, {1, 1}, {-6, -6}, 44, 28);
  auto& button = rect.GetGameObject().AddComponent<TButton>();
  // Set while the object is still inactive: Awake writes the badge's text or hides it, and would
  // skip that on an empty reference.
  button._counterUnit = &badge;
  rect.GetGameObject().SetActive(true);
  return button;
}

}  // namespace

// The buttons are added to the row in the order of these calls: bag, craft, mail.
void AddHudItemButtons(engine::GameObject& hudRoot) {
  engine::RectTransform& row = RequireHudPlace(hudRoot, kHudButtons);
  HudButton<OpenInventoryBtn>(row, "BagButton", {0.55f, 0.4f, 0.25f, 1}, "hud_bag_btn_key");
  HudButton<OpenInHandCraftBtn>(row, "CraftButton", {0.3f, 0.5f, 0.32f, 1}, "hud_craft_btn_key");
  HudButton<OpenMailBtn>(row, "MailButton", {0.3f, 0.4f, 0.6f, 1}, "hud_mail_btn_key");
}

}  // namespace cairn::ui
