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
#include <optional>
#include <string>

#include "client/character/components/character_components.h"
#include "client/world/minimap/mini_map.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace cairn {

class Commands;
class Definitions;
class InGameEventManager;
struct LocationObjectState;
namespace engine {
class GameObject;
class Image;
class RectTransform;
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

// An object's marker on the minimap (client/world/minimap/mini_map.cpp draws it): made when the
// component starts, gone when it is disabled or destroyed (re-enabling does not bring it back;
// Reset does), with the icon last asked for.
class MiniMapReceiver final : public engine::Behaviour {
 public:
  // The icon from the minimap's atlas; an icon already drawn changes at once.
  void OverrideSprite(const std::string& iconName);
  const std::string& Sprite() const { return sprite_; }
  // How the minimap draws the icon: turned with the map or not, and its size in map pixels.
  void SetRotationLocked(bool locked) { rotationLocked_ = locked; }
  bool RotationLocked() const { return rotationLocked_; }
  void SetIconSize(engine::Vector2 size) { iconSize_ = size; }
  engine::Vector2 IconSize() const { return iconSize_.x > 0.0f ? iconSize_ : engine::Vector2{50.0f, 50.0f}; }
  // This marker is the player's: the minimap's centre.
  void SetOrigin(bool origin) { isOrigin_ = origin; }
  bool IsOrigin() const { return isOrigin_; }
  // A pointer on the rim while the object is out of range.
  void SetDrawPointer(bool draw) { drawPointer_ = draw; }
  bool DrawsPointer() const { return drawPointer_; }
  void UnenablePointer();
  // Drawn right above the background, or right under the player's marker; from the next Reset.
  void SetupAsFirst() { overrideSiblingIndex_ = 2; }
  void SetupAsLast();
  std::optional<int> OverrideSiblingIndex() const { return overrideSiblingIndex_; }
  // Draws the marker anew, so changed settings take effect.
  void Reset();
  void RemoveMarker();
  int32_t Resets() const { return resets_; }
  // The marker's node and image on the minimap, while it has one.
  engine::RectTransform* Marker() const;
  engine::Image* MarkerImage() const;
  engine::Image* PointerImage() const;
  // The minimap's reach for this marker, from its node's sizes.
  void SetupGeometry(engine::Vector2 center, float radius);
  const MiniMapGeometry& Geometry() const { return geometry_; }

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateMarker();

  std::string sprite_;
  bool rotationLocked_ = false;
  bool isOrigin_ = false;
  bool drawPointer_ = false;
  engine::Vector2 iconSize_{};
  std::optional<int> overrideSiblingIndex_;
  int32_t resets_ = 0;
  engine::Ref<engine::RectTransform> marker_;
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::Image> pointerImage_;
  MiniMapGeometry geometry_;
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

const Definitions* IslandObjectDefinitions(engine::World& world);
// The live state of an object, or none.
const LocationObjectState* IslandObjectState(engine::World& world, const std::string& islandName, int32_t objectId);

// Whether the next hit is a finishing kick: drawn from the engine's random when the logic says
// the next hit finishes the object and the chance is positive; never at chance 0, always at 1.
bool RollFinishingKick(engine::World& world, bool nextHitFinishes, float specialFinishChance);

}  // namespace cairn
