/*
 * Fits a downward camera to the island, gets the minimap's background picture and works out which
 * part of it to show. Start arms a short countdown, and Update then runs once: Centralize sets the
 * camera and _locationBoundsRatio, LoadOrTakeScreenShot fills _sprite, and initialized_ tells the
 * minimap that both can be used. From then on GetScaleOffset turns a player position into a
 * texture window, using the camera's place and size, so moving the camera later would shift the
 * window against the picture.
 */
#include "client/world/minimap/location_screen_tool.h"

#include <algorithm>
#include <cmath>

#include "client/resources/scene_names.h"
#include "engine/app/application.h"
#include "engine/engine_log.h"
#include "engine/math/shapes.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {

using engine::Vector3;
using engine::Vector4;

// The run-time scene is tested first, so an override has no effect there. Elsewhere a scene "isle"
// gives "isle_map", or "cave" when the override is "cave".
std::optional<std::string> StoredLocationPictureName(const std::string& sceneName, const std::string& overrideName,
                                                     const std::string& currentSceneName) {
  if (currentSceneName == kAlwaysRuntimeMapScene) return std::nullopt;
  return overrideName.empty() ? sceneName + "_map" : overrideName;
}

engine::Camera* LocationScreenTool::GetCamera() const { return _camera.Get(); }
void LocationScreenTool::SetCamera(engine::Camera& camera) { _camera = camera; }

// Maps a world coordinate to the window's lower edge in texture space, where the picture spans 0
// to 1. With center 0, size 60 and scale 0.25, target 0 gives 0.375, a window of 0.375 to 0.625.
// Target 30 gives 0.625, a window centred on 0.75, which is where 30 lies between -60 and 60. The
// result is not clamped, so near the border the window can reach past the picture. The size must
// not be 0.
float LocationScreenTool::GetOffset(float center, float target, float scale, float orthographicSize) {
  return ((target - center) / orthographicSize + 1.0f - scale) * 0.5f;
}

Vector4 LocationScreenTool::GetScaleOffset(Vector3 playerPosition) {
  const float s = GetScaleWithRatio();
  engine::Camera* camera = _camera.Get();
  // Without a camera the last window computed is returned again.
  if (camera == nullptr) return _scaleOffset;
  const Vector3 at = camera->GetTransform().Position();
  const float size = camera->OrthographicSize();
  _scaleOffset = Vector4{s, s, GetOffset(at.x, playerPosition.x, s, size), GetOffset(at.z, playerPosition.z, s, size)};
  return _scaleOffset;
}

void LocationScreenTool::Centralize() {
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  bool any = false;
  engine::Bounds box;
  for (engine::Renderer* renderer : GetWorld().FindObjectsOfType<engine::Renderer>()) {
    if (!renderer->Enabled()) continue;
    const int layer = renderer->GetGameObject().Layer() % 32;
    // Only layers the camera draws may widen the box; others would shrink the island in the
    // picture.
    if ((camera->CullingMask() & (1 << layer)) == 0) continue;
    // The first box is taken as it is. Encapsulating it into a default box could pull that box's
    // own place into the result.
    if (!any) {
      box = renderer->WorldBounds();
      any = true;
    } else {
      box.Encapsulate(renderer->WorldBounds());
    }
  }
  // The island's ground and walls are colliders here, and the run-time picture draws them.
  for (engine::BoxCollider* collider : GetWorld().FindObjectsOfType<engine::BoxCollider>()) {
    if (!collider->Enabled() || collider->IsTrigger()) continue;
    const int layer = collider->GetGameObject().Layer() % 32;
    if ((camera->CullingMask() & (1 << layer)) == 0) continue;
    const engine::Bounds bounds(collider->GetTransform().TransformPoint(collider->Center()), collider->Size());
    if (!any) {
      box = bounds;
      any = true;
    } else {
      box.Encapsulate(bounds);
    }
  }
  engine::Transform& t = camera->GetTransform();
  // Only x and z follow the box; the height is kept, so the camera stays as far up as it was
  // placed.
  t.SetPosition(Vector3{box.center.x, t.Position().y, box.center.z});
  const float larger = std::max(box.extents.x, box.extents.z);
  const float smaller = std::min(box.extents.x, box.extents.z);
  // The larger half extent fits the longer side into the view. The floor of 1 keeps GetOffset from
  // dividing by zero when nothing was found. Half extents of 60 and 40 give size 60 and ratio
  // 0.667, and with _locationMapScale 0.25 a window of about 0.167.
  camera->SetOrthographicSize(std::max(larger, 1.0f));
  _locationBoundsRatio = larger > 0.0f ? smaller / larger : 1.0f;
}

std::shared_ptr<const engine::Sprite> LocationScreenTool::LoadOrTakeScreenShot() {
  const std::string scene = SceneNames::Of(GetWorld()).CurrentSceneName();
  if (const auto name = StoredLocationPictureName(scene, OverrideScreenName, scene)) {
    // A stored picture is optional (its lack is told below), so it is looked for before loading.
    engine::Resources& resources = GetWorld().App().Resources();
    // A missing or unloadable stored picture falls through to the run-time one, as does a scene
    // that has no stored name.
    if (resources.Contains(*name)) {
      if (auto stored = resources.Load<engine::Sprite>(*name)) return stored;
    }
  }
  GetWorld().Log().LogWarning("not found generated location map " + scene + "_map - take screen runtime");
  return TakeScreenShot(true);
}

std::shared_ptr<const engine::Sprite> LocationScreenTool::TakeScreenShot(bool isTutorial) {
  engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return nullptr;
  auto& globals = engine::ShaderGlobals::Of(GetWorld());
  globals.SetColor("_minimapObstacleColor", _obstacleColor);
  globals.SetColor("_minimapLeaveZoneColor", _leaveZoneColor);
  camera->SetBackgroundColor(_backGroundColor);
  if (isTutorial) {
    for (auto& object : _tutorialDeactivateObjects) {
      if (engine::GameObject* o = object.Get()) o->SetActive(false);
    }
  }
  // The two lists work in opposite ways: these objects are shown for the picture and hidden
  // afterwards, the tutorial's are hidden and then shown. The state before the call is not
  // remembered, so the lists alone decide how the objects end up.
  for (auto& object : _objectsToActivateBeforeScreen) {
    if (engine::GameObject* o = object.Get()) o->SetActive(true);
  }
  auto picture = GetScreenShot(*camera);
  for (auto& object : _objectsToActivateBeforeScreen) {
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
  }
  if (isTutorial) {
    for (auto& object : _tutorialDeactivateObjects) {
      if (engine::GameObject* o = object.Get()) o->SetActive(true);
    }
  }
  return picture;
}

std::shared_ptr<const engine::Sprite> LocationScreenTool::GetScreenShot(engine::Camera& camera) {
  const std::string scene = SceneNames::Of(GetWorld()).CurrentSceneName();
  auto& globals = engine::ShaderGlobals::Of(GetWorld());
  globals.SetColor("_minimapObstacleColor", _obstacleColor);
  globals.SetColor("_minimapLeaveZoneColor", _leaveZoneColor);
  auto target = std::make_shared<engine::RenderTexture>(scene + "_map_target", _width, _height, 24);
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetReplacementShader("Game/Tech/minimapPrePass", "RenderType");
  camera.SetTargetTexture(target);
  camera.Render();
  // The target and the shader are put back once the picture is drawn, so a later render of this
  // camera does not go through the minimap's setup.
  camera.SetTargetTexture(nullptr);
  camera.ResetReplacementShader();
  // Read back as RGB, then through PNG into the texture the minimap keeps.
  engine::Texture2D read(scene + "_map_read", _width, _height, engine::TextureFormat::RGB24);
  read.SetPixels(target->Pixels());
  auto texture = std::make_shared<engine::Texture2D>(scene + "_map", _width, _height, engine::TextureFormat::ETC_RGB4);
  texture->LoadImage(read.EncodeToPng());
  return engine::Sprite::OfWhole(texture);
}

void LocationScreenTool::Start() {
  // A camera given through SetCamera before Start wins over one on the same object.
  if (_camera.Get() == nullptr) _camera = GetComponent<engine::Camera>();
  framesToWait_ = 2;
}

void LocationScreenTool::Update() {
  // The test also counts down: from 2, two calls return and the third goes on with the counter at
  // -1, which stops later calls at the first condition.
  if (framesToWait_ < 0 || framesToWait_-- > 0) return;
  framesToWait_ = -1;
  // Scenes here are built in code, not authored: the camera is fitted to the island when the
  // picture is taken, once the island's objects stand.
  Centralize();
  // Centralize has just renewed the ratio, so the order matters here. The zero offsets hold until
  // the first GetScaleOffset call.
  const float s = _locationBoundsRatio * _locationMapScale;
  _scaleOffset = Vector4{s, s, 0.0f, 0.0f};
  _sprite = LoadOrTakeScreenShot();
  // Set last, because LocationMap takes the sprite as soon as it sees this flag. It is set even if
  // no picture could be made.
  initialized_ = true;
}

LocationScreenTool& AddLocationScreenTool(engine::World& world) {
  engine::GameObject& object = world.CreateObject("LocationScreenTool");
  // The height given here is the one Centralize keeps, and the 90 degree pitch turns the view
  // down, so world x and z become the picture's two axes.
  object.GetTransform().SetPosition(Vector3{0.0f, 100.0f, 0.0f});
  object.GetTransform().SetEulerAngles(Vector3{90.0f, 0.0f, 0.0f});
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetEnabled(false);  // renders only when asked for the picture
  auto& tool = object.AddComponent<LocationScreenTool>();
  tool.SetCamera(camera);
  return tool;
}

}  // namespace cairn
