/*
 * Presents one location by its id and lets the player dismiss it or go to it on the map.
 * SetParameters fills the picture and title and chooses the function that yields the timer text;
 * Update calls that function again each time, so the remaining time stays current. Close and Show
 * both report the closing with an event and then dismiss the window, and Show goes on to select
 * the island.
 */
#include "client/ui/global_map/new_location_pop_up.h"

#include "client/core/core_reach.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/tutorial/tutorial_controller.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/localized_label.h"
#include "client/ui/template_parts.h"
#include "client/world/global_map/global_map_travel.h"
#include "core/defs/definitions.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/location_defs.h"
#include "logic/locations/locations_generator_module.h"

namespace cairn::ui {

NewLocationPopUp::NewLocationPopUp(const NewLocationPopUp& original) = default;

void NewLocationPopUp::Awake() {
  if (engine::Button* close = _closeBtn.Get()) {
    close->OnClick().RemoveAllListeners();
    close->OnClick().AddListener([this] { Close(); });
  }
  if (engine::Button* show = _showBtn.Get()) {
    show->OnClick().RemoveAllListeners();
    show->OnClick().AddListener([this] { Show(); });
  }
}

void NewLocationPopUp::OnEnable() {
  if (PopUp* motion = _motion.Get()) motion->ShowWindow();
  // Nothing here shows it again: during the tutorial the player can only be shown the island.
  if (TutorialController::IsWorking(GetWorld())) {
    if (engine::Button* close = _closeBtn.Get()) close->GetGameObject().SetActive(false);
  }
}

void NewLocationPopUp::SetParameters(const NewLocationPopUpData& parameters) {
  engine::World& world = GetWorld();
  data_ = parameters;
  const IDefinitions* defs = hud::Definitions(world);
  // The location stays null when there are no definitions or the id is unknown; the title is still
  // set then, while the picture is left as it was and the timer stays empty.
  const Location* location = defs != nullptr ? defs->Get<Location>(std::string_view(parameters.LocationId)) : nullptr;
  if (engine::Image* icon = _icon.Get(); icon != nullptr && location != nullptr) {
    GameItemExtensions::SpriteRef picture = GameItemExtensions::LoadIslandSprite(world, *location);
    // With no sprite the image is switched off, so no blank rectangle is drawn.
    icon->SetEnabled(picture != nullptr);
    icon->SetSprite(picture);
  }
  // The title's key is built from the id: "reef" would look up "reef_show_title".
  if (engine::Text* title = _titleText.Get()) title->SetText(GameLocalization::Of(world).TryLocalize(parameters.LocationId + "_show_title"));
  // This replaces the function left from an earlier location, so a location without a lifetime
  // can't show the former one's time.
  timerText_ = [] { return std::string(); };
  if (location != nullptr && !location->IsRenewable && location->HasLifeTime) {
    const LocationItemHashName id(location->Id);
    // The id is captured by value because the function outlives this call, and the time left is
    // asked for anew on each run.
    timerText_ = [&world, id] {
      Commands* cmd = reach::Facade(world);
      const int64_t left = cmd != nullptr ? MemberOf<LocationsGeneratorModuleCmd>(*cmd)->GetLocationTimeLeft(id).Value : 0;
      // Less than one unit left, or no facade, gives an empty text, which makes Update hide the
      // timer.
      return left < 1 ? std::string() : GameItemExtensions::GetTimerText(world, left, true);
    };
  }
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(NewLocationPopUpShowEvent{data_.LocationId});
  // Running the update here sets the timer's text and visibility at once instead of a frame later.
  Update();
}

void NewLocationPopUp::Update() {
  engine::Text* timer = _timerText.Get();
  // Until SetParameters has run timerText_ may hold no function, and calling an empty
  // std::function throws.
  if (timer == nullptr || !timerText_) return;
  const std::string text = timerText_();
  timer->SetText(text);
  // The label's parent is switched, so whatever else sits under it disappears together with the
  // text.
  if (engine::Transform* parent = timer->GetTransform().Parent()) parent->GetGameObject().SetActive(!text.empty());
}

void NewLocationPopUp::Close() {
  if (InGameEventManager* events = reach::Events(GetWorld())) {
    events->PushEvent(NewLocationPopUpClosedEvent{data_.LocationId, false});
  }
  if (PopUp* motion = _motion.Get()) motion->DisableWindow();
}

void NewLocationPopUp::Show() {
  engine::World& world = GetWorld();
  if (InGameEventManager* events = reach::Events(world)) {
    // The flag true tells listeners that the player chose to see the island; Close sends false.
    events->PushEvent(NewLocationPopUpClosedEvent{data_.LocationId, true});
  }
  if (PopUp* motion = _motion.Get()) motion->DisableWindow();
  for (global_map::AreaLocation* island : global_map::TravelManager::AllIslands(world)) {
    // Islands are matched by nameKey against the location's id, and the first match ends the
    // search. With no match the window has still closed and the selection is unchanged.
    if (island->nameKey != data_.LocationId) continue;
    // An island that is already selected is left alone, so SelectLocation isn't run on it a second
    // time.
    if (!island->IsSelected()) island->SelectLocation();
    return;
  }
}

}  // namespace cairn::ui
