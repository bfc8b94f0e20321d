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

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/event.h"
#include "core/events/lifetime.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"
#include "engine/ui/ui_events.h"
#include "logic/locations/location_defs.h"
#include "logic/survival/death_module.h"

namespace cairn {
class Location;
struct LocationSpawnEvent;
struct StartDelayedLocationTimerEvent;
namespace engine {
class Collider;
class GameObject;
class Material;
class Sprite;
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
inline constexpr const char* kFakeIslandTemplate = "GlobalMap/FakeIsland";
// The layer of the sea the raft sails (its navigation mesh is built from it).
inline constexpr int kSeaLayer = 4;
inline constexpr float kSeaHalfSize = 60.0f;

inline constexpr const char* kCorpsePointerIcon = "IconCopseLocation";
inline constexpr const char* kLocationSpawnSound = "Location_spawn";

// What the map's screen is asked to point at while it is off the screen.
struct GlobalMapPointerData {
  std::shared_ptr<const engine::Sprite> Icon;  // none: a pointer without icon
  engine::Ref<engine::GameObject> Target;
  engine::Vector3 TargetWorldOffset;
  engine::Color PointerRootColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::function<bool()> GetPointerEnabled;  // none: always while the target lives
};

struct ReceiveGlobalMapPointerEvent {
  GlobalMapPointerData Data;
  CAIRN_EVENT(ReceiveGlobalMapPointerEvent, "Core.UI.GlobalMap");
};

// Shows or hides an island marker's content as the logic says.
class ContentActivator final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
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
  bool IsActivationInProgress() const { return _isActivationInProgress; }
  // Marks the location announced and opens the new-location pop-up (by key).
  void Show();
  const std::string& LocationId() const { return _locationId; }
  // Slides the map's camera over the marker.
  void CenterOn();
  // The activation show over some frames: the camera comes over the marker (lowered to CameraY),
  // the glow lights up and the content appears, then the glow fades; the screen takes no input
  // meanwhile.
  void ShowEffect();
  // Asks the map's screen, once, for the pointers of the location (its own, and its corpse's).
  void ReceivePointer();
  bool IsDeadPlayerOnLocation() const { return _isDeadPlayerOnLocation; }
  engine::GameObject* Glow() const { return _vfx.Get(); }
  float GlowTransparency() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class ShowStage { None, MoveCamera, ActivateContent, HideVFX };
  void OnUnregisterDeadPlayer(const DeathModule::UnregisterDeadPlayerEvent& e);
  bool ReadDeadPlayerOnLocation() const;
  void StepShow(float dt);
  void EndShow();

  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::GameObject> _vfx;
  std::shared_ptr<engine::Material> _vfxMaterial;
  std::string _locationId;
  bool _isRandomLocation = false;
  bool _isContentActive = true;
  bool _isActivationInProgress = false;
  bool _isDeadPlayerOnLocation = false;
  bool _isPointerReceived = false;
  ShowStage stage_ = ShowStage::None;
  float stageTime_ = 0.0f;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// Scenery of the map that looks like an island: a tap tells about it in a dialog.
class FakeLocation final : public engine::Behaviour {
 public:
  FakeLocation() = default;
  FakeLocation(const FakeLocation& original)
      : engine::Behaviour(original),
        _locationNameKey(original._locationNameKey),
        _fakeInteractionName(original._fakeInteractionName) {}

  std::string _locationNameKey;
  std::string _fakeInteractionName;
  const std::string& LocationNameKey() const { return _locationNameKey; }
  const std::string& FakeInteractionName() const { return _fakeInteractionName; }

 protected:
  void Start() override;
};

// A fake location's answer to a touch: the plain dialog of "<name>_title" and "<name>_desc", then
// the interaction's event.
void ShowFakeInteraction(engine::World& world, const std::string& fakeInteractionName);

class FakePointerHandler final : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  FakePointerHandler() = default;
  FakePointerHandler(const FakePointerHandler& original)
      : engine::Behaviour(original), engine::PointerClickHandler(original), _fakeInteractionName(original._fakeInteractionName) {}

  void Setup(const std::string& name) { _fakeInteractionName = name; }
  void OnPointerClick(engine::PointerEventData& data) override;

 private:
  std::string _fakeInteractionName;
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

  const Lifetime& GetLifetime() const { return lifetime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Load();
  void SetupRaidToken(engine::GameObject* token, const std::string& locationId);
  void OnStartDelayedLocationTimer(const StartDelayedLocationTimerEvent& e);

  std::map<std::string, engine::Ref<AreaLocation>> markers_;
  bool _isLoaded = false;
  bool subscribed_ = false;
  Lifetime lifetime_;  // last: the bus sees the component gone before its parts
};

// Announces new islands one at a time, only when the global map's screen is in front.
class LocationShowController final : public engine::Behaviour {
 public:
  const Lifetime& GetLifetime() const { return lifetime_; }
  LocationShowController() = default;
  LocationShowController(const LocationShowController& original) : engine::Behaviour(original) {}

  const std::vector<std::string>& Waiting() const { return _locationsToShow; }
  // An announcement is in front or islands wait for theirs.
  bool IsInProgress();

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
