#pragma once
// The island HUD's round minimap: a background picture of the location that scrolls with the
// player, and one marker per object that carries a MiniMapReceiver (island_object.h). World x
// runs to the right and z upwards; the player (the origin marker) stays at the centre; markers
// turn with the camera's yaw less the object's, unless locked. A marker out of range can show a
// pointer on the rim that fades in as the object goes farther out. All markers share one
// material, whose "_CenterPos" and "_Radius" cut them to the round window.
//
//   MiniMapMain (on the HUD's "MiniMap" place)
//     LocationMap (child "LocationMap": the background image, from the scene's LocationScreenTool)
//     one child per marker, placed every frame after movement

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {

class MiniMapReceiver;
class LocationScreenTool;
namespace engine {
class Image;
class Material;
class RectTransform;
class Sprite;
class World;
}  // namespace engine

// A marker's reach, fixed when its node is made: shown while SqrMagnitude <= ShowSqrtRadius;
// with a pointer the offset is held to ShowRadius and the pointer rides the circle of
// PointerRadius.
struct MiniMapGeometry {
  float ShowSqrtRadius = 0.0f;
  float ShowRadius = 0.0f;
  bool DrawPointer = false;
  float PointerSqrtRadius = 0.0f;
  float PointerRadius = 0.0f;
};

// sqrRadiusToShow = (radius / default scale)²; nodeSize and pointerSize in canvas units.
MiniMapGeometry MiniMapGeometryFor(float sqrRadiusToShow, engine::Vector2 nodeSize, float defaultMapScale,
                                   bool drawPointer, engine::Vector2 pointerSize);

// Camera yaw less the object's, in (-180, 180] degrees.
float MiniMapRotation(float cameraYaw, float objectYaw);

// One frame's placement of a marker.
struct MiniMapPlacement {
  float SqrMagnitude = 0.0f;  // |origin - object|² / default scale
  bool Visible = false;
  bool Placed = false;  // false: hidden and no pointer, nothing moved
  engine::Vector2 Position{};
  float Rotation = 0.0f;  // about the view axis
  bool PointerShown = false;
  engine::Vector2 PointerPosition{};
  float PointerRotation = 0.0f;
  float PointerAlpha = 0.0f;
};

MiniMapPlacement PlaceOnMiniMap(engine::Vector3 origin, engine::Vector3 object, float objectYaw, bool lockRotation,
                                const MiniMapGeometry& geometry, float defaultMapScale, engine::Vector2 offsetPos,
                                float cameraYaw, float scale);

// The background picture inside the minimap.
class LocationMap final : public engine::Behaviour {
 public:
  void Setup(engine::Vector2 center, float radius);
  // The location tool's scale while the picture is shown, else 5.
  float GetMiniMapScale() const;
  bool IsInitialized() const { return initialized_; }
  engine::Image* Picture() const;

  engine::Ref<engine::Image> _locationMapImage;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Ref<LocationScreenTool> _locationScreenTool;
  engine::Ref<engine::GameObject> _player;
  bool initialized_ = false;
  bool updating_ = false;
  bool waiting_ = false;
  bool _instantiated = false;
  engine::Vector2 _center{};
  float _radius = 0.0f;
};

class MiniMapMain final : public engine::Behaviour {
 public:
  static MiniMapMain* Instance(engine::World& world);
  static constexpr const char* kPlayerIcon = "minimap_player_icon";
  static constexpr const char* kAtlas = "Atlasses/minimapAtlas";

  void AddToMarkersList(MiniMapReceiver& unit);
  void RemoveFromMarkersList(MiniMapReceiver& unit);
  void SetNewOrigin(MiniMapReceiver& unit);
  MiniMapReceiver* GetOriginUnit() const;
  float GetScale() const { return _defaultMapScale; }
  float CurrentScale() const { return _scale; }
  float Radius() const { return _radius; }
  engine::Vector2 Center() const { return _center; }
  float SqrRadiusToShow() const;
  std::shared_ptr<engine::Material> MaterialInstance() const { return _material; }
  engine::RectTransform& Rect() const;
  float ScaleFactor() const { return _scaleFactor; }
  std::size_t MarkerCount() const { return _units.size(); }

  float _defaultMapScale = 5.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void SetupCenter();
  void UpdateParameters();
  bool CheckCamera();

  std::shared_ptr<engine::Material> _material;
  engine::Ref<MiniMapReceiver> _originUnit;
  std::vector<engine::Ref<MiniMapReceiver>> _units;
  engine::Ref<LocationMap> _locationMap;
  engine::Vector2 _center{};
  float _radius = 0.0f;
  float _scale = 5.0f;
  float _scaleFactor = 1.0f;
  int _lastWidth = 0;
  int _lastHeight = 0;
  int _lastOrientation = -1;
  int _parameterUpdateIn = -1;  // frames until the re-centring, -1 when none is due
  bool _cameraChecked = false;
};

// The minimap's picture of the name from "Atlasses/minimapAtlas", read once; null when absent.
std::shared_ptr<const engine::Sprite> GetMiniMapSprite(engine::World& world, const std::string& name);

// The minimap and its background image under a HUD place.
void BuildMiniMap(engine::RectTransform& place);
// The atlas with a plain picture under every marker's name, for an app that carries no pictures.
void InstallMiniMapAtlas(engine::World& world);

}  // namespace cairn
