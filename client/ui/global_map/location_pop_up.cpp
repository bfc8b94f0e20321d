/*
 * Runs the window for a picked location and carries a travel press through to a trip, a dialog or
 * an offer. SetParameters resolves the id to a Location record, Setup fills the title, picture and
 * info parts, the tutorial hand is placed, and the window is shown last. The parts see the window
 * through ILocationView, so the flags they write there are how one part affects a later one. A
 * travel button closes the window and hands the location to LocationTravelHelper, which asks the
 * travel module for a verdict and acts on it.
 */
#include "client/ui/global_map/location_pop_up.h"

#include <stdexcept>
#include <utility>

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/tutorial/tutorial_hud_steps.h"
#include "client/ui/global_map/location_view_parts.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/template_parts.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/yes_no_dialog.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/quest_module_cmd.h"
#include "logic/commands/members/quest_trader_module_cmd.h"
#include "logic/locations/global_map_travel_module.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/motorcycle_module.h"
#include "logic/progression/quest_module.h"
#include "logic/progression/quest_state.h"
#include "logic/progression/quest_trader_module.h"
#include "logic/progression/tutorial_quest_module.h"

namespace cairn::ui {

// ---- the parts ----

bool LocationViewElement::IsActive() const { return GetGameObject().ActiveInHierarchy(); }

void LocationViewElement::SetActive(bool active) { GetGameObject().SetActive(active); }

LocationDescription::LocationDescription(const LocationDescription& original) = default;

void LocationDescription::Setup(ILocationView& view) {
  // A location with a difficulty panel tells of itself through it instead.
  if (view.GetLocation().ShowDifficultPanel) {
    // The part may still be shown from an earlier pick, so it is hidden explicitly and not just
    // left unfilled.
    SetActive(false);
    return;
  }
  if (_text) _text->SetText(GameLocalization::Of(GetWorld()).TryLocalize(view.GetLocation().Id + "_description"));
  SetActive(true);
}

CombinedTextButton::CombinedTextButton(const CombinedTextButton& original) = default;

// Stops at the shorter of the two lists: with two texts and one label the second text is dropped.
// A null label uses up its text, so the text for label 0 does not move on to label 1.
void CombinedTextButton::SetTextLine(const std::vector<std::string>& texts) {
  for (size_t i = 0; i < texts.size() && i < _texts.size(); ++i) {
    if (engine::Text* label = _texts[i].Get()) label->SetText(texts[i]);
  }
}

// There is no event to hand back without a button, so this throws where GetRectTransform returns
// null. Test _button first, as LocationTravelButtons::Setup does.
engine::UiEvent<>& CombinedTextButton::OnClick() {
  if (engine::Button* button = _button.Get()) return button->OnClick();
  throw std::logic_error("CombinedTextButton without its button");
}

engine::RectTransform* CombinedTextButton::GetRectTransform() const {
  const engine::Button* button = _button.Get();
  return button != nullptr ? button->GetComponent<engine::RectTransform>() : nullptr;
}

LocationTravelButtons::LocationTravelButtons(const LocationTravelButtons& original) = default;

// Builds one or two lines. A walk of 90 gives a single line, the name, a space and the timer text
// of 90000 ms; a run that needs 12 energy gives two, the name and "12". Without a raft there is
// nothing to compute the numbers from, and the name stands alone.
std::vector<std::string> LocationTravelButtons::TextLines(engine::World& world, const Location& location, TravelType type) {
  GameLocalization& texts = GameLocalization::Of(world);
  const global_map::RaftMover* raft = global_map::RaftMover::Instance(world);
  std::string main;
  std::string walkTime;
  std::string additional;
  switch (type) {
    case TravelType::Walk:
      main = texts.TryLocalize("location_walk_btn_key");
      if (raft != nullptr) {
        // Widened before the multiplication: a travel time of 5000000 times 1000 is 5000000000,
        // more than 32 bits hold.
        walkTime = GameItemExtensions::GetTimerText(world, static_cast<int64_t>(raft->GetTravelTime(location.Id)) * 1000, true);
      }
      break;
    case TravelType::Run:
      main = texts.TryLocalize("location_run_btn_key");
      if (raft != nullptr) additional = std::to_string(raft->GetEnergyNeeded(location.Id));
      break;
    case TravelType::Transport:
      main = texts.TryLocalize("location_transport_btn_key");
      if (raft != nullptr) additional = std::to_string(raft->GetFuelNeeded(location.Id));
      break;
  }
  std::vector<std::string> lines{walkTime.empty() ? main : main + " " + walkTime};
  if (!additional.empty()) lines.push_back(additional);
  return lines;
}

// With travel disabled the whole row is hidden and the buttons keep their old texts and listeners,
// which the next Setup with travel enabled replaces.
void LocationTravelButtons::Setup(ILocationView& view) {
  SetActive(view.TravelEnabled());
  if (!view.TravelEnabled()) return;
  const Location& location = view.GetLocation();
  const auto bind = [this, &view, &location](CombinedTextButton* button, TravelType type) {
    // OnClick throws when the inner button is absent, so an unwired button is passed over here.
    if (button == nullptr || !button->_button) return;
    engine::World& world = GetWorld();
    // The same buttons serve one location after another; without this a press would also ask for
    // the trips of earlier picks.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([&world, &view, &location, type] {
      // The window is told to close before the trip is asked for, since the answer may be a dialog
      // or an offer window.
      view.Close();
      LocationTravelHelper::TravelToLocation(world, location, type);
    });
    button->SetTextLine(TextLines(world, location, type));
    // A button whose type is not among the location's TravelTypes is hidden by itself; an empty
    // list hides every button bound here.
    bool offered = false;
    for (TravelType t : location.TravelTypes) offered = offered || t == type;
    button->GetGameObject().SetActive(offered);
  };
  bind(_walkButton.Get(), TravelType::Walk);
  bind(_runButton.Get(), TravelType::Run);
  bind(_transportButton.Get(), TravelType::Transport);
}

engine::RectTransform* LocationTravelButtons::GetRunButtonRectTransform() const {
  return _runButton ? _runButton->GetRectTransform() : nullptr;
}

// ---- the pop-up ----

LocationPopUp::LocationPopUp(const LocationPopUp& original) = default;

// _location is set before Setup because the title and the parts read it, and the tutorial comes
// after Setup because it points at a button the parts have just prepared. An unknown id returns
// before any of this, so the window is not asked to show.
void LocationPopUp::SetParameters(const LocationPopUpData& parameters) {
  const IDefinitions* definitions = hud::Definitions(GetWorld());
  // An id the game lacks is logged, not thrown: it comes from a marker or a link.
  const Location* location = nullptr;
  if (definitions == nullptr || !definitions->TryGetValue(parameters.LocationId, location) || location == nullptr) {
    GetWorld().Log().LogError("LocationPopUp: no location \"" + parameters.LocationId + "\"");
    // What an earlier pick left is no longer what was asked for.
    _location = nullptr;
    return;
  }
  _location = location;
  Setup();
  TryTutorialSetup();
  if (PopUp* motion = _motion.Get()) motion->ShowWindow();
}

// Needs _location to be set. It runs again for each valid pick, so listeners are cleared before
// they are added.
void LocationPopUp::Setup() {
  engine::World& world = GetWorld();
  // LocationWarning clears this flag and does not set it back, so without the reset a refusal for
  // one location would carry over to the next.
  travelEnabled_ = true;
  hasEnoughGearScore_ = true;
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { CloseByPlayer(); });
  }
  if (_titleText) _titleText->SetText(GameLocalization::Of(world).TryLocalize(_location->Id + "_key"));
  if (engine::Image* image = _locationImage.Get()) {
    // A null picture disables the image, so a location without one does not show the previous
    // location's. The test comes before the move, which may empty the reference.
    GameItemExtensions::SpriteRef picture = GameItemExtensions::TryLoadIcon(world, _location->IslandImage);
    image->SetEnabled(picture != nullptr);
    image->SetSprite(std::move(picture));
  }
  for (engine::Ref<LocationViewElement>& element : _elements) {
    if (LocationViewElement* part = element.Get()) part->Setup(*this);
  }
}

void LocationPopUp::Close() {
  if (PopUp* motion = _motion.Get()) motion->DisableWindow();
}

// The player's way out, shared by the close button and the back key. Parts call Close instead, so
// that leaving by a travel button does not put the tutorial back a step.
void LocationPopUp::CloseByPlayer() {
  Close();
  TryCloseTutorialSetup();
}

void LocationPopUp::HandleBackButton() { CloseByPlayer(); }

// Picks the tutorial step the run button belongs to. The outward step wants its quest active and
// its location picked; the homeward step wants its quest seen and the home location picked. With
// any other pick the hand is left alone.
void LocationPopUp::TryTutorialSetup() {
  engine::World& world = GetWorld();
  ITutorialController* tutorial = TutorialController::Get(world);
  Commands* commands = hud::Facade(world);
  if (tutorial == nullptr || !tutorial->IsWorking() || commands == nullptr) return;
  const ITutorialController::TravelSteps ids = tutorial->TravelStepIds();
  CompleteConditions condition = CompleteConditions::None;
  if (MemberOf<QuestModuleCmd>(*commands)->IsQuestActive(ids.TravelLocationQuestId) &&
      _location->Id == ids.TravelLocationId) {
    condition = CompleteConditions::IslandRunButtonPressed;
  } else if (MemberOf<QuestModuleCmd>(*commands)->GetQuestState(QuestParameterType::IsSeen, ids.TravelHomeQuestId) &&
             _location->Id == ids.HomeLocationId) {
    condition = CompleteConditions::HomeIslandRunButtonPressed;
  } else {
    return;
  }
  for (engine::Ref<LocationViewElement>& element : _elements) {
    if (auto* buttons = dynamic_cast<LocationTravelButtons*>(element.Get())) {
      if (engine::RectTransform* run = buttons->GetRunButtonRectTransform()) {
        tutorial->UpdateHandTransformOnTutorial(*run, condition);
        return;
      }
    }
  }
  throw std::logic_error("Run Button is null");
}

void LocationPopUp::TryCloseTutorialSetup() {
  engine::World& world = GetWorld();
  ITutorialController* tutorial = TutorialController::Get(world);
  Commands* commands = hud::Facade(world);
  if (tutorial == nullptr || !tutorial->IsWorking() || commands == nullptr) return;
  const ITutorialController::TravelSteps ids = tutorial->TravelStepIds();
  // A failed lookup in SetParameters leaves _location null, so it is tested before its id is read.
  if (MemberOf<QuestModuleCmd>(*commands)->IsQuestActive(ids.TravelLocationQuestId) &&
      _location != nullptr && _location->Id == ids.TravelLocationId)
    tutorial->RestartNeededTutorial(static_cast<int>(CompleteConditions::IslandRunButtonPressed));
  TutorialController::RestartStepIfExecuting(world, CompleteConditions::HomeIslandRunButtonPressed);
}

// ---- the travel start ----

void LocationTravelHelper::TravelToLocation(engine::World& world, const Location& islandConfig, TravelType travel) {
  Commands* commands = hud::Facade(world);
  if (commands == nullptr) return;
  const global_map::RaftMover* raft = global_map::RaftMover::Instance(world);
  if (raft == nullptr) {
    world.Log().LogError("LocationTravelHelper: no raft to time the trip to " + islandConfig.Id);
    return;
  }
  // One travel time serves both the check and the energy price below, so the price shown belongs
  // to the trip that was refused.
  const uint32_t travelTime = raft->GetTravelTime(islandConfig.Id);
  using Result = GlobalMapTravelModule::CanTravelCheckResult;
  const Result result = MemberOf<GlobalMapTravelModuleCmd>(*commands)->CanTravelCheck(islandConfig.Id, travelTime, travel);
  GameLocalization& texts = GameLocalization::Of(world);
  switch (result) {
    case Result::CanTravel: {
      using TraderState = QuestTraderModule::CheckQuestTraderResult;
      const TraderState trader = MemberOf<QuestTraderModuleCmd>(*commands)->GetQuestTraderState();
      if ((trader == TraderState::QuestTaken || trader == TraderState::CanPassQuest) &&
          MemberOf<QuestTraderModuleCmd>(*commands)->NeedShowLeaveLocationNotification()) {
        // The answer comes after this call has returned, so the callback keeps the id by value and
        // looks the record up again; if the lookup finds nothing, a yes starts no trip.
        const std::string id = islandConfig.Id;
        YesNoDialog::Show(world, texts.TryLocalize(TRADER_QUEST_TITLE), texts.TryLocalize(TRADER_QUEST_DESCR),
                          texts.TryLocalize(TRADER_QUEST_YES),
                          [&world, id, travel] {
                            const IDefinitions* defs = hud::Definitions(world);
                            const Location* location = defs == nullptr ? nullptr : defs->Get<Location>(std::string_view(id));
                            if (location != nullptr) StartTravel(world, *location, travel);
                          },
                          texts.TryLocalize(TRADER_QUEST_NO));
        // Given once, whatever the answer.
        MemberOf<QuestTraderModuleCmd>(*commands).ProcessSeenLeaveLocationNotification();
      } else {
        StartTravel(world, islandConfig, travel);
      }
      return;
    }
    case Result::NeedTransport:
      YesNoDialog::Show(world, texts.TryLocalize(NO_TRANSPORT_TITLE), texts.TryLocalize(NO_TRANSPORT_DESCR),
                        texts.TryLocalize(NO_TRANSPORT_YES));
      if (InGameEventManager* events = hud::Events(world)) {
        events->PushEvent(global_map_ui_helper_events::FailTravelWithTransportEvent{MemberOf<GlobalMapTravelModuleCmd>(*commands)->GetFromTravel(),
                                                       islandConfig.Id});
      }
      return;
    case Result::NotEnoughTime:
      YesNoDialog::Show(world, texts.TryLocalize(TIME_TITLE), texts.TryLocalize(TIME_DESCR), texts.TryLocalize(TIME_YES));
      return;
    case Result::EnoughTimeOnlyWithEnergy:
      YesNoDialog::Show(world, texts.TryLocalize(TIME_ENERGY_TITLE), texts.TryLocalize(TIME_ENERGY_DESCR),
                        texts.TryLocalize(TIME_ENERGY_YES));
      return;
    case Result::NotEnoughEnergy:
      // The price of the whole trip, not the player's shortfall.
      YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(
          world, MemberOf<GlobalMapTravelModuleCmd>(*commands)->GetEnergyPriceFromTime(travelTime), islandConfig.Id);
      return;
    case Result::NotEnoughFuel:
      ShowFuelMiniOffer(world);
      return;
    case Result::MotorcycleOnHomeLocation:
      // The event is the whole reaction here; no dialog is opened from this case.
      if (InGameEventManager* events = hud::Events(world)) events->PushEvent(CanMoveOnTransportOnGlobalMapEvent{});
      return;
    default:
      // Level and resource problems are shown by the pop-up's warning part already.
      return;
  }
}

// Makes no travel check of its own: call it once CanTravelCheck has answered CanTravel.
void LocationTravelHelper::StartTravel(engine::World& world, const Location& location, TravelType travel) {
  if (global_map::TravelManager* manager = global_map::TravelManager::Instance(world)) {
    manager->StartNewTrip(location.Id, travel);
  } else {
    world.Log().LogError("LocationTravelHelper: no travel manager to start the trip to " + location.Id);
  }
}

void LocationTravelHelper::ShowFuelMiniOffer(engine::World& world) {
  const IDefinitions* definitions = hud::Definitions(world);
  MiniOfferUIParameters parameters;
  if (definitions != nullptr) {
    // Each record replaces the list, so with several the last one's offer is used. With none the
    // list stays empty and the window is still asked for.
    for (const MotorcycleConstants* constants : definitions->GetAll<MotorcycleConstants>())
      parameters.OfferInfo.assign(constants->FuelOfferInfo.begin(), constants->FuelOfferInfo.end());
  }
  parameters.TitleKey = FUEL_OFFER_TITLE_KEY;
  parameters.DescriptionKey = FUEL_OFFER_DESCRIPTION_KEY;
  ShowWindowByKey(world, parameters, true, "the travel start");
}

}  // namespace cairn::ui
