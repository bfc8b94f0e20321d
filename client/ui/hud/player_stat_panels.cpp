/*
 * Shows player stats by polling the facade each frame, one panel with a fill and a number, the
 * other with a number and a warning state. StatValuePanel picks its state reader in Awake and
 * repaints the icon and text colour in Update only when the state differs from the last one
 * applied. Without a facade both leave the display as it was.
 */
#include "client/ui/hud/player_stat_panels.h"

#include <cmath>

#include "client/core/core_reach.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/hud/stat_bars.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/hunger_and_thirst_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/survival/hunger_and_thirst_module.h"

namespace cairn::ui::hud {

namespace {

using PanelState = StatValuePanel::StatState;
// The readers below carry a state across by its number, so the build stops if these two values
// drift apart.
static_assert(static_cast<int>(PanelState::OverCritical) ==
                  static_cast<int>(HungerAndThirstModule::StatState::OverCritical) &&
              static_cast<int>(PanelState::Critical) == static_cast<int>(HungerAndThirstModule::StatState::Critical));

PanelState HungerState(Commands& facade) {
  return static_cast<PanelState>(MemberOf<HungerAndThirstModuleCmd>(facade)->GetHungerState());
}
PanelState ThirstState(Commands& facade) {
  return static_cast<PanelState>(MemberOf<HungerAndThirstModuleCmd>(facade)->GetThirstState());
}
PanelState AlwaysNormal(Commands&) { return PanelState::Normal; }

}  // namespace

void StatSliderPanel::Update() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  const float value = MemberOf<PlayerStatModuleCmd>(*facade)->GetStatValue(_stat);
  const float max = MemberOf<PlayerStatModuleCmd>(*facade)->GetStatValue(_maxStat);
  if (_valueSlider) _valueSlider->SetFillAmount(BarFraction(value, max));
  // Rounded up, so 0.3 is passed on as 1 and a nearly spent stat does not look empty.
  if (_valueText) ShowText(*_valueText, IntToStringCacher::GetString(GetWorld(), std::ceil(value)));
}

void StatValuePanel::Awake() {
  // The choice is made once, while Update reads _stat each frame: changing _stat later would alter
  // the number but not the state behind the colours.
  switch (_stat) {
    case Stats::Hunger:
      _getState = &HungerState;
      break;
    case Stats::Thirst:
      _getState = &ThirstState;
      break;
    default:
      _getState = &AlwaysNormal;
      break;
  }
  // Kept before Update can apply the critical colour, so returning to Normal restores the label's
  // own.
  if (_valueText) _normalTextColor = _valueText->GetColor();
}

void StatValuePanel::Update() {
  Commands* facade = reach::Facade(GetWorld());
  if (facade == nullptr) return;
  if (_valueText) {
    ShowText(*_valueText,
             IntToStringCacher::GetString(GetWorld(), MemberOf<PlayerStatModuleCmd>(*facade)->GetStatValue(_stat)));
  }
  const PanelState state = _getState != nullptr ? _getState(*facade) : PanelState::Normal;
  if (state == _state) return;
  if (_statIcon) {
    switch (state) {
      case PanelState::Critical:
        _statIcon->SetOverrideSprite(_criticalSprite);
        break;
      // Both states share one sprite, so moving between them changes nothing visible.
      case PanelState::VeryCritical:
      case PanelState::OverCritical:
        _statIcon->SetOverrideSprite(_veryCriticalSprite);
        break;
      case PanelState::Normal:
        _statIcon->SetOverrideSprite(nullptr);
        break;
    }
  }
  if (_valueText) _valueText->SetColor(state != PanelState::Normal ? _criticalTextColor : _normalTextColor);
  // Stored even when the icon or label is missing, so the next frame does not repeat the work.
  _state = state;
}

}  // namespace cairn::ui::hud
