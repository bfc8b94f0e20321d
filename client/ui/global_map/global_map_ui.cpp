/*
 * Runs the global map window and its small widgets: destination title, energy and health, island
 * timers, the button that centres the map and the sail button. The widgets read the logic through
 * reach::Facade and show what they find; without a facade they keep, hide or blank their content.
 * Some poll each frame, while others subscribe in OnEnable, refresh at once to catch up, and
 * unsubscribe in OnDisable. GlobalMapUI makes the island markers, finds them again by name key and
 * opens the location pop-up when an island is picked.
 */
#include "client/ui/global_map/global_map_ui.h"

#include <cstdio>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/definition_texts.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/global_map/global_map_widgets.h"
#include "client/ui/global_map/location_markers.h"
#include "client/ui/global_map/location_pop_up.h"
#include "client/ui/global_map/travel_widgets.h"
#include "client/ui/window_by_key.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_content.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/world/global_map/global_map_travel.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/energy_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/locations/travel_events.h"

namespace cairn::ui {
namespace {

// The format must take exactly two %lld. Callers may pass 32-bit values, since the parameters
// widen them first. Two numbers of up to 20 characters and a separator fit well into the 64 bytes.
std::string Format2(const char* format, long long a, long long b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

}  // namespace

// ---- timers ----

std::string IslandTimerTexts::GetTimerText(int64_t ms) {
  // The same hours-minutes-seconds clock as the special offers' countdown, in seconds.
  return SpecialOffersExtensions::GetTimeToView(ms / 1000);
}

// Gives an empty string when there is nothing to show: no name, an island that is not random, no
// facade, or a time above kLongestShownMs. For a raid the time runs to the spawn, otherwise to the
// island's closing.
std::string IslandTimerTexts::GetLocationCloseTimer(engine::World& world, const std::string& nameKey, bool isRandom,
                                                    bool isRaid) {
  Commands* cmd = reach::Facade(world);
  if (nameKey.empty() || !isRandom || cmd == nullptr) return {};
  auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*cmd);
  const int64_t ms = isRaid ? generator->GetRemainingTimeBeforeSpawn(LocationItemHashName(nameKey)).Value
                            : generator->GetLocationTimeLeft(LocationItemHashName(nameKey)).Value;
  if (ms > kLongestShownMs) return {};
  GameLocalization& texts = GameLocalization::Of(world);
  return texts.Localize(isRaid ? "raid_start_timer_key" : "closes_through_key") +
         ": <sprite=\"CAIRN\" name=\"IconTimerOrange\"> " + GetTimerText(ms);
}

std::string IslandTimerTexts::IndicatorText(engine::World& world, const std::string& nameKey) {
  // Without a name the clock stands at zero instead of being empty. The difference matters to
  // IslandTimeIndicator, which hides its background only for an empty text.
  if (nameKey.empty()) return "00:00:00";
  Commands* cmd = reach::Facade(world);
  if (cmd == nullptr) return {};
  const int64_t ms = MemberOf<LocationsGeneratorModuleCmd>(*cmd)->GetLocationTimeLeft(LocationItemHashName(nameKey)).Value;
  return ms > kLongestShownMs ? std::string() : GetTimerText(ms);
}

// ---- DestinationTitleUI ----

void DestinationTitleUI::OnEnable() {
  reach::Subscribe<&DestinationTitleUI::OnTravelStateUpdate>(*this, subscribed_);
  language_ = GameLocalization::Of(GetWorld()).OnLocalizationChanged().Add([this] { Localize(); });
  Commands* cmd = reach::Facade(GetWorld());
  // Events that came while the title was disabled were missed, so the state is read once here and
  // not left to the next event.
  ShowDestination(cmd != nullptr && MemberOf<GlobalMapTravelModuleCmd>(*cmd)->GetIsTravel());
}

void DestinationTitleUI::OnDisable() {
  // Find with a null check, so disabling does not depend on the localization still being there.
  // The handle from OnEnable removes just this listener; left in place, it would call into a
  // disabled or destroyed title.
  if (GameLocalization* texts = GetWorld().Statics().Find<GameLocalization>()) texts->OnLocalizationChanged().Remove(language_);
  reach::Unsubscribe<&DestinationTitleUI::OnTravelStateUpdate>(*this, subscribed_);
}

void DestinationTitleUI::OnTravelStateUpdate(const RaftTravelStateUpdateEvent&) {
  Commands* cmd = reach::Facade(GetWorld());
  ShowDestination(cmd != nullptr && MemberOf<GlobalMapTravelModuleCmd>(*cmd)->GetIsTravel());
}

void DestinationTitleUI::ShowDestination(bool state) {
  _currentState = state;
  Commands* cmd = reach::Facade(GetWorld());
  GameLocalization& texts = GameLocalization::Of(GetWorld());
  if (engine::Text* name = _destinationName.Get(); name != nullptr && cmd != nullptr) {
    // One lookup serves both titles: during a trip GetToTravel is the goal, afterwards the island
    // reached. An id "x" is looked up under the key "x_name".
    name->SetText(texts.Localize(MemberOf<GlobalMapTravelModuleCmd>(*cmd)->GetToTravel() + "_name"));
  }
  if (engine::Text* title = _destinationTitle.Get()) {
    title->SetText(texts.Localize(state ? "destination_title_key" : "current_island_title_key"));
  }
}

// ---- EnergyUI ----

std::string EnergyUI::TimeLeftText(int64_t ms) {
  // The part below a second is cut off and one second added, so the last moment reads 00:01 and
  // not 00:00: 400 ms gives 0 + 1, and 59,400 ms gives 60, shown as 01:00.
  const int64_t seconds = ms / 1000 + 1;
  return Format2("%02lld:%02lld", static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

void EnergyUI::LateUpdate() {
  // About ten times a second, after the frame's commands.
  sinceRefresh_ += GetWorld().Time().DeltaTime();
  if (sinceRefresh_ < 0.1f) return;
  // Starting again from zero drops the overshoot, so refreshes are at least 0.1 s apart: with
  // frames of 0.03 s they come on every fourth, at 0.12.
  sinceRefresh_ = 0.0f;
  Refresh();
}

void EnergyUI::Refresh() {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return;
  auto& energy = MemberOf<EnergyModuleCmd>(*cmd);
  const uint32_t current = energy->GetCurrentEnergy();
  const uint32_t max = energy->GetMaxEnergy();
  if (engine::Text* time = _timeLeft.Get()) {
    time->SetText(TimeLeftText(energy->GetTimeTillNextEnergy().Value));
    time->GetGameObject().SetActive(current != max);
  }
  // Both numbers are integers and have to be cast before dividing, or 30 of 100 would give 0. A
  // maximum of 0 gives an empty bar instead of a division by zero.
  if (engine::Image* fill = _fillImage.Get()) fill->SetFillAmount(max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f);
  if (engine::Text* counter = _counter.Get()) counter->SetText(Format2("%lld/%lld", current, max));
}

// ---- HealthSatietyUI ----

void HealthSatietyUI::Update() {
  Commands* cmd = reach::Facade(GetWorld());
  if (cmd == nullptr) return;
  auto& stats = MemberOf<PlayerStatModuleCmd>(*cmd);
  const float health = stats->GetStatValue(Stats::Health);
  const float max = stats->GetStatValue(Stats::MaxHealth);
  if (engine::Image* fill = _healthImageValue.Get()) fill->SetFillAmount(max > 0.0f ? health / max : 0.0f);
  if (engine::Text* text = _healthValueText.Get()) {
    // The text cuts fractions off while the bar keeps them: 74.9 of 100 reads 74/100 with a fill
    // of 0.749.
    text->SetText(Format2("%lld/%lld", static_cast<long long>(health), static_cast<long long>(max)));
  }
}

// ---- IslandTimeIndicator ----

void IslandTimeIndicator::Update() {
  const std::string text = IslandTimerTexts::IndicatorText(GetWorld(), _nameKey);
  if (engine::Text* label = _text.Get()) label->SetText(text);
  // The background goes with the text, so a time too long to show leaves no empty plate behind.
  if (engine::GameObject* bg = _bg.Get()) bg->SetActive(!text.empty());
}

// ---- IslandCloseTimer ----

void IslandCloseTimer::Update() {
  if (engine::Text* label = _text.Get()) label->SetText(GetLocationCloseTimer());
}

// ---- AimOnPlayerUI ----

void AimOnPlayerUI::Start() {
  if (engine::Button* button = _button.Get()) {
    // Clears the listeners set in code before, so that one tap leads to one OnClick.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnClick(); });
  }
}

void AimOnPlayerUI::OnClick() {
  UISounds::PlayBtnClick();
  global_map::CameraMover* camera = global_map::CameraMover::Of(GetWorld());
  global_map::RaftMover* raft = global_map::RaftMover::Instance(GetWorld());
  // The sound has already played by now; without a camera or a raft the tap does nothing more.
  if (camera == nullptr || raft == nullptr) return;
  camera->SetPositionToMove(raft->GetTransform().Position(), false);
}

// ---- trip buttons ----

void StartTripButtonUI::State(bool canUse) {
  // Only the colour changes. The button still takes taps in the inactive colour, which is why
  // TripButtonsUI::OnSail checks canUse_ itself.
  if (engine::Image* cover = _cover.Get()) cover->SetColor(canUse ? _activeColor : _inactiveColor);
}

bool LocationTravelHelper::CanTravel(engine::World& world, const std::string& locationId) {
  Commands* cmd = reach::Facade(world);
  const global_map::RaftMover* raft = global_map::RaftMover::Instance(world);
  if (cmd == nullptr || raft == nullptr || locationId.empty()) return false;
  const uint32_t time = raft->GetTravelTime(locationId);
  // kNoRouteTravelTime is a marker, not a duration. It has to be caught here, or the logic's check
  // below would take it for a real travel time.
  if (time == global_map::kNoRouteTravelTime) return false;
  return MemberOf<GlobalMapTravelModuleCmd>(*cmd)->CanTravelCheck(locationId, time, TravelType::Walk) ==
         GlobalMapTravelModule::CanTravelCheckResult::CanTravel;
}

bool LocationTravelHelper::StartTravel(engine::World& world, const std::string& locationId) {
  global_map::TravelManager* manager = global_map::TravelManager::Instance(world);
  // Checks again by itself, so callers need no CanTravel first; false means that no trip was
  // started.
  if (manager == nullptr || !CanTravel(world, locationId)) return false;
  return manager->StartNewTrip(locationId, TravelType::Walk);
}

void TripButtonsUI::Start() {
  // Added in Start, which runs once. In OnEnable a further listener would pile up with each
  // showing, and one tap would sail several times.
  if (engine::Button* sail = _sail.Get()) sail->OnClick().AddListener([this] { OnSail(); });
  Refresh();
}

void TripButtonsUI::OnEnable() {
  // The handlers listed here and in OnDisable have to stay the same, so that each one subscribed
  // is also taken off.
  reach::Subscribe<&TripButtonsUI::OnLocationSelect, &TripButtonsUI::OnTravelStateUpdate,
                   &TripButtonsUI::OnIslandReached>(*this, subscribed_);
  // An island may have been picked while this component was disabled, so the selection is read
  // directly instead of waiting for the next event.
  const global_map::AreaLocation* selected = global_map::AreaLocation::Selected(GetWorld());
  selected_ = selected != nullptr ? selected->nameKey : std::string();
  Refresh();
}

void TripButtonsUI::OnDisable() {
  reach::Unsubscribe<&TripButtonsUI::OnLocationSelect, &TripButtonsUI::OnTravelStateUpdate,
                     &TripButtonsUI::OnIslandReached>(*this, subscribed_);
}

void TripButtonsUI::OnLocationSelect(const global_map::LocationSelectEvent& e) {
  selected_ = e.LocationId;
  Refresh();
}

void TripButtonsUI::Refresh() {
  Commands* cmd = reach::Facade(GetWorld());
  // Counts as at sea until the logic says otherwise, so without a facade the sail button is
  // hidden.
  bool atSea = true;
  std::string here;
  if (cmd != nullptr) {
    const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
    atSea = travel->GetIsTravel() || travel->GetFromTravel() != travel->GetToTravel();
    here = travel->GetToTravel();
  }
  // Visible and usable are separate. With the raft settled at A, picking B shows the button and
  // picking A hides it; if B cannot be reached, the button stays visible in the inactive colour.
  // While the trip's start and goal differ, it is hidden for any pick.
  const bool offerSail = !atSea && !selected_.empty() && selected_ != here;
  canUse_ = offerSail && LocationTravelHelper::CanTravel(GetWorld(), selected_);
  if (engine::Button* sail = _sail.Get()) sail->GetGameObject().SetActive(offerSail);
  if (StartTripButtonUI* look = _startTrip.Get()) look->State(canUse_);
}

void TripButtonsUI::OnSail() {
  UISounds::PlayBtnClick();
  // The island's trip may have become impossible since the button was coloured.
  Refresh();
  // The result is not needed: the Refresh that follows reads the logic again and shows the button
  // as it then stands, whether or not a trip began.
  if (canUse_) LocationTravelHelper::StartTravel(GetWorld(), selected_);
  Refresh();
}

// ---- the window ----

void GlobalMapUI::OnEnable() {
  reach::Subscribe<&GlobalMapUI::OnLocationManualSelect>(*this, subscribed_);
}

void GlobalMapUI::OnDisable() {
  reach::Unsubscribe<&GlobalMapUI::OnLocationManualSelect>(*this, subscribed_);
}

LocationUi* GlobalMapUI::HandleLocationSpawn(global_map::AreaLocation& location) {
  engine::World& world = GetWorld();
  engine::RectTransform* root = _locationUiRoot.Get();
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>("UI/LocationUi");
  // Null tells the caller that there is no marker: either the window has no root for it, or the
  // template was not found.
  if (root == nullptr || original == nullptr) return nullptr;
  engine::GameObject& made = world.Instantiate(*original, &root->GetTransform(), false);
  auto* marker = made.GetComponent<LocationUi>();
  if (marker == nullptr) return nullptr;
  marker->Setup(location);
  // Listed only after Setup, since GetUi finds a marker through its island.
  markers_.emplace_back(marker);
  return marker;
}

LocationUi* GlobalMapUI::GetUi(const std::string& locationId) const {
  for (const auto& ref : markers_) {
    LocationUi* marker = ref.Get();
    // The list may hold references to markers that are gone, or markers without an island; both
    // are passed over. The first match wins.
    const global_map::AreaLocation* island = marker != nullptr ? marker->GetAreaLocation() : nullptr;
    if (island != nullptr && island->nameKey == locationId) return marker;
  }
  return nullptr;
}

void GlobalMapUI::OnLocationManualSelect(const global_map::LocationManualSelectEvent& e) {
  Commands* cmd = reach::Facade(GetWorld());
  if (e.LocationId.empty() || cmd == nullptr) return;
  const auto& travel = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  // No pop-up during a trip, nor for the island the player is already on, as neither leaves a
  // journey to choose.
  if (travel->GetIsTravel() || travel->IsOnLocation(LocationItemHashName(e.LocationId))) return;
  ShowWindowByKey(GetWorld(), LocationPopUpData{e.LocationId}, true, "a pick on the global map");
}

void GlobalMapUI::SetModalBlocker(bool blocked) {
  if (engine::GameObject* blocker = _modalBlocker.Get()) blocker->SetActive(blocked);
}

bool GlobalMapUI::IsModalBlocked() const {
  const engine::GameObject* blocker = _modalBlocker.Get();
  // Asks for the blocker's own flag, so the answer stays true while the window around it is
  // hidden.
  return blocker != nullptr && blocker->ActiveSelf();
}

FakeLocationUi* GlobalMapUI::HandleFakeLocation(global_map::FakeLocation& fake) {
  // Noted before the marker is made, so the fake location is on the list even when the method
  // returns null below.
  fakes_.emplace_back(&fake);
  engine::World& world = GetWorld();
  engine::RectTransform* root = _locationUiRoot.Get();
  engine::GameObject* original = world.App().Resources().Load<engine::GameObject>("UI/FakeLocationUi");
  if (root == nullptr || original == nullptr) return nullptr;
  auto* marker = world.Instantiate(*original, &root->GetTransform(), false).GetComponent<FakeLocationUi>();
  if (marker != nullptr) marker->Setup(fake);
  return marker;
}

std::vector<FakeLocationUi*> GlobalMapUI::FakeMarkers() const {
  std::vector<FakeLocationUi*> all;
  if (engine::RectTransform* root = _locationUiRoot.Get()) {
    for (engine::Transform* child : root->GetTransform().Children()) {
      // Fake markers share their root with the real ones, so the component tells them apart. They
      // are gathered anew on each call and not kept as markers_ is.
      if (auto* marker = child->GetGameObject().GetComponent<FakeLocationUi>()) all.push_back(marker);
    }
  }
  return all;
}

EnterLocationButton* GlobalMapUI::GetEnterLocationButton() const {
  // The argument includes inactive objects, so the button is found while it is hidden too.
  return GetGameObject().GetComponentInChildren<EnterLocationButton>(true);
}

std::vector<GlobalMapObjectPointer*> GlobalMapUI::Pointers() const {
  std::vector<GlobalMapObjectPointer*> all;
  if (engine::RectTransform* root = _pointersRoot.Get()) {
    for (engine::Transform* child : root->GetTransform().Children()) {
      // Plain pointers to live components: use them at once and do not store them, since the
      // objects may be destroyed later.
      if (auto* pointer = child->GetGameObject().GetComponent<GlobalMapObjectPointer>()) all.push_back(pointer);
    }
  }
  return all;
}

}  // namespace cairn::ui
