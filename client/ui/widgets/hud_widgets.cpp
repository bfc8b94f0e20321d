/*
 * Drives the HUD's small widgets frame by frame. The experience bar and the fuel flash subscribe
 * to game events while enabled; their handlers only set state, which Update then animates. The
 * battery and network icons are polled instead, and the damage flash runs from its activation
 * until it switches itself off. Game data comes through the reach helpers and GameCore, whose
 * results are checked for null, so the widgets also work while the logic is not there.
 */
#include "client/ui/widgets/hud_widgets.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_sounds.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/exp_boost_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/survival/experience_module.h"

namespace cairn {

namespace {

// The root's commands once the logic is wired in, else null.

void SetTextIfChanged(engine::Text* text, const std::string& value) {
  if (text != nullptr && text->GetText() != value) text->SetText(value);
}

// Pads 7 to "07" and leaves longer numbers as they are. A negative value would keep its sign, so
// the caller clamps at zero first.
std::string TwoDigits(std::int64_t value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// ---- the experience bar ----

void XPIndicator::OnEnable() {
  reach::Subscribe<&XPIndicator::OnXpUpdate>(*this, subscribed_);
  language_ = ui::GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] { Redraw(); });
  // Experience and language may have changed while the widget was disabled and not listening, so
  // it catches up at once.
  Redraw();
}

void XPIndicator::OnDisable() {
  // Zero means no connection is held, which makes a repeated disable harmless. Find can come back
  // empty, in which case there is no signal left to disconnect from.
  if (language_ != 0) {
    if (auto* texts = GetWorld().Statics().Find<ui::GameLocalization>()) texts->OnLocalizationChanged().Remove(language_);
    language_ = 0;
  }
  reach::Unsubscribe<&XPIndicator::OnXpUpdate>(*this, subscribed_);
}

void XPIndicator::OnXpUpdate(const XPUpdateEvent& e) {
  if (!e.IsMaxLvl) Redraw();
}

// Recomputes the labels and the fill target from the logic's totals; without the logic everything
// stays as it was. Both totals count from the start of the game, not of the level: with a level
// starting at 1000, the next at 1500 and 1200 earned, the text gets 200 and 500 and the target is
// 0.4.
void XPIndicator::Redraw() {
  Commands* commands = reach::Facade(GetWorld());
  if (commands == nullptr) return;
  const auto& experience = MemberOf<ExperienceModuleCmd>(*commands);
  const std::int32_t level = experience->GetLvl();
  ui::GameLocalization& texts = ui::GameLocalization::Of(GetWorld());
  SetTextIfChanged(_levelLabel.Get(), texts.LocalizeFormat(_lvl, {FormatArg(level)}));
  const std::int32_t next = experience->ExpToNextLvl();
  const float levelStart = static_cast<float>(experience->XpForLevel(level));
  const float earned = experience->GetXP() - levelStart;
  const float needed = static_cast<float>(next) - levelStart;
  if (experience->IsMaxLvl()) {
    _currExpText = texts.Localize("hud_max_level_key");
  } else {
    // Halves to even, as the bar has always counted, and ends in a space as it always has.
    _currExpText = texts.LocalizeFormat("hud_experience_key", {FormatArg(static_cast<long long>(std::nearbyint(earned))),
                                                               FormatArg(static_cast<long long>(needed))}) +
                   " ";
  }
  // Makes a running boost rewrite its label in the next Update, even within the same second;
  // otherwise the new experience text would wait for the countdown to move.
  boostSecondsShown_ = -1;
  // A level whose next total is not above its own would divide by nothing: shown full.
  const float target = next == -1 || needed <= 0.0f ? 1.0f : earned / needed;
  // Starts from where the fillers stand now, so a redraw in the middle of a fill carries on
  // without a jump.
  _filling = {true, _mainFiller.Get() ? _mainFiller->GetFillAmount() : 0.0f,
              _secondFiller.Get() ? _secondFiller->GetFillAmount() : 0.0f, target, 0.0f};
}

// Both fillers move linearly to the same target, the main one in a second, the second one in a
// fifth of that. From 0.2 towards 0.7, after 0.1 s the main filler is at 0.25 and the second at
// 0.45. A target below the start runs them backwards.
void XPIndicator::StepFilling(float frameTime) {
  if (!_filling.Running) return;
  _filling.Elapsed += frameTime;
  const float t = _filling.Elapsed;
  const auto blend = [&](float from, float speed) {
    return from + (_filling.Target - from) * std::clamp(t * speed, 0.0f, 1.0f);
  };
  if (engine::Image* main = _mainFiller.Get()) main->SetFillAmount(blend(_filling.From, 1.0f));
  if (engine::Image* second = _secondFiller.Get()) second->SetFillAmount(blend(_filling.SecondFrom, 5.0f));
  // Checked after the fillers are written: past one second both blends are clamped to the full
  // step, so the last write lands on the target.
  if (t > 1.0f) _filling.Running = false;
}

void XPIndicator::Update() {
  StepFilling(GetWorld().Time().DeltaTime());
  Commands* commands = reach::Facade(GetWorld());
  const bool boosted = commands != nullptr && MemberOf<ExpBoostModuleCmd>(*commands)->IsActive();
  const ColorPreset& colors = boosted ? _expBoostColors : _defaultColors;
  if (engine::Image* image = _mainFillerColor.Get()) image->SetColor(colors.FirstFillerColor);
  if (engine::Image* image = _secondFillerColor.Get()) image->SetColor(colors.SecondFillerColor);
  if (!boosted) {
    // Forgets the last second shown, so the next boost writes its label on its first frame.
    boostSecondsShown_ = -1;
    SetTextIfChanged(_expLabel.Get(), _currExpText);
    return;
  }
  // The label changes once a second; it is written only then.
  const auto left =
      std::chrono::duration_cast<std::chrono::seconds>(MemberOf<ExpBoostModuleCmd>(*commands)->TimeToEnd()).count();
  // The cast drops fractions of a second: 3661.9 s left counts as 3661 and is shown as 01:01:01.
  if (left == boostSecondsShown_) return;
  boostSecondsShown_ = left;
  const std::int64_t seconds = std::max<std::int64_t>(left, 0);
  SetTextIfChanged(_expLabel.Get(), "\u2191 " + TwoDigits(seconds / 3600 % 24) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
                                        TwoDigits(seconds % 60) + " " + _currExpText);
}

// ---- the fuel warning ----

void FuelIndicator::OnEnable() { reach::Subscribe<&FuelIndicator::OnNeedFuel>(*this, subscribed_); }

void FuelIndicator::OnDisable() { reach::Unsubscribe<&FuelIndicator::OnNeedFuel>(*this, subscribed_); }

// Resets phase and direction together, so a warning during the fade-out begins again from the
// inactive colour.
void FuelIndicator::OnNeedFuel(const NeedFuelEvent&) {
  _value = 0.0f;
  _filling = true;
  _process = true;
}

// Runs the flash as two halves, each with _value going from 0 to 1: first towards the active
// colour, then back. With _seconds at 1, a frame of 0.1 s adds 0.2, so a half takes 0.5 s.
// _seconds is a divisor and must be above zero.
void FuelIndicator::Update() {
  if (!_process) return;
  if (engine::Image* image = _indicator.Get()) {
    image->SetColor(_filling ? engine::Color::Lerp(_inactiveColor, _activeColor, _value)
                             : engine::Color::Lerp(_activeColor, _inactiveColor, _value));
  }
  if (_value >= 1.0f) {
    _value = 0.0f;
    if (_filling) {
      _filling = false;
    } else {
      // The second half is over: Update returns at its first line until the next warning.
      _process = false;
    }
    return;
  }
  // Each half takes half the flash.
  _value += GetWorld().Time().DeltaTime() / _seconds * 2.0f;
}

// ---- battery and network ----

void BatteryAndNetwork::Update() {
  // The counter starts at 1, so the first Update checks at once. Later, the frame that brings it
  // to 1 only adds, and the check comes in the frame after.
  if (_counter < 1.0f) {
    _counter += GetWorld().Time().DeltaTime();
    return;
  }
  _counter = 0.0f;
  engine::World& world = GetWorld();
  if (engine::GameObject* network = _networkStatus.Get()) {
    GameCore* core = GameCore::Instance(world);
    // The order of the conditions matters: the connection is asked for only on a core that exists
    // and is initialized. Until then the icon stays hidden.
    network->SetActive(core != nullptr && core->IsInitialized() && !core->CheckNetworkConnection(false));
  }
  if (engine::GameObject* battery = _batteryStatus.Get()) {
    // The system answers a negative level when it cannot tell: no warning then.
    const float level = world.App().BatteryLevel();
    battery->SetActive(level >= 0.0f && level < 0.1f);
  }
}

// ---- the damage flash ----

void ShowDamageUI::Show() {
  // Activating an object that is already active does not run OnEnable, so a hit during a flash
  // needs this call to restart it. On an inactive object Begin simply runs twice, with the same
  // result.
  Begin();
  GetGameObject().SetActive(true);
}

// The alpha is the sine of a phase running from half pi, where it is 1, to pi, where it is 0. At
// speed 6 that takes about 0.26 s. Moving to the last sibling puts the flash over the others under
// its parent.
void ShowDamageUI::Begin() {
  GetTransform().SetAsLastSibling();
  _disableTimer = std::numbers::pi_v<float>;
  _alphaValue = std::numbers::pi_v<float> / 2.0f;
  if (engine::Image* image = _showImage.Get()) {
    engine::Color c = image->GetColor();
    c.a = 0.0f;
    image->SetColor(c);
  }
}

// Paints before advancing, so the first frame is fully opaque. With frames of 0.1 s at speed 6 the
// alphas are 1, 0.83 and 0.36, and the third step passes pi and switches the object off before the
// sine can rise again.
void ShowDamageUI::Update() {
  if (engine::Image* image = _showImage.Get()) {
    engine::Color c = image->GetColor();
    c.a = std::fabs(std::sin(_alphaValue));
    image->SetColor(c);
  }
  _alphaValue += GetWorld().Time().DeltaTime() * static_cast<float>(_transitionSpeed);
  if (_alphaValue > _disableTimer) GetGameObject().SetActive(false);
}

// ---- the motorcycle exit ----

void MotorcycleGetOutButton::Awake() {
  engine::Button* button = _button.Get();
  if (button == nullptr) return;
  // Clears whatever was attached before, so one click pushes one event. Other listeners have to be
  // added after this Awake.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([this] {
    // Without an event manager the click pushes nothing, but the sound still plays.
    if (InGameEventManager* events = reach::Events(GetWorld())) events->PushEvent(MotorcycleGetOutButtonClickEvent{});
    ui::UISounds::PlayBtnClick();
  });
}

}  // namespace cairn
