/*
 * Gathers small behaviours that share no state with one another. ScrollRectExtension settles at
 * the start of a drag whether it or its ancestors get the rest of it. RefreshGoodsTimerUI asks the
 * trader module for the remaining time in each update, once Initialize has given it both objects.
 * CustomButton turns pointer events into frame numbers that other code polls, and is found through
 * one map of names per world. The click forwarder and the cooldown overlay pass values on to
 * whatever was attached.
 */
#include "client/ui/shell/small_components.h"

#include <cmath>
#include <string>
#include <utility>

#include "client/ui/hud/int_to_string_cacher.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scene/world_statics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/resources_trader_module_cmd.h"
#include "logic/commerce/trader_defs.h"

namespace cairn {

// ---- ScrollRectExtension ----

template <class T>
void ScrollRectExtension::DoForParents(const std::function<void(T&)>& action) {
  // The walk starts at the parent: starting at this object would find this view among the handlers
  // and call it again without end.
  for (engine::Transform* at = GetTransform().Parent(); at != nullptr; at = at->Parent()) {
    for (T* handler : at->GetGameObject().GetComponents<T>()) action(*handler);
  }
}

void ScrollRectExtension::OnInitializePotentialDrag(engine::PointerEventData& data) {
  // The drag's direction is not known yet, so the ancestors and this view all prepare for it.
  DoForParents<engine::InitializePotentialDragHandler>(
      [&](engine::InitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
  engine::ScrollRect::OnInitializePotentialDrag(data);
}

void ScrollRectExtension::OnBeginDrag(engine::PointerEventData& data) {
  const float x = std::fabs(data.Delta.x);
  const float y = std::fabs(data.Delta.y);
  // In a horizontal list a delta of (2, -9) gives x = 2 and y = 9, so the drag goes to the
  // ancestors; (9, 2) stays here.
  if ((!Horizontal() && x > y) || (!Vertical() && x < y)) {
    routeToParent = true;
    DoForParents<engine::BeginDragHandler>([&](engine::BeginDragHandler& handler) { handler.OnBeginDrag(data); });
  } else {
    routeToParent = false;
    engine::ScrollRect::OnBeginDrag(data);
  }
}

void ScrollRectExtension::OnDrag(engine::PointerEventData& data) {
  if (routeToParent) {
    DoForParents<engine::DragHandler>([&](engine::DragHandler& handler) { handler.OnDrag(data); });
  } else {
    engine::ScrollRect::OnDrag(data);
  }
}

void ScrollRectExtension::OnEndDrag(engine::PointerEventData& data) {
  if (routeToParent) {
    DoForParents<engine::EndDragHandler>([&](engine::EndDragHandler& handler) { handler.OnEndDrag(data); });
  } else {
    engine::ScrollRect::OnEndDrag(data);
  }
  // Cleared only after the end was delivered, so that it reaches the same receivers as the drag.
  routeToParent = false;
}

// ---- RefreshGoodsTimerUI ----

void RefreshGoodsTimerUI::Initialize(const ResourcesTraderType& type, Commands& commands) {
  // Only the addresses are kept, so both objects must outlive this label's updates or be replaced
  // by another Initialize.
  _resourcesTraderType = &type;
  _resourcesTraderModule = &commands;
  ui::GameLocalization& texts = ui::GameLocalization::Of(GetWorld());
  texts.TryLocalize("goods_title_key", _goodsTitleText);
  texts.TryLocalize("update_goods_timer_key", _updateGoodsTimerText);
}

void RefreshGoodsTimerUI::Update() {
  if (_resourcesTraderType == nullptr || _resourcesTraderModule == nullptr) return;
  const std::int64_t t =
      MemberOf<ResourcesTraderModuleCmd>(*_resourcesTraderModule)->GetTimeToRefreshGoods(_resourcesTraderType->Id);
  engine::RichText* label = _updateGoodsTimeText.Get();
  // A value of 1 still shows the timer; 0 and below count as due, with or without a label.
  if (t < 1) {
    if (label != nullptr) label->SetText(_goodsTitleText);
    TimerEnded.Raise();
    return;
  }
  if (label != nullptr) label->SetText(_updateGoodsTimerText + " " + ui::GameItemExtensions::GetTimerText(GetWorld(), t, true));
}

// ---- CustomButton ----

namespace custom_input {

namespace {
struct Buttons {
  std::map<std::string, engine::Ref<CustomButton>> All;
};
}  // namespace

std::map<std::string, engine::Ref<CustomButton>>& CustomButton::AllButtons1(engine::World& world) {
  return world.Statics().Get<Buttons>().All;
}

CustomButton* CustomButton::Find(engine::World& world, const std::string& name) {
  auto& all = AllButtons1(world);
  const auto found = all.find(name);
  return found == all.end() ? nullptr : found->second.Get();
}

void CustomButton::Register() { AllButtons1(GetWorld())[_name] = this; }

void CustomButton::Start() { Register(); }

void CustomButton::SetName(std::string newName) {
  auto& all = AllButtons1(GetWorld());
  // The entry is erased only if it is still this button's, since another button may have
  // registered under the old name later.
  if (const auto found = all.find(_name); found != all.end() && found->second.Get() == this) all.erase(found);
  _name = std::move(newName);
  Register();
}

// A press in frame 41 reads true in frame 42 alone. The second test keeps the initial -1 from
// matching in frame 0, as -1 + 1 is 0.
bool CustomButton::GetButtonDown() const { return GetWorld().Time().FrameCount() == _lastPressedFrame + 1 && _lastPressedFrame >= 0; }

bool CustomButton::GetButtonUp() const {
  return GetWorld().Time().FrameCount() == _lastReleasedFrame + 1 && _lastReleasedFrame >= 0;
}

void CustomButton::Press() {
  _isPressed = true;
  _lastPressedFrame = GetWorld().Time().FrameCount();
}

void CustomButton::Release() {
  _isPressed = false;
  _lastReleasedFrame = GetWorld().Time().FrameCount();
}

// Runs on disabling too: a held button is let go without GetButtonUp reporting it, because -1
// never passes its test.
void CustomButton::SetDefault() {
  _isPressed = false;
  _lastReleasedFrame = -1;
}

void CustomButton::OnPointerDown(engine::PointerEventData&) { Press(); }
void CustomButton::OnPointerUp(engine::PointerEventData&) { Release(); }
void CustomButton::OnDisable() { SetDefault(); }

}  // namespace custom_input

// ---- PointerClickHandler ----

void utils::PointerClickHandler::OnPointerClick(engine::PointerEventData&) {
  // Calling an empty std::function would throw, so a click without a receiver is dropped.
  if (OnClick) OnClick();
}

// ---- CooldownIndicator ----

namespace ui {

// The fill and the seconds are set independently; neither is worked out from the other, so the
// caller keeps them in step.
void CooldownIndicator::SetValue(float value, int seconds) {
  if (engine::Image* indicator = _indicator.Get()) indicator->SetFillAmount(value);
  if (engine::RichText* counter = _counter.Get()) counter->SetText(IntToStringCacher::GetString(GetGameObject().GetWorld(), seconds));
}

void CooldownIndicator::SetColor(engine::Color color) {
  if (engine::Image* indicator = _indicator.Get()) indicator->SetColor(color);
}

}  // namespace ui

}  // namespace cairn
