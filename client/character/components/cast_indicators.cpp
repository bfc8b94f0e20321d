/*
 * Registers templates for ground markers and drives the markers made from them. Each template
 * builds a quad with a material on a "View" child and puts the indicator component on the root.
 * Init fetches the material that progress and range are written to, while size, angle and position
 * go to the transform. Init, called directly or through Awake, must come first, as material values
 * set earlier are dropped.
 */
#include "client/character/components/cast_indicators.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/math/shapes.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace cairn {
namespace {

// The marker's mesh lies in its own x-y plane; the root turns it flat onto the ground.
template <class Indicator>
void AddIndicatorTemplate(engine::Resources& resources, const std::string& path, const char* shader, float range,
                          engine::Quaternion rotation = engine::Quaternion::Identity(),
                          std::optional<engine::Color> tint = std::nullopt) {
  resources.AddTemplate(path, [path, shader, range, rotation, tint](engine::GameObject& root) {
    engine::World& world = root.GetWorld();
    root.GetTransform().SetLocalRotation(rotation);
    engine::GameObject& view = world.CreateObject("View", &root.GetTransform());
    engine::MeshRenderer& renderer = view.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(std::make_shared<engine::Mesh>(path + "_quad", engine::Bounds{{0, 0, 0}, {1, 1, 0}}, 4));
    auto material = std::make_shared<engine::Material>(shader, shader);
    material->SetFloat(BaseCastIndicator::Progress, 0.0f);
    // A negative range means the shader gets no range value; 0 is a real setting and is written.
    if (range >= 0) material->SetFloat(CastIndicator::Range, range);
    if (tint) material->SetColor("_Color", *tint);
    material->SetRenderQueue(3000);
    renderer.SetSharedMaterial(std::move(material));
    // Added last, so the renderer and material are in place when Init looks for them.
    root.AddComponent<Indicator>();
  });
}

}  // namespace

void InstallCastIndicatorTemplates(engine::World& world) {
  engine::Resources& resources = world.App().Resources();
  // 0.25 is what SetRange writes for 90 degrees: 0.5 - 90 / 360.
  AddIndicatorTemplate<CastIndicator>(resources, kSectorCastIndicatorTemplate, "CastIndicatorSector", 0.25f);
  AddIndicatorTemplate<CastIndicator>(resources, kCircleCastIndicatorTemplate, "CastIndicatorSector", 0.0f);
  AddIndicatorTemplate<PlaneCastIndicator>(resources, kPlaneCastIndicatorTemplate, "CastIndicatorPlane", -1.0f);
}

void AddSectorCastIndicatorTemplate(engine::Resources& resources, const std::string& path, engine::Color tint) {
  AddIndicatorTemplate<CastIndicator>(resources, path, "CastIndicatorSector", 0.0f, engine::Quaternion::Identity(), tint);
}

void AddPlaneCastIndicatorTemplate(engine::Resources& resources, const std::string& path, engine::Color tint) {
  // Flat on the ground with its length (local y) along its parent's forward direction.
  AddIndicatorTemplate<PlaneCastIndicator>(resources, path, "CastIndicatorPlane", -1.0f,
                                           engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), tint);
}

// ---- BaseCastIndicator ----

void BaseCastIndicator::Awake() {
  // Init may have been called directly before; a second run would record the present rotation as
  // the default.
  if (!_initialized) Init();
}

void BaseCastIndicator::Init() {
  _root = GetTransform();
  _meshRenderer = GetComponentsInChildren<engine::MeshRenderer>(true);
  // Its own copy: filling this marker leaves every other marker of the template as it is.
  _material = _meshRenderer.empty() ? nullptr : _meshRenderer.front()->GetMaterial();
  defaultRotation_ = GetTransform().LocalRotation();
  _initialized = true;
}

engine::Transform& BaseCastIndicator::Root() const {
  engine::Transform* root = _root.Get();
  return root != nullptr ? *root : GetTransform();
}

engine::Transform& BaseCastIndicator::Transform() const { return Root(); }

void BaseCastIndicator::Destroy() { GetWorld().Destroy(GetGameObject()); }

void BaseCastIndicator::SetActiveState(bool isActive) { GetGameObject().SetActive(isActive); }

void BaseCastIndicator::SetProgress(float progress) {
  if (_material) _material->SetFloat(Progress, progress);
}

// ---- CastIndicator ----

void CastIndicator::SetRadius(float radius) {
  engine::Transform& self = GetTransform();
  // At a local scale of one, the lossy scale is the parents' alone, so dividing by it cancels
  // them. A radius of 3 under a parent scaled by 2 gives 3.3 drawn and a local scale of 1.65. The
  // parent scale must not be zero on any axis.
  self.SetLocalScale(engine::Vector3::One());
  const engine::Vector3 world = self.LossyScale();
  const float drawn = _viewScale * radius;
  self.SetLocalScale({drawn / world.x, drawn / world.y, drawn / world.z});
}

void CastIndicator::SetRange(float rangeAngle) {
  // Replaces the whole local rotation, whatever DefaultRotation recorded. 90 degrees gives a yaw
  // of 135.
  GetTransform().SetLocalEulerAngles({-90.0f, 180.0f - rangeAngle / 2.0f, 0.0f});
  // A whole round leaves nothing out: never below 0.
  if (Material()) Material()->SetFloat(Range, std::max(0.0f, 0.5f - rangeAngle / 360.0f));
}

void CastIndicator::ChangePosition(engine::Vector3 start) { Root().SetPosition(start); }

// ---- PlaneCastIndicator ----

void PlaneCastIndicator::SetSize(engine::Vector2 size) {
  GetTransform().SetLocalScale({_viewScale * size.x, _viewScale * size.y, 1.0f});
  // Half the drawn length: a length of 4 is drawn as 4.4 and gives 2.2. ChangePosition reads it,
  // so set the size before placing the marker.
  _fromCenter = _viewScale * size.y * 0.5f;
}

void PlaneCastIndicator::ChangePosition(engine::Vector3 start) {
  engine::Transform& root = Root();
  root.SetPosition(start + _offset - (root.Rotation() * root.Forward()) * _fromCenter);
}

}  // namespace cairn
