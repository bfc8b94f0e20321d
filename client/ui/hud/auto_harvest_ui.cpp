/*
 * Keeps one on/off flag in the world's statics and pushes an event when it flips. The static
 * functions work for any caller that holds the world; the component calls them for its button and
 * for the player's death. Update polls the button first and then spins the wheel by the resulting
 * state, so a swap shows in the same frame. Start subscribes to deaths and OnDestroy undoes that.
 */
#include "client/ui/hud/auto_harvest_ui.h"

#include <utility>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "core/events/event_handler.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/graphics.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "logic/survival/death_events.h"

namespace cairn {

namespace {

struct AutoHarvestFlag {
  bool Active = false;
};

template <typename E>
void Push(engine::World& world, const E& event) {
  // Without an event manager the event is dropped, though the caller has already changed the flag.
  if (InGameEventManager* events = ui::hud::Events(world)) events->PushEvent(event);
}

}  // namespace

bool AutoHarvestUI::IsAutoHarvestActive(engine::World& world) { return world.Statics().Get<AutoHarvestFlag>().Active; }

void AutoHarvestUI::EnableAutoHarvest(engine::World& world) {
  // A reference into the statics, so the assignment below changes the shared flag. It is written
  // before the push: a handler that asks IsAutoHarvestActive from inside the push gets the new
  // state.
  bool& active = world.Statics().Get<AutoHarvestFlag>().Active;
  if (active) return;
  active = true;
  Push(world, auto_harvest_ui_events::AutoHarvestEnabledEvent{});
}

void AutoHarvestUI::DisableAutoHarvest(engine::World& world, DisableReason reason, std::string extraData) {
  bool& active = world.Statics().Get<AutoHarvestFlag>().Active;
  if (!active) return;
  active = false;
  Push(world, auto_harvest_ui_events::AutoHarvestDisableEvent{reason, std::move(extraData)});
}

void AutoHarvestUI::SwapAutoHarvest(engine::World& world) {
  if (IsAutoHarvestActive(world)) {
    DisableAutoHarvest(world, DisableReason::BtnClick, std::string());
  } else {
    EnableAutoHarvest(world);
  }
}

AutoHarvestUI::~AutoHarvestUI() = default;

void AutoHarvestUI::Start() {
  _btn = GetComponent<engine::JoystickButton>();
  // For the component's whole life, not only while enabled: a death while the HUD is hidden
  // still ends auto-harvest.
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&AutoHarvestUI::OnDeathRegistration>(this));
    subscribed_ = true;
  }
}

void AutoHarvestUI::OnDestroy() {
  // Start may have found no event manager; then there is nothing to undo.
  if (!subscribed_) return;
  subscribed_ = false;
  if (InGameEventManager* events = ui::hud::Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&AutoHarvestUI::OnDeathRegistration>(this));
  }
}

void AutoHarvestUI::OnDeathRegistration(const OnDeathRegistrationEvent& e) {
  DisableAutoHarvest(GetWorld(), DisableReason::Death, e.LocationID);
}

void AutoHarvestUI::Update() {
  // Kept on every frame, whatever switched them off.
  if (engine::JoystickButton* button = _btn.Get()) button->SetEnabled(true);
  for (const engine::Ref<engine::Image>& part : {lable, arrow, body}) {
    if (engine::Image* image = part.Get()) image->SetEnabled(true);
  }
  engine::World& world = GetWorld();
  if (engine::Input::Of(world).GetButtonDown("Auto")) SwapAutoHarvest(world);
  if (IsAutoHarvestActive(world)) {
    if (engine::Transform* wheel = _rotationImage.Get()) {
      // Scaled by the frame's time: at 3 degrees a second a frame of 0.02 s turns the wheel 0.06
      // degrees.
      const float step = _rotationSpeed * world.Time().DeltaTime();
      wheel->SetLocalRotation(wheel->LocalRotation() * engine::Quaternion::AngleAxis(step, engine::Vector3::Forward()));
    }
  }
}

}  // namespace cairn
