#pragma once
// A 3D model drawn into a picture on a window: a render rig (its camera renders into a texture)
// made from a template in the scene, holding the model under its model node; dragging across
// the picture turns the rig with a speed that slows by itself.
//
//   controller.SetModel(&petModel, {0, -0.2f, 0});   // the old model goes, the new one is kept
//   controller.Destroy();                             // the rig and its model go

#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace cairn {
class rotateAroundY;
}  // namespace cairn

namespace cairn::engine {
class GameObject;
class RenderTexture;
class Transform;
}  // namespace cairn::engine

namespace cairn::rendering {
class renderInventoryAvatar;
}  // namespace cairn::rendering

namespace cairn::ui {

class ModelRender final : public engine::Behaviour {
 public:
  ModelRender() = default;
  ModelRender(const ModelRender& original);

  engine::Ref<engine::Transform> _modelParent;
  engine::Ref<rendering::renderInventoryAvatar> _avatarRender;
  engine::Ref<rotateAroundY> _yRotator;

  void SetModel(engine::GameObject& model);
  void SetModelOffset(engine::Vector3 offset);
  std::shared_ptr<engine::RenderTexture> GetRt();
  void Rotate(float value);

 protected:
  void Awake() override;

 private:
  engine::Vector3 _initialPosition{};
};

class ModelRenderController final : public engine::Behaviour, public engine::DragHandler {
 public:
  ModelRenderController() = default;
  ModelRenderController(const ModelRenderController& original);

  engine::Ref<engine::GameObject> _renderModel;  // template carrying a ModelRender
  engine::Vector3 _offset{};

  void SetModel(engine::GameObject* model, engine::Vector3 offset);
  void Destroy();
  void OnDrag(engine::PointerEventData& data) override;
  ModelRender* Rig() const { return _instantiatedRender.Get(); }
  engine::GameObject* Model() const { return _model.Get(); }

 protected:
  void OnEnable() override { Initialize(); }

 private:
  void Initialize();
  engine::Ref<ModelRender> _instantiatedRender;
  engine::Ref<engine::GameObject> _model;
  bool _initialized = false;
};

}  // namespace cairn::ui
