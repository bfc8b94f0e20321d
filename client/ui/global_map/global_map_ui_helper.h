#pragma once
// The global map screen's shared operations: entering the island the player is at (an
// interstitial advert by chance once the tutorial is done, and the sublocation the player last
// stood on when it was entered before), running the rest of a trip, the map's timer texts, and
// whether a screen point lies on screen within margins.
//
//   GlobalMapUiHelper::EnterLocation(world, "driftwood_isle");
//   GlobalMapUiHelper::GetTimerText(world, 45 * 60 * 1000);   // "00h 45m"
//
// The advert's result is ignored: the island is entered whether it showed or not. Main thread.

#include <cstdint>
#include <string>

#include "core/events/event.h"
#include "engine/math/vector.h"

namespace cairn {
class Location;
enum class TravelType : int32_t;
namespace engine {
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::ui {

// Pushed just before an island's scene is loaded from the map.
struct EnterLocationButtonClickEvent {
  std::string LocationId;
  CAIRN_EVENT(EnterLocationButtonClickEvent, "Core.UI.GlobalMap");
};

struct GlobalMapUiHelper {
  static constexpr float ENTER_LOCATION_INTERSTITIAL_SHOW_CHANCE = 0.33f;
  static constexpr const char* kTutorialCompletedPref = "TutorialCompleted";

  // Nothing unless the player is on that island.
  static void EnterLocation(engine::World& world, const std::string& locationId);
  static void ProceedEnterLocation(engine::World& world, const std::string& locationId);
  // The scene a map entry loads: the sublocation last entered when it was entered before and is
  // one of this island, else the island.
  static std::string SceneToEnter(engine::World& world, const std::string& locationId);
  // True when it ran (or offered to run) the rest of a trip on foot to this island.
  static bool SpeedUpTravelToLocation(engine::World& world, const Location& islandConfig, TravelType travel);
  static void TryStartFastTravel(engine::World& world, const std::string& locationId);
  // Hours and minutes; zero hours and minutes and seconds in the last minute. Negative parts are 0.
  static std::string GetTimerText(engine::World& world, int64_t ms);
  // The root's x with the y and z of the world's first camera: labels turned there face it.
  static engine::Vector3 GetLookAtPosition(engine::World& world, const engine::Transform& root);
  static bool IsObjectOnScreen(engine::World& world, engine::Vector3 screenPosition, engine::Vector2 bottom,
                               engine::Vector2 top);
};

}  // namespace cairn::ui
