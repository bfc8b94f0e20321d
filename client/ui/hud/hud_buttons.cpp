/*
 * Keeps the HUD's weapon, use and quick-use controls in step with the game. Each component
 * subscribes when enabled and at once redraws from the current state, redraws again on its events,
 * and unsubscribes when disabled. Apart from the use button, which follows the player's current
 * target, the redraws read the commands facade and leave the old picture standing while it is
 * null. Durability, cooldown and the use icon's fade are worked out every frame instead. Taps run
 * commands and do not redraw by themselves; the picture follows with the next event.
 */
#include "client/ui/hud/hud_buttons.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "client/character/components/aiming_target.h"
#include "client/character/components/world_object_contracts.h"
#include "client/character/player_controller.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/events/player_controller_events.h"
#include "client/ui/hud/auto_harvest_ui.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/hud_subscriptions.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/small_components.h"
#include "client/ui/ui_sounds.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/joystick.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/items_cooldown_module_cmd.h"
#include "logic/commands/members/items_using_module_cmd.h"
#include "logic/items/equipment_defs.h"
#include "logic/items/equipment_events.h"
#include "logic/items/equipment_module.h"
#include "logic/items/items_cooldown_module.h"
#include "logic/survival/consumables.h"

namespace cairn::ui {

namespace {

// The item's rarity background; hidden for no item.
void SetupRarity(engine::World& world, const GameItemDef* item, engine::Image* element) {
  // Callers pass Ref::Get() unchecked, so a template without a rarity image is a normal case.
  if (element == nullptr) return;
  const IDefinitions* definitions = hud::Definitions(world);
  if (item == nullptr || definitions == nullptr) {
    element->SetEnabled(false);
    return;
  }
  GameItemExtensions::SetupRarity(*definitions, *item, element);
}

void SetSprite(engine::Image* image, GameItemExtensions::SpriteRef sprite) {
  if (image != nullptr) image->SetSprite(std::move(sprite));
}

}  // namespace

// ---- AttackButtonView ----

void AttackButtonView::OnEnable() {
  // OnDisable has to name the same handlers. One added only here would stay subscribed after the
  // component is disabled.
  hud::Subscribe<&AttackButtonView::OnWeaponChange, &AttackButtonView::OnSwitchWeaponSlot>(*this, subscribed_);
  // Events sent while the component was disabled were not heard, so the current state is read once
  // now.
  Refresh();
}

void AttackButtonView::OnDisable() {
  hud::Unsubscribe<&AttackButtonView::OnWeaponChange, &AttackButtonView::OnSwitchWeaponSlot>(*this, subscribed_);
}

// Exactly one of the two containers ends up active: a paired weapon turns the one-hand one off and
// the two-hand one on. Without a facade both stay as they were.
void AttackButtonView::Refresh() {
  const Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  const bool paired = MemberOf<EquipmentModuleCmd>(*commands)->IsPairWeapon();
  if (engine::GameObject* one = oneHandButtonViewContainer.Get()) one->SetActive(!paired);
  if (engine::GameObject* two = twoHandButtonViewContainer.Get()) two->SetActive(paired);
}

// ---- weapon badges ----

void BaseWeaponView::OnEnable() {
  hud::Subscribe<&BaseWeaponView::OnWeaponChange, &BaseWeaponView::OnSwitchWeaponSlot>(*this, subscribed_);
  Refresh();
}

void BaseWeaponView::OnDisable() {
  hud::Unsubscribe<&BaseWeaponView::OnWeaponChange, &BaseWeaponView::OnSwitchWeaponSlot>(*this, subscribed_);
}

// Shared by both badges; the subclass supplies the weapon and whether its ring shows. The weapon
// may be null, in which case SetupRarity hides the background. The ring's fill is left to Update.
void BaseWeaponView::Refresh() {
  const Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  if (engine::Image* ring = _imageCircle.Get()) ring->SetEnabled(IsEquipped(*commands));
  const Weapon* weapon = ItemDef(*commands);
  SetSprite(_weaponImage.Get(), GameItemExtensions::LoadIcon(GetWorld(), weapon));
  SetupRarity(GetWorld(), weapon, _rarityImage.Get());
}

// Neither subscribed event is relied on for wear, so the ring is read anew each frame. A
// durability of 0.25 fills a quarter of it, and the same 0.25 picks the colour from the gradient.
// With the gradient switched off the ring keeps the colour it has.
void BaseWeaponView::Update() {
  engine::Image* ring = _imageCircle.Get();
  const Commands* commands = hud::Facade(GetWorld());
  if (ring == nullptr || commands == nullptr) return;
  const float durability = GetDurability(*commands);
  ring->SetFillAmount(durability);
  if (useDurabilityGradient) ring->SetColor(durabilityGradient.Evaluate(durability));
}

// Asks for the weapon mode and not for an empty slot, unlike the off-hand badge: every mode except
// Unarmed shows the ring.
bool MainWeaponView::IsEquipped(const Commands& commands) const {
  return MemberOf<EquipmentModuleCmd>(commands)->GetCurrentEquippedWeaponMode() != EquippedWeaponMode::Unarmed;
}
const Weapon* MainWeaponView::ItemDef(const Commands& commands) const {
  return MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeapon();
}
float MainWeaponView::GetDurability(const Commands& commands) const {
  return MemberOf<EquipmentModuleCmd>(commands)->GetCurrentWeaponDurabilityNormalized();
}

bool OffhandWeaponView::IsEquipped(const Commands& commands) const {
  return !MemberOf<EquipmentModuleCmd>(commands)->IsEmpty(EquipType::OffhandWeapon);
}
const Weapon* OffhandWeaponView::ItemDef(const Commands& commands) const {
  return MemberOf<EquipmentModuleCmd>(commands)->GetOffhandWeapon();
}
float OffhandWeaponView::GetDurability(const Commands& commands) const {
  return MemberOf<EquipmentModuleCmd>(commands)->GetOffHandWeaponDurabilityNormalized();
}

// ---- SwitchWeaponButton ----

void SwitchWeaponButton::Awake() {
  // Added in Awake and not in OnEnable, so switching the object off and on does not stack
  // listeners and swap the weapons twice per tap.
  if (auto* button = GetComponent<engine::Button>()) button->OnClick().AddListener([this] { OnClick(); });
}

void SwitchWeaponButton::OnEnable() {
  hud::Subscribe<&SwitchWeaponButton::OnWeaponChange, &SwitchWeaponButton::OnSwitchWeaponSlot>(*this, subscribed_);
  Refresh();
}

void SwitchWeaponButton::OnDisable() {
  hud::Unsubscribe<&SwitchWeaponButton::OnWeaponChange, &SwitchWeaponButton::OnSwitchWeaponSlot>(*this, subscribed_);
}

void SwitchWeaponButton::Refresh() {
  const Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  const bool filled = !MemberOf<EquipmentModuleCmd>(*commands)->IsEmpty(EquipType::OffhandWeapon);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    // The button is hidden through alpha while its object stays active. Deactivating the object
    // would run OnDisable and drop the subscriptions, and the button would miss the event that
    // brings an off-hand weapon back.
    group->SetAlpha(filled ? 1.0f : 0.0f);
    group->SetInteractable(group->GetAlpha() > 0.0f);
    // A group of no alpha takes no taps either: the button beneath the invisible one gets them.
    group->SetBlocksRaycasts(group->GetAlpha() > 0.0f);
  }
  const Weapon* weapon = MemberOf<EquipmentModuleCmd>(*commands)->GetOffhandWeapon();
  SetSprite(_weaponImage.Get(), GameItemExtensions::LoadIcon(GetWorld(), weapon));
  SetupRarity(GetWorld(), weapon, _rarityImage.Get());
}

void SwitchWeaponButton::OnClick() {
  engine::World& world = GetWorld();
  Commands* commands = hud::Facade(world);
  // Without a facade the tap does nothing at all, and auto-harvest keeps running too.
  if (commands == nullptr) return;
  AutoHarvestUI::DisableAutoHarvest(world, AutoHarvestUI::DisableReason::SwitchWeaponButtonClick, std::string());
  // No redraw follows here. The new picture comes from Refresh when a weapon change or slot switch
  // event arrives.
  MemberOf<EquipmentModuleCmd>(*commands).SwitchWeaponSlot();
}

// ---- InteractionButton ----

void InteractionButton::Awake() {
  engine::JoystickButton& button = GetGameObject().GetOrAddComponent<engine::JoystickButton>();
  // The player controller reads the press under this name, so the two must be changed together.
  button.SetName("Using");
  _btn = &button;
  // Replaces the white the field starts with, so that the icon does not drift towards white before
  // the first target is applied.
  _targetColor = _disabledColor;
}

void InteractionButton::OnEnable() {
  hud::Subscribe<&InteractionButton::OnSetCurrentUseAimingTarget>(*this, subscribed_);
  // The event tells only of changes, so a target picked while the button was disabled is fetched
  // from the player directly. Without a player or controller the pointer stays null and the button
  // takes its disabled look.
  AimingTarget* current = nullptr;
  if (engine::GameObject* player = GetWorld().FindWithTag("Player")) {
    if (auto* controller = player->GetComponent<PlayerController>()) current = controller->GetCurrentUsableTarget();
  }
  Apply(current);
}

void InteractionButton::OnDisable() { hud::Unsubscribe<&InteractionButton::OnSetCurrentUseAimingTarget>(*this, subscribed_); }

void InteractionButton::OnSetCurrentUseAimingTarget(const SetCurrentUseAimingTarget& e) { Apply(e.AimingTarget); }

void InteractionButton::Apply(AimingTarget* target) {
  engine::Image* icon = _interactionIcon.Get();
  if (target != nullptr) {
    Setup(target->GetInteractionSprite(), _enabledColor, _enabledColor);
  } else {
    // Handing the icon its own colour back leaves it unchanged for now, and only the target colour
    // moves; Update then does the fading. Passing _disabledColor here would make the icon jump.
    Setup(nullptr, _disabledColor, icon != nullptr ? icon->GetColor() : _disabledColor);
  }
}

void InteractionButton::Setup(SpriteRef overrideSprite, engine::Color targetColor, engine::Color currentColor) {
  _targetColor = targetColor;
  if (engine::Image* icon = _interactionIcon.Get()) {
    icon->SetOverrideSprite(std::move(overrideSprite));
    icon->SetColor(currentColor);
  }
}

void InteractionButton::Update() {
  engine::Image* icon = _interactionIcon.Get();
  if (icon == nullptr) return;
  // Each frame covers a share of the remaining distance, so the fade starts fast and slows down.
  // At speed 4 a frame of 0.02 s gives 0.08, taking alpha from 1 to about 0.96 on its way to 0.5.
  // The clamp matters for frames longer than 0.25 s: 0.3 s would give 1.2 and overshoot the
  // target.
  const float share = std::clamp(GetWorld().Time().DeltaTime() * _colorChangeSpeed, 0.0f, 1.0f);
  const engine::Color c = icon->GetColor();
  icon->SetColor({c.r + (_targetColor.r - c.r) * share, c.g + (_targetColor.g - c.g) * share,
                  c.b + (_targetColor.b - c.b) * share, c.a + (_targetColor.a - c.a) * share});
}

// ---- FastUsageButton ----

void FastUsageButton::Awake() {
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { Click(); });
}

void FastUsageButton::Click() {
  // Only the use of the item depends on the facade; the click sound and the extra callback run
  // without it as well.
  if (Commands* commands = hud::Facade(GetWorld()))
    MemberOf<ItemsUsingModuleCmd>(*commands).UseFastUsageSlot(_slotType);
  UISounds::PlayBtnClick();
  // The callback is optional, and calling an empty std::function would throw.
  if (onClick_) onClick_();
}

void FastUsageButton::OnEnable() {
  hud::Subscribe<&FastUsageButton::OnEquipmentChange, &FastUsageButton::OnFastUsageSlotChange>(*this, subscribed_);
  Redraw();
}

void FastUsageButton::OnDisable() {
  hud::Unsubscribe<&FastUsageButton::OnEquipmentChange, &FastUsageButton::OnFastUsageSlotChange>(*this, subscribed_);
}

void FastUsageButton::Redraw() {
  const Commands* commands = hud::Facade(GetWorld());
  if (commands == nullptr) return;
  const GameItemsStack& stack = MemberOf<EquipmentModuleCmd>(*commands)->GetEquip(_slotType);
  // A count of zero or less means an empty slot, whatever the stack otherwise holds, and the item
  // is not looked up then.
  const GameItemDef* item = stack.Count > 0 ? MemberOf<EquipmentModuleCmd>(*commands)->GetItem(_slotType) : nullptr;
  engine::Image* icon = _icon.Get();
  engine::Button* button = _button.Get();
  engine::Image* buttonImage = _buttonImg.Get();
  const auto showCount = [this](bool shown) {
    if (engine::Image* badge = _countImage.Get()) badge->GetGameObject().SetActive(shown);
  };
  // An empty slot shows the default icon, or no icon object at all if none is set. Everything
  // switched off here is switched on again in the other branch, so a new element has to be handled
  // in both.
  if (item == nullptr) {
    if (icon != nullptr) {
      icon->SetSprite(_defaultIcon);
      icon->GetGameObject().SetActive(_defaultIcon != nullptr);
    }
    showCount(false);
    if (button != nullptr) button->SetEnabled(false);
    if (buttonImage != nullptr) buttonImage->SetEnabled(false);
  } else {
    if (buttonImage != nullptr) buttonImage->SetEnabled(true);
    if (icon != nullptr) {
      icon->GetGameObject().SetActive(true);
      icon->SetSprite(GameItemExtensions::LoadIcon(GetWorld(), item));
    }
    if (button != nullptr) button->SetEnabled(true);
    // Only consumables show a count: a stack of 3 reads "3", while the badge stays hidden for
    // other kinds of item.
    const bool consumable = dynamic_cast<const Consumables*>(item) != nullptr;
    showCount(consumable);
    if (consumable) {
      if (engine::Text* count = _countText.Get()) count->SetText(IntToStringCacher::GetString(GetWorld(), stack.Count));
    }
  }
  SetupRarity(GetWorld(), item, _rarityIcon.Get());
}

// Runs every frame from LateUpdate. An empty slot, an item that is not consumable and a cooldown
// that is over all end in hide(), before the icon's alpha is touched.
void FastUsageButton::ShowCooldown(const Commands& commands) {
  CooldownIndicator* indicator = _cooldownIndicator.Get();
  const auto hide = [&] {
    if (indicator != nullptr) indicator->GetGameObject().SetActive(false);
  };
  const GameItemsStack& stack = MemberOf<EquipmentModuleCmd>(commands)->GetEquip(_slotType);
  const auto* item = stack.Count > 0
                         ? dynamic_cast<const Consumables*>(MemberOf<EquipmentModuleCmd>(commands)->GetItem(_slotType))
                         : nullptr;
  if (item == nullptr) return hide();
  const double left = MemberOf<ItemsCooldownModuleCmd>(commands)->GetLeftTime(*item);
  // Written as a negation so that a time that is not a number also hides the overlay.
  if (!(left > 0.0)) return hide();
  if (indicator != nullptr) {
    // The colour is parsed only when the overlay appears, not on every frame of the cooldown. Text
    // that cannot be parsed gives half-transparent black.
    if (!indicator->GetGameObject().ActiveSelf()) {
      indicator->GetGameObject().SetActive(true);
      indicator->SetColor(engine::ParseHtmlColor(item->CooldownColor).value_or(engine::Color{0, 0, 0, 0.5f}));
    }
    // A cooldown time of 0 with time left (definitions changed under a running cooldown) shows
    // an empty ring instead of a non-finite one.
    const float fill =
        item->CooldownTime > 0.0f ? 1.0f - static_cast<float>(left) / item->CooldownTime : 0.0f;
    // With a cooldown of 10 s and 2.5 s left, the fill is 1 - 0.25 = 0.75 and the number is 2 + 1
    // = 3. Adding one keeps the last second at 1 where plain truncation would show 0.
    indicator->SetValue(fill, static_cast<int>(std::trunc(left)) + 1);
  }
  // Reached only while a cooldown runs, and also when the template has no indicator, so the icon
  // dims either way.
  _iconColor.a = 0.5f;
}

void FastUsageButton::LateUpdate() {
  // The order matters: alpha goes back to full, ShowCooldown may halve it, and only then is the
  // colour written to the icon. Without the reset the icon would stay dim after the cooldown ends.
  _iconColor.a = 1.0f;
  if (const Commands* commands = hud::Facade(GetWorld())) ShowCooldown(*commands);
  if (engine::Image* icon = _icon.Get()) icon->SetColor(_iconColor);
}

}  // namespace cairn::ui
