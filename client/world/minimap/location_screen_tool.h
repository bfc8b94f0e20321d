#pragma once
// Each island scene's location screen tool: an orthographic camera looking straight down on the
// island that gives the minimap its background picture (a stored picture named after the scene,
// or one taken at run time), its scale, and every frame the texture window that keeps the player
// at the picture's centre.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_object.h"

namespace cairn {
namespace engine {
class Camera;
class GameObject;
class Sprite;
class World;
}  // namespace engine

// The scene that always takes its picture at run time.
inline constexpr const char* kAlwaysRuntimeMapScene = "Location_dead_end_mountain_alt";

// The stored picture's name for the scene: the override when set, else scene + "_map"; none
// where the current scene always renders its own.
std::optional<std::string> StoredLocationPictureName(const std::string& sceneName, const std::string& overrideName,
                                                     const std::string& currentSceneName);

class LocationScreenTool final : public engine::Behaviour {
 public:
  // The world-to-minimap scale of markers while the picture is shown (10 with the defaults).
  float GetMiniMapScale() const { return _defaultScale * _miniMapScale / _locationMapScale; }
  float GetScaleWithRatio() const { return _locationBoundsRatio * _locationMapScale; }
  // The texture window (s, s, offset x, offset z) of size s centred on the player's place.
  engine::Vector4 GetScaleOffset(engine::Vector3 playerPosition);
  static float GetOffset(float center, float target, float scale, float orthographicSize);
  const std::shared_ptr<const engine::Sprite>& GetSprite() const { return _sprite; }
  bool IsInitialized() const { return initialized_; }
  engine::Camera* GetCamera() const;
  void SetCamera(engine::Camera& camera);
  // Puts the camera over every active renderer of the scene in its culling mask.
  void Centralize();
  std::shared_ptr<const engine::Sprite> LoadOrTakeScreenShot();
  std::shared_ptr<const engine::Sprite> TakeScreenShot(bool isTutorial);

  std::string OverrideScreenName;
  std::vector<engine::Ref<engine::GameObject>> _tutorialDeactivateObjects;
  std::vector<engine::Ref<engine::GameObject>> _objectsToActivateBeforeScreen;
  engine::Color _obstacleColor{0.35f, 0.3f, 0.25f, 1.0f};
  engine::Color _leaveZoneColor{0.9f, 0.8f, 0.3f, 1.0f};
  engine::Color _backGroundColor{0.15f, 0.45f, 0.6f, 1.0f};
  int _width = 1024;
  int _height = 1024;
  float _locationMapScale = 0.25f;
  float _defaultScale = 0.5f;
  float _miniMapScale = 5.0f;
  float _locationBoundsRatio = 1.0f;
  engine::Vector4 _scaleOffset{};

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<const engine::Sprite> GetScreenShot(engine::Camera& camera);

  engine::Ref<engine::Camera> _camera;
  std::shared_ptr<const engine::Sprite> _sprite;
  int framesToWait_ = -1;
  bool initialized_ = false;
};

// A location screen tool with its own camera under the scene's root objects.
LocationScreenTool& AddLocationScreenTool(engine::World& world);

}  // namespace cairn
