/*
 * Keeps a marker over each island and fake location on the map screen and fills it with what the
 * game logic says about that place. LocationUi::Setup gathers the indicators below it, looks up
 * the island's definition and hands both to every indicator. From then on LateUpdate shows or
 * hides the content, moves the marker over the island and runs ProcessUpdate on the indicators
 * that asked for it, while bus events bring in selection and travel type changes. Indicators read
 * state through the command facade, which may be absent, and hold their island through a Ref that
 * can come back empty, so each use checks first. Taps go out as events, selections or calls to the
 * map helper.
 */
#include "client/ui/global_map/location_markers.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "client/core/core_subscriptions.h"
#include "client/core/core_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/global_map/global_map_ui_helper.h"
#include "client/ui/global_map/global_map_widgets.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/raft_colors.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/world/global_map/camera_mover.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/death_module_cmd.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/travel_events.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn::ui {
namespace {

// Null while there is no command facade, so each caller treats a missing travel module as "not
// travelling, not there" and hides what depends on it.
const GlobalMapTravelModule* TravelOf(engine::World& world) {
  Commands* cmd = reach::Facade(world);
  return cmd != nullptr ? MemberOf<GlobalMapTravelModuleCmd>(*cmd).operator->() : nullptr;
}

// A marker's name follows the player's language: one listener however often the marker is set up,
// dropped when the marker goes (the texts may already be gone at shutdown).
void ListenToLanguage(engine::World& world, bool& listening, uint64_t& connection, std::function<void()> relabel) {
  // A repeated Setup keeps the first callback. That is enough because the callbacks capture the
  // marker and read its current fields, so a marker given another island relabels with the new
  // name.
  if (listening) return;
  connection = GameLocalization::Of(world).OnLocalizationChanged().Add(std::move(relabel));
  listening = true;
}

void StopListeningToLanguage(engine::World& world, bool& listening, uint64_t connection) {
  if (!listening) return;
  // Cleared even when the texts are gone, so a second call does nothing and a later Setup can
  // register again.
  listening = false;
  if (GameLocalization* texts = world.Statics().Find<GameLocalization>()) texts->OnLocalizationChanged().Remove(connection);
}

// Centres the marker over where the main camera shows the object; nothing without a camera.
void PlaceOver(engine::Behaviour& marker, const engine::Transform& object) {
  const engine::Camera* camera = engine::Camera::Main(marker.GetWorld());
  auto* rect = marker.GetGameObject().GetComponent<engine::RectTransform>();
  if (camera == nullptr || rect == nullptr) return;
  // Just x and y of the screen point place the marker; the depth is dropped.
  const engine::Vector3 at = camera->WorldToScreenPoint(object.Position());
  CentreRectAt(*rect, {at.x, at.y});
}

}  // namespace

// ---- the name ----

void LocationNameIndicator::Setup(const Location* location, global_map::AreaLocation& areaLocation) {
  location_ = location;
  island_ = &areaLocation;
  if (engine::Button* button = _button.Get()) {
    // Setup can run again on the same marker; without the clearing, one tap would fire once per
    // Setup. It also drops listeners added to this button from elsewhere.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnClick(); });
  }
  ListenToLanguage(GetWorld(), listening_, language_, [this] { Relabel(); });
  Relabel();
}

void LocationNameIndicator::OnDisable() {
  StopListeningToLanguage(GetWorld(), listening_, language_);
}

void LocationNameIndicator::Relabel() {
  engine::Text* label = _label.Get();
  global_map::AreaLocation* island = island_.Get();
  if (label == nullptr || island == nullptr) return;
  // An island without a definition uses its own nameKey as the text key, and its label keeps the
  // colour it had, since the colour comes from the definition.
  label->SetText(GameLocalization::Of(GetWorld()).TryLocalize(location_ != nullptr ? location_->GetNameKey() : island->nameKey));
  if (location_ != nullptr) label->SetColor(RaftColors::GetColor(location_->ColorType));
}

void LocationNameIndicator::OnClick() {
  global_map::AreaLocation* island = island_.Get();
  if (island == nullptr) return;
  // The event tells that the pick was made by hand, which SelectLocation alone does not say. It is
  // pushed ahead of the selection, and the selection goes on even without an event manager.
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->PushEvent(global_map::LocationManualSelectEvent{island->nameKey});
  }
  island->SelectLocation();
}

// ---- the state ----

std::string LocationStateIndicator::StateText(engine::World& world, const Location* location) {
  Commands* cmd = reach::Facade(world);
  if (location == nullptr || cmd == nullptr) return {};
  const auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*cmd);
  const LocationItemHashName id(location->Id);
  GameLocalization& texts = GameLocalization::Of(world);
  // The reset countdown applies when the player has entered since the last renewal. Renewed at 100
  // and entered at 250 gives the countdown; renewed at 300 after that entry, or at the same stamp,
  // falls through to the lifetime check. Once in this branch the lifetime is not looked at, even
  // when the countdown has run out and the text is empty.
  if (location->IsRenewable && generator->GetLastRenewTimeStamp(id).Value < generator->GetLastEnteredTimeStamp(id).Value) {
    const int64_t remaining = generator->GetResetRemainingTime(id).Value;
    if (remaining < 1) return {};
    return UIExtensions::Colorize(texts.TryLocalize("location_will_be_updated_through_key"), kGrey) + " " +
           GameItemExtensions::GetTimerText(world, remaining, true);
  }
  if (!location->HasLifeTime) return {};
  const int64_t left = generator->GetLocationTimeLeft(id).Value;
  // Unlike the reset countdown, an expired lifetime still has a text: 0 left gives the "time is
  // over" phrase, 1 left gives the timer.
  if (left < 1) return texts.TryLocalize("location_time_is_over_key");
  return UIExtensions::Colorize(texts.TryLocalize("location_will_be_deleted_through_key"), kGrey) + " " +
         GameItemExtensions::GetTimerText(world, left, true);
}

void LocationStateIndicator::Setup(const Location* location, global_map::AreaLocation& areaLocation) {
  // Stores the island and nothing more: Update rebuilds the text each time, so timers and language
  // changes need no listener here.
  location_ = location;
  island_ = &areaLocation;
}

void LocationStateIndicator::Update() {
  const std::string text = StateText(GetWorld(), location_);
  if (engine::Text* label = _label.Get()) label->SetText(text);
  // An empty text also hides the background, so no bare plate is left on the marker.
  if (engine::GameObject* background = _background.Get()) background->SetActive(!text.empty());
}

// ---- the quest tip ----

void LocationTipIndicator::Setup(const Location* location, global_map::AreaLocation& areaLocation) {
  location_ = location;
  island_ = &areaLocation;
  Commands* cmd = reach::Facade(GetWorld());
  // The quest is looked up here and not on each frame; between setups the tip changes through
  // SetTipActive. An island without a definition gets no tip.
  SetTipActive(cmd != nullptr && location != nullptr &&
               MemberOf<QuestModuleCmd>(*cmd)->HasActiveQuestForLocation(location->Id));
}

void LocationTipIndicator::SetTipActive(bool active) {
  if (engine::GameObject* tip = _tip.Get()) tip->SetActive(active);
}

// ---- the lost loot ----

void SaveLootAfterDeathIndicator::Setup(const Location* location, global_map::AreaLocation& areaLocation) {
  location_ = location;
  island_ = &areaLocation;
  Check();
}

bool SaveLootAfterDeathIndicator::IsShown() const {
  // Reads the sign's own flag, the one Check sets, and not whether the whole marker is on screen.
  const engine::GameObject* sign = _sign.Get();
  return sign != nullptr && sign->ActiveSelf();
}

void SaveLootAfterDeathIndicator::Check() {
  Commands* cmd = reach::Facade(GetWorld());
  // Every missing piece, facade or definition, counts as "no body here", so the sign goes off
  // rather than keeping its last state.
  const bool shown = cmd != nullptr && location_ != nullptr &&
                     MemberOf<DeathModuleCmd>(*cmd)->IsDeadPlayerOnLocationOrSubLocation(LocationItemHashName(location_->Id));
  if (engine::GameObject* sign = _sign.Get()) sign->SetActive(shown);
  // Listening follows the sign: the event reports a body being unregistered, which can matter just
  // while the sign is up. A body that appears later is found by the next Setup.
  Listen(shown);
}

void SaveLootAfterDeathIndicator::Listen(bool on) {
  // May be called with the same value several times in a row, as Check runs on each Setup and each
  // matching event; subscribed_ carries the current state between the calls.
  if (on) {
    reach::Subscribe<&SaveLootAfterDeathIndicator::OnUnregisterDeadPlayer>(*this, subscribed_);
  } else {
    reach::Unsubscribe<&SaveLootAfterDeathIndicator::OnUnregisterDeadPlayer>(*this, subscribed_);
  }
}

void SaveLootAfterDeathIndicator::OnDisable() { Listen(false); }

void SaveLootAfterDeathIndicator::OnUnregisterDeadPlayer(const DeathModule::UnregisterDeadPlayerEvent& e) {
  if (location_ != nullptr && e.LastDeathPlace == LocationItemHashName(location_->Id)) Check();
}

// ---- the enter button ----

void LocationEnterBtn::Setup(const Location* location, global_map::AreaLocation& areaLocation) {
  location_ = location;
  island_ = &areaLocation;
  if (engine::Button* button = _button.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnClick(); });
  }
  // Sets the button's state at once, without waiting for the marker's next LateUpdate.
  ProcessUpdate();
}

void LocationEnterBtn::ProcessUpdate() {
  const GlobalMapTravelModule* travel = TravelOf(GetWorld());
  const bool here = travel != nullptr && location_ != nullptr && travel->IsOnLocation(LocationItemHashName(location_->Id));
  // Switches off the button's object, not the marker. LocationUi calls ProcessUpdate through its
  // own list, so a hidden button is still checked and can come back.
  if (engine::Button* button = _button.Get()) button->GetGameObject().SetActive(here);
}

void LocationEnterBtn::OnClick() {
  if (location_ != nullptr) GlobalMapUiHelper::EnterLocation(GetWorld(), location_->Id);
}

// ---- the run offer ----

SpeedUpTravelBtn::SpeedUpTravelBtn(const SpeedUpTravelBtn& original)
    : BaseLocationIndicator(original),
      _button(original._button),
      _root(original._root),
      _label(original._label),
      _richTextLabel(original._richTextLabel),
      _travelType(original._travelType) {}

bool SpeedUpTravelBtn::IsFast() const { return _travelType == TravelType::Run; }

void SpeedUpTravelBtn::Setup(const Location* location, global_map::AreaLocation& areaLocation) {
  location_ = location;
  island_ = &areaLocation;
  // The fallback keeps an id for an island without a definition, but correctTravelType_ then stays
  // false and the offer is not shown.
  locationId_ = location != nullptr ? location->Id : areaLocation.nameKey;
  correctTravelType_ = false;
  if (location != nullptr) {
    // True when the island lists this button's type: with Walk and Run listed, a Run button
    // qualifies. An empty list leaves it false.
    for (TravelType type : location->TravelTypes) correctTravelType_ = correctTravelType_ || type == _travelType;
  }
  if (engine::Button* button = _button.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnClick(); });
  }
  // The starting value; later changes arrive through OnTravelTypeUpdate. Without a travel module
  // the earlier value stays.
  if (const GlobalMapTravelModule* travel = TravelOf(GetWorld())) storedType_ = travel->GetTravelType();
}

void SpeedUpTravelBtn::OnTravelTypeUpdate(TravelType type) {
  // Stored before the refresh, because RefreshEnergy returns early unless storedType_ is Walk; the
  // other order would judge a switch to Walk by the old type.
  storedType_ = type;
  RefreshEnergy(true);
}

bool SpeedUpTravelBtn::IsShown() const {
  const engine::Button* button = _button.Get();
  return button != nullptr && button->GetGameObject().ActiveSelf();
}

void SpeedUpTravelBtn::RefreshEnergy(bool force) {
  if (storedType_ != TravelType::Walk) return;
  const GlobalMapTravelModule* travel = TravelOf(GetWorld());
  if (travel == nullptr) return;
  // During a trip the module's own figure is used. Otherwise the raft estimates the cost to this
  // island, when forced or while the button is hidden. ProcessUpdate calls this during a trip, so
  // the estimate serves type changes made while standing still. Without a raft the last number
  // stays.
  if (travel->GetIsTravel()) {
    energyNeeded_ = travel->GetCurrentEnergyNeeded();
  } else if (force || !IsShown()) {
    if (const global_map::RaftMover* raft = global_map::RaftMover::Instance(GetWorld())) {
      energyNeeded_ = raft->GetEnergyNeeded(locationId_);
    }
  }
}

void SpeedUpTravelBtn::ProcessUpdate() {
  engine::World& world = GetWorld();
  const GlobalMapTravelModule* travel = TravelOf(world);
  const LocationItemHashName id(locationId_);
  // The offer needs a trip on foot under way to this selected island. storedType_ follows events
  // while GetTravelType is read live, so once the module reports Run the button goes, even if
  // storedType_ still says Walk.
  const bool shown = travel != nullptr && selected_ && correctTravelType_ && storedType_ == TravelType::Walk &&
                     !travel->IsOnLocation(id) && travel->GetTravelType() != TravelType::Run && travel->GetIsTravel() &&
                     travel->IsTravelTo(id);
  if (engine::Button* button = _button.Get()) button->GetGameObject().SetActive(shown);
  if (!shown) return;
  RefreshEnergy(false);
  if (engine::Text* rich = _richTextLabel.Get()) {
    rich->SetText(GameItemExtensions::GetRichTextSprite("Icon_Energy_White") + std::to_string(energyNeeded_));
  }
  if (engine::Text* label = _label.Get()) {
    label->GetGameObject().SetActive(true);
    label->SetText(GameLocalization::Of(world).TryLocalize("location_run_btn_key"));
  }
}

void SpeedUpTravelBtn::SetupRootOffset(engine::Vector3 offset) {
  // Sets the position outright instead of adding to it, so LocationUi can call this every frame
  // without the button drifting.
  if (engine::GameObject* root = _root.Get()) root->GetTransform().SetLocalPosition(offset);
}

void SpeedUpTravelBtn::OnClick() {
  if (location_ != nullptr) GlobalMapUiHelper::SpeedUpTravelToLocation(GetWorld(), *location_, TravelType::Run);
}

// ---- the marker ----

void LocationUi::Setup(global_map::AreaLocation& areaLocation) {
  island_ = &areaLocation;
  GetGameObject().SetActive(true);
  // The lists are filled once per marker; filling them again would enter each indicator twice. A
  // run button lands in all three lists, and indicators added later are not picked up.
  if (!collected_) {
    collected_ = true;
    for (BaseLocationIndicator* indicator : GetGameObject().GetComponentsInChildren<BaseLocationIndicator>(true)) {
      indicators_.emplace_back(indicator);
      if (indicator->NeedProcessOnUpdate()) toUpdate_.emplace_back(indicator);
      if (auto* travel = dynamic_cast<SpeedUpTravelBtn*>(indicator)) travelButtons_.emplace_back(travel);
    }
  }
  const IDefinitions* defs = hud::Definitions(GetWorld());
  // Null when the definitions lack this nameKey; it is passed on as it is, and every indicator has
  // to cope with that.
  const Location* location = defs != nullptr ? defs->Get<Location>(std::string_view(areaLocation.nameKey)) : nullptr;
  for (const auto& ref : indicators_) {
    if (BaseLocationIndicator* indicator = ref.Get()) {
      indicator->Setup(location, areaLocation);
      indicator->SetSelected(false);
    }
  }
  selected_ = false;
  // Two types or fewer skip the button layout in LateUpdate; three or more turn it on.
  needCheckTravelButtons_ = location != nullptr && location->TravelTypes.size() > 2;
  // Runs last because it may push a LocationSelectEvent for this very island; the selection reset
  // above, done afterwards, would undo the resulting selection.
  TryTutorialSetup();
}

global_map::AreaLocation* LocationUi::GetAreaLocation() const { return island_.Get(); }

bool LocationUi::IsActive() const {
  const global_map::AreaLocation* island = island_.Get();
  return island != nullptr && island->IsActive();
}

bool LocationUi::IsShown() const {
  // Asks the children, since LateUpdate hides those and leaves the marker's own object active. One
  // active child is enough.
  for (const engine::Transform* child : GetTransform().Children()) {
    if (child->GetGameObject().ActiveSelf()) return true;
  }
  return false;
}

engine::RectTransform* LocationUi::GetEnterBtn() const {
  auto* enter = Indicator<LocationEnterBtn>();
  return enter != nullptr ? enter->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* LocationUi::GetRunBtn() const {
  // Gives the first run button in the order collected, whether or not it is shown at the moment;
  // null when there is none.
  for (const auto& ref : travelButtons_) {
    if (SpeedUpTravelBtn* button = ref.Get(); button != nullptr && button->IsFast()) {
      return button->GetGameObject().GetComponent<engine::RectTransform>();
    }
  }
  return nullptr;
}

void LocationUi::OnEnable() {
  reach::Subscribe<&LocationUi::OnLocationSelect, &LocationUi::OnTravelStateUpdate>(*this, subscribed_);
}

void LocationUi::OnDisable() {
  reach::Unsubscribe<&LocationUi::OnLocationSelect, &LocationUi::OnTravelStateUpdate>(*this, subscribed_);
}

void LocationUi::OnLocationSelect(const global_map::LocationSelectEvent& e) {
  const global_map::AreaLocation* island = island_.Get();
  // Each marker gets the event for any island, so a pick of one also deselects the others: for
  // "a", the marker of "a" becomes selected and that of "b" does not.
  selected_ = island != nullptr && e.LocationId == island->nameKey;
  for (const auto& ref : indicators_) {
    if (BaseLocationIndicator* indicator = ref.Get()) indicator->SetSelected(selected_);
  }
}

void LocationUi::OnTravelStateUpdate(const RaftTravelStateUpdateEvent& e) {
  // Goes to the per-frame indicators alone: one that overrides OnTravelTypeUpdate must also return
  // true from NeedProcessOnUpdate, or it will not be told.
  for (const auto& ref : toUpdate_) {
    if (BaseLocationIndicator* indicator = ref.Get()) indicator->OnTravelTypeUpdate(e.TravelType);
  }
}

void LocationUi::PlaceOverIsland() {
  if (const global_map::AreaLocation* island = island_.Get()) PlaceOver(*this, island->GetTransform());
}

void LocationUi::LateUpdate() {
  isActive_ = IsActive();
  // The marker's content, not the marker: it keeps listening while its island is hidden.
  for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(isActive_);
  if (!isActive_) return;
  PlaceOverIsland();
  for (const auto& ref : toUpdate_) {
    if (BaseLocationIndicator* indicator = ref.Get()) indicator->ProcessUpdate();
  }
  if (!needCheckTravelButtons_) return;
  // Counted after the ProcessUpdate loop, which decides the visibility of the buttons for this
  // frame; counting earlier would lay them out by the previous frame.
  int shown = 0;
  for (const auto& ref : travelButtons_) {
    if (const SpeedUpTravelBtn* button = ref.Get(); button != nullptr && button->IsShown()) ++shown;
  }
  const int count = static_cast<int>(travelButtons_.size());
  for (int i = 0; i < count; ++i) {
    SpeedUpTravelBtn* button = travelButtons_[static_cast<size_t>(i)].Get();
    if (button == nullptr) continue;
    // With 3 of 3 shown, index 1 gets -90 and indexes 0 and 2 get zero. With 2 shown, all get
    // zero, which lifts the middle one back up. The index runs over all collected buttons, hidden
    // ones included.
    button->SetupRootOffset(IsTravelButtonLowered(shown, i, count) ? engine::Vector3{0.0f, -90.0f, 0.0f} : engine::Vector3{});
  }
}

void LocationUi::TryTutorialSetup() {
  engine::World& world = GetWorld();
  ITutorialController* tutorial = TutorialController::Get(world);
  global_map::AreaLocation* island = island_.Get();
  engine::RectTransform* anchor = _tutorialAnchor.Get();
  if (tutorial == nullptr || !tutorial->IsWorking() || island == nullptr || anchor == nullptr) return;
  const ITutorialController::TravelSteps steps = tutorial->TravelStepIds();
  Commands* cmd = reach::Facade(world);
  // The first trip's hint needs its quest active and the step still open. The home island's hint
  // below is tested separately, by its own start conditions.
  if (island->nameKey == steps.TravelLocationId && cmd != nullptr &&
      MemberOf<QuestModuleCmd>(*cmd)->IsQuestActive(steps.TravelLocationQuestId) &&
      !tutorial->IsConditionStepCompleted(CompleteConditions::IslandSelected)) {
    tutorial->UpdateHandTransformOnTutorial(*anchor, CompleteConditions::IslandSelected);
  }
  if (island->nameKey == steps.HomeLocationId && !tutorial->IsConditionStepCompleted(CompleteConditions::HomeIslandSelected) &&
      tutorial->AreStartConditionsMet(CompleteConditions::HomeIslandSelected)) {
    tutorial->UpdateHandTransformOnTutorial(*anchor, CompleteConditions::HomeIslandSelected);
    // The camera centres on the home island when it is there to hear it.
    if (global_map::CameraMover::Instance(world) != nullptr) {
      if (InGameEventManager* events = reach::Events(world)) {
        // The same event as for a picked island, so OnLocationSelect marks the marker with this
        // nameKey as selected too.
        events->PushEvent(global_map::LocationSelectEvent{island->nameKey, island});
      }
    }
  }
}

// ---- fake locations ----

void FakeLocationUi::Setup(global_map::FakeLocation& fakeLocation) {
  fake_ = &fakeLocation;
  GetGameObject().SetActive(true);
  if (engine::Button* button = _button.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] { OnClick(); });
  }
  ListenToLanguage(GetWorld(), listening_, language_, [this] { Relabel(); });
  Relabel();
}

global_map::FakeLocation* FakeLocationUi::GetFakeLocation() const { return fake_.Get(); }

void FakeLocationUi::Relabel() {
  engine::Text* label = _label.Get();
  const global_map::FakeLocation* fake = fake_.Get();
  if (label == nullptr || fake == nullptr) return;
  label->SetText(GameLocalization::Of(GetWorld()).TryLocalize(fake->LocationNameKey()));
  // A fixed colour, as a fake location comes here without a definition to take one from.
  label->SetColor(RaftColors::GetColor(ColorType::Blue));
}

void FakeLocationUi::OnDisable() {
  StopListeningToLanguage(GetWorld(), listening_, language_);
}

void FakeLocationUi::LateUpdate() {
  // Follows the fake location without the activity check that LocationUi makes for its island.
  if (const global_map::FakeLocation* fake = fake_.Get()) PlaceOver(*this, fake->GetTransform());
}

void FakeLocationUi::OnClick() {
  if (const global_map::FakeLocation* fake = fake_.Get()) global_map::ShowFakeInteraction(GetWorld(), fake->FakeInteractionName());
}

}  // namespace cairn::ui
