/*
 * Takes the player from the map into an island's scene and formats the map's texts and positions.
 * EnterLocation checks that the player is on the island, then reaches ProceedEnterLocation at once
 * or from the advert's callback; that step pushes the click event and loads the scene chosen by
 * SceneToEnter. SpeedUpTravelToLocation tests whether a request fits the running trip before
 * TryStartFastTravel issues the run command or opens the energy dialog. No state is kept here
 * between calls.
 */
#include "client/ui/global_map/global_map_ui_helper.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "client/core/core_reach.h"
#include "client/ads/advertisement_manager.h"
#include "client/events/in_game_event_manager.h"
#include "client/resources/scene_loader.h"
#include "client/ui/shell/common_dialogs.h"
#include "client/ui/shell/game_localization.h"
#include "client/world/global_map/global_map_travel.h"
#include "client/ui/hud/hud_reach.h"
#include "core/defs/definitions.h"
#include "logic/locations/global_map_travel_module.h"
#include "engine/app/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/global_map_travel_module_cmd.h"
#include "logic/commands/members/locations_generator_module_cmd.h"
#include "logic/locations/location_defs.h"

namespace cairn::ui {
namespace {

// The format must print a single space, between the numbers, because the text is cut there. With
// "%lld %02lld", 1 and 5 give "1 05", and the units h and m turn it into "1h 05m".
std::string TwoParts(const char* format, long long a, const std::string& unitA, long long b, const std::string& unitB) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  // Units come from the texts: they go after each number, not through the format.
  const std::string text = buffer;
  const size_t gap = text.find(' ');
  return text.substr(0, gap) + unitA + " " + text.substr(gap + 1) + unitB;
}

}  // namespace

std::string GlobalMapUiHelper::GetTimerText(engine::World& world, int64_t ms) {
  // Part seconds are dropped, so 59999 ms shows 59 seconds. For 3725000 ms the total is 3725 s:
  // hours is 1 and minutes is 62 % 60 = 2. A remainder keeps its negative sign, so each part is
  // clamped by itself.
  const int64_t totalSeconds = ms / 1000;
  const long long hours = std::max<int64_t>(0, totalSeconds / 3600);
  const long long minutes = std::max<int64_t>(0, totalSeconds / 60 % 60);
  const long long seconds = std::max<int64_t>(0, totalSeconds % 60);
  GameLocalization& texts = GameLocalization::Of(world);
  if (hours >= 1) return TwoParts("%lld %02lld", hours, texts.TryLocalize("hour"), minutes, texts.TryLocalize("minute"));
  if (minutes >= 1) return TwoParts("%02lld %02lld", hours, texts.TryLocalize("hour"), minutes, texts.TryLocalize("minute"));
  return TwoParts("%02lld %02lld", minutes, texts.TryLocalize("minute"), seconds, texts.TryLocalize("second"));
}

void GlobalMapUiHelper::EnterLocation(engine::World& world, const std::string& locationId) {
  Commands* cmd = reach::Facade(world);
  if (cmd == nullptr || !MemberOf<GlobalMapTravelModuleCmd>(*cmd)->IsOnLocation(LocationItemHashName(locationId))) return;
  // The roll comes before the other conditions, so an entry during the tutorial also uses up a
  // value of the world's random generator.
  const float r = world.Random().Value();
  const bool tutorialCompleted = world.App().Prefs().GetInt(kTutorialCompletedPref, 0) != 0;
  const bool randomPassed = r < ENTER_LOCATION_INTERSTITIAL_SHOW_CHANCE;
  if (tutorialCompleted && randomPassed && client::AdvertisementManager::HasInstance(world)) {
    world.Log().Log("[GlobalMapUIHelper] Start showing interstitial ad...");
    // The world outlives the advert's answer; the id is copied into it.
    client::AdvertisementManager::Instance(world).ShowInterstitial(
        [&world, locationId](bool) { ProceedEnterLocation(world, locationId); },
        std::string(client::IAdvertisementConstants::DefaultInterstitialPlacementId));
    return;
  }
  char line[160];
  // Two of the three conditions are logged; True for both means there was no advert manager.
  std::snprintf(line, sizeof line, "[GlobalMapUIHelper] Interstitial skipped — TutorialCompleted=%s, randomPassed=%s (chance=%g)",
                tutorialCompleted ? "True" : "False", randomPassed ? "True" : "False",
                static_cast<double>(ENTER_LOCATION_INTERSTITIAL_SHOW_CHANCE));
  world.Log().Log(line);
  ProceedEnterLocation(world, locationId);
}

std::string GlobalMapUiHelper::SceneToEnter(engine::World& world, const std::string& locationId) {
  Commands* cmd = reach::Facade(world);
  if (cmd == nullptr) return locationId;
  const auto& generator = MemberOf<LocationsGeneratorModuleCmd>(*cmd);
  // Each failed check falls back to the island. For island A, another id B is returned only if B
  // was entered last, has an enter count above 0, and has a definition that names A as its parent.
  const Nullable<std::string> last = generator->GetLastEnteredLocationId();
  if (!last || last->empty() || *last == locationId) return locationId;
  if (generator->GetEntersCount(LocationItemHashName(*last)) <= 0) return locationId;
  const IDefinitions* defs = hud::Definitions(world);
  const Location* sub = defs != nullptr ? defs->Get<Location>(std::string_view(*last)) : nullptr;
  if (sub == nullptr || !sub->SubLocationOf || *sub->SubLocationOf != locationId) return locationId;
  return *last;
}

void GlobalMapUiHelper::ProceedEnterLocation(engine::World& world, const std::string& locationId) {
  if (InGameEventManager* events = reach::Events(world)) events->PushEvent(EnterLocationButtonClickEvent{locationId});
  SceneLoader::LoadSceneByLocationId(world, SceneToEnter(world, locationId), false);
}

bool GlobalMapUiHelper::SpeedUpTravelToLocation(engine::World& world, const Location& islandConfig, TravelType travel) {
  Commands* cmd = reach::Facade(world);
  if (cmd == nullptr) return false;
  const auto& trip = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  // Only a request to run, made during a slower trip to this same island, goes on; otherwise
  // nothing changes.
  if (!trip->GetIsTravel() || !trip->IsTravelTo(LocationItemHashName(islandConfig.Id)) || travel != TravelType::Run ||
      trip->GetTravelType() == TravelType::Run) {
    return false;
  }
  TryStartFastTravel(world, islandConfig.Id);
  return true;
}

void GlobalMapUiHelper::TryStartFastTravel(engine::World& world, const std::string& locationId) {
  Commands* cmd = reach::Facade(world);
  if (cmd == nullptr) return;
  auto& trip = MemberOf<GlobalMapTravelModuleCmd>(*cmd);
  // The command acts on the trip under way; locationId is used only by the dialog.
  if (trip->CanSetFastTravel()) {
    trip.ContinueTravelWithRun();
    return;
  }
  YesNoDialogNotEnoughMoney::ShowForNotEnoughEnergy(world, trip->GetCurrentEnergyNeeded(), locationId);
}

engine::Vector3 GlobalMapUiHelper::GetLookAtPosition(engine::World& world, const engine::Transform& root) {
  const std::vector<engine::Camera*> cameras = engine::Camera::AllCameras(world);
  const engine::Vector3 at = root.Position();
  if (cameras.empty()) return at;
  const engine::Vector3 eye = cameras.front()->GetTransform().Position();
  // With the root's own x, the direction to this point has no sideways part, so a label turned to
  // it tilts without swinging left or right.
  return {at.x, eye.y, eye.z};
}

bool GlobalMapUiHelper::IsObjectOnScreen(engine::World& world, engine::Vector3 p, engine::Vector2 bottom, engine::Vector2 top) {
  const engine::Camera* camera = engine::Camera::Main(world);
  if (camera == nullptr) return false;
  const float width = static_cast<float>(camera->PixelWidth());
  const float height = static_cast<float>(camera->PixelHeight());
  // The limits themselves count as inside, and z is not read. At a width of 1000 with side margins
  // of 50, x passes from 50 to 950.
  return bottom.x <= p.x && p.x <= width - top.x && bottom.y <= p.y && p.y <= height - top.y;
}

}  // namespace cairn::ui
