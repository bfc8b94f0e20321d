/*
 * Draws energy in two widgets: a bar with a number, and a panel counting down to the next unit.
 * Both fetch the energy module anew each time they need it and skip the drawing when there is
 * none. Their change handlers are subscribed in OnEnable and removed in OnDisable, while the
 * countdown is polled in Update.
 */
#include "client/ui/global_map/energy_widgets.h"

#include <algorithm>
#include <cmath>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/stat_bars.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/survival/energy_module.h"

namespace cairn::ui {
namespace {

// Returns null when the world has no command facade, so callers must check the result. The pointer
// is not owned by them.
const EnergyModule* Energy(engine::World& world) {
  Commands* cmd = reach::Facade(world);
  return cmd != nullptr ? MemberOf<EnergyModuleCmd>(*cmd).operator->() : nullptr;
}

}  // namespace

// ---- the bar ----

std::string EnergyIndicator::ValuesText(double current, double max, bool showMax) {
  // Caps at the maximum, then rounds up, so a small remainder never reads as zero: 0.3 of 10 shows
  // 1, and 12 of 10 shows 10.
  const long long shown = static_cast<long long>(std::ceil(std::min(current, max)));
  std::string text = std::to_string(shown);
  if (showMax) text += "/" + std::to_string(static_cast<long long>(max));
  return text;
}

float EnergyIndicator::Fill(double current, double max) {
  // The test avoids dividing by a zero maximum, and the cap keeps an overfull store at 1: 3 of 12
  // gives 0.25, 15 of 12 gives 1.
  return max > 0.0 ? static_cast<float>(std::min(current, max) / max) : 0.0f;
}

void EnergyIndicator::Start() {
  Refresh(true);
  framesToImmediate_ = 1;  // once more on the next frame, as the layout settles
}

void EnergyIndicator::OnEnable() {
  reach::Subscribe<&EnergyIndicator::OnEnergyChange>(*this, subscribed_);
}

void EnergyIndicator::OnDisable() {
  reach::Unsubscribe<&EnergyIndicator::OnEnergyChange>(*this, subscribed_);
}

void EnergyIndicator::Update() {
  if (framesToImmediate_ < 0) return;
  // Starting from 1, the first Update only lowers the counter to 0; the second refreshes and
  // leaves it at -1, where the check above ends the work for good.
  if (framesToImmediate_-- == 0) Refresh(true);
}

void EnergyIndicator::Refresh(bool immediately) {
  const EnergyModule* energy = Energy(GetWorld());
  if (energy == nullptr) return;
  const double current = energy->GetCurrentEnergy();
  const double max = energy->GetMaxEnergy();
  // Set before the bar is checked, so a widget without a bar still shows its number.
  if (engine::Text* values = _values.Get()) values->SetText(ValuesText(current, max, _showMax));
  hud::StatIndicatorNew* bar = _bar.Get();
  if (bar == nullptr) return;
  const float fill = Fill(current, max);
  if (immediately) {
    bar->SetValueImmediately(fill);
  } else {
    bar->SetValue(fill);
    GetWorld().Log().Log("[EnergyIndicator] fill " + std::to_string(fill));
  }
}

// ---- the recovery timer ----

void EnergyRecoveryIndicator::Awake() {
  if (engine::Text* amount = _amount.Get()) amount->SetText("+1");
}

void EnergyRecoveryIndicator::OnEnable() {
  reach::Subscribe<&EnergyRecoveryIndicator::OnEnergyChange>(*this, subscribed_);
  // Energy may have changed while the widget was disabled and unsubscribed, so the panel is
  // brought up to date at once.
  CheckPanel();
}

void EnergyRecoveryIndicator::OnDisable() {
  reach::Unsubscribe<&EnergyRecoveryIndicator::OnEnergyChange>(*this, subscribed_);
}

// Hides the panel at full energy, when there is no next unit to wait for, and also when there is
// no module.
void EnergyRecoveryIndicator::CheckPanel() {
  const EnergyModule* energy = Energy(GetWorld());
  if (engine::GameObject* panel = _panel.Get()) panel->SetActive(energy != nullptr && !energy->IsMaxEnergy());
}

void EnergyRecoveryIndicator::Update() {
  const EnergyModule* energy = Energy(GetWorld());
  engine::Text* time = _time.Get();
  if (energy == nullptr || time == nullptr) return;
  time->SetText(GameItemExtensions::GetTimerTextFromMs(energy->GetTimeTillNextEnergy().Value));
}

}  // namespace cairn::ui
