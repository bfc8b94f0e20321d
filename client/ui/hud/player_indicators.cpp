/*
 * Draws the player's health, stamina and equipment wear from values read through the facade. The
 * newer bars read the stat on start, on enable and on its event, and leave the animation to the
 * bar object. The older StatIndicator splits the work: Changed sets _statTarget, and Update moves
 * the drawn values towards it frame by frame. BodyStatusShower follows no event and repaints from
 * the equipment state each frame. Subclasses of StatIndicator must call its OnEnable and
 * OnDisable, which follow the reset and level-up events.
 */
#include "client/ui/hud/player_indicators.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "client/core/core_reach.h"
#include "client/ui/hud/fade_out_text.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/ui_extensions.h"
#include "core/events/logic_events.h"
#include "engine/math/scalar.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/equipment_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/items/game_items_stack.h"
#include "logic/items/item_types.h"
#include "logic/survival/experience_module.h"
#include "logic/survival/player_health_module.h"
#include "logic/survival/stamina_and_stat_ticks.h"

namespace cairn::ui::hud {

namespace {

float StatValue(Commands& facade, Stats stat) { return MemberOf<PlayerStatModuleCmd>(facade)->GetStatValue(stat); }

void SetFill(engine::Ref<engine::Image>& image, float amount) {
  if (image) image->SetFillAmount(amount);
}

// The older family's label texts, by the two floats' bits.
struct StatLabelTexts {
  std::unordered_map<std::uint64_t, std::string> Texts;
};

}  // namespace

// ---- the newer indicators -------------------------------------------------------------------

void PlayerStatBarIndicator::Start() {
  Initialise();
  // The second pass, a frame later, takes in what the stats became meanwhile, again without
  // animation.
  StartRoutine(UiUtils::DoAfterWaitFrames(*this, [this] { Initialise(); }, 1));
}

void PlayerStatBarIndicator::ShowValue(float value, float max) {
  // Rounding up keeps a small remainder visible: a value of 0.2 is passed on as 1, not 0.
  if (_valuesText) ShowText(*_valuesText, CountText(GetWorld(), std::ceil(value), std::ceil(max), _showMax));
}

void PlayerStatBarIndicator::Initialise() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  const float max = StatValue(*facade, maxStat_);
  // A stat of 120 with a maximum of 100 starts out as 100, for the text as well as the bar.
  const float value = std::min(StatValue(*facade, stat_), max);
  ShowValue(value, max);
  if (_statIndicator) _statIndicator->SetValueImmediately(BarFraction(value, max));
}

void PlayerStatBarIndicator::Changed() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  const float max = StatValue(*facade, maxStat_);
  const float value = StatValue(*facade, stat_);
  ShowValue(value, max);
  if (_statIndicator) _statIndicator->SetValue(BarFraction(value, max));
}

void PlayerHealthIndicator::OnEnable() {
  Follow<&PlayerHealthIndicator::OnChanged>(*this, true);
  // Events are missed while disabled, so the bar is set afresh here instead of animating from an
  // outdated value.
  if (reach::Facade(GetWorld()) != nullptr) Initialise();
}

void PlayerHealthIndicator::OnDisable() {
  Follow<&PlayerHealthIndicator::OnChanged>(*this, false);
}

void PlayerStaminaIndicator::OnEnable() {
  Follow<&PlayerStaminaIndicator::OnChanged>(*this, true);
  if (reach::Facade(GetWorld()) != nullptr) Initialise();
}

void PlayerStaminaIndicator::OnDisable() {
  Follow<&PlayerStaminaIndicator::OnChanged>(*this, false);
}

// ---- the older family -----------------------------------------------------------------------

const std::string& StatIndicator::LabelText(engine::World& world, float value, float max) {
  // Packs both floats' bits into one key, the value in the low half and the maximum in the high
  // half: 1 and 2 give 0x400000003F800000. Keys match by exact bits, so 50.0 and 50.3 have
  // separate entries.
  const std::uint64_t key =
      static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value)) |
      (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(max)) << 32);
  auto& texts = world.Statics().Get<StatLabelTexts>().Texts;
  auto found = texts.find(key);
  if (found == texts.end()) {
    std::string text = "<color=#E3DEC1>" + IntToStringCacher::GetString(world, std::max(value, 1.0f)) + "</color>/" +
                       IntToStringCacher::GetString(world, max);
    found = texts.emplace(key, std::move(text)).first;
  }
  // Handing out a reference works because an unordered_map keeps its elements in place when it
  // grows, and nothing here erases one.
  return found->second;
}

float StatIndicator::Read(Stats stat) const {
  Commands* facade = reach::Facade(const_cast<StatIndicator*>(this)->GetWorld());
  // Without a game core the stat reads as 0, which callers cannot tell from a real zero.
  return facade == nullptr ? 0.0f : StatValue(*facade, stat);
}

void StatIndicator::Start() {
  // Measured once; Changed uses this width to place the counters along the bar.
  _statWidth = _statImage ? _statImage->Rect().GetRect().width : 0.0f;
  _startTransitionTimer = 0.0f;
  _countObjPool.clear();
}

void StatIndicator::OnEnable() {
  Follow<&StatIndicator::OnReset>(*this, true);
  Follow<&StatIndicator::OnLevelUp>(*this, true);
  _statTarget = Read(_stat);
  _oldMaxValue = Read(_maxStat);
  if (_statValueLabel) ShowText(*_statValueLabel, LabelText(GetWorld(), _statTarget, _oldMaxValue));
  const float fill = BarFraction(_statTarget, _oldMaxValue);
  SetFill(_statImage, fill);
  SetFill(_healImage, fill);
  // With every drawn value already at the target, enabling shows the current stat at once and
  // Update has nothing to animate.
  _oldValue = _statTransition = _backgroundTransition = _statTarget;
}

void StatIndicator::OnDisable() {
  Follow<&StatIndicator::OnReset>(*this, false);
  Follow<&StatIndicator::OnLevelUp>(*this, false);
}

void StatIndicator::Update() {
  const float dt = GetWorld().Time().DeltaTime();
  const float max = Read(_maxStat);
  // A changed maximum alters the fill even when the stat stays the same. Once the main bar has
  // settled, the early return below skips its redraw, so both images are refilled here.
  if (std::abs(max - _oldMaxValue) > 0.01f) {
    const float fill = BarFraction(_statTarget, max);
    SetFill(_healImage, fill);
    SetFill(_statImage, fill);
  }
  _oldMaxValue = max;
  if (_statValueLabel) ShowText(*_statValueLabel, LabelText(GetWorld(), _statTarget, max));
  SetFill(_damageImage, BarFraction(_backgroundTransition, max));
  // The trailing bar waits until the main one has moved for a quarter second.
  const float step = engine::Clamp01(dt * 5.0f);
  // The timer is not reset when the main bar settles, so once past the limit the trailing bar goes
  // on closing in until the next change.
  if (_startTransitionTimer > 0.25f) _backgroundTransition = engine::Lerp(_backgroundTransition, _statTarget, step);
  if (std::abs(_statTransition - _statTarget) < 0.01f) return;
  _startTransitionTimer += dt;
  // Drawn before the move, so the first frame still shows the old value. From 100 to 50 with a
  // frame of 0.02 seconds the step is 0.1, and the value goes 100, 95, 90.5, slowing as it nears
  // the target.
  SetFill(_statImage, BarFraction(_statTransition, max));
  _statTransition = engine::Lerp(_statTransition, _statTarget, step);
}

// Reuses the first counter that is inactive in the hierarchy and makes a new one when all are
// busy, so the pool grows to the most shown at once. Returns null without a template or a bar
// image to hang it on.
engine::GameObject* StatIndicator::TakeCounter() {
  for (auto& pooled : _countObjPool) {
    if (pooled && !pooled->ActiveInHierarchy()) {
      pooled->SetActive(true);
      return pooled.Get();
    }
  }
  if (!_healthCounterObj || !_statImage) return nullptr;
  engine::GameObject& counter = GetWorld().Instantiate(*_healthCounterObj, &_statImage->GetTransform());
  counter.SetActive(true);
  _countObjPool.emplace_back(&counter);
  return &counter;
}

void StatIndicator::Changed() {
  _oldValue = _statTarget;
  _statTarget = Read(_stat);
  // When several followed events report the same change, the later ones find no difference and
  // float no second counter.
  if (_statTarget == _oldValue) return;
  const float max = Read(_maxStat);
  // The heal image jumps to the new value at once, while Update brings the main bar after it.
  SetFill(_healImage, BarFraction(_statTarget, max));
  if (engine::GameObject* counter = TakeCounter()) {
    if (auto* rect = counter->GetComponent<engine::RectTransform>()) {
      const engine::Vector2 at = rect->GetAnchoredPosition();
      // Puts the counter at the end of the main bar as drawn now, not at the target: a width of
      // 200 and a fraction of 0.5 give x 100. The height stays as it was.
      rect->SetAnchoredPosition({_statWidth * BarFraction(_statTransition, max), at.y});
    }
    const float change = _statTarget - _oldValue;
    // The cast cuts towards zero, so -5.7 becomes -5. A negative number brings its own sign, which
    // is why only a gain gets one added.
    const int diff = static_cast<int>(change);
    // No closing tag: the colour runs to the end of the counter.
    std::string text = change > 0.0f ? "<color=#22E7A2>+" + std::to_string(diff) : "<color=#FEAE4E>" + std::to_string(diff);
    if (auto* fade = counter->GetComponent<FadeOutText>()) fade->ShowAndFadeText(std::move(text));
  }
  // Each new change makes the trailing bar wait again, so during quick hits it holds its place and
  // shows their total.
  _startTransitionTimer = 0.0f;
}

void HealthIndicator::OnEnable() {
  // The base takes the current stat as its target first, so the next health event floats just its
  // own difference.
  StatIndicator::OnEnable();
  Follow<&HealthIndicator::OnChanged>(*this, true);
}

void HealthIndicator::OnDisable() {
  StatIndicator::OnDisable();
  Follow<&HealthIndicator::OnChanged>(*this, false);
}

void StaminaIndicator::OnEnable() {
  StatIndicator::OnEnable();
  Follow<&StaminaIndicator::OnChanged>(*this, true);
}

void StaminaIndicator::OnDisable() {
  StatIndicator::OnDisable();
  Follow<&StaminaIndicator::OnChanged>(*this, false);
}

// ---- the equipment figure -------------------------------------------------------------------

engine::Color BodyStatusShower::ColorFor(float durability) {
  // Also raises the flag that makes the figure visible, so ask it only for parts that should
  // count. Both limits belong to yellow: 25 of 50 and 25 of 100 are yellow, 12 of 50 is 0.24 and
  // red.
  if (durability > 0.5f) return engine::Color::White();
  _anyYellowoOrRed = true;
  return durability >= 0.25f ? _yellowColor : _redColor;
}

void BodyStatusShower::Update() {
  // The flag is gathered anew each frame by the ColorFor calls below, so the container can be
  // switched only after the last of them.
  _anyYellowoOrRed = false;
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  auto& equipment = MemberOf<EquipmentModuleCmd>(*facade);
  const EquipmentModuleState& info = equipment->GetInfo();
  const auto paint = [&](engine::Ref<engine::Image>& image, EquipType slot) {
    // A slot outside the stacks, an empty stack or a missing definition stays white and does not
    // bring up the figure.
    engine::Color color = engine::Color::White();
    const auto at = static_cast<std::size_t>(slot);
    if (info.Equips && at < info.Equips->Stacks.size()) {
      const GameItemsStack& stack = info.Equips->Stacks[at];
      const GameItemDef* item = stack.IsEmpty() ? nullptr : stack.Item();
      if (item != nullptr) {
        const int32_t full = DefinitionDurability(*item).value_or(0);
        // An item without durability never wears: it counts as whole.
        color = ColorFor(full > 0 ? static_cast<float>(stack.Durability()) / static_cast<float>(full) : 1.0f);
      }
    }
    // Checked after ColorFor has run, so a worn part without an image still brings up the figure.
    if (image) image->SetColor(color);
  };
  paint(_head, EquipType::Helm);
  paint(_boots, EquipType::Boots);
  paint(_pants, EquipType::Pants);
  paint(_body, EquipType::Plate);
  paint(_hands, EquipType::Braces);
  const engine::Color mainHand = ColorFor(equipment->GetMainWeaponDurabilityNormalized());
  if (_mainHandWeapon) _mainHandWeapon->SetColor(mainHand);
  // Without a pair weapon the off hand is transparent, and skipping ColorFor keeps it from raising
  // the flag.
  const engine::Color offHand =
      equipment->IsPairWeapon() ? ColorFor(equipment->GetOffHandWeaponDurabilityNormalized()) : engine::Color::Clear();
  if (_offHandWeapon) _offHandWeapon->SetColor(offHand);
  if (_imagesContainer && _imagesContainer->ActiveSelf() != _anyYellowoOrRed) _imagesContainer->SetActive(_anyYellowoOrRed);
}

// ---- satiety ----------------------------------------------------------------------------------

SatietyChecker::SatietyLevel SatietyChecker::GetSatietyLevel(int value) {
  // Tested from the top down, so each limit belongs to the higher level: 75 is Middle, 74 is Low,
  // and anything under 50, negatives included, is UltraLow.
  if (value >= 100) return SatietyLevel::High;
  if (value >= 75) return SatietyLevel::Middle;
  if (value >= 50) return SatietyLevel::Low;
  return SatietyLevel::UltraLow;
}

engine::Color SatietyChecker::GetColor(SatietyLevel level) {
  switch (level) {
    case SatietyLevel::UltraLow:
      return engine::Color::White();
    case SatietyLevel::Low:
      return _greenColor;
    case SatietyLevel::Middle:
      return _yellowColor;
    case SatietyLevel::High:
      return _redColor;
  }
  // Reached only by a number cast to the enum, since each named level returns above.
  throw std::logic_error("SatietyChecker: no colour for satiety level " + std::to_string(static_cast<int>(level)));
}

void SatietyChecker::Awake() {
  _rectTransform = GetGameObject().GetComponent<engine::RectTransform>();
  _satiety = GetGameObject().GetComponent<engine::Image>();
}

}  // namespace cairn::ui::hud
