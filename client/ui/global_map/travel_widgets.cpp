/*
 * Keeps the map's enter and speed-up buttons in step with the trip by polling: each Update reads
 * the travel module afresh and sets visibility and label from it, so nothing has to notify the
 * widgets when a trip starts, runs or ends. Clicks go the other way, to the scene loader for
 * entering an island and to GlobalMapUiHelper for running the rest of a trip. When the travel
 * module can't be reached, both screen buttons hide and entering does nothing.
 */
#include "client/ui/global_map/travel_widgets.h"

#include <string>

#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/shell/game_localization.h"
#include "client/world/global_map/global_map_travel.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"

namespace cairn::ui {
namespace {

// Null when the world has no command facade, so callers test the result. It is looked up on each
// call and not kept, so no widget holds a pointer from an earlier state.
const GlobalMapTravelModule* Travel(engine::World& world) {
  Commands* cmd = reach::Facade(world);
  return cmd != nullptr ? MemberOf<GlobalMapTravelModuleCmd>(*cmd).operator->() : nullptr;
}

// A missing module counts as no trip, which hides the offer.
bool TripNotYetRun(engine::World& world) {
  const GlobalMapTravelModule* travel = Travel(world);
  return travel != nullptr && travel->GetIsTravel() && travel->GetTravelType() != TravelType::Run;
}

}  // namespace

std::string SpeedUpOfferText(engine::World& world, bool tryLocalize) {
  const GlobalMapTravelModule* travel = Travel(world);
  // Without a travel module the offer still reads as a full text, with 0 as the energy.
  const uint32_t need = travel != nullptr ? travel->GetCurrentEnergyNeeded() : 0;
  GameLocalization& texts = GameLocalization::Of(world);
  return (tryLocalize ? texts.TryLocalize("speed_up_by_energy") : texts.Localize("speed_up_by_energy")) + " " +
         SpeedUpTravelUIButton::kEnergySprite + std::to_string(need);
}

// ---- the enter button ----

void EnterLocationButton::Awake() {
  if (!_button) _button = GetComponentInChildren<engine::Button>(true);
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { OnClick(); });
}

// Reads the flag that Update last set, so after a trip starts or ends the answer can lag until the
// next Update.
bool EnterLocationButton::IsShown() const {
  const engine::Button* button = _button.Get();
  return button != nullptr && button->GetGameObject().ActiveSelf();
}

engine::RectTransform* EnterLocationButton::GetRectTransform() const {
  const engine::Button* button = _button.Get();
  return button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
}

void EnterLocationButton::Update() {
  engine::Button* button = _button.Get();
  if (button == nullptr) return;
  const GlobalMapTravelModule* travel = Travel(GetWorld());
  button->GetGameObject().SetActive(travel != nullptr && !travel->GetIsTravel() &&
                                    travel->GetToTravel() != kTutorialLocation);
}

void EnterLocationButton::OnClick() { EnterWhereTheTripEnded(GetWorld(), OnEnterClickHandler); }

bool EnterWhereTheTripEnded(engine::World& world, const std::function<void()>& beforeEntering) {
  const GlobalMapTravelModule* travel = Travel(world);
  if (travel == nullptr || travel->GetIsTravel()) return false;
  // Held in a string of its own before the callback runs, so the event and the load name the same
  // island even if beforeEntering changes the travel state.
  const std::string destination = travel->GetToTravel();
  if (beforeEntering) beforeEntering();
  // The event is optional and goes out before the load; without an event manager the island still
  // loads.
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(EnterLocationButtonClickEvent{destination});
  SceneLoader::LoadSceneByLocationId(world, destination, false);
  return true;
}

// ---- the speed-up buttons ----

void SpeedUpTravelUIButton::Awake() {
  if (engine::Button* button = _button.Get()) button->OnClick().AddListener([this] { OnClick(); });
}

bool SpeedUpTravelUIButton::IsShown() const {
  const engine::Button* button = _button.Get();
  return button != nullptr && button->GetGameObject().ActiveSelf();
}

void SpeedUpTravelUIButton::Update() {
  engine::Button* button = _button.Get();
  if (button == nullptr) return;
  const bool shown = TripNotYetRun(GetWorld());
  button->GetGameObject().SetActive(shown);
  // A hidden button's label is left stale; it is rewritten in the same Update that shows the
  // button again.
  if (!shown) return;
  if (engine::Text* label = _label.Get()) label->SetText(SpeedUpOfferText(GetWorld(), true));
}

void SpeedUpTravelUIButton::OnClick() { GlobalMapUiHelper::TryStartFastTravel(GetWorld(), ""); }

void SpeedUpTravelButton::Update() {
  if (engine::Text* label = _label.Get()) label->SetText(SpeedUpOfferText(GetWorld(), false));
  // Only ever switches its object off; while the trip can still be sped up, the active flag is
  // left as it is.
  if (!TripNotYetRun(GetWorld())) GetGameObject().SetActive(false);
}

void SpeedUpTravelButton::OnPointerClick(engine::PointerEventData&) { GlobalMapUiHelper::TryStartFastTravel(GetWorld(), ""); }

}  // namespace cairn::ui
