#pragma once
// The scene side of one object of a location's object table (a resource, a chest, a
// collectable ...): the component on the root of the object's template, bound once to its
// table entry by Init. It keeps no copy of the object's state: every read asks the logic
// (GetIslandObjectInfo), every action of the player is a command through the facade, followed by
// a fresh read and a refresh of the look.
//
// Beside it on the template: the aiming target, the use component, the minimap marker and,
// when the object makes sounds, its UsableSoundController.

#include <cstdint>
#include <string>

#include "client/character/components/character_components.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {

class Commands;
class Definitions;
class InGameEventManager;
struct LocationObjectState;
namespace engine {
class GameObject;
class World;
}

class IIslandObject {
 public:
  virtual ~IIslandObject() = default;
  virtual void Init(int32_t objectId, const std::string& islandName, const std::string& locationId,
                    const std::string& configId, const std::string& overrideSpawnBehaviourId) = 0;
  virtual engine::Vector3 Position() const = 0;
  // The object still counts as present.
  virtual bool IsAlive() const = 0;
  virtual engine::GameObject& GetSceneObject() = 0;
};

// An object's marker on the minimap, as far as the island objects drive it: shown while the
// component is enabled, with the icon last asked for.
class MiniMapReceiver final : public engine::Behaviour {
 public:
  void OverrideSprite(const std::string& iconName) { sprite_ = iconName; }
  const std::string& Sprite() const { return sprite_; }
  // How the minimap draws the icon: turned with the map or not, and its size in map pixels.
  void SetRotationLocked(bool locked) { rotationLocked_ = locked; }
  bool RotationLocked() const { return rotationLocked_; }
  void SetIconSize(engine::Vector2 size) { iconSize_ = size; }
  engine::Vector2 IconSize() const { return iconSize_; }
  // Asks the minimap to draw the marker anew; counted until the minimap itself hears it.
  void Reset() { ++resets_; }
  int32_t Resets() const { return resets_; }

 private:
  std::string sprite_;
  bool rotationLocked_ = false;
  engine::Vector2 iconSize_{};
  int32_t resets_ = 0;
};

// Plays an object's use sound on every completed use of the usable it is set up with (the
// object's sound controller implements it).
class UsableSoundController : public engine::Behaviour {
 public:
  virtual void Setup(User::IUsable& usable) = 0;
  // Plays the use sound once, outside a use (a repaired factory); silent by default.
  virtual void PlayUseSound() {}
  // Plays the object's breaking sound (a door broken down); silent by default.
  virtual void PlayOnDestroy() {}
};

// The logic as the island objects read it. Null before the game core is initialised.
Commands* IslandObjectFacade(engine::World& world);
const Definitions* IslandObjectDefinitions(engine::World& world);
// The client's event hub, once the game core has one; null before.
InGameEventManager* IslandObjectEvents(engine::World& world);
// The live state of an object, or none.
const LocationObjectState* IslandObjectState(engine::World& world, const std::string& islandName, int32_t objectId);

// Whether the next hit is a finishing kick: drawn from the engine's random when the logic says
// the next hit finishes the object and the chance is positive; never at chance 0, always at 1.
bool RollFinishingKick(engine::World& world, bool nextHitFinishes, float specialFinishChance);

}  // namespace cairn
