/*
 * Shows the enemy the player is aiming at in two independent HUD panels. BotStatusShower turns
 * target, damage and buff events into calls on DamageShower, which only stores what it is given
 * and draws and animates it in its own Update. TargetStatsShower listens and draws by itself,
 * writing to its widgets as events arrive and switching its own object on or off. Both subscribe
 * through a Follow that can be repeated until the event manager exists. Both also compare an
 * event's target or effect container with their current one before acting, since events about
 * other enemies arrive too.
 */
#include "client/ui/hud/enemy_target_panels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "client/core/core_reach.h"
#include "client/ai/body/bot_controller.h"
#include "client/character/components/aiming_target.h"
#include "client/character/effects/temporary_effects.h"
#include "client/events/player_controller_events.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_indicators_template.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/hud/target_effects_row.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "core/defs/definitions.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/text/text_case.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/locations/island_object_defs.h"
#include "logic/survival/buff_defs.h"
#include "platform/text/composite_format.h"

namespace cairn::ui::hud {

namespace {

// Throws where BuffIdOf returns null: a panel cannot be filled without its enemy's definition,
// while a buff that cannot be resolved is just left out of the row.
const IDefinitions& RequireDefinitions(engine::World& world) {
  const IDefinitions* definitions = Definitions(world);
  if (definitions == nullptr) throw std::logic_error("the enemy panels: the game core is not ready");
  return *definitions;
}

const EnemyConfig& EnemyDefinition(engine::World& world, const std::string& mobId) {
  const EnemyConfig* config = RequireDefinitions(world).Get<EnemyConfig>(mobId);
  if (config == nullptr) throw DefinitionNotFoundError("no enemy definition \"" + mobId + "\"");
  return *config;
}

// The buff's id by its hash, or none when the definitions do not know it.
const std::string* BuffIdOf(engine::World& world, int32_t hash) {
  const IDefinitions* definitions = Definitions(world);
  const Buff* buff = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue(hash, buff) || buff == nullptr) return nullptr;
  // Points into the definition itself, so the id must not be kept longer than the definitions
  // live.
  return &buff->Id;
}

// Accepts null, so handlers can pass on a cleared target without testing it first.
BotController* BodyOf(AimingTarget* target) {
  return target != nullptr ? target->GetComponentInParent<BotController>(true) : nullptr;
}

// A factor of 0 keeps from and 1 gives to; going from 0.8 to 0.4 with 0.25 gives 0.7. The factor
// is not limited here, so the caller has to keep it between 0 and 1.
float LerpTowards(float from, float to, float factor) { return from + (to - from) * factor; }

}  // namespace

// ---- colours and names ----

engine::Color DangerColors::MinDangerColor() {
  // Parsed once, on the first call, and kept; a code that does not parse gives white.
  static const engine::Color color = engine::ParseHtmlColor(MinDangerColorCode).value_or(engine::Color::White());
  return color;
}
engine::Color DangerColors::MedDangerColor() {
  static const engine::Color color = engine::ParseHtmlColor(MedDangerColorCode).value_or(engine::Color::White());
  return color;
}
engine::Color DangerColors::MaxDangerColor() {
  static const engine::Color color = engine::ParseHtmlColor(MaxDangerColorCode).value_or(engine::Color::White());
  return color;
}

// Both levels are ignored and the result is white, so the 0 that Fill passes as the player's level
// has no effect.
std::string DangerColors::GetColorCodeFromLevels(int, int) { return "#FFFFFF"; }

engine::Color DangerColors::GetColorFromLevels(int playerLvl, int mobDefLvl) {
  // Positive when the player is stronger. For a player of level 20, an enemy of level 14 gives 6
  // and the minimum colour, levels 15 to 25 give 5 to -5 and the medium one, and level 26 gives -6
  // and the maximum one.
  const int d = playerLvl - mobDefLvl;
  if (d > 5) return MinDangerColor();
  if (d >= -5) return MedDangerColor();
  return MaxDangerColor();
}

std::string EnemyPanelName(engine::World& world, const std::string& nameKey, const std::string& colorCode) {
  // Only the localised name is put in upper case, before it is wrapped, so the tag and the colour
  // code keep their spelling.
  return "<color=" + colorCode + ">" + engine::ToUpperText(GameLocalization::Of(world).TryLocalize(nameKey)) + "</color>";
}

// ---- the damage panel ----

const std::string& DamageShower::EnemyHealthStringCache::GetValue(const std::string& dangerColorCode, int hp, float maxHp) {
  // Update asks for this text on every frame the panel is open, so it is built again only when an
  // input changes. _filled keeps the first call from matching values that were never stored. The
  // returned reference is to the member, and its text changes with the next rebuild.
  if (_filled && dangerColorCode == _dangerColorCode && hp == _hp && maxHp == _maxHp) return _value;
  _filled = true;
  _dangerColorCode = dangerColorCode;
  _hp = hp;
  _maxHp = maxHp;
  // A code of #FFFFFF, 37 HP and a maximum of 120.9 give "<color=#FFFFFF>37/120</color>": the
  // fraction of the maximum is cut off, not rounded.
  _value = FormatComposite("<color={0}>{1}/{2}</color>", {FormatArg(dangerColorCode), FormatArg(hp),
                                                          FormatArg(static_cast<int64_t>(std::trunc(maxHp)))});
  return _value;
}

// Copies the widget references and the tuning values only. The stored enemy, the filled flag and
// the text cache are not carried over, and Awake finds the icon's root for the copy itself.
DamageShower::DamageShower(const DamageShower& original)
    : engine::Behaviour(original),
      _container(original._container),
      _enemyName(original._enemyName),
      _enemyLVL(original._enemyLVL),
      _enemyHealthText(original._enemyHealthText),
      _enemyHealth(original._enemyHealth),
      _backgroundEnemyHealth(original._backgroundEnemyHealth),
      _temporaryEffectsUI(original._temporaryEffectsUI),
      _specialPropertiesIcon(original._specialPropertiesIcon),
      _damageFillAmountToHide(original._damageFillAmountToHide),
      _damageShowDelay(original._damageShowDelay),
      _fillAmountLerpSpeed(original._fillAmountLerpSpeed) {}

void DamageShower::Awake() {
  _currentInfo.HealthColor = {0, 0, 0, 0};
  if (engine::Image* icon = _specialPropertiesIcon.Get()) {
    // Update switches this parent rather than the icon, so whatever else sits under it is hidden
    // along with the icon.
    if (engine::Transform* parent = icon->GetTransform().Parent()) _specialPropertiesIconRoot = &parent->GetGameObject();
  }
  if (engine::GameObject* container = _container.Get()) container->SetActive(false);
  if (engine::Image* health = _enemyHealth.Get()) health->SetFillAmount(1.0f);
  if (engine::Text* text = _enemyHealthText.Get()) text->SetText("");
}

// Stores a snapshot for Update and touches no widget. An unknown mobId throws before any field is
// written, so the previous enemy's data stays whole.
void DamageShower::Fill(const std::string& mobId, float currentHP, float normalizedHp, BotType typeOfEnemy) {
  engine::World& world = GetWorld();
  const EnemyConfig& def = EnemyDefinition(world, mobId);
  const std::string code = DangerColors::GetColorCodeFromLevels(0, def.Lvl);
  _currentInfo.DangerColorCode = code;
  _currentInfo.NameOfEnemy = EnemyPanelName(world, def.GetNameKey(), code);
  _currentInfo.LevelOfEnemy = FormatComposite("<color={0}>{1}\nLVL</color>", {FormatArg(code), FormatArg(def.Lvl)});
  _currentInfo.HealthColor = typeOfEnemy == BotType::Aggressive ? kAggressiveHealthColor : kOtherHealthColor;
  _currentInfo.TargetHp = currentHP;
  _currentInfo.TargetNormalizedHp = normalizedHp;
  // The maximum in the text comes from the definition, while the bar's fill is the fraction the
  // caller worked out from its own maximum.
  _currentInfo.MaxHp = static_cast<float>(def.HP);
  _currentInfo.TimeStartShow = world.Time().Time();
  _currentInfo.TypeOfEnemy = typeOfEnemy;
  _currentInfo.SpecialPropertiesIcon = GameItemExtensions::LoadSpecialPropertyIcon(world, def);
  // From here on Update may open the panel; nothing in this class sets the flag back, so closing
  // it again is up to ForceDeactivate or to the health running out.
  _filled = true;
}

void DamageShower::ShowPanel(const std::string& mobId, float normalizedHp, float currentHP, BotType typeOfEnemy) {
  Fill(mobId, currentHP, normalizedHp, typeOfEnemy);
  // Both bars jump straight to the new value; otherwise they would slide there from the fill of
  // the enemy shown before.
  if (engine::Image* health = _enemyHealth.Get()) health->SetFillAmount(normalizedHp);
  if (engine::Image* trailing = _backgroundEnemyHealth.Get()) trailing->SetFillAmount(normalizedHp);
}

void DamageShower::SetDamage(const std::string& mobId, float currentHP, float maxHP, float damage, BotType typeOfEnemy) {
  // A maximum of 0 shows an empty bar rather than a fill of NaN.
  Fill(mobId, currentHP, BarFraction(currentHP, maxHP), typeOfEnemy);
  // Each hit restarts the delay, so the trailing bar holds still during a quick run of hits and
  // starts to fall only after the last one.
  _currentInfo.BackgroundHealthDelayStart = _currentInfo.TimeStartShow;
  // The trailing bar is put back to the health before the hit. With 60 of 100 HP left after 25
  // damage, the main bar heads for 0.6 while this one waits at 0.85, and the gap shows the damage.
  if (engine::Image* trailing = _backgroundEnemyHealth.Get()) trailing->SetFillAmount(BarFraction(currentHP + damage, maxHP));
}

void DamageShower::Update() {
  engine::Image* trailing = _backgroundEnemyHealth.Get();
  ITargetEffectsRow* row = _temporaryEffectsUI.Get();
  const float trailingFill = trailing != nullptr ? trailing->GetFillAmount() : 0.0f;
  // A dead enemy keeps the panel open until the trailing bar has sunk to _damageFillAmountToHide,
  // so the last hit can still be seen draining. If there is no trailing bar its fill counts as 0
  // and there is nothing to wait for.
  if (ForceDeactivate || !_filled || (_currentInfo.TargetHp <= 0.0f && trailingFill <= _damageFillAmountToHide)) {
    if (engine::GameObject* container = _container.Get()) container->SetActive(false);
    if (row != nullptr) row->SetRowActive(false);
    return;
  }
  if (row != nullptr) row->SetRowActive(true);
  if (engine::GameObject* container = _container.Get()) container->SetActive(true);

  // Up to its hiding the panel never shows less than 1.
  const int shownHp = std::max(1, static_cast<int>(std::trunc(_currentInfo.TargetHp)));
  if (engine::Text* text = _enemyHealthText.Get()) {
    ShowText(*text, _enemyHealthStringCache.GetValue(_currentInfo.DangerColorCode, shownHp, _currentInfo.MaxHp));
  }
  if (engine::Text* name = _enemyName.Get()) ShowText(*name, _currentInfo.NameOfEnemy);
  if (engine::Text* level = _enemyLVL.Get()) ShowText(*level, _currentInfo.LevelOfEnemy);
  const bool hasIcon = _currentInfo.SpecialPropertiesIcon != nullptr;
  if (engine::GameObject* iconRoot = _specialPropertiesIconRoot.Get()) iconRoot->SetActive(hasIcon);
  if (engine::Image* icon = _specialPropertiesIcon.Get()) {
    // Compared first so that the setter runs only on a change, not on each frame; the fills below
    // are guarded in the same way.
    if (icon->OverrideSprite() != _currentInfo.SpecialPropertiesIcon) icon->SetOverrideSprite(_currentInfo.SpecialPropertiesIcon);
  }

  engine::World& world = GetWorld();
  // The share of the remaining distance covered in this frame: 0.02 s at a speed of 5 gives 0.1,
  // so the bars slow down as they get close. The upper limit keeps a long frame from carrying them
  // past the target.
  const float factor = std::clamp(world.Time().DeltaTime() * _fillAmountLerpSpeed, 0.0f, 1.0f);
  if (engine::Image* health = _enemyHealth.Get()) {
    const float fill = LerpTowards(health->GetFillAmount(), _currentInfo.TargetNormalizedHp, factor);
    if (fill != health->GetFillAmount()) health->SetFillAmount(fill);
    health->SetColor(_currentInfo.HealthColor);
  }
  // Uses the same target and factor as the main bar, and differs only in starting once the delay
  // since the last hit has passed.
  if (trailing != nullptr && world.Time().Time() - _currentInfo.BackgroundHealthDelayStart > _damageShowDelay) {
    const float fill = LerpTowards(trailingFill, _currentInfo.TargetNormalizedHp, factor);
    if (fill != trailingFill) trailing->SetFillAmount(fill);
  }
}

// ---- the damage panel's driver ----

BotStatusShower::BotStatusShower(const BotStatusShower& original) : engine::Behaviour(original) {}

AimingTarget* BotStatusShower::CurrentTarget() const { return _currentTarget.Get(); }

void BotStatusShower::Awake() {
  _damageShower = GetComponent<DamageShower>();
  _temporaryEffectsUI = GetGameObject().GetComponentInChildren<ITargetEffectsRow>(true);
  Follow(true);
}

void BotStatusShower::Start() { Follow(true); }

void BotStatusShower::OnDestroy() { Follow(false); }

// Does nothing when the state is already the wanted one, so Awake, Start and Update can all call
// it. Without an event manager it leaves _subscribed as it was, which makes the next call try
// again.
void BotStatusShower::Follow(bool subscribe) {
  if (subscribe == _subscribed) return;
  InGameEventManager* events = reach::Events(GetWorld());
  if (events == nullptr) return;
  // The hud:: is needed: inside the class the plain name finds this member function and hides the
  // one in the namespace.
  hud::Follow<&BotStatusShower::OnSetCurrentEnemyAimingTarget>(*this, subscribe);
  hud::Follow<&BotStatusShower::OnBotDamage>(*this, subscribe);
  hud::Follow<&BotStatusShower::OnBuffAddStack>(*this, subscribe);
  hud::Follow<&BotStatusShower::OnBuffRemoveStack>(*this, subscribe);
  _subscribed = subscribe;
}

void BotStatusShower::SetRowActive(bool active) {
  if (ITargetEffectsRow* row = _temporaryEffectsUI.Get()) row->SetRowActive(active);
}

void BotStatusShower::OnSetCurrentEnemyAimingTarget(const SetCurrentEnemyAimingTarget& e) {
  AimingTarget* target = e.AimingTarget;
  BotController* body = BodyOf(target);
  ITemporaryEffectHandler* handler = nullptr;
  if (target != nullptr) {
    BotTemporaryEffectHandler* found = target->GetComponentInParent<BotTemporaryEffectHandler>(true);
    handler = found;
  }
  _temporaryEffectHandler = handler;
  _botController = body;
  if (ITargetEffectsRow* row = _temporaryEffectsUI.Get()) {
    // The row gets the new handler before it is refreshed, so that the refresh works on this enemy
    // and not on the one before.
    row->SetEffectHandler(handler);
    if (handler != nullptr) {
      row->UpdateAllBuffView();
    } else {
      row->RemoveAllBuffViews();
    }
  }
  // Only a different enemy refills the panel; a target that is no set-up enemy body shows
  // nothing, and the panel stays closed while it is the target.
  const bool showable = target != nullptr && body != nullptr && body->IsSetUp();
  // The _targetShown test covers a target first announced before its body was set up: when the
  // same target is announced again it is filled, although it has not changed.
  if (showable && (target != _currentTarget.Get() || !_targetShown)) {
    if (DamageShower* shower = _damageShower.Get()) {
      // The type is fixed here, so the bar starts in the aggressive colour; the first damage event
      // brings the enemy's actual type and may change it.
      shower->ShowPanel(body->GetEnemyID(), BarFraction(body->Heath(), body->MaxHealth()), body->Heath(), BotType::Aggressive);
    }
  }
  _targetShown = showable;
  // Written last because the comparison above still needs the previous target.
  _currentTarget = target;
}

void BotStatusShower::OnBotDamage(const BotDamageEvent& e) {
  // The null test is needed because an event without a target would otherwise equal an empty
  // current target.
  if (e.AimingTarget == nullptr || e.AimingTarget != _currentTarget.Get()) return;
  if (DamageShower* shower = _damageShower.Get()) shower->SetDamage(e.MobId, e.CurrentHP, e.MaxHP, e.Damage, e.TypeOfBot);
}

void BotStatusShower::OnBuffAddStack(const BuffAddStackEvent& e) {
  ITemporaryEffectHandler* handler = _temporaryEffectHandler.Get();
  // The container id ties the event to the enemy being aimed at; stacks on other characters are
  // dropped here.
  if (handler == nullptr || handler->GetEffectContainerID() != e.ContainerID) return;
  const std::string* id = BuffIdOf(GetWorld(), e.BuffId.Value);
  ITargetEffectsRow* row = _temporaryEffectsUI.Get();
  if (id != nullptr && row != nullptr) row->AddBuffViewStack(*id);
}

void BotStatusShower::OnBuffRemoveStack(const BuffRemoveStackEvent& e) {
  ITemporaryEffectHandler* handler = _temporaryEffectHandler.Get();
  if (handler == nullptr || handler->GetEffectContainerID() != e.ContainerID) return;
  const std::string* id = BuffIdOf(GetWorld(), e.BuffId.Value);
  ITargetEffectsRow* row = _temporaryEffectsUI.Get();
  if (id != nullptr && row != nullptr) row->RemoveBuffViewStack(*id);
}

void BotStatusShower::Update() {
  Follow(true);  // the bridge may have come after the panel woke
  const AimingTarget* target = _currentTarget.Get();
  DamageShower* shower = _damageShower.Get();
  // True for a target that is gone, disabled or was never showable. The damage panel keeps its
  // stored data meanwhile, so a target that is enabled again shows up without a new event.
  const bool gone = target == nullptr || !target->IsActiveAndEnabled() || !_targetShown;
  if (shower != nullptr) shower->ForceDeactivate = gone;
  SetRowActive(!gone);
}

// ---- the target stats panel ----

TargetStatsShower::TargetStatsShower(const TargetStatsShower& original)
    : engine::Behaviour(original),
      _healthIndicator(original._healthIndicator),
      _healthText(original._healthText),
      _lvlText(original._lvlText),
      _enemyName(original._enemyName),
      _tempEffectsUi(original._tempEffectsUi),
      _isBoss(original._isBoss),
      _targetIcon(original._targetIcon) {}

AimingTarget* TargetStatsShower::CurrentTarget() const { return _aimingTarget.Get(); }

void TargetStatsShower::Awake() { Follow(true); }

// There is no Update here to repeat the subscription, so being enabled is the second chance after
// Awake. The redraw catches up with whatever changed while the panel was off.
void TargetStatsShower::OnEnable() {
  Follow(true);
  Redraw();
}

// Only destruction unsubscribes, not disabling: the panel switches its own object off, and must
// still hear of the next target to switch itself on again.
void TargetStatsShower::OnDestroy() { Follow(false); }

void TargetStatsShower::Follow(bool subscribe) {
  if (subscribe == _subscribed) return;
  if (reach::Events(GetWorld()) == nullptr) return;
  hud::Follow<&TargetStatsShower::OnSetCurrentEnemyAimingTarget>(*this, subscribe);
  hud::Follow<&TargetStatsShower::OnBotHealthChanged>(*this, subscribe);
  hud::Follow<&TargetStatsShower::OnBuffAdd>(*this, subscribe);
  hud::Follow<&TargetStatsShower::OnBuffRemove>(*this, subscribe);
  hud::Follow<&TargetStatsShower::OnBuffAddStack>(*this, subscribe);
  hud::Follow<&TargetStatsShower::OnBuffRemoveStack>(*this, subscribe);
  _subscribed = subscribe;
}

void TargetStatsShower::OnSetCurrentEnemyAimingTarget(const SetCurrentEnemyAimingTarget& e) {
  // A repeated target is ignored, but null goes through, since Redraw is what hides the panel.
  if (e.AimingTarget != nullptr && e.AimingTarget == _aimingTarget.Get()) return;
  _aimingTarget = e.AimingTarget;
  Redraw();
}

void TargetStatsShower::Redraw() {
  engine::World& world = GetWorld();
  // Cleared first so that, with no target, later buff events cannot match the previous enemy's
  // container.
  _temporaryEffectHandler = nullptr;
  AimingTarget* target = _aimingTarget.Get();
  BotController* bot = BodyOf(target);
  const EnemyConfig* config = bot != nullptr ? bot->GetEnemyConfig() : nullptr;
  // A panel shows only enemies whose boss flag equals its own, so for a boss the panel with
  // _isBoss set appears and one without it hides.
  const bool shown = config != nullptr && config->IsBoss == _isBoss;
  if (shown) {
    // Set at once for a new enemy, whereas OnBotHealthChanged uses SetValue for changes to the
    // same one.
    if (StatIndicatorNew* bar = _healthIndicator.Get()) bar->SetValueImmediately(BarFraction(bot->Heath(), bot->MaxHealth()));
    if (engine::Text* health = _healthText.Get()) {
      // Rounded up, so 0.3 HP reads as 1 and 0 appears only when no health is left; a negative
      // value is raised to 0 first.
      ShowText(*health, IntToStringCacher::GetString(world, static_cast<int>(std::ceil(std::max(bot->Heath(), 0.0f)))));
    }
    if (engine::Text* level = _lvlText.Get()) ShowText(*level, IntToStringCacher::GetString(world, config->Lvl));
    if (engine::Text* name = _enemyName.Get()) ShowText(*name, EnemyPanelName(world, config->GetNameKey(), "#FFFFFF"));
    if (engine::Image* icon = _targetIcon.Get()) {
      const bool hasOverride = config->OverrideHpBarIcon.has_value() && !config->OverrideHpBarIcon->empty();
      // Without an override the sprite is set to null, which removes the icon a previous enemy may
      // have left.
      icon->SetOverrideSprite(hasOverride ? GameItemExtensions::TryLoadIcon(world, *config->OverrideHpBarIcon) : nullptr);
    }
  }
  // Done even when the panel is about to hide, so its effects row follows the target whichever
  // boss flag it has.
  if (target != nullptr) {
    _temporaryEffectHandler = target->GetComponentInParent<BotTemporaryEffectHandler>(true);
    if (ITargetEffectsRow* row = _tempEffectsUi.Get()) {
      row->SetEffectHandler(_temporaryEffectHandler.Get());
      row->UpdateAllBuffView();
    }
  }
  // Comes last, so the panel appears with its values already written.
  GetGameObject().SetActive(shown);
}

void TargetStatsShower::OnBotHealthChanged(const BotHealthChangedEvent& e) {
  if (e.AimingTarget == nullptr || e.AimingTarget != _aimingTarget.Get()) return;
  if (engine::Text* health = _healthText.Get()) {
    ShowText(*health, IntToStringCacher::GetString(GetWorld(), static_cast<int>(std::ceil(std::max(e.CurrentHP, 0.0f)))));
  }
  if (StatIndicatorNew* bar = _healthIndicator.Get()) bar->SetValue(BarFraction(e.CurrentHP, e.MaxHP));
}

const std::string* TargetStatsShower::BuffIdFor(int32_t containerId, int32_t buffHash) {
  const BotTemporaryEffectHandler* handler = _temporaryEffectHandler.Get();
  // Rejects events for another container and also a missing row, so an id that is returned
  // guarantees a row to put it in.
  if (handler == nullptr || handler->GetEffectContainerID() != containerId || _tempEffectsUi.Get() == nullptr) return nullptr;
  return BuffIdOf(GetWorld(), buffHash);
}

void TargetStatsShower::OnBuffAdd(const BuffAddEvent& e) {
  // The row is used without a test in these four handlers because BuffIdFor has already returned
  // null if it is missing.
  if (const std::string* id = BuffIdFor(e.ContainerID, e.BuffId.Value)) _tempEffectsUi->AddBuffView(*id);
}
void TargetStatsShower::OnBuffRemove(const BuffRemoveEvent& e) {
  if (const std::string* id = BuffIdFor(e.ContainerID, e.BuffId.Value)) _tempEffectsUi->RemoveBuffView(*id);
}
void TargetStatsShower::OnBuffAddStack(const BuffAddStackEvent& e) {
  if (const std::string* id = BuffIdFor(e.ContainerID, e.BuffId.Value)) _tempEffectsUi->AddBuffViewStack(*id);
}
void TargetStatsShower::OnBuffRemoveStack(const BuffRemoveStackEvent& e) {
  if (const std::string* id = BuffIdFor(e.ContainerID, e.BuffId.Value)) _tempEffectsUi->RemoveBuffViewStack(*id);
}

}  // namespace cairn::ui::hud
