#pragma once
// What the global-map scene holds: the markers of every island of the world, built from the
// definitions' GlobalMapAreaLocation records in location-id order under the root of each
// island's region; the raid tokens of islands that are still to appear; whether a generated
// ("random") island's content shows (only while the logic keeps it active, and once it has been
// announced); and the announcement of new islands, one a frame, over the bare map.
//
//   BuildGlobalMapScene(world);          // the scene "GlobalMap2" (client_scenes.cpp)
//   InstallGlobalMapContent(world);      // its templates, once, with the game's content
//
// The marker, raid-token, raft, selector ring and glow templates are built in code here.
// Definitions come from the network: a raid token whose start position does not parse, or whose
// template is blank, is skipped with an error naming its location. Main thread only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "core/events/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "logic/locations/location_defs.h"

namespace cairn {
class Location;
struct LocationSpawnEvent;
namespace engine {
class Collider;
class GameObject;
class Transform;
class World;
}  // namespace engine
}  // namespace cairn

namespace cairn::global_map {

class AreaLocation;

inline constexpr const char* kMarkerTemplate = "GlobalMap/IslandMarker";
inline constexpr const char* kRaidTokenTemplate = "GlobalMap/RaidToken";
inline constexpr const char* kRaftTemplate = "GlobalMap/Raft";
inline constexpr const char* kSelectorTemplate = "Token_Selector";
inline constexpr const char* kGlowTemplate = "VFX_minimapGlow";
// The layer of the sea the raft sails (its navigation mesh is built from it).
inline constexpr int kSeaLayer = 4;
inline constexpr float kSeaHalfSize = 60.0f;

// Shows or hides an island marker's content as the logic says.
class ContentActivator final : public engine::Behaviour {
 public:
  struct ShowSettings {
    float MaxVFXShowDelay = 2.0f;
    float ContentActivationDelay = 0.5f;
    float FVXHideTime = 1.0f;
    float CameraMoveSpeed = 1.3f;
    float CameraY = 1.3f;
  };

  ContentActivator() = default;
  ContentActivator(const ContentActivator& original)
      : engine::Behaviour(original), _content(original._content), _settings(original._settings) {}

  engine::Ref<engine::GameObject> _content;
  ShowSettings _settings;

  // False when the definitions have no such location: the whole marker is then destroyed.
  bool Setup(const std::string& locationId);
  void TrySetActive(bool isActive);
  void SetActive(bool isActive);
  bool IsActive() const { return _isContentActive; }
  bool IsActivationInProgress() const { return false; }
  // Marks the location announced and opens the new-location pop-up (by key).
  void Show();
  const std::string& LocationId() const { return _locationId; }

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Collider> _collider;
  std::string _locationId;
  bool _isRandomLocation = false;
  bool _isContentActive = true;
};

// Builds the markers and raid tokens when the scene opens.
class GlobalMapTool final : public engine::Behaviour {
 public:
  GlobalMapTool() = default;
  GlobalMapTool(const GlobalMapTool& original) : engine::Behaviour(original) {}

  static GlobalMapTool* Get(engine::World& world);
  bool IsLoaded() const { return _isLoaded; }
  // The marker of a location id, as made; none for an id without one.
  AreaLocation* Marker(const std::string& locationId) const;

  static AreaLocation* GenerateAreaLocation(const GlobalMapAreaLocation& record, engine::Transform& parent);
  // None (with an error naming the location) for a blank template or a start position that does
  // not parse.
  static engine::GameObject* GenerateRaidToken(const GlobalMapAreaLocation& record, engine::Transform& parent);
  // The JSON text {"X": x, "Y": y, "Z": z}; none when it is not that.
  static std::optional<engine::Vector3> ParseRaidPosition(const std::string& raw);

 protected:
  void Awake() override;

 private:
  void Load();

  std::map<std::string, engine::Ref<AreaLocation>> markers_;
  bool _isLoaded = false;
};

// Announces new islands one at a time, only when the global map's screen is in front.
class LocationShowController final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  LocationShowController() = default;
  LocationShowController(const LocationShowController& original) : engine::Behaviour(original) {}

  const std::vector<std::string>& Waiting() const { return _locationsToShow; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnLocationSpawn(const LocationSpawnEvent& e);
  std::vector<std::string> _locationsToShow;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// The region root's name of a region.
std::string RegionRootName(Areas region);

void BuildGlobalMapScene(engine::World& world);
void InstallGlobalMapContent(engine::World& world);

}  // namespace cairn::global_map
